// A steady editor frame through the OpenGL drawer (Mesa under Xvfb, framebuffer path) against the
// software drawer painting the same scene into a bitmap in the same run. The scene: 400 textured
// quads (32 x 32 icons from 8 bitmaps), 200 glyphs (ten lines of 20 characters), 30 polylines of
// 512 points (width 1 and 3), 20 filled round rectangles, over a background fill. Counters besides
// the timing ratio: heap blocks taken with new per steady frame and texture uploads per steady
// frame, both expected 0. Only the parts the software drawer already paints (fills, polylines)
// cost it time; its blits, text and round shapes are still empty, which flatters it. Needs
// $DISPLAY with GLX; the editor rows want a screen twice the editor's width (2048 x 1024), or the
// server copies only part of the reference's window.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/Comparison.h"
#include "bench/CountingNew.h"
#include "bench/HeadlessProduct.h"
#include "foundation/graphics/YRegion.h"
#include "foundation/streams/YMemoryStream.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/drawing/opengl/OpenGLProcess.h"
#include "gui/drawing/opengl/YDrawerOpenGL.h"
#include "gui/editors/plugin/ProductMainMenu.h"
#include "platform/opengl/GLBinding.h"
#include "platform/x11/X11WindowBackend.h"
#include "tests/support/PictureSteps.h"

// Last: Xlib's macros reach no header of ours.
#include <X11/Xlib.h>

namespace {

std::atomic<long> uploads{0};
// Read-backs of the target and primitives drawn (Begin or DrawArrays), counted beside the uploads.
std::atomic<long> readBacks{0};
std::atomic<long> draws{0};

constexpr std::int32_t kWidth = 800;
constexpr std::int32_t kHeight = 600;

// Started before the scene's font and stopped after it.
struct FontEngine {
  FontEngine() { YFont::StartFontEngine(); }
  ~FontEngine() { YFont::StopFontEngine(); }
};

struct Scene {
  Scene() {
    for (std::int32_t i = 0; i < 8; ++i) {
      icons.push_back(std::make_unique<YBitmap>(YSize{32, 32}));
      for (std::int32_t y = 0; y < 32; ++y)
        for (std::int32_t x = 0; x < 32; ++x)
          icons.back()->SetPixel(x, y, 0xFF000000u | std::uint32_t(x * 8) << 16 | std::uint32_t(y * 8) << 8 |
                                           std::uint32_t(i * 30));
    }
    for (std::int32_t line = 0; line < 30; ++line) {
      std::vector<YPointF> points;
      for (std::int32_t i = 0; i < 512; ++i)
        points.push_back(YPointF{20 + i * 1.5, 300 + line * 8 + 20 * std::sin(i * 0.05 + line)});
      polylines.push_back(std::move(points));
    }
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    fontBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    YMemoryStream stream;
    stream.Attach(fontBytes.data(), static_cast<std::int64_t>(fontBytes.size()));
    font.LoadFromMemory(stream, false, false, 12, 0);
  }

  void Paint(YDrawer& drawer) const {
    drawer.FillRectangle(YRect{0, 0, kWidth - 1, kHeight - 1}, 0xFF202830u, kPaintCopy);
    for (std::int32_t i = 0; i < 400; ++i) {
      const std::int32_t x = (i % 20) * 36, y = (i / 20) * 12;
      drawer.BitBlt(YRect{x, y, x + 31, y + 31}, *icons[std::size_t(i % 8)], YPoint{0, 0}, 255, kPaintAlphaBlend);
    }
    for (std::int32_t line = 0; line < 10; ++line)
      drawer.AlignedTextOut(font, YRect{600, 20 + line * 16, 799, 35 + line * 16}, text, 0x18, 0xFFFFFFFFu,
                            kPaintAlphaBlend);
    for (std::size_t i = 0; i < polylines.size(); ++i)
      drawer.PolyLineF(polylines[i], YPen{0xFF40C0F0u, i % 2 == 0 ? 1 : 3, kPaintAlphaBlend}, YPoint{});
    for (std::int32_t i = 0; i < 20; ++i)
      drawer.FillRoundRectangle(YRect{20 + i * 38, 560, 50 + i * 38, 590}, 6, 0xC0E06030u, kPaintAlphaBlend);
  }

