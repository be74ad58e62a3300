#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "WindowTestSupport.h"
#include "foundation/graphics/YRegion.h"
#include "foundation/system/YLibraryGlobals.h"
#include "gui/windows/GPUSettings.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YColorSource.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/drawing/opengl/OpenGLProcess.h"
#include "gui/drawing/opengl/YDrawerOpenGL.h"
#include "gui/drawing/opengl/YOpenGLTexture.h"
#include "platform/opengl/GLBinding.h"
#include "platform/x11/X11WindowBackend.h"
#include "support/PictureSteps.h"

// Last: Xlib's macros reach no header of ours.
#include <X11/Xlib.h>

#include "platform/opengl/XErrorTrap.h"

namespace opengl_x11_test {

// Real OpenGL through GLX on the X display of the Xvfb stage (Mesa's software rasteriser there);
// skipped without a display.
namespace {

std::string Text(const YString& text) {
  std::string out;
  for (std::int32_t i = 0; i < text.GetLength(); ++i) out.push_back(char(text[i]));
  return out;
}

// A graph source of one colour.
class FixedSource : public YColorSource {
 public:
  explicit FixedSource(std::uint32_t color) : color(color) {}
  bool IsUniform() const override { return true; }
  std::uint32_t GetFirstColor(float) const override { return color; }
  std::uint32_t GetSecondColor(float) const override { return color; }
  void ScaleAlpha(float) override {}

 private:
  std::uint32_t color;
};

constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;

// One connection and one binding for the suite, as a process has: the GL driver keeps state per
// display, and a server that resets when its last client leaves refuses connections meanwhile.
class X11OpenGLTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (std::getenv("DISPLAY") == nullptr) return;
    std::string error;
    backend = std::make_unique<platform::X11WindowBackend>(error).release();
    if (!backend->IsConnected()) connectionError = error;
    else binding = platform::CreateGLXBinding(*backend).release();
  }
  // The connection stays for the program's life, as a host's would: closing it unloads Mesa's
  // driver, which loses a few blocks of its own set-up on the way (not ours to free).
  static void TearDownTestSuite() {}
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
    ASSERT_NE(binding, nullptr) << connectionError;
    SetOpenGLBinding(binding);
    YString failure;
    ASSERT_TRUE(PrepareOpenGLConfiguration(failure)) << Text(failure);
  }
  void TearDown() override {
    drawers.clear();
    ReleaseAllOpenGLResources();
    SetOpenGLBinding(nullptr);
    if (backend != nullptr) {
      for (platform::NativeWindowId window : windows) backend->DestroyWindow(window);
      EXPECT_EQ(backend->GetErrorCount(), 0);
    }
  }
  // A shown window with its drawer set up (with a framebuffer unless mode is 2).
  YDrawerOpenGL& MakeWindow(std::int32_t width, std::int32_t height, std::int32_t mode = 1) {
    platform::NativeWindowAttributes attributes;
    attributes.rect = platform::NativeRect{0, 0, width, height};
    const platform::NativeWindowId window = backend->CreateWindow(attributes);
    EXPECT_NE(window, 0u);
    windows.push_back(window);
    backend->ShowWindow(window, true);
    drawers.push_back(std::make_unique<YDrawerOpenGL>());
    YDrawerOpenGL& drawer = *drawers.back();
    EXPECT_TRUE(drawer.CreateContext(window)) << Text(drawer.GetLastError());
    drawer.SetUpWindow(mode);
    return drawer;
  }
  static void HalvesBitmap(YBitmap& bitmap) {
    YRect top{0, 0, bitmap.GetWidth() - 1, bitmap.GetHeight() / 2 - 1};
    YRect bottom{0, bitmap.GetHeight() / 2, bitmap.GetWidth() - 1, bitmap.GetHeight() - 1};
    bitmap.FillRect(top, kRed);
    bitmap.FillRect(bottom, kBlue);
  }

  static inline platform::X11WindowBackend* backend = nullptr;
  static inline platform::GLBinding* binding = nullptr;
  static inline std::string connectionError;
  std::vector<platform::NativeWindowId> windows;
  std::vector<std::unique_ptr<YDrawerOpenGL>> drawers;
};

}  // namespace

TEST_F(X11OpenGLTest, TwoWindowsShareATextureAndScreenshotsAreTopRowFirst) {
  YDrawerOpenGL& first = MakeWindow(64, 48);
  YDrawerOpenGL& second = MakeWindow(64, 48);
  ASSERT_TRUE(first.HasFramebuffer());
  YBitmap picture(YSize{32, 32});
  HalvesBitmap(picture);
  for (YDrawerOpenGL* drawer : {&first, &second}) {
    drawer->BeginFrame(YSize{64, 48}, 1, 1);
    drawer->FillRectangle(YRect{0, 0, 63, 47}, 0xFF000000u, kPaintCopy);
    drawer->BitBlt(YRect{0, 0, 31, 31}, picture, YPoint{0, 0}, 255, kPaintAlphaBlend);
    drawer->EndFrame(0);
  }
  const YOpenGLTexture* texture = picture.GetTexture();
  ASSERT_NE(texture, nullptr);
  for (YDrawerOpenGL* drawer : {&first, &second}) {
    YBitmap shot;
    ASSERT_TRUE(drawer->GetScreenShot(shot));
    ASSERT_EQ(shot.GetWidth(), 64);
    ASSERT_EQ(shot.GetHeight(), 48);
    EXPECT_EQ(shot.GetPixel(5, 2), kRed);
    EXPECT_EQ(shot.GetPixel(5, 29), kBlue);
    EXPECT_EQ(shot.GetPixel(40, 40), 0xFF000000u);
  }
  // One texture for both windows: the second frame found the first one's.
  EXPECT_EQ(picture.GetTexture(), texture);
  EXPECT_EQ(YLibraryGlobals::Get().GetLiveTextures().GetCount(), 1);
}

