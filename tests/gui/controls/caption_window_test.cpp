#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "foundation/text/YCaption.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "gui/drawing/opengl/OpenGLProcess.h"
#include "gui/drawing/opengl/YDrawerOpenGL.h"
#include "gui/windows/YOpenGLWindows.h"
#include "gui/windows/YWindowDrawer.h"
#include "platform/opengl/GLBinding.h"
#include "platform/opengl/GLFunctions.h"
#include "gui/windows/GPUSettings.h"
#include "platform/x11/X11WindowBackend.h"
#include "platform/x11/testing/X11TestInput.h"
#include "support/GoldenImages.h"
#include "support/MessagePumping.h"
#include "support/PictureSteps.h"
#include "support/TemporaryFolder.h"
#include "tests/gui/controls/X11TestModule.h"
#include "tests/gui/drawing/fonts/DejaVuSans.h"

// A 300 x 200 window whose one control shows a caption with text and a tinted icon: painted by the
// software drawer into the golden, and shown in a real X11 window in the Xvfb stage.
namespace {

// Fixed colours and DejaVu Sans, so the picture depends on the caption code and readable glyphs.
struct CaptionWindowStyle : TestStyle {
  CaptionWindowStyle() {
    YFont::StartFontEngine();
    loaded = LoadDejaVuSans(font, 13);
  }
  ~CaptionWindowStyle() override {
    font.Clear();
    YFont::StopFontEngine();
  }
  YFont* GetFont(std::int32_t, const YDrawOwner*, std::uint8_t) override { return &font; }
  std::uint32_t GetColor(std::int32_t index, const YDrawOwner*, std::uint8_t) override {
    return index == 0 ? 0xFFF0E0C0u : index == 1 ? 0xFF40C0FFu : 0xFF204060u;
  }
  std::int32_t GetMetric(std::int32_t index) override { return index == 0 ? 6 : index == 2 ? 8 : index == 3 ? 4 : 0; }
  YFont font;
  bool loaded = false;
};

struct CaptionControl : YControl {
  CaptionControl(YControl* parent, std::shared_ptr<YImage> icon)
      : YControl(parent, YString("Caption")), caption(YString("Kelvory # caption"), 0x18) {
    YCaption& own = caption.Edit();
    own.SetIconIndexed(std::move(icon), 1);
    own.ContentPlacement = 0;
  }
  bool PaintBackground(YDrawer& drawer) override {
    drawer.FillRectangle(GetFrameRect(), 0xFF202830, 1);
    return true;
  }
  void Paint(YDrawer& drawer) override {
    ++paints;
    YCaption::Paint(caption, drawer, GetFrameRect());
  }
  YCaptionRef caption;
  std::int32_t paints = 0;
};

// Paints its whole surface, so no part of the window shows the desktop's background.
struct FilledWindow : YControl {
  using YControl::YControl;
  bool PaintBackground(YDrawer& drawer) override {
    drawer.FillRectangle(GetFrameRect(), 0xFF101418, 1);
    return true;
  }
};

std::shared_ptr<YImage> Icon() {
  auto mask = std::make_shared<YAlphaMask>();
  mask->SetSize({16, 12});
  mask->Fill(0);
  mask->FillCircle(8, 6, 5, 255);
  return mask;
}

std::unique_ptr<YControl> BuildWindow(YControl* desktop, const YRect& screenRect) {
  std::unique_ptr<YControl> window = std::make_unique<FilledWindow>(desktop, YString("W"));
  KeepHandPlaced(window.get());
  window->SetSize({300, 200});
  if (!window->CreateNativeWindow(screenRect, false)) return nullptr;
  auto* control = new CaptionControl(window.get(), Icon());
  control->Place({20, 40}, {260, 120});
  window->LayoutWindow();
  window->ShowWindow();
  return window;
}

struct CaptionWindowGolden : ControlTest {};

TEST_F(CaptionWindowGolden, TextAndIconInAWindow) {
  CaptionWindowStyle captionStyle;
  ASSERT_TRUE(captionStyle.loaded);
  desktop->SetDefaultStyle(&captionStyle);
  std::unique_ptr<YControl> window = BuildWindow(desktop, {100, 100, 399, 299});
  ASSERT_NE(window, nullptr);
  YBitmap shot;
  ASSERT_TRUE(system->TakeScreenshot(*window, shot));
  GoldenImages::ExpectMatchesGolden(shot, "caption_window");
  window.reset();
  desktop->SetDefaultStyle(&style);
}

using X11CaptionWindow = X11StyledTest<CaptionWindowStyle>;

TEST_F(X11CaptionWindow, ShowsWhatTheSoftwareDrawerPaints) {
  ASSERT_TRUE(style.loaded);
  {
    std::unique_ptr<YControl> window = BuildWindow(desktop, {60, 60, 359, 259});
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ShowsUp(*window));
    YBitmap screen(YSize{300, 200});
    ASSERT_TRUE(backend->ReadWindowPixels(system->GetWindowRecord(*window)->window.id, YBitmapWriter(screen).Pixels(),
                                          300, 200));
    ExpectScreenMatchesGolden(screen, "caption_window");
    EXPECT_EQ(backend->GetErrorCount(), 0);
  }
}