  FontEngine engine;
  std::vector<std::unique_ptr<YBitmap>> icons;
  std::vector<std::vector<YPointF>> polylines;
  std::string fontBytes;
  YFont font;
  YString text = "Gain -3.5 dB at 1 k";
};

// The driver's table with the texture uploads counted.
platform::GLFunctions counted;
void (*realTexImage2D)(platform::gl::Enum, int, int, int, int, int, platform::gl::Enum, platform::gl::Enum,
                       const void*) = nullptr;
void CountingTexImage2D(platform::gl::Enum target, int level, int format, int width, int height, int border,
                        platform::gl::Enum pixelFormat, platform::gl::Enum type, const void* pixels) {
  if (counting.load(std::memory_order_relaxed)) uploads.fetch_add(1, std::memory_order_relaxed);
  realTexImage2D(target, level, format, width, height, border, pixelFormat, type, pixels);
}
void (*realTexSubImage2D)(platform::gl::Enum, int, int, int, int, int, platform::gl::Enum, platform::gl::Enum,
                          const void*) = nullptr;
void CountingTexSubImage2D(platform::gl::Enum target, int level, int x, int y, int width, int height,
                           platform::gl::Enum pixelFormat, platform::gl::Enum type, const void* pixels) {
  if (counting.load(std::memory_order_relaxed)) uploads.fetch_add(1, std::memory_order_relaxed);
  realTexSubImage2D(target, level, x, y, width, height, pixelFormat, type, pixels);
}

void (*realReadPixels)(int, int, int, int, platform::gl::Enum, platform::gl::Enum, void*) = nullptr;
void CountingReadPixels(int x, int y, int width, int height, platform::gl::Enum format, platform::gl::Enum type,
                        void* pixels) {
  if (counting.load(std::memory_order_relaxed)) readBacks.fetch_add(1, std::memory_order_relaxed);
  realReadPixels(x, y, width, height, format, type, pixels);
}
void (*realBegin)(platform::gl::Enum) = nullptr;
void CountingBegin(platform::gl::Enum primitive) {
  if (counting.load(std::memory_order_relaxed)) draws.fetch_add(1, std::memory_order_relaxed);
  realBegin(primitive);
}
void (*realDrawArrays)(platform::gl::Enum, int, int) = nullptr;
void CountingDrawArrays(platform::gl::Enum primitive, int first, int count) {
  if (counting.load(std::memory_order_relaxed)) draws.fetch_add(1, std::memory_order_relaxed);
  realDrawArrays(primitive, first, count);
}

// A shown window of the display with a drawer set up in a GPU mode; the state is skipped with the
// reason when there is no GLX. Everything goes in the order a process lets go of it.
class BenchWindow {
 public:
  bool Open(benchmark::State& state, std::int32_t width, std::int32_t height, std::int32_t mode) {
    if (std::getenv("DISPLAY") == nullptr) {
      state.SkipWithError("needs an X display with GLX");
      return false;
    }
    std::string error;
    backend = std::make_unique<platform::X11WindowBackend>(error);
    if (!backend->IsConnected()) {
      state.SkipWithError(error.c_str());
      return false;
    }
    binding = platform::CreateGLXBinding(*backend);
    SetOpenGLBinding(binding.get());
    YString failure;
    if (!PrepareOpenGLConfiguration(failure)) {
      state.SkipWithError("no GLX configuration");
      return false;
    }
    platform::NativeWindowAttributes attributes;
    attributes.rect = platform::NativeRect{0, 0, width, height};
    window = backend->CreateWindow(attributes);
    backend->ShowWindow(window, true);
    drawer = std::make_unique<YDrawerOpenGL>();
    if (!drawer->CreateContext(window)) {
      state.SkipWithError("no OpenGL context");
      return false;
    }
    drawer->SetUpWindow(mode);
    return true;
  }
  ~BenchWindow() {
    drawer.reset();
    if (binding != nullptr) {
      ReleaseAllOpenGLResources();
      SetOpenGLBinding(nullptr);
    }
    if (window != 0) backend->DestroyWindow(window);
  }