TEST_F(X11OpenGLTest, UnchangedFramebufferKeepsThePicture) {
  YDrawerOpenGL& drawer = MakeWindow(50, 40);
  ASSERT_TRUE(drawer.HasFramebuffer());
  EXPECT_FALSE(drawer.BeginFrame(YSize{50, 40}, 1, 1));
  drawer.FillRectangle(YRect{0, 0, 49, 39}, 0xFF00FF00u, kPaintCopy);
  drawer.EndFrame(0);
  EXPECT_TRUE(drawer.BeginFrame(YSize{50, 40}, 1, 1));
  drawer.FillRectangle(YRect{0, 0, 9, 9}, kRed, kPaintCopy);
  drawer.EndFrame(0);
  YBitmap shot;
  ASSERT_TRUE(drawer.GetScreenShot(shot));
  EXPECT_EQ(shot.GetPixel(5, 5), kRed);
  EXPECT_EQ(shot.GetPixel(30, 30), 0xFF00FF00u);
  // A new size allocates again and the caller repaints everything.
  EXPECT_FALSE(drawer.BeginFrame(YSize{60, 40}, 1, 1));
  drawer.EndFrame(0);
}

// A host that makes the window smaller between frames: the next frame's rectangles reach past the
// window, and what lies inside it still shows, with no X error left for the back end.
TEST_F(X11OpenGLTest, AFrameByAreaPastAWindowMadeSmallerShowsWhatLiesInside) {
  for (const std::int32_t mode : {1, 2}) {
    SCOPED_TRACE(mode);
    YDrawerOpenGL& drawer = MakeWindow(60, 40, mode);
    const platform::NativeWindowId window = windows.back();
    drawer.SetExactInSoftware(true);
    drawer.BeginFrame(YSize{60, 40}, 1, 1, true);
    drawer.FillRectangle(YRect{0, 0, 59, 39}, kBlue, kPaintCopy);
    drawer.EndFrame(0);
    backend->MoveWindow(window, platform::NativeRect{0, 0, 30, 20});
    XSync(backend->GetDisplay(), False);
    YRegion area;
    area.Add(YRect{10, 5, 59, 39});
    EXPECT_TRUE(drawer.BeginFrame(YSize{60, 40}, 1, 1, true));
    drawer.FillRectangle(YRect{10, 5, 59, 39}, 0x80FF0000u, kPaintAlphaBlend);
    drawer.EndFrame(0, area);
    XSync(backend->GetDisplay(), False);
    std::vector<std::uint32_t> shown(30 * 20);
    ASSERT_TRUE(backend->ReadWindowPixels(window, shown.data(), 30, 20));
    YBitmap expected(YSize{30, 20});
    YDrawerToYBitmap software(nullptr, nullptr, &expected);
    software.FillRectangle(YRect{0, 0, 29, 19}, kBlue, kPaintCopy);
    software.FillRectangle(YRect{10, 5, 59, 39}, 0x80FF0000u, kPaintAlphaBlend);
    YBitmap onScreen(YSize{30, 20});
    for (std::int32_t y = 0; y < 20; ++y)
      for (std::int32_t x = 0; x < 30; ++x) onScreen.SetPixel(x, y, shown[std::size_t(y) * 30 + x]);
    onScreen.SetAlpha(255);
    expected.SetAlpha(255);
    EXPECT_EQ(LargestChannelStep(onScreen, expected), 0);
    EXPECT_EQ(backend->GetErrorCount(), 0);
  }
}

// A host that destroys the window (its parent, with it) while a frame is drawn, and between frames:
// no X error reaches the back end, in that frame, the next or letting the drawer go, and the frame
// after one shown into the gone window is not drawn.
TEST_F(X11OpenGLTest, AWindowItsHostDestroyedLeavesNoErrorForTheBackEnd) {
  for (const bool duringFrame : {true, false}) {
    for (const std::int32_t mode : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << (duringFrame ? " during" : " between"));
      YDrawerOpenGL& drawer = MakeWindow(40, 30, mode);
      drawer.SetExactInSoftware(true);
      drawer.BeginFrame(YSize{40, 30}, 1, 1, true);
      drawer.FillRectangle(YRect{0, 0, 39, 29}, kBlue, kPaintCopy);
      drawer.EndFrame(0);
      drawer.BeginFrame(YSize{40, 30}, 1, 1, true);
      ASSERT_TRUE(drawer.IsInFrame());
      if (duringFrame) {
        backend->DestroyWindow(windows.back());
        XSync(backend->GetDisplay(), False);
      }
      drawer.FillRectangle(YRect{5, 5, 30, 20}, 0x80FF0000u, kPaintAlphaBlend);
      drawer.EndFrame(0);
      if (!duringFrame) {
        backend->DestroyWindow(windows.back());
        XSync(backend->GetDisplay(), False);
      }
      windows.pop_back();
      // The driver may still take the frame (a software one draws on the client's side).
      drawer.BeginFrame(YSize{40, 30}, 1, 1, true);
      if (drawer.IsInFrame()) {
        drawer.FillRectangle(YRect{0, 0, 39, 29}, kRed, kPaintCopy);
        drawer.EndFrame(0);
      }
      // Once a frame was shown into the gone window, the next is not drawn: the window paints as
      // it would without GL.
      EXPECT_FALSE(drawer.BeginFrame(YSize{40, 30}, 1, 1, true));
      EXPECT_FALSE(drawer.IsInFrame());
      if (drawer.IsInFrame()) drawer.EndFrame(0);
      XSync(backend->GetDisplay(), False);
      EXPECT_EQ(backend->GetErrorCount(), 0);
      drawers.clear();
      XSync(backend->GetDisplay(), False);
      EXPECT_EQ(backend->GetErrorCount(), 0);
    }
  }
}

