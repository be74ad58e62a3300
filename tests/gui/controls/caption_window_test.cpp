#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "foundation/text/YCaption.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "gui/windows/GPUSettings.h"
#include "platform/x11/X11WindowBackend.h"
#include "platform/x11/testing/X11TestInput.h"
#include "support/GoldenImages.h"
#include "support/MessagePumping.h"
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
  void Paint(YDrawer& drawer) override { YCaption::Paint(caption, drawer, GetFrameRect()); }
  YCaptionRef caption;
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