  std::unique_ptr<platform::X11WindowBackend> backend;
  std::unique_ptr<platform::GLBinding> binding;
  platform::NativeWindowId window = 0;
  std::unique_ptr<YDrawerOpenGL> drawer;
};

// The product's editor at 100% in a headless window, and a shown window of its size with a drawer
// in the GPU mode, drawing exactly as a window's drawer does; they go in the order a process lets
// go of them.
struct EditorAndWindow {
  // False (the state skipped) without a window or GL.
  bool Open(benchmark::State& state, std::int32_t mode) {
    editor = ground.OpenEditor();
    if (!editor->YControl::CreateNativeWindow(YRect{0, 0, 899, 779}, false)) {
      state.SkipWithError("no window");
      return false;
    }
    editor->ShowWindow();
    ProductMainMenu(*editor).RunCommand(ProductMainMenu::kZoom100);
    const YSize size = editor->GetSize();
    if (!opened.Open(state, size.width, size.height, mode)) return false;
    opened.drawer->SetExactInSoftware(true);
    return true;
  }

  HeadlessProduct ground;
  std::unique_ptr<YProductGUIEditor> editor;
  BenchWindow opened;
};

void SteadyFrame(benchmark::State& state) {
  BenchWindow opened;
  if (!opened.Open(state, kWidth, kHeight, 1)) return;
  YDrawerOpenGL& drawer = *opened.drawer;
  {
    const platform::GLFunctions* driver = &platform::GL();
    counted = *driver;
    realTexImage2D = counted.TexImage2D;
    counted.TexImage2D = CountingTexImage2D;
    platform::SetGLFunctions(&counted);
    Scene scene;
    YBitmap target(YSize{kWidth, kHeight});
    YDrawerToYBitmap software(nullptr, nullptr, &target);
    // The first frame makes the textures and fills the scratch arrays.
    drawer.BeginFrame(YSize{kWidth, kHeight}, 1, 1);
    scene.Paint(drawer);
    drawer.EndFrame(0);
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, referenceTime{};
    long frames = 0;
    allocations = 0;
    uploads = 0;
    for (auto _ : state) {
      const auto start = Clock::now();
      counting = true;
      drawer.BeginFrame(YSize{kWidth, kHeight}, 1, 1);
      scene.Paint(drawer);
      drawer.EndFrame(0);
      counting = false;
      // The frame is finished when the driver has drawn it.
      drawer.MakeCurrent();
      platform::GL().Finish();
      drawer.ReleaseCurrent();
      const auto middle = Clock::now();
      scene.Paint(software);
      benchmark::DoNotOptimize(target.GetPixels());
      referenceTime += Clock::now() - middle;
      oursTime += middle - start;
      ++frames;
    }
    const double oursMs = std::chrono::duration<double, std::milli>(oursTime).count() / double(frames);
    const double referenceMs = std::chrono::duration<double, std::milli>(referenceTime).count() / double(frames);
    state.counters["ours_ms"] = oursMs;
    state.counters["reference_ms"] = referenceMs;
    state.counters["ratio"] = referenceMs > 0 ? oursMs / referenceMs : 0;
    state.counters["allocations_per_frame"] = double(allocations.load()) / double(frames);
    state.counters["uploads_per_frame"] = double(uploads.load()) / double(frames);
    state.SetLabel("OpenGL (llvmpipe) frame vs software drawer, 800 x 600 editor scene");
    platform::SetGLFunctions(driver);
  }
}

// A window frame of a 900 x 780 back bitmap whose controls changed one rectangle (an analyzer plot
// of 650 x 180, or a 40 x 20 readout), shown through the drawer as the window system does:
// ours sends and shows only the rectangle; the reference is the whole frame of the same run (the
// whole bitmap uploaded, drawn and shown). Argument 0: GPU mode (2 no framebuffer, 1 framebuffer);
// argument 1: 1 plot, 0 readout. Counters besides the timing ratio: the pixels sent per frame by each.
void ChangedRectangleFrame(benchmark::State& state) {
  constexpr std::int32_t width = 900, height = 780;
  BenchWindow opened;
  if (!opened.Open(state, width, height, std::int32_t(state.range(0)))) return;
  YDrawerOpenGL& drawer = *opened.drawer;
  {
    const YRect spot = state.range(1) != 0 ? YRect{200, 300, 849, 479} : YRect{600, 40, 639, 59};
    YRegion changed;
    changed.Add(spot);
    YBitmap picture(YSize{width, height});
    YBitmap reference(YSize{width, height});
    for (YBitmap* each : {&picture, &reference})
      for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) each->SetPixel(x, y, 0xFF000000u | std::uint32_t(x ^ y) * 0x010203u);
    const YRect all{0, 0, width - 1, height - 1};
    auto finish = [&] {
      drawer.MakeCurrent();
      platform::GL().Finish();
      drawer.ReleaseCurrent();
    };
    auto partialFrame = [&] {
      drawer.BeginFrame(YSize{width, height}, 1, 1, true);
      drawer.PaintPicture(picture, changed, false);
      drawer.EndFrame(0, changed);
      finish();
    };
    auto wholeFrame = [&] {
      drawer.BeginFrame(YSize{width, height}, 1, 1);
      drawer.BitBlt(all, reference, YPoint{0, 0}, 255, kPaintCopy);
      drawer.EndFrame(0);
      finish();
    };
    drawer.BeginFrame(YSize{width, height}, 1, 1, true);
    drawer.PaintPicture(picture, changed, true);
    drawer.EndFrame(0);
    finish();
    const std::int64_t sentBefore = drawer.GetUploadedPixels();
    // Both change the same rectangle to the same colour, then show their frame.
    std::uint32_t color = 0xFF000000u;
    auto change = [&](YBitmap& bitmap) {
      YRect cut = spot;
      bitmap.FillRect(cut, color);
    };
    CompareWithReference(
        state,
        [&](int) {
          color += 0x0F0703u;
          change(picture);
          partialFrame();
        },
        [&](int) {
          change(reference);
          wholeFrame();
        },
        1.0, 1);
    state.counters["ours_sent_px"] = double(drawer.GetUploadedPixels() - sentBefore) / double(state.iterations());
    state.counters["reference_sent_px"] = double(width) * height;
    state.counters["copies_rectangles"] = opened.binding->CanPresentRectangles() ? 1 : 0;
    state.SetLabel(state.range(1) != 0 ? "650 x 180 changed of 900 x 780, against the whole frame"
                                       : "40 x 20 changed of 900 x 780, against the whole frame");
  }
}