TEST_F(X11OpenGLTest, CopyFillsAreExactWithAndWithoutFramebuffer) {
  for (const std::int32_t mode : {1, 2}) {
    YDrawerOpenGL& drawer = MakeWindow(40, 30, mode);
    EXPECT_EQ(drawer.HasFramebuffer(), mode == 1);
    drawer.BeginFrame(YSize{40, 30}, 1, 1);
    drawer.FillRectangle(YRect{0, 0, 39, 29}, 0x80123456u, kPaintCopy);
    drawer.FillRectangle(YRect{10, 5, 19, 14}, 0xFF654321u, kPaintAlphaBlend);
    drawer.SetClipRect(YRect{30, 0, 39, 29});
    // Cut by the scissor box to its right quarter.
    drawer.FillRectangle(YRect{20, 20, 39, 29}, 0xFFABCDEFu, kPaintCopy);
    drawer.EndFrame(0);
    YBitmap shot;
    ASSERT_TRUE(drawer.GetScreenShot(shot));
    EXPECT_EQ(shot.GetPixel(0, 0), 0xFF123456u) << mode;
    EXPECT_EQ(shot.GetPixel(10, 5), 0xFF654321u) << mode;
    EXPECT_EQ(shot.GetPixel(19, 14), 0xFF654321u) << mode;
    EXPECT_EQ(shot.GetPixel(20, 14), 0xFF123456u) << mode;
    EXPECT_EQ(shot.GetPixel(25, 25), 0xFF123456u) << mode;
    EXPECT_EQ(shot.GetPixel(30, 25), 0xFFABCDEFu) << mode;
    EXPECT_EQ(shot.GetPixel(39, 29), 0xFFABCDEFu) << mode;
  }
}

TEST_F(X11OpenGLTest, TextureQueuedByAWorkerIsGoneAfterTheNextFrame) {
  YDrawerOpenGL& drawer = MakeWindow(32, 32);
  auto picture = std::make_unique<YBitmap>(YSize{16, 16});
  HalvesBitmap(*picture);
  drawer.BeginFrame(YSize{32, 32}, 1, 1);
  drawer.BitBlt(YRect{0, 0, 15, 15}, *picture, YPoint{0, 0}, 255, kPaintAlphaBlend);
  const unsigned int name = picture->GetTexture()->GetName();
  EXPECT_TRUE(platform::GL().IsTexture(name));
  drawer.EndFrame(0);
  std::thread worker([&] { picture.reset(); });
  worker.join();
  drawer.BeginFrame(YSize{32, 32}, 1, 1);
  EXPECT_FALSE(platform::GL().IsTexture(name));
  drawer.EndFrame(0);
}

