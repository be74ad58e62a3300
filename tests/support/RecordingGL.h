/*
 * Stands in for OpenGL and for the window system, so that rendering code can be tested without a
 * display or a driver. The entries of the function table reach the one living recorder through a
 * static pointer, log their arguments and track a little GL state, from which primitives and
 * texture images are put together. The fake binding installs that table when its library is
 * opened, hands out made-up handles and can fail at a chosen step. It writes swaps and presents
 * into the recorder's call list, so a test can check them against the drawing before them; the
 * recorder has to outlive the binding.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/opengl/GLBinding.h"
#include "platform/opengl/GLFunctions.h"

// A GL function table that draws nothing and records what it was asked: every call with its
// arguments, every primitive with its vertices (and their colours and texture coordinates), every
// texture image with its bytes. Errors can be injected after texture uploads, and a call can be
// made to throw. One at a time; it installs itself while it lives.
class RecordingGL {
 public:
  // Doubles hold integers, enum values and floats in one list, and represent 32-bit integers
  // exactly. A float argument is only widened, so 0.1f has to be compared with 0.1f and not with
  // 0.1.
  struct Call {
    std::string name;
    std::vector<double> args;
  };
  struct Vertex {
    float x, y;
    std::uint32_t color;  // bytes red, green, blue, alpha as GL reads them
    float s, t;
  };
  // The texture is the name bound when the primitive began, whether or not texturing was enabled.
  // The colour array flag is false for primitives made with Begin and End.
  struct Primitive {
    unsigned int mode;
    bool fromArrays;
    bool withColorArray;
    unsigned int texture;
    std::vector<Vertex> vertices;
  };
  struct TexImage {
    unsigned int texture;
    int internalFormat, width, height;
    unsigned int format;
    std::vector<std::uint8_t> bytes;
  };

  // Fills the table and makes this object the one that its entries write to. The code under test
  // gets the table only through Install, which FakeGLBinding calls from OpenLibrary. The lambdas
  // capture nothing and go through Self, so a second recorder would take over the calls of the
  // first.
  RecordingGL() {
    current = this;
    platform::GLFunctions& f = table;
    // The call is logged before the injected throw, so a failing Begin still shows up in the calls
    // but opens no primitive.
    f.Begin = [](unsigned mode) {
      Log("Begin", {double(mode)});
      Self().CheckThrow("Begin");
      Self().open = Primitive{mode, false, false, Self().boundTexture, {}};
      Self().inPrimitive = true;
    };
    f.End = [] {
      Log("End", {});
      Self().inPrimitive = false;
      Self().primitives.push_back(Self().open);
    };
    // Vertices and texture coordinates appear in the primitives only, not in the list of calls.
    f.Vertex2i = [](int x, int y) { Self().AddVertex(float(x), float(y)); };
    f.Vertex2f = [](float x, float y) { Self().AddVertex(x, y); };
    // As in GL, the coordinates stay current and go to the vertices that follow, until the next
    // call changes them.
    f.TexCoord2f = [](float s, float t) {
      Self().texS = s;
      Self().texT = t;
    };
    f.Color4ub = [](unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
      Log("Color4ub", {double(r), double(g), double(b), double(a)});
      // Red goes into the lowest byte: 1, 2, 3, 4 give 0x04030201. On a little-endian machine this
      // is the layout DrawArrays reads from a colour array, so colours from both paths compare
      // alike.
      Self().color = std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16 | std::uint32_t(a) << 24;
    };
    f.BlendFunc = [](unsigned s, unsigned d) { Log("BlendFunc", {double(s), double(d)}); };
    f.Scissor = [](int x, int y, int w, int h) { Log("Scissor", {double(x), double(y), double(w), double(h)}); };
    f.Viewport = [](int x, int y, int w, int h) { Log("Viewport", {double(x), double(y), double(w), double(h)}); };
    f.Enable = [](unsigned c) { Log("Enable", {double(c)}); };
    f.Disable = [](unsigned c) { Log("Disable", {double(c)}); };
    f.EnableClientState = [](unsigned a) {
      Log("EnableClientState", {double(a)});
      // Only the colour array is tracked, because it decides where DrawArrays takes its colours
      // from.
      if (a == platform::gl::kColorArray) Self().colorArrayOn = true;
    };
    f.DisableClientState = [](unsigned a) {
      Log("DisableClientState", {double(a)});
      if (a == platform::gl::kColorArray) Self().colorArrayOn = false;
    };
    f.Hint = [](unsigned t, unsigned m) { Log("Hint", {double(t), double(m)}); };
    f.TexEnvi = [](unsigned t, unsigned n, int v) { Log("TexEnvi", {double(t), double(n), double(v)}); };
    f.MatrixMode = [](unsigned m) { Log("MatrixMode", {double(m)}); };
    f.LoadIdentity = [] { Log("LoadIdentity", {}); };
    f.Ortho = [](double l, double r, double b, double t, double n, double fr) { Log("Ortho", {l, r, b, t, n, fr}); };
    f.Translatef = [](float x, float y, float z) { Log("Translatef", {x, y, z}); };
    f.ClearColor = [](float r, float g, float b, float a) { Log("ClearColor", {r, g, b, a}); };
    f.Clear = [](unsigned m) { Log("Clear", {double(m)}); };
    f.LineWidth = [](float w) { Log("LineWidth", {w}); };
    // Names count up from 1 and are not used again after deletion, so a stale name stays
    // recognisable through IsTexture. 0 is not given out, as GL uses it for no texture.
    f.GenTextures = [](int n, unsigned* names) {
      for (int i = 0; i < n; ++i) {
        names[i] = Self().nextName++;
        Self().liveTextures.insert(names[i]);
      }
      Log("GenTextures", {double(n)});
    };
    // Logs the deleted names themselves, whereas GenTextures logs how many were asked for.
    f.DeleteTextures = [](int n, const unsigned* names) {
      std::vector<double> args;
      for (int i = 0; i < n; ++i) {
        args.push_back(names[i]);
        Self().liveTextures.erase(names[i]);
      }
      Log("DeleteTextures", args);
    };
    f.BindTexture = [](unsigned target, unsigned name) {
      Log("BindTexture", {double(target), double(name)});
      Self().boundTexture = name;
    };
    f.TexImage2D = [](unsigned, int, int internalFormat, int w, int h, int, unsigned format, unsigned,
                      const void* pixels) {
      Log("TexImage2D", {double(internalFormat), double(w), double(h), double(format)});
      RecordingGL& self = Self();
      TexImage image{self.boundTexture, internalFormat, w, h, format, {}};
      // One byte for each component and rows without padding are assumed, whatever PixelStorei was
      // told: 3 by 2 pixels take 6 bytes as alpha, 18 as RGB and 24 in other formats.
      const std::size_t size = std::size_t(w) * std::size_t(h) * (format == platform::gl::kAlpha ? 1 : format == platform::gl::kRGB ? 3 : 4);
      // The bytes are copied because the caller may free its pixels right after the call. Null
      // pixels only reserve storage in GL, and leave the recorded bytes empty.
      if (pixels != nullptr) image.bytes.assign(static_cast<const std::uint8_t*>(pixels), static_cast<const std::uint8_t*>(pixels) + size);
      self.texImages.push_back(std::move(image));
      // Each upload takes one entry, and 0 means success: queue 0 and then an error code to let
      // the first upload pass and the second fail.
      if (!self.errorsAfterUpload.empty()) {
        self.pendingError = self.errorsAfterUpload.front();
        self.errorsAfterUpload.pop_front();
      }
    };
    f.TexSubImage2D = [](unsigned, int, int x, int y, int w, int h, unsigned format, unsigned, const void*) {
      Log("TexSubImage2D", {double(x), double(y), double(w), double(h), double(format)});
    };
    f.TexParameteri = [](unsigned t, unsigned n, int v) { Log("TexParameteri", {double(t), double(n), double(v)}); };
    f.IsTexture = [](unsigned name) -> unsigned char { return Self().liveTextures.count(name) != 0; };
    // Reading the error clears it, as in GL, so a loop that reads until 0 comes to an end.
    f.GetError = []() -> unsigned {
      unsigned error = Self().pendingError;
      Self().pendingError = 0;
      return error;
    };
    // Other names leave the caller's values untouched.
    f.GetIntegerv = [](unsigned name, int* values) {
      if (name == platform::gl::kMaxTextureSize) values[0] = Self().maxTextureSize;
    };
    f.GetString = [](unsigned) -> const unsigned char* { return reinterpret_cast<const unsigned char*>(""); };
    f.PixelStorei = [](unsigned n, int v) { Log("PixelStorei", {double(n), double(v)}); };
    f.ReadPixels = [](int x, int y, int w, int h, unsigned format, unsigned, void* pixels) {
      Log("ReadPixels", {double(x), double(y), double(w), double(h), double(format)});
      // Row r (counted from the bottom, as GL does) holds the value r in every byte but alpha.
      auto* out = static_cast<std::uint32_t*>(pixels);
      // Row 2 reads 0x10020202 in each column, which lets a test see whether rows were flipped.
      // The pattern holds for heights up to 256; beyond that the row number would carry into
      // alpha. Four bytes are written for each pixel, whatever format is asked for.
      for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column) out[row * w + column] = 0x10000000u | std::uint32_t(row) * 0x010101u;
    };
    f.ReadBuffer = [](unsigned b) { Log("ReadBuffer", {double(b)}); };
    f.Flush = [] { Log("Flush", {}); };
    // Size, type and stride are ignored: DrawArrays reads two packed floats for each vertex, and
    // one 32-bit colour. The pointers are borrowed, so the arrays have to live until the draw
    // call.
    f.VertexPointer = [](int, unsigned, int, const void* pointer) { Self().vertexPointer = static_cast<const float*>(pointer); };
    f.ColorPointer = [](int, unsigned, int, const void* pointer) { Self().colorPointer = static_cast<const std::uint32_t*>(pointer); };
    f.DrawArrays = [](unsigned mode, int first, int count) {
      Log("DrawArrays", {double(mode), double(first), double(count)});
      RecordingGL& self = Self();
      self.CheckThrow("DrawArrays");
      Primitive primitive{mode, true, self.colorArrayOn, self.boundTexture, {}};
      // Indices count from the start of the arrays, not from first: with first 4, the first vertex
      // is floats 8 and 9 and colour 4. Without the colour array, the vertices get the colour of
      // the last Color4ub.
      for (int i = first; i < first + count; ++i) {
        const std::uint32_t shade = self.colorArrayOn ? self.colorPointer[i] : self.color;
        primitive.vertices.push_back(Vertex{self.vertexPointer[2 * i], self.vertexPointer[2 * i + 1], shade, 0, 0});
      }
      self.primitives.push_back(std::move(primitive));
    };
    f.GenFramebuffers = [](int n, unsigned* names) {
      // Starts at 900 to keep these names apart from the small texture names in a log.
      for (int i = 0; i < n; ++i) names[i] = 900 + Self().framebuffersMade++;
      Log("GenFramebuffers", {double(n)});
    };
    // Only the first name is logged, whatever the count.
    f.DeleteFramebuffers = [](int, const unsigned* names) { Log("DeleteFramebuffers", {double(names[0])}); };
    f.BindFramebuffer = [](unsigned t, unsigned name) { Log("BindFramebuffer", {double(t), double(name)}); };
    f.FramebufferTexture2D = [](unsigned t, unsigned a, unsigned tt, unsigned tex, int level) {
      Log("FramebufferTexture2D", {double(t), double(a), double(tt), double(tex), double(level)});
    };
    f.CheckFramebufferStatus = [](unsigned) -> unsigned { return Self().framebufferStatus; };
    f.DrawBuffers = [](int n, const unsigned* buffers) { Log("DrawBuffers", {double(n), double(buffers[0])}); };
    f.ErrorString = [](unsigned error) -> const unsigned char* {
      return reinterpret_cast<const unsigned char*>(error == platform::gl::kInvalidValue ? "invalid value" : "other error");
    };
  }
  ~RecordingGL() {
    // Takes the table out only if it is still the installed one, so a table that someone else set
    // stays. HasGLFunctions is asked first, before GL is used to get at the table.
    if (platform::HasGLFunctions() && &platform::GL() == &table) platform::SetGLFunctions(nullptr);
    current = nullptr;
  }
  // The installed table is a member and the static pointer refers to this object, so both would
  // still point at the original after a copy.
  RecordingGL(const RecordingGL&) = delete;
  RecordingGL& operator=(const RecordingGL&) = delete;

  void Install() { platform::SetGLFunctions(&table); }
  // Forgets what was recorded so far (the GL state stays).
  void Forget() {
    calls.clear();
    primitives.clear();
    texImages.clear();
  }
  std::vector<Call> Named(const std::string& name) const {
    std::vector<Call> found;
    for (const Call& call : calls)
      if (call.name == name) found.push_back(call);
    return found;
  }
  std::int32_t Count(const std::string& name) const { return std::int32_t(Named(name).size()); }
  // The last value a parameter of the 2-D texture target was set to, or -1.
  int LastTexParameter(unsigned name) const {
    // Runs through the whole log so that a later setting wins: 1 and then 2 gives 2. The target in
    // args[0] is not compared, and settings made before Forget no longer count.
    int value = -1;
    for (const Call& call : calls)
      if (call.name == "TexParameteri" && unsigned(call.args[1]) == name) value = int(call.args[2]);
    return value;
  }

  platform::GLFunctions table{};
  std::vector<Call> calls;
  std::vector<Primitive> primitives;
  std::vector<TexImage> texImages;
  // Empty again once the generated names have all been deleted, which lets a test look for leaked
  // textures.
  std::set<unsigned int> liveTextures;
  // Each texture upload takes the next of these as the error GL reports after it.
  std::deque<unsigned int> errorsAfterUpload;
  int maxTextureSize = 16384;
  unsigned int framebufferStatus = platform::gl::kFramebufferComplete;
  // A call of that name throws a foreign exception.
  std::string throwOn;

 private:
  // Needs a living recorder: after its destructor the pointer is null, and no entry of the table
  // may be called.
  static RecordingGL& Self() { return *current; }
  static void Log(const char* name, std::vector<double> args) { Self().calls.push_back(Call{name, std::move(args)}); }
  // Called by Begin and DrawArrays only, so these are the two names that throwOn reacts to.
  void CheckThrow(const char* name) {
    if (throwOn == name) throw std::runtime_error("driver failure");
  }
  void AddVertex(float x, float y) {
    // Vertices sent outside Begin and End are dropped.
    if (inPrimitive) open.vertices.push_back(Vertex{x, y, color, texS, texT});
  }

  static inline RecordingGL* current = nullptr;
  Primitive open{};
  bool inPrimitive = false;
  bool colorArrayOn = false;
  // Opaque white, the colour GL starts with.
  std::uint32_t color = 0xFFFFFFFFu;
  float texS = 0, texT = 0;
  unsigned int boundTexture = 0;
  unsigned int nextName = 1;
  unsigned int pendingError = 0;
  int framebuffersMade = 0;
  const float* vertexPointer = nullptr;
  const std::uint32_t* colorPointer = nullptr;
};

// A window-system binding without a display: every step succeeds unless told to fail, handles
// are numbers, and what is current is tracked. Opening the library installs the recording table.
class FakeGLBinding final : public platform::GLBinding {
 public:
  // The points at which a failure can be injected. failAt holds one of them, and that step fails
  // each time until the field is changed.
  enum Step { kNone, kLibrary, kDisplay, kConfiguration, kHidden, kSharedContext, kSurface, kContext, kJoin, kExtensions };

  explicit FakeGLBinding(RecordingGL& gl) : gl(gl) {}

  // Pass comes first, so an injected failure leaves the table uninstalled.
  bool OpenLibrary(std::string& error) override { return Pass(kLibrary, error) && (gl.Install(), true); }
  bool CheckDisplay(std::string& error) override { return Pass(kDisplay, error); }
  bool ChooseConfiguration(std::string& error) override {
    // Counted before the check, so failed attempts are included.
    ++configurationsChosen;
    return Pass(kConfiguration, error);
  }
  platform::GLSurface CreateHiddenSurface(std::string& error) override {
    if (!Pass(kHidden, error)) return 0;
    ++hiddenSurfaces;
    return 1000;
  }
  void DestroyHiddenSurface(platform::GLSurface) override { --hiddenSurfaces; }
  platform::GLSurface CreateWindowSurface(platform::NativeWindowId window, std::string& error) override {
    if (!Pass(kSurface, error)) return 0;
    ++liveSurfaces;
    // The handle shows which window it belongs to: window 7 gives 2007, well apart from the 1000
    // of the hidden surface.
    return 2000 + window;
  }
  void DestroyWindowSurface(platform::GLSurface surface) override {
    if (surface != 0) --liveSurfaces;
  }
  platform::GLContext CreateContext(platform::GLContext share, std::string& error) override {
    // A context that shares with nobody is taken for the shared one itself, so the two kinds can
    // be made to fail separately.
    if (!Pass(share == nullptr ? kSharedContext : kContext, error)) return nullptr;
    ++liveContexts;
    // The handle is a running number cast to a pointer, and must not be dereferenced. Counting
    // before use makes the first one 1, so a handle is not mistaken for the null that reports
    // failure.
    return reinterpret_cast<platform::GLContext>(std::uintptr_t(++contextsMade));
  }
  void DestroyContext(platform::GLContext context) override {
    if (context != nullptr) --liveContexts;
  }
  bool MakeCurrent(platform::GLSurface surface, platform::GLContext context) override {
    // Only binding a context can fail. Releasing with a null context still works, so clean-up can
    // be tested after a failed join, and a failure leaves the current state as it was.
    if (context != nullptr && failAt == kJoin) return false;
    current = platform::GLCurrentState{context != nullptr ? this : nullptr, surface, surface, context};
    return true;
  }
  platform::GLCurrentState GetCurrent() override { return current; }
  void RestoreCurrent(const platform::GLCurrentState& state) override { current = state; }
  // Swaps and copies go into the recorded calls too, in their order among the GL calls.
  void SwapBuffers(platform::GLSurface surface) override {
    ++swaps;
    gl.calls.push_back(RecordingGL::Call{"SwapBuffers", {double(surface)}});
  }
  bool CanPresentRectangles() override { return presentsRectangles; }
  void PresentRectangles(platform::GLSurface surface, std::span<const platform::GLBox> boxes) override {
    // Boxes pile up over all presents; the logged call carries only the surface.
    presented.insert(presented.end(), boxes.begin(), boxes.end());
    gl.calls.push_back(RecordingGL::Call{"PresentRectangles", {double(surface)}});
  }
  bool LoadExtensions(std::string& error) override { return Pass(kExtensions, error); }
  bool HasFramebufferObjects() override { return framebufferObjects; }

  Step failAt = kNone;
  bool framebufferObjects = true;
  platform::GLCurrentState current;
  std::int32_t configurationsChosen = 0;
  // The hidden and live counters go down again on destruction and should be back at 0 after a
  // complete teardown; the other counters only go up.
  std::int32_t hiddenSurfaces = 0;
  std::int32_t liveSurfaces = 0;
  std::int32_t liveContexts = 0;
  std::int32_t contextsMade = 0;
  std::int32_t swaps = 0;
  bool presentsRectangles = false;
  // The rectangles shown by copying.
  std::vector<platform::GLBox> presented;

 private:
  // The error text is written only on failure, so a caller's string stays untouched on success.
  bool Pass(Step step, std::string& error) {
    if (failAt != step) return true;
    error = "injected failure.";
    return false;
  }
  RecordingGL& gl;
};