// The product's editor at 100% painted through the OpenGL path, against the software path (its
// controls into the back bitmap, the changed area shown in a window) in the same run. Argument 0: the frame (0 every control, 1 one
// small control invalidated); argument 1: the OpenGL path (0 the controls in software into the
// back bitmap, whose changed area is uploaded and shown; 1 the controls through the drawer into
// its target, which keeps the picture); argument 2: GPU mode (1 framebuffer, 2 the window's back
// buffer); argument 3: how ours ends its frame (0 with a glFinish in a context made current again,
// 1 as a window's paint does, then waiting for the server as the reference's present does, unless
// the driver's present waited already: a software driver has drawn the frame before it presents
// it). Counters besides the timing
// ratio: texture uploads, read-backs, primitives drawn and X requests sent per
// frame of ours, and the largest step per channel between the window's picture and the software
// drawer's.
void EditorFrameThroughOpenGL(benchmark::State& state) {
  const bool oneControl = state.range(0) != 0;
  const bool throughDrawer = state.range(1) != 0;
  const bool asWindow = state.range(3) != 0;
  EditorAndWindow scene;
  if (!scene.Open(state, std::int32_t(state.range(2)))) return;
  YProductGUIEditor* editor = scene.editor.get();
  BenchWindow& opened = scene.opened;
  const YSize size = editor->GetSize();
  YDrawerOpenGL& drawer = *opened.drawer;
  // The one control: the first shown child of a small readout's or knob's size.
  YControl* changed = nullptr;
  for (YControl* child : editor->GetChildren()) {
    const YSize extent = child->GetEffectiveSize();
    if (child->IsShown() && extent.width >= 16 && extent.height >= 16 && extent.width <= 120 && extent.height <= 120) {
      changed = child;
      break;
    }
  }
  if (changed == nullptr) {
    state.SkipWithError("no small control");
    return;
  }
  const YRect all{0, 0, size.width - 1, size.height - 1};
  YRegion area;
  if (oneControl) {
    const YPoint at = changed->GetWindowPosition();
    const YSize extent = changed->GetEffectiveSize();
    area.Add(YRect{at.x, at.y, at.x + extent.width - 1, at.y + extent.height - 1});
  } else {
    area.Add(all);
  }
  auto invalidate = [&] {
    if (oneControl)
      changed->Invalidate();
    else
      editor->PaintWhole();
  };
  YBitmap back(size);
  YBitmap reference(size);
  // The software path shows its picture in a window of its own, as the window system does, beside
  // ours: on a screen wide enough for both, neither covers the other, so the server copies both
  // pictures in full.
  platform::NativeWindowAttributes attributes;
  attributes.rect = platform::NativeRect{size.width, 0, size.width, size.height};
  const platform::NativeWindowId shown = opened.backend->CreateWindow(attributes);
  opened.backend->ShowWindow(shown, true);
  struct Closing {
    platform::X11WindowBackend& backend;
    platform::NativeWindowId window;
    ~Closing() { backend.DestroyWindow(window); }
  } closing{*opened.backend, shown};
  auto glFrame = [&](bool whole) {
    const bool kept = drawer.BeginFrame(size, 1, 1, true);
    if (throughDrawer) {
      editor->PaintThroughDrawer(drawer, whole || !kept);
    } else {
      editor->PerformPaintDispatch(back);
      drawer.PaintPicture(back, area, whole || !kept);
    }
    drawer.EndFrame(0, area);
    if (asWindow) {
      // Shown when the server has done what the frame asked, as the reference's present waits; a
      // driver whose present waited for its answer has nothing left to wait for.
      Display* connection = opened.backend->GetDisplay();
      if (LastKnownRequestProcessed(connection) + 1 != XNextRequest(connection)) XSync(connection, False);
    } else {
      drawer.MakeCurrent();
      platform::GL().Finish();
      drawer.ReleaseCurrent();
    }
  };
  const platform::GLFunctions* driver = &platform::GL();
  counted = *driver;
  realTexImage2D = counted.TexImage2D;
  realTexSubImage2D = counted.TexSubImage2D;
  counted.TexImage2D = CountingTexImage2D;
  counted.TexSubImage2D = CountingTexSubImage2D;
  realReadPixels = counted.ReadPixels;
  realBegin = counted.Begin;
  realDrawArrays = counted.DrawArrays;
  counted.ReadPixels = CountingReadPixels;
  counted.Begin = CountingBegin;
  counted.DrawArrays = CountingDrawArrays;
  platform::SetGLFunctions(&counted);
  // The first frames decode what the controls draw and make their textures.
  for (int i = 0; i < 2; ++i) {
    editor->PaintWhole();
    glFrame(true);
    editor->PaintWhole();
    editor->PerformPaintDispatch(reference);
  }
  // How far the window's picture is from the software drawer's, per channel (red, green, blue).
  YBitmap shot;
  std::array<std::int32_t, 3> steps{-1, -1, -1};
  if (drawer.GetScreenShot(shot) && shot.GetWidth() == size.width && shot.GetHeight() == size.height)
    steps = LargestStepPerChannel(shot, reference);
  // The same against what the server shows in our window.
  std::array<std::int32_t, 3> shownSteps{-1, -1, -1};
  {
    XSync(opened.backend->GetDisplay(), False);
    YBitmap seen(size);
    if (opened.backend->ReadWindowPixels(opened.window, YBitmapWriter(seen).Pixels(), size.width, size.height)) {
      seen.SetAlpha(255);
      shownSteps = LargestStepPerChannel(seen, reference);
    }
  }
  state.counters["shown_step"] = *std::max_element(shownSteps.begin(), shownSteps.end());
  state.counters["step_red"] = steps[0];
  state.counters["step_green"] = steps[1];
  state.counters["step_blue"] = steps[2];
  uploads = 0;
  readBacks = 0;
  draws = 0;
  auto referenceFrame = [&] {
    invalidate();
    editor->PerformPaintDispatch(reference);
    for (const YRect& each : area)
      opened.backend->Present(shown, platform::NativeRect{each.left, each.top, each.right - each.left + 1,
                                                          each.bottom - each.top + 1},
                              reference.GetPixels(), size.width, size.height, size.width);
  };
  // Each side's frame twice before the timing: a software driver builds the code of a state GL
  // first draws in such a frame (milliseconds, once a process), and the reference's window makes
  // its shared image at its first picture; in 40 timed frames either would count as a steady cost.
  for (int i = 0; i < 2; ++i) {
    invalidate();
    glFrame(false);
    referenceFrame();
  }
  // X requests each side sends per frame, by the connection's request numbers.
  Display* display = opened.backend->GetDisplay();
  unsigned long oursRequests = 0, referenceRequests = 0;
  CompareWithReference(
      state,
      [&](int) {
        invalidate();
        counting = true;
        const unsigned long before = XNextRequest(display);
        glFrame(false);
        oursRequests += XNextRequest(display) - before;
        counting = false;
      },
      [&](int) {
        const unsigned long before = XNextRequest(display);
        referenceFrame();
        referenceRequests += XNextRequest(display) - before;
      },
      1.0, 2);
  platform::SetGLFunctions(driver);
  state.counters["uploads_per_frame"] = double(uploads.load()) / double(state.iterations() * 2);
  state.counters["read_backs_per_frame"] = double(readBacks.load()) / double(state.iterations() * 2);
  state.counters["draws_per_frame"] = double(draws.load()) / double(state.iterations() * 2);
  state.counters["ours_x_requests"] = double(oursRequests) / double(state.iterations() * 2);
  state.counters["reference_x_requests"] = double(referenceRequests) / double(state.iterations() * 2);
  state.counters["ours_ms"] = state.counters["ours_ns"].value / 1e6;
  state.counters["reference_ms"] = state.counters["reference_ns"].value / 1e6;
  state.SetLabel(std::string(throughDrawer ? "controls through the drawer" : "controls uploaded from the back bitmap") +
                 (oneControl ? ", one control changed" : ", every control") +
                 (state.range(2) == 1 ? ", framebuffer" : ", back buffer") +
                 (asWindow ? ", ended as a window's paint" : ""));
}