// A trap inside another: the error of a request sent before the inner trap began (its answer read
// inside it) or after it ended is the outer trap's, one sent inside is the inner's alone; neither
// reaches the back end, and the handler that was there is back at the end.
TEST_F(X11OpenGLTest, ANestedErrorTrapLeavesTheOuterTrapAndTheHandlerInPlace) {
  Display* display = backend->GetDisplay();
  const Pixmap freed = XCreatePixmap(display, DefaultRootWindow(display), 1, 1, 1);
  XFreePixmap(display, freed);
  XSync(display, False);
  auto failingRequest = [&] { XFreePixmap(display, freed); };
  auto currentHandler = [] {
    const XErrorHandler current = XSetErrorHandler(nullptr);
    XSetErrorHandler(current);
    return current;
  };
  enum When { kBefore, kInside, kAfter };
  struct Row {
    const char* name;
    When when;
    bool outerFails;
    bool innerFails;
  };
  const Row rows[] = {{"before the inner trap", kBefore, true, false},
                      {"inside it", kInside, false, true},
                      {"after it", kAfter, true, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const XErrorHandler handler = currentHandler();
    bool outerFailed = false, innerFailed = false;
    {
      platform::XErrorTrap outer(display);
      if (row.when == kBefore) failingRequest();
      {
        platform::XErrorTrap inner(display);
        if (row.when == kInside) failingRequest();
        XSync(display, False);
        innerFailed = inner.Failed();
      }
      if (row.when == kAfter) failingRequest();
      outerFailed = outer.Failed();
    }
    EXPECT_EQ(outerFailed, row.outerFails);
    EXPECT_EQ(innerFailed, row.innerFails);
    EXPECT_EQ(currentHandler(), handler);
    EXPECT_EQ(backend->GetErrorCount(), 0);
  }
}

TEST_F(X11OpenGLTest, MissingLibraryGivesTheFirstText) {
  auto missing = platform::CreateGLXBinding(*backend, "libKelvoryMissingGL.so.1");
  SetOpenGLBinding(missing.get());
  YDrawerOpenGL drawer;
  EXPECT_FALSE(drawer.CreateContext(1));
  const std::string error = Text(drawer.GetLastError());
  EXPECT_EQ(error.rfind("Error opening OpenGL library. ", 0), 0u) << error;
  EXPECT_GT(error.size(), 30u);
  SetOpenGLBinding(binding);
}

TEST_F(X11OpenGLTest, SetUpOnRealGLXLeavesNoErrorAndNoContextCurrent) {
  struct Row {
    std::int32_t mode;
    bool frameBuffer;
  };
  // Mesa's texture limit is above 4096 and it has frame-buffer objects: only GPU mode 2 goes without.
  for (const Row& row : {Row{1, true}, Row{2, false}}) {
    SCOPED_TRACE(row.mode);
    platform::NativeWindowAttributes attributes;
    attributes.rect = platform::NativeRect{0, 0, 40, 30};
    windows.push_back(backend->CreateWindow(attributes));
    drawers.push_back(std::make_unique<YDrawerOpenGL>());
    YDrawerOpenGL& drawer = *drawers.back();
    ASSERT_TRUE(drawer.CreateContext(windows.back())) << Text(drawer.GetLastError());
    const OpenGLSetUpResult result = drawer.SetUpWindow(row.mode);
    EXPECT_EQ(binding->GetCurrent().context, nullptr);
    EXPECT_EQ(result.frameBuffer, row.frameBuffer);
    EXPECT_EQ(result.repaintWhole, !row.frameBuffer);
    EXPECT_EQ(drawer.HasFramebuffer(), row.frameBuffer);
    ASSERT_TRUE(drawer.MakeCurrent());
    EXPECT_EQ(platform::GL().GetError(), platform::gl::kNoError);
    drawer.ReleaseCurrent();
  }
}

TEST_F(X11OpenGLTest, HostsCurrentContextSurvivesAFrame) {
  YDrawerOpenGL& ours = MakeWindow(32, 32);
  YDrawerOpenGL& host = MakeWindow(32, 32);
  ASSERT_TRUE(host.MakeCurrent());
  const platform::GLCurrentState before = binding->GetCurrent();
  ASSERT_NE(before.context, nullptr);
  ours.BeginFrame(YSize{32, 32}, 1, 1);
  EXPECT_NE(binding->GetCurrent().context, before.context);
  ours.FillRectangle(YRect{0, 0, 31, 31}, kRed, kPaintCopy);
  ours.EndFrame(0);
  const platform::GLCurrentState after = binding->GetCurrent();
  EXPECT_EQ(after.context, before.context);
  EXPECT_EQ(after.drawSurface, before.drawSurface);
  host.ReleaseCurrent();
  EXPECT_EQ(binding->GetCurrent().context, nullptr);
}

TEST_F(X11OpenGLTest, TwentyOpenCloseRoundsLeaveNothingBehind) {
  YBitmap picture(YSize{20, 20});
  HalvesBitmap(picture);
  for (std::int32_t round = 0; round < 20; ++round) {
    YDrawerOpenGL& drawer = MakeWindow(80, 60);
    drawer.BeginFrame(YSize{80, 60}, 1, 1);
    drawer.BitBlt(YRect{0, 0, 19, 19}, picture, YPoint{0, 0}, 255, kPaintAlphaBlend);
    drawer.FillCircle(YPoint{40, 30}, 10, kBlue, kPaintAlphaBlend);
    drawer.FillRoundRectangle(YRect{50, 5, 75, 25}, 6, kRed, kPaintAlphaBlend);
    const YPointF line[] = {{0, 50}, {40, 40}, {79, 55}};
    drawer.PolyLineF(line, YPen{kRed, 3, kPaintAlphaBlend}, YPoint{});
    drawer.EndFrame(0);
    drawers.clear();
    backend->DestroyWindow(windows.back());
    windows.pop_back();
  }
  // The picture's texture and nothing else; the framebuffers' and masks' names were queued, and
  // the next frame anywhere deletes them.
  EXPECT_EQ(YLibraryGlobals::Get().GetLiveTextures().GetCount(), 1);
  EXPECT_FALSE(YLibraryGlobals::Get().GetTexturesToDelete().IsEmpty());
  YDrawerOpenGL& last = MakeWindow(10, 10);
  last.BeginFrame(YSize{10, 10}, 1, 1);
  last.EndFrame(0);
  EXPECT_TRUE(YLibraryGlobals::Get().GetTexturesToDelete().IsEmpty());
}

namespace {

// A native window of 60 x 40 that paints itself 0xFF3366CC.
bool CreateColouredWindow(YWindowSystem& system, FakeWindowClient& client) {
  client.width = 60;
  client.height = 40;
  client.color = 0xFF3366CCu;
  client.system = &system;
  return system.CreateNativeWindow(client, YRect{0, 0, 59, 39}, false, true) != nullptr;
}

}  // namespace

// The window system draws its windows through OpenGL while the GPU switch is on, and in software
// when it is off.
TEST(X11OpenGLWindows, GPUSwitchChoosesHowWindowsAreDrawn) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  for (const std::int32_t enable : {2, 1, 0}) {
    ResetGPUSettings();
    GetGPUSettings().enable = enable;
    MessageBoxRecorder boxes;
    auto system = YWindowSystem::CreateForDisplay();
    FakeWindowClient client;
    ASSERT_TRUE(CreateColouredWindow(*system, client));
    YWindowDrawer* record = system->GetWindowRecord(client);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->openGL != nullptr, enable != 0) << enable;
    if (record->openGL != nullptr) {
      EXPECT_EQ(record->openGL->HasFramebuffer(), enable == 1);
      // Painted by area either way: the controls' picture is the back buffer, kept between frames.
      EXPECT_EQ(client.openGLBindings, std::vector<bool>{false});
    } else {
      EXPECT_TRUE(client.openGLBindings.empty());
    }
    YBitmap shot;
    ASSERT_TRUE(system->TakeScreenshot(client, shot)) << enable;
    ASSERT_EQ(shot.GetWidth(), 60);
    EXPECT_EQ(shot.GetPixel(0, 0), 0xFF3366CCu) << enable;
    EXPECT_EQ(shot.GetPixel(59, 39), 0xFF3366CCu) << enable;
    EXPECT_TRUE(boxes.Texts().empty());
    system->DestroyNativeWindow(client);
  }
  ResetGPUSettings();
}

namespace {

// The shared-memory segments mapped into the process: the X11 back end's pictures of windows.
std::int32_t SharedSegments() {
  std::ifstream maps("/proc/self/maps");
  std::int32_t count = 0;
  for (std::string line; std::getline(maps, line);) count += line.find("/SYSV") != std::string::npos ? 1 : 0;
  return count;
}

}  // namespace