// The same window with GPU drawing on and the controls painting through the OpenGL drawer: what
// the drawer's target holds equals the software golden within one step per channel, in both GPU
// modes (a framebuffer of its own, or the window's back buffer).
struct X11CaptionWindowThroughOpenGL : X11CaptionWindow {
  // A connection with the GL driver loaded stays for the program's life, as a host's would: the
  // driver loses a few blocks of its own set-up when the last connection that loaded it closes.
  static void SetUpTestSuite() {
    if (std::getenv("DISPLAY") == nullptr || keeper != nullptr) return;
    std::string error;
    keeper = std::make_unique<platform::X11WindowBackend>(error).release();
    if (keeper->IsConnected()) {
      keeperBinding = platform::CreateGLXBinding(*keeper).release();
      SetOpenGLBinding(keeperBinding);
      YString failure;
      PrepareOpenGLConfiguration(failure);
      SetOpenGLBinding(nullptr);
    }
  }
  static inline platform::X11WindowBackend* keeper = nullptr;
  static inline platform::GLBinding* keeperBinding = nullptr;
  bool drawingThroughOpenGL = true;
  void SetUp() override {
    X11CaptionWindow::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    drawingThroughOpenGL = YOpenGLWindows::DrawControlsThroughOpenGL().exchange(true);
  }
  void TearDown() override {
    YOpenGLWindows::DrawControlsThroughOpenGL() = drawingThroughOpenGL;
    X11CaptionWindow::TearDown();
  }
  static bool ReadGolden(YBitmap& golden) {
    std::int32_t width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    if (!GoldenImages::ReadPNG(GoldenImages::GoldenFolder() / "caption_window.png", width, height, pixels)) return false;
    golden.SetSize(YSize{width, height});
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x) golden.SetPixel(x, y, pixels[std::size_t(y) * width + x]);
    return true;
  }
  // The shown window's OpenGL drawer, or null without one.
  YDrawerOpenGL* Shown(YControl& window) {
    if (!ShowsUp(window)) return nullptr;
    YWindowDrawer* record = system->GetWindowRecord(window);
    return record != nullptr ? record->openGL.get() : nullptr;
  }
};