// How near the product's editor at 100% painted whole through the drawer comes to the software
// drawer's picture of it: the share of pixels by their largest channel step (0, 1, 2, more), and
// the largest step. Argument 0: the GPU mode (1 a framebuffer of its own, 2 the window's back
// buffer); argument 1: what GL would not draw exactly drawn in software (1) or by GL (0). The
// timing is of one frame through the drawer.
void EditorThroughOpenGLAgainstSoftware(benchmark::State& state) {
  EditorAndWindow scene;
  if (!scene.Open(state, std::int32_t(state.range(0)))) return;
  YProductGUIEditor* editor = scene.editor.get();
  BenchWindow& opened = scene.opened;
  const YSize size = editor->GetSize();
  YDrawerOpenGL& drawer = *opened.drawer;
  drawer.SetExactInSoftware(state.range(1) != 0);
  YBitmap reference(size);
  YBitmap shot;
  for (auto _ : state) {
    drawer.BeginFrame(size, 1, 1, true);
    editor->PaintThroughDrawer(drawer, true);
    drawer.EndFrame(0);
    drawer.MakeCurrent();
    platform::GL().Finish();
    drawer.ReleaseCurrent();
  }
  editor->PaintWhole();
  editor->PerformPaintDispatch(reference);
  if (!drawer.GetScreenShot(shot) || shot.GetWidth() != size.width || shot.GetHeight() != size.height) {
    state.SkipWithError("no screenshot");
    return;
  }
  std::array<double, 4> counts{};
  std::int32_t largest = 0;
  for (std::int32_t y = 0; y < size.height; ++y)
    for (std::int32_t x = 0; x < size.width; ++x) {
      std::int32_t step = 0;
      for (std::int32_t shift = 0; shift < 24; shift += 8)
        step = std::max(step, std::abs(std::int32_t(shot.GetPixel(x, y) >> shift & 0xFF) -
                                       std::int32_t(reference.GetPixel(x, y) >> shift & 0xFF)));
      counts[std::size_t(std::min(step, 3))] += 1;
      largest = std::max(largest, step);
    }
  const double all = double(size.width) * size.height;
  state.counters["exact_pct"] = 100 * counts[0] / all;
  state.counters["one_pct"] = 100 * counts[1] / all;
  state.counters["two_pct"] = 100 * counts[2] / all;
  state.counters["more_pct"] = 100 * counts[3] / all;
  state.counters["largest_step"] = largest;
}
}  // namespace

BENCHMARK(EditorThroughOpenGLAgainstSoftware)
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(EditorFrameThroughOpenGL)
    ->ArgsProduct({{0, 1}, {0, 1}, {1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(SteadyFrame)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(ChangedRectangleFrame)
    ->ArgsProduct({{2, 1}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);