// A window's record lets go of what it holds, with and without an OpenGL drawer: the drawer's
// textures and the shared picture of the software path are gone with the window, every time.
TEST(X11OpenGLWindows, AWindowsRecordReleasesItsDrawerWithAndWithoutOpenGL) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  for (const std::int32_t enable : {1, 0}) {
    SCOPED_TRACE(enable);
    ResetGPUSettings();
    GetGPUSettings().enable = enable;
    MessageBoxRecorder boxes;
    auto system = YWindowSystem::CreateForDisplay();
    const std::int32_t segments = SharedSegments();
    const std::int32_t textures = YLibraryGlobals::Get().GetLiveTextures().GetCount();
    for (std::int32_t round = 0; round < 3; ++round) {
      FakeWindowClient client;
      ASSERT_TRUE(CreateColouredWindow(*system, client));
      YWindowDrawer* record = system->GetWindowRecord(client);
      ASSERT_NE(record, nullptr);
      EXPECT_EQ(record->openGL != nullptr, enable != 0);
      YBitmap shot;
      ASSERT_TRUE(system->TakeScreenshot(client, shot));
      EXPECT_EQ(shot.GetPixel(30, 20), 0xFF3366CCu);
      // What the window holds while it lives: a texture of the drawer, a shared picture of the
      // software path.
      if (enable != 0) {
        EXPECT_GT(YLibraryGlobals::Get().GetLiveTextures().GetCount(), textures);
      } else {
        EXPECT_GT(SharedSegments(), segments);
      }
      system->DestroyNativeWindow(client);
      EXPECT_EQ(system->GetWindowRecord(client), nullptr);
      EXPECT_EQ(SharedSegments(), segments);
      EXPECT_EQ(YLibraryGlobals::Get().GetLiveTextures().GetCount(), textures);
    }
    EXPECT_TRUE(boxes.Texts().empty());
  }
  ResetGPUSettings();
}

namespace {

// The scene both drawers paint: what the software drawer has so far (fills, outlines, lines,
// polylines, convex polygons, triangles, graphs) in the common paint modes.
void PaintReferenceScene(YDrawer& drawer) {
  drawer.FillRectangle(YRect{0, 0, 199, 149}, 0xFF202830u, kPaintCopy);
  drawer.FillRectangle(YRect{10, 10, 69, 49}, 0xFFE04020u, kPaintAlphaBlend);
  drawer.FillRectangle(YRect{40, 30, 109, 79}, 0x8020C040u, kPaintAlphaBlend);
  drawer.FillRectangle(YRect{120, 10, 189, 39}, 0xFF808080u, kPaintAdd);
  drawer.Rectangle(YRect{5, 90, 75, 140}, 0xFFFFFFFFu, kPaintAlphaBlend);
  drawer.Line(YPoint{90, 90}, YPoint{190, 140}, YPen{0xFFFFFF00u, 1, kPaintAlphaBlend});
  const YPoint hexagon[] = {{140, 60}, {160, 50}, {180, 60}, {180, 80}, {160, 90}, {140, 80}};
  drawer.FillPolygon(hexagon, 0xFF4060E0u, kPaintAlphaBlend, YPoint{});
  drawer.FillTriangle(YPoint{20, 100}, YPoint{60, 105}, YPoint{30, 135}, 0xC0F0F0F0u, kPaintAlphaBlend);
  std::vector<YPointF> wave;
  for (std::int32_t x = 0; x < 200; ++x) wave.push_back(YPointF{double(x), 120 + 15 * std::sin(x * 0.06)});
  drawer.PolyLineF(wave, YPen{0xFF00E0E0u, 3, kPaintAlphaBlend}, YPoint{});
  YAlignedArray<YPointF, 32> graph;
  for (std::int32_t x = 90; x < 200; ++x) graph.Append(YPointF{double(x), 100 + 10 * std::cos(x * 0.1)});
  drawer.PaintHorizontalGraph(graph, 148, FixedSource(0x6040A0F0u), kPaintAlphaBlend, YPoint{});
}

}  // namespace

TEST_F(X11OpenGLTest, ReferenceSceneMatchesTheSoftwareDrawer) {
  YDrawerOpenGL& drawer = MakeWindow(200, 150);
  drawer.BeginFrame(YSize{200, 150}, 1, 1);
  PaintReferenceScene(drawer);
  drawer.EndFrame(0);
  YBitmap shot;
  ASSERT_TRUE(drawer.GetScreenShot(shot));
  YBitmap reference(YSize{200, 150});
  reference.Fill(0xFF000000u);
  YDrawerToYBitmap software(nullptr, nullptr, &reference);
  PaintReferenceScene(software);
  reference.SetAlpha(255);
  const std::filesystem::path folder = std::filesystem::path(KELVORY_BINARY_DIR) / "opengl-screenshots";
  std::filesystem::create_directories(folder);
  shot.SavePNGFile(YString::FromLatin1((folder / "scene-opengl.png").string().c_str()));
  reference.SavePNGFile(YString::FromLatin1((folder / "scene-software.png").string().c_str()));
  double squares = 0;
  for (std::int32_t y = 0; y < 150; ++y) {
    for (std::int32_t x = 0; x < 200; ++x) {
      const std::uint32_t a = shot.GetPixel(x, y), b = reference.GetPixel(x, y);
      for (const std::int32_t shift : {0, 8, 16}) {
        const double d = double((a >> shift) & 0xFF) - double((b >> shift) & 0xFF);
        squares += d * d;
      }
    }
  }
  const double meanSquare = squares / (200.0 * 150 * 3);
  const double psnr = meanSquare == 0 ? 100 : 10 * std::log10(255.0 * 255.0 / meanSquare);
  RecordProperty("psnr", std::to_string(psnr));
  std::printf("reference scene PSNR %.2f dB\n", psnr);
  // Edges are anti-aliased differently by the two rasterisers, and the wide polyline's fringe
  // reaches a pixel further (25 dB measured); the areas must agree.
  EXPECT_GT(psnr, 22.0);
}