TEST_F(X11CaptionWindowThroughOpenGL, MatchesTheSoftwareGoldenWithinOneStep) {
  ASSERT_TRUE(style.loaded);
  for (const std::int32_t mode : {1, 2}) {
    SCOPED_TRACE(mode);
    GetGPUSettings().enable = mode;
    std::unique_ptr<YControl> window = BuildWindow(desktop, {60, 60, 359, 259});
    ASSERT_NE(window, nullptr);
    YDrawerOpenGL* drawer = Shown(*window);
    ASSERT_NE(drawer, nullptr) << "no OpenGL drawer";
    EXPECT_EQ(drawer->HasFramebuffer(), mode == 1);
    // Painted through the drawer: the software back buffer was never made.
    EXPECT_EQ(system->GetWindowRecord(*window)->backBuffer.GetWidth(), 0);
    YBitmap shot;
    ASSERT_TRUE(system->TakeScreenshot(*window, shot));
    YBitmap golden;
    ASSERT_TRUE(ReadGolden(golden));
    ASSERT_EQ(shot.GetWidth(), golden.GetWidth());
    ASSERT_EQ(shot.GetHeight(), golden.GetHeight());
    const std::array<std::int32_t, 3> steps = LargestStepPerChannel(shot, golden);
    std::printf("GPU mode %d: largest step red %d, green %d, blue %d\n", mode, steps[0], steps[1], steps[2]);
    ExpectScreenMatchesGolden(shot, "caption_window", 1, "caption_window_opengl_" + std::to_string(mode));
    window.reset();
    Settle(50);
  }
}

// The driver's table with its texture uploads counted.
platform::GLFunctions countingTable;
const platform::GLFunctions* driverTable = nullptr;
// Textures made (whole uploads) and the rectangles sent into textures.
std::int32_t texturesMade = 0;
std::vector<YRect> rectanglesSent;
void CountedTexImage2D(platform::gl::Enum target, int level, int internalFormat, int width, int height, int border,
                       platform::gl::Enum format, platform::gl::Enum type, const void* pixels) {
  ++texturesMade;
  driverTable->TexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
}
void CountedTexSubImage2D(platform::gl::Enum target, int level, int x, int y, int width, int height,
                          platform::gl::Enum format, platform::gl::Enum type, const void* pixels) {
  rectanglesSent.push_back(YRect{x, y, x + width - 1, y + height - 1});
  driverTable->TexSubImage2D(target, level, x, y, width, height, format, type, pixels);
}

// A control that blits one opaque picture, its texture made once for every frame after.
struct PictureControl : YControl {
  PictureControl(YControl* parent, const YBitmap& picture) : YControl(parent, YString("Picture")), picture(picture) {}
  void Paint(YDrawer& drawer) override {
    ++paints;
    drawer.BitBlt(GetFrameRect(), picture, YPoint{0, 0}, 255, kPaintAlphaBlend);
  }
  const YBitmap& picture;
  std::int32_t paints = 0;
};

