#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "gui/controls/richtext/YRichText.h"
#include "gui/controls/richtext/YRichTextCaptionPainter.h"
#include "gui/controls/standard/YInformationViewer.h"
#include "gui/controls/standard/YScrollBar.h"
#include "gui/controls/standard/YStatic.h"
#include "gui/controls/standard/YTextViewer.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "support/MessagePumping.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/X11TestModule.h"
#include "tests/gui/controls/standard/TextStyle.h"
#include "tests/gui/editors/BuiltInStyleGolden.h"

// The help box sized to its formatted text: wrapped to fit half the work area with the viewer's
// borders, as high as its lines, a scroll bar only for a text taller than that, and painted in
// the lines it was measured in.
namespace information_viewer_fit_test {
namespace {

// The help's rich text, noting how high its paint laid the text out, with the painting drawer.
struct PaintedHeight : YCaptionPainter {
  PaintedHeight(YCaptionPainter* text, std::int32_t* painted) : text(text), painted(painted) {}
  YCaptionPainter* Clone() const override { return new PaintedHeight(text->Clone(), painted); }
  YSize GetSize(YDrawer& drawer) override { return text->GetSize(drawer); }
  std::int32_t GetMinimalWidth(YDrawer& drawer) override { return text->GetMinimalWidth(drawer); }
  std::int32_t GetHeight(YDrawer& drawer) override { return text->GetHeight(drawer); }
  std::int32_t GetHeightForWidth(YDrawer& drawer, std::int32_t width, std::int32_t* widest) override {
    return text->GetHeightForWidth(drawer, width, widest);
  }
  std::int32_t GetWidthForHeight(YDrawer& drawer, std::int32_t height) override {
    return text->GetWidthForHeight(drawer, height);
  }
  bool WrapsText(std::int32_t argument) override { return text->WrapsText(argument); }
  void Paint(const YCaptionRef& caption, YDrawer& drawer, const YRect& box, std::uint32_t alpha) override {
    *painted = text->GetHeightForWidth(drawer, box.right - box.left + 1, nullptr);
    text->Paint(caption, drawer, box, alpha);
  }
  std::unique_ptr<YCaptionPainter> text;
  std::int32_t* painted;
};

// Help mark-up with the two tag sets it uses, as the help window builds it.
YCaptionRef HelpCaption(const std::string& body, std::int32_t* painted) {
  const YString markup = YString::FromLatin1(
      ("<tagset name=\"name\"><l1><cred></tagset><tagset name=\"shortcut\"><p><cgreen></tagset>" + body).c_str());
  auto document = std::make_unique<YRichText>();
  document->SetMarkup(markup);
  YCaptionRef caption;
  YCaption& edited = caption.Edit();
  edited.Text = markup;
  edited.SetPainter(new PaintedHeight(new YRichTextCaptionPainter(std::move(document)), painted), true);
  edited.ContentFlags |= YCaption::kMarkup;
  return caption;
}

const std::string kMagnitudes =
    "<p><s/><name>Magnitudes</name> graph shows the levels of the individual harmonics. The highlighted bars are "
    "the octaves, that is the 1st, 2nd, 4th, 8th harmonic and so on.";

struct Text {
  const char* name;
  std::string body;
  bool scrolls;
  // The box is as wide as the text, not as its caption row or buttons.
  bool widest;
};

std::vector<Text> Texts() {
  std::string manyParagraphs;
  for (int i = 0; i < 30; ++i) manyParagraphs += kMagnitudes;
  return {{"one line", "<p><s/><name>Pad</name> counts the presses on it.", false, false},
          {"short", "<p><s/><name>Pad</name> counts the presses on it. <shortcut>F1</shortcut> shows this help.", false,
           false},
          {"long", kMagnitudes, false, true},
          {"very long", manyParagraphs, true, true}};
}

// The box's text as shown: every line inside the window or reachable by its bar, no empty room
// below the last line, the paint in the measured lines, and the viewer within half the work area.
void ExpectFitsItsText(YInformationViewer& box, const Text& text, std::int32_t painted, YSize halfArea) {
  YTextViewer& viewer = *box.GetViewer();
  YStatic& shown = *viewer.GetText();
  YScrollBar& bar = *viewer.GetVerticalBar();
  EXPECT_LE(viewer.GetSize().width, halfArea.width);
  EXPECT_LE(viewer.GetSize().height, halfArea.height);
  EXPECT_EQ(bar.HasFlag(flags::kVisible), text.scrolls);

  const YRect& frame = shown.GetFrameRect();
  const std::int32_t width = frame.right - frame.left + 1;
  const YCaptionRef caption = shown.GetCaption(nullptr, {});
  std::unique_ptr<YDrawer> drawer = shown.AcquireMeasuringDrawer();
  std::int32_t widest = 0;
  const std::int32_t needed = YCaption::GetHeightForWidth(caption, *drawer, width, &widest);
  const std::int32_t borders = 2 * YCaption::GetBorderY(caption.Get(), *drawer);
  shown.ReleaseMeasuringDrawer(std::move(drawer));
  if (text.widest) {
    EXPECT_EQ(widest, width) << "as wide as its widest line";
  }
  EXPECT_EQ(shown.GetSize().height, needed);
  // Nothing of it is cut off by the viewer: all of its width, and all of its height unless it scrolls.
  const YRect& seen = shown.GetVisibleRect();
  EXPECT_EQ(seen.right - seen.left + 1, shown.GetSize().width);
  if (!text.scrolls) {
    EXPECT_EQ(seen.bottom - seen.top + 1, needed);
  }
  // The text with the border it keeps in the inner container.
  const YControl& inner = *viewer.GetInnerContainer();
  const std::int32_t content = inner.GetMinimalSize().height;
  EXPECT_LE(shown.GetPosition().y + needed, content);
  EXPECT_EQ(inner.GetSize().height, content);
  const YRect& client = viewer.GetClientRect();
  const std::int32_t visible = client.bottom - client.top + 1;
  if (text.scrolls) {
    EXPECT_EQ(bar.GetMaximum(), content);
    EXPECT_EQ(bar.GetPageSize(), visible);
  } else {
    EXPECT_EQ(visible, content) << "the box is as high as its lines";
  }
  EXPECT_EQ(painted + borders, needed) << "painted in the lines it was measured in";
}

using InformationViewerFit = BuiltInStyleGolden<ControlTest>;

TEST_F(InformationViewerFit, TheBoxTakesItsWrappedTextInEveryStyleAndScale) {
  backend->SetWorkArea({0, 0, 1279, 1023});
  const YSize half{640, 512};
  for (const char* styleName : {"text at 1", "text at 2", "built-in"}) {
    std::unique_ptr<TextStyle> text;
    YStyle* chosen = nullptr;
    if (std::string(styleName) == "built-in") {
      chosen = pictures->style.get();
    } else {
      text = std::make_unique<TextStyle>(std::string(styleName) == "text at 2" ? 2.0 : 1.0);
      ASSERT_TRUE(text->loaded);
      chosen = text.get();
    }
    desktop->SetDefaultStyle(chosen);
    for (const Text& c : Texts()) {
      SCOPED_TRACE(std::string(styleName) + ", " + c.name);
      std::int32_t painted = -1;
      YInformationViewer box(desktop, YString("HelpViewer"), HelpCaption(c.body, &painted), YString("Help"), false,
                             YCaptionRef(), YCaptionRef());
      box.LayoutWindow();
      box.ShowWindow();
      YBitmap shot;
      ASSERT_TRUE(system->TakeScreenshot(box, shot));
      ExpectFitsItsText(box, c, painted, half);
    }
    desktop->SetDefaultStyle(&style);
  }
}

// The same boxes in real X11 windows in the built-in style: what the window paints is in the
// lines that were measured.
struct BuiltInStyle : TestStyle {};
using X11InformationViewerFit = BuiltInStyleGolden<X11StyledTest<BuiltInStyle>>;

TEST_F(X11InformationViewerFit, TheWindowPaintsTheMeasuredLines) {
  const YRect work = system->GetWorkAreaAt(nullptr);
  const YSize half{(work.right - work.left + 1) / 2, (work.bottom - work.top + 1) / 2};
  for (const Text& c : Texts()) {
    SCOPED_TRACE(c.name);
    std::int32_t painted = -1;
    auto box = std::make_unique<YInformationViewer>(desktop, YString("HelpViewer"), HelpCaption(c.body, &painted),
                                                    YString("Help"), false, YCaptionRef(), YCaptionRef());
    box->LayoutWindow();
    box->ShowWindow();
    ASSERT_TRUE(ShowsUp(*box));
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return painted >= 0; }));
    ExpectFitsItsText(*box, c, painted, half);
  }
}

}  // namespace
}  // namespace information_viewer_fit_test