// The largest channel step between a frame of the reference's size that the drawer paints, exact
// drawing on or off, and the reference; 256 when the screenshot failed.
template <class Paint>
std::int32_t StepFromReference(YDrawerOpenGL& drawer, bool exact, Paint&& paint, const YBitmap& reference) {
  drawer.SetExactInSoftware(exact);
  drawer.BeginFrame(YSize{reference.GetWidth(), reference.GetHeight()}, 1, 1);
  paint(drawer);
  drawer.EndFrame(0);
  YBitmap shot;
  if (!drawer.GetScreenShot(shot)) {
    ADD_FAILURE() << "no screenshot";
    return 256;
  }
  return LargestChannelStep(shot, reference);
}

// Masks blended in software over the target's own pixels equal the software drawer to the bit,
// with and without a framebuffer, where GL's own blending rounds their soft edges otherwise.
TEST_F(X11OpenGLTest, MasksInSoftwareEqualTheSoftwareDrawer) {
  YAlphaMask mask;
  mask.SetSize(YSize{24, 18});
  {
    const YAlphaMaskWriter write(mask);
    for (std::int32_t y = 0; y < 18; ++y)
      for (std::int32_t x = 0; x < 24; ++x) write.Coverage()[y * 24 + x] = std::uint8_t((x * 11 + y * 7) % 256);
  }
  auto paint = [&](YDrawer& drawer) {
    drawer.FillRectangle(YRect{0, 0, 63, 47}, 0xFF206080u, kPaintCopy);
    drawer.FillRectangle(YRect{0, 24, 63, 47}, 0xFFE0D0C0u, kPaintCopy);
    drawer.SetClipRect(YRect{4, 4, 59, 43});
    drawer.AlphaMask(YRect{2, 14, 25, 31}, mask, YPoint{0, 0}, 0xFFF0E0C0u, kPaintAlphaBlend);
    drawer.AlphaMask(YRect{40, 20, 63, 37}, mask, YPoint{0, 0}, 0xC0102030u, kPaintAlphaBlend);
  };
  YBitmap reference(YSize{64, 48});
  YDrawerToYBitmap software(nullptr, nullptr, &reference);
  paint(software);
  reference.SetAlpha(255);
  for (const std::int32_t mode : {1, 2}) {
    SCOPED_TRACE(mode);
    YDrawerOpenGL& drawer = MakeWindow(64, 48, mode);
    for (const bool inSoftware : {false, true}) {
      const std::int32_t step = StepFromReference(drawer, inSoftware, paint, reference);
      std::printf("GPU mode %d, masks %s: largest step %d\n", mode, inSoftware ? "in software" : "by GL", step);
      if (inSoftware) {
        EXPECT_EQ(step, 0);
      } else {
        EXPECT_GT(step, 0);
      }
    }
  }
}

// Each kind of operation GL would draw by its own rules (blends, stretches at whole and half
// pixel corners, lines, polygons, round shapes, gradients) drawn with exact drawing on equals the
// software drawer to the bit, in both GPU modes; by GL it does not. The clip's corner is odd, so a
// patch whose corner sits there would round a half-pixel stretch a pixel away from the software
// drawer's.
TEST_F(X11OpenGLTest, ExactDrawingEqualsTheSoftwareDrawerForEachKindOfOperation) {
  YBitmap picture(YSize{13, 9});
  for (std::int32_t y = 0; y < 9; ++y)
    for (std::int32_t x = 0; x < 13; ++x)
      picture.SetPixel(x, y, std::uint32_t(40 + x * 15) << 24 | std::uint32_t(x * 19) << 16 |
                                 std::uint32_t(y * 27) << 8 | std::uint32_t((x * y * 5) & 0xFF));
  const YPointF wave[] = {{3.5, 40.25}, {17.75, 8.5}, {31.25, 50.5}, {47.5, 12.75}, {60.25, 44.5}};
  struct Case {
    const char* name;
    std::function<void(YDrawer&)> paint;
  };
  const Case cases[] = {
      {"stretch up", [&](YDrawer& d) { d.StretchBlt(YRect{5, 7, 58, 40}, picture, YRect{0, 0, 12, 8}, 255, kPaintAlphaBlend); }},
      {"stretch down", [&](YDrawer& d) { d.StretchBlt(YRect{9, 11, 15, 15}, picture, YRect{0, 0, 12, 8}, 200, kPaintCopy); }},
      {"stretch at half pixels",
       [&](YDrawer& d) { d.StretchBlt(YRectF{6.5, 9.5, 32.5, 27.5}, picture, YRect{0, 0, 12, 8}, 255, kPaintAlphaBlend); }},
      {"stretched across, repeated down",
       [&](YDrawer& d) { d.StretchBltH(YRect{4, 6, 57, 41}, picture, YRect{0, 0, 12, 3}, 255, kPaintAlphaBlend); }},
      {"stretched down, repeated across",
       [&](YDrawer& d) { d.StretchBltV(YRect{4, 6, 57, 41}, picture, YRect{0, 0, 3, 8}, 255, kPaintAlphaBlend); }},
      {"translucent blit", [&](YDrawer& d) { d.BitBlt(YRect{20, 20, 32, 28}, picture, YPoint{0, 0}, 180, kPaintAlphaBlend); }},
      {"translucent fill", [&](YDrawer& d) { d.FillRectangle(YRect{3, 5, 50, 30}, 0x80E06020u, kPaintAlphaBlend); }},
      {"gradient", [&](YDrawer& d) { d.FillRectangleGradient(YRect{4, 6, 55, 41}, 0xFF102030u, 0xFFF0C080u, 1, kPaintAlphaBlend); }},
      {"thin line", [&](YDrawer& d) { d.Line(YPoint{3, 44}, YPoint{59, 6}, YPen{0xFFFFE0A0u, 1, kPaintAlphaBlend}); }},
      {"wide polyline", [&](YDrawer& d) { d.PolyLineF(wave, YPen{0xD0F0F0F0u, 3, kPaintAlphaBlend}, YPoint{0, 0}); }},
      {"polygon", [&](YDrawer& d) { d.FillPolygon(std::span<const YPointF>(wave), 0xC040E0A0u, kPaintAlphaBlend, YPoint{0, 0}); }},
      {"round rectangle", [&](YDrawer& d) { d.FillRoundRectangle(YRect{6, 8, 50, 38}, 9, 0xFFE0E0E0u, kPaintAlphaBlend); }},
      {"circle", [&](YDrawer& d) { d.Circle(YPoint{31, 24}, 15, 0xFFF0A040u, kPaintAlphaBlend); }},
  };
  for (const std::int32_t mode : {1, 2}) {
    YDrawerOpenGL& drawer = MakeWindow(64, 48, mode);
    for (const Case& each : cases) {
      SCOPED_TRACE(std::string(each.name) + ", GPU mode " + std::to_string(mode));
      auto paint = [&](YDrawer& target) {
        target.FillRectangle(YRect{0, 0, 63, 47}, 0xFF203040u, kPaintCopy);
        target.FillRectangle(YRect{0, 24, 63, 47}, 0xFFC0B0A0u, kPaintCopy);
        target.SetClipRect(YRect{3, 5, 60, 44});
        each.paint(target);
      };
      YBitmap reference(YSize{64, 48});
      YDrawerToYBitmap software(nullptr, nullptr, &reference);
      paint(software);
      reference.SetAlpha(255);
      std::int32_t steps[2] = {};
      for (const bool exact : {false, true}) steps[exact ? 1 : 0] = StepFromReference(drawer, exact, paint, reference);
      std::printf("%s, GPU mode %d: largest step by GL %d, exact %d\n", each.name, mode, steps[0], steps[1]);
      EXPECT_EQ(steps[1], 0);
    }
  }
}