// A second frame with one control invalidated makes no texture, sends that control's rectangle
// alone, once, and draws only there: a mark laid over the whole framebuffer stays everywhere else.
TEST_F(X11CaptionWindowThroughOpenGL, OneControlInvalidatedRedrawsAndSendsOnlyItsRectangle) {
  GetGPUSettings().enable = 1;
  YBitmap picture(YSize{40, 30});
  for (std::int32_t y = 0; y < 30; ++y)
    for (std::int32_t x = 0; x < 40; ++x) picture.SetPixel(x, y, 0xFF000000u | std::uint32_t(x * 6) << 16 | std::uint32_t(y * 8));
  auto window = std::make_unique<FilledWindow>(desktop, YString("W"));
  KeepHandPlaced(window.get());
  window->SetSize({200, 100});
  ASSERT_TRUE(window->CreateNativeWindow({60, 60, 259, 159}, false));
  auto* left = new PictureControl(window.get(), picture);
  left->Place({20, 30}, {40, 30});
  auto* right = new PictureControl(window.get(), picture);
  right->Place({120, 30}, {40, 30});
  window->LayoutWindow();
  window->ShowWindow();
  YDrawerOpenGL* drawer = Shown(*window);
  ASSERT_NE(drawer, nullptr) << "no OpenGL drawer";
  ASSERT_TRUE(drawer->HasFramebuffer());
  constexpr std::uint32_t kMark = 0xFF00FF00u;
  drawer->BeginFrame(YSize{200, 100}, 1, 1, true);
  drawer->FillRectangle(YRect{0, 0, 199, 99}, kMark, kPaintCopy);
  drawer->EndFrame(0);
  const std::int32_t leftBefore = left->paints, rightBefore = right->paints;
  driverTable = &platform::GL();
  countingTable = *driverTable;
  countingTable.TexImage2D = CountedTexImage2D;
  countingTable.TexSubImage2D = CountedTexSubImage2D;
  texturesMade = 0;
  rectanglesSent.clear();
  platform::SetGLFunctions(&countingTable);
  right->Invalidate();
  window->UpdateWindowNow();
  platform::SetGLFunctions(driverTable);
  EXPECT_EQ(right->paints, rightBefore + 1);
  EXPECT_EQ(left->paints, leftBefore);
  EXPECT_EQ(texturesMade, 0);
  EXPECT_EQ(rectanglesSent, (std::vector<YRect>{YRect{120, 30, 159, 59}}));
  // The drawer's own picture: the window system's screenshot would paint everything first.
  YBitmap shot;
  ASSERT_TRUE(drawer->GetScreenShot(shot));
  std::int32_t outsideNotMarked = 0, insideOff = 0;
  for (std::int32_t y = 0; y < 100; ++y)
    for (std::int32_t x = 0; x < 200; ++x) {
      if (x >= 120 && x < 160 && y >= 30 && y < 60) {
        insideOff += shot.GetPixel(x, y) != picture.GetPixel(x - 120, y - 30) ? 1 : 0;
      } else {
        outsideNotMarked += shot.GetPixel(x, y) != kMark ? 1 : 0;
      }
    }
  EXPECT_EQ(outsideNotMarked, 0);
  EXPECT_EQ(insideOff, 0);
}

using X11EmbeddedWindow = X11StyledTest<TestStyle>;

TEST_F(X11EmbeddedWindow, AHostWindowHoldsTheEditorAndAResizeChangesOnlyItsSize) {
  // The host's window, on a connection of its own.
  std::string error;
  platform::X11WindowBackend host(error);
  ASSERT_TRUE(host.IsConnected()) << error;
  platform::NativeWindowAttributes attributes;
  attributes.rect = {30, 30, 500, 400};
  const platform::NativeWindowId parent = host.CreateWindow(attributes);
  ASSERT_NE(parent, 0u);
  host.ShowWindow(parent, true);
  {
    auto editor = std::make_unique<FilledWindow>(desktop, YString("Editor"));
    KeepHandPlaced(editor.get());
    editor->SetSize({320, 240});
    ASSERT_TRUE(editor->CreateNativeWindow(false, true));
    editor->SetHostWindow(parent, 0);
    editor->ShowWindow();
    const platform::NativeWindowId id = system->GetWindowRecord(*editor)->window.id;
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return system->IsWindowVisible(*editor); }));
    EXPECT_EQ(input.QueryParent(id), parent);
    std::uint32_t version = 9, embedFlags = 9;
    ASSERT_TRUE(backend->ReadEmbedInfo(id, version, embedFlags));
    EXPECT_EQ(embedFlags & 1u, 1u) << "XEMBED_MAPPED";
    EXPECT_FALSE(editor->IsStandaloneWindow());

    editor->SetScreenPosition({700, 500});
    editor->ResizeWindow({400, 300});
    editor->ApplyWindowRect();
    Settle(100);
    int x = -1, y = -1, width = 0, height = 0;
    ASSERT_TRUE(input.GetGeometry(id, x, y, width, height));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);
    EXPECT_EQ(input.QueryParent(id), parent);
    EXPECT_EQ(backend->GetErrorCount(), 0);
  }
  host.DestroyWindow(parent);
}

}  // namespace