// Frames drawn exactly repaint only their area over the picture the last frame left, with frames
// GL draws in between (a copy fill, a picture): after each, the drawer's screenshot and the window's
// own pixels equal the software drawer painting the same steps into one bitmap, in both GPU modes.
TEST_F(X11OpenGLTest, ExactFramesByAreaStayEqualToTheSoftwareDrawerAcrossFramesGLDraws) {
  constexpr std::int32_t width = 64, height = 48;
  YBitmap picture(YSize{width, height});
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) picture.SetPixel(x, y, 0xFF000000u | std::uint32_t(x * 4) << 16 | std::uint32_t(y * 5));
  struct Step {
    const char* name;
    bool exact;
    YRect area;
    std::function<void(YDrawer&)> paint;
  };
  const YRect all{0, 0, width - 1, height - 1};
  const Step steps[] = {
      {"whole scene", true, all,
       [](YDrawer& d) {
         d.FillRectangle(YRect{0, 0, 63, 47}, 0xFF203040u, kPaintCopy);
         d.FillRectangle(YRect{3, 5, 50, 30}, 0x80E06020u, kPaintAlphaBlend);
         d.Line(YPoint{2, 44}, YPoint{60, 3}, YPen{0xFFFFE0A0u, 1, kPaintAlphaBlend});
       }},
      {"blend in an area", true, YRect{10, 10, 29, 29},
       [](YDrawer& d) {
         d.SetClipRect(YRect{10, 10, 29, 29});
         d.FillRectangle(YRect{0, 0, 63, 47}, 0x60F0F0F0u, kPaintAlphaBlend);
       }},
      {"copy fill by GL", false, YRect{40, 30, 55, 45},
       [](YDrawer& d) { d.FillRectangle(YRect{40, 30, 55, 45}, 0xFF00FF00u, kPaintCopy); }},
      {"blend over the last two", true, YRect{20, 20, 47, 39},
       [](YDrawer& d) {
         d.SetClipRect(YRect{20, 20, 47, 39});
         d.FillRectangle(YRect{0, 0, 63, 47}, 0x9020A0F0u, kPaintAlphaBlend);
       }},
  };
  for (const std::int32_t mode : {1, 2}) {
    YDrawerOpenGL& drawer = MakeWindow(width, height, mode);
    const platform::NativeWindowId window = windows.back();
    YBitmap reference(YSize{width, height});
    YDrawerToYBitmap software(nullptr, nullptr, &reference);
    std::vector<std::uint32_t> shown(std::size_t(width) * height);
    for (const Step& step : steps) {
      SCOPED_TRACE(std::string(step.name) + ", GPU mode " + std::to_string(mode));
      drawer.SetExactInSoftware(step.exact);
      YRegion area;
      area.Add(step.area);
      const bool kept = drawer.BeginFrame(YSize{width, height}, 1, 1, true);
      step.paint(drawer);
      drawer.EndFrame(0, area);
      software.SetClipRect(all);
      step.paint(software);
      reference.SetAlpha(255);
      if (step.area != all) {
        EXPECT_TRUE(kept);
      }
      YBitmap shot;
      ASSERT_TRUE(drawer.GetScreenShot(shot));
      EXPECT_EQ(LargestChannelStep(shot, reference), 0);
      ASSERT_TRUE(backend->ReadWindowPixels(window, shown.data(), width, height));
      YBitmap onScreen(YSize{width, height});
      for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) onScreen.SetPixel(x, y, shown[std::size_t(y) * width + x]);
      onScreen.SetAlpha(255);
      EXPECT_EQ(LargestChannelStep(onScreen, reference), 0);
    }
    // A picture copied by GL, then blended over in software in the same frame: the mirror is read
    // again after GL drew.
    drawer.SetExactInSoftware(true);
    YRegion area;
    area.Add(YRect{8, 8, 39, 27});
    EXPECT_TRUE(drawer.BeginFrame(YSize{width, height}, 1, 1, true));
    drawer.PaintPicture(picture, area, false);
    drawer.FillRectangle(YRect{8, 8, 39, 27}, 0x70FFFFFFu, kPaintAlphaBlend);
    drawer.EndFrame(0, area);
    for (std::int32_t y = 8; y <= 27; ++y)
      for (std::int32_t x = 8; x <= 39; ++x) reference.SetPixel(x, y, picture.GetPixel(x, y));
    software.SetClipRect(all);
    software.FillRectangle(YRect{8, 8, 39, 27}, 0x70FFFFFFu, kPaintAlphaBlend);
    reference.SetAlpha(255);
    YBitmap shot;
    ASSERT_TRUE(drawer.GetScreenShot(shot));
    EXPECT_EQ(LargestChannelStep(shot, reference), 0) << mode;
  }
}

}  // namespace opengl_x11_test

namespace {

// A window client whose picture is a bitmap of its own: a paint copies the invalidated part of it
// into the back buffer (all of it after InvalidateAll), as controls repaint only what is dirty.
class PictureClient : public FakeWindowClient {
 public:
  // 120 × 80 of a gradient in red and green, so that a misplaced or cut part shows.
  explicit PictureClient(YWindowSystem& windows) {
    width = 120;
    height = 80;
    system = &windows;
    picture.SetSize(YSize{120, 80});
    for (std::int32_t y = 0; y < 80; ++y)
      for (std::int32_t x = 0; x < 120; ++x)
        picture.SetPixel(x, y, 0xFF000000u | std::uint32_t(x * 2) << 16 | std::uint32_t(y * 3) << 8 | 0x40u);
  }
  void InvalidateAll() override {
    FakeWindowClient::InvalidateAll();
    dirty = YRect{0, 0, width - 1, height - 1};
  }
  void PerformPaintDispatch(YBitmap& backBuffer) override {
    ++paintCount;
    if (!dirty.IsEmpty()) backBuffer.CopyRect(dirty, picture, dirty.left, dirty.top);
    dirty = YRect{};
  }
  // Changes a rectangle of the picture and asks for it to be painted.
  void Change(const YRect& rect, std::uint32_t color) {
    YRect cut = rect;
    picture.FillRect(cut, color);
    dirty = rect;
    system->InvalidateNativeRect(*this, rect);
  }

  YBitmap picture;
  YRect dirty;
};

// The window's pixels as the server holds them.
void ReadWindow(YWindowSystem& system, PictureClient& client, YBitmap& screen) {
  screen.SetSize(YSize{client.width, client.height});
  auto& backend = dynamic_cast<platform::X11WindowBackend&>(system.GetBackend());
  EXPECT_TRUE(backend.ReadWindowPixels(system.GetWindowRecord(client)->window.id, YBitmapWriter(screen).Pixels(),
                                       client.width, client.height));
  screen.SetAlpha(255);
}

}  // namespace

// A repaint of a small part sends only that part's pixels to GL, and the window then shows what a
// whole repaint shows, with and without the framebuffer.
TEST(X11OpenGLWindows, APartialRepaintUploadsOnlyItsAreaAndShowsTheWholeRepaintsPicture) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  struct Case {
    std::int32_t mode;
    YRect spot;
  };
  for (const Case& test : {Case{2, YRect{30, 20, 69, 34}}, Case{1, YRect{30, 20, 69, 34}},
                           Case{2, YRect{0, 70, 119, 79}}, Case{1, YRect{110, 0, 119, 9}}}) {
    SCOPED_TRACE(test.mode);
    ResetGPUSettings();
    GetGPUSettings().enable = test.mode;
    auto system = YWindowSystem::CreateForDisplay();
    PictureClient client(*system);
    ASSERT_NE(system->CreateNativeWindow(client, YRect{0, 0, 119, 79}, false, true), nullptr);
    YWindowDrawer* record = system->GetWindowRecord(client);
    ASSERT_NE(record->openGL, nullptr);
    system->ShowNativeWindow(client);
    ASSERT_TRUE(PaintWholeWindowNow(*system, client));
    // Whatever the desktop still sends (exposes) is painted before the count starts.
    for (int round = 0; round < 10; ++round) {
      system->ProcessPendingMessages();
      system->GetBackend().WaitForEvents(5);
    }
    const std::int64_t before = record->openGL->GetUploadedPixels();
    client.Change(test.spot, 0xFFE0C020u);
    system->PaintNow(client);
    const std::int64_t spotArea = std::int64_t{test.spot.right - test.spot.left + 1} * (test.spot.bottom - test.spot.top + 1);
    EXPECT_EQ(record->openGL->GetUploadedPixels() - before, spotArea);
    YBitmap partial, whole;
    ReadWindow(*system, client, partial);
    EXPECT_LE(LargestChannelStep(partial, client.picture), 1);
    client.InvalidateAll();
    system->InvalidateNativeRect(client, YRect{0, 0, 119, 79});
    system->PaintNow(client);
    ReadWindow(*system, client, whole);
    EXPECT_EQ(LargestChannelStep(partial, whole), 0);
    system->DestroyNativeWindow(client);
  }
  ResetGPUSettings();
}

// A window made small and fitted to its content before its first paint, as a pop-up is: the driver
// must take the new size, or only the first size's corner of the picture reaches the screen.
TEST(X11OpenGLWindows, AWindowResizedBeforeItsFirstPaintShowsItsWholePicture) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  for (const std::int32_t mode : {2, 1}) {
    SCOPED_TRACE(mode);
    ResetGPUSettings();
    GetGPUSettings().enable = mode;
    auto system = YWindowSystem::CreateForDisplay();
    PictureClient client(*system);
    ASSERT_NE(system->CreateNativeWindow(client, YRect{0, 0, 15, 15}, false, true), nullptr);
    ASSERT_NE(system->GetWindowRecord(client)->openGL, nullptr);
    system->SetWindowRect(client, YRect{0, 0, 119, 79});
    system->ShowNativeWindow(client);
    ASSERT_TRUE(PaintWholeWindowNow(*system, client));
    YBitmap screen;
    ReadWindow(*system, client, screen);
    EXPECT_LE(LargestChannelStep(screen, client.picture), 1);
    system->DestroyNativeWindow(client);
  }
  ResetGPUSettings();
}
