/*
 * Checks helpers around controls: button events, pairing a control with its label, captions made
 * from icons and bitmaps, and the file selection window. Handlers and the file selection body are
 * replaced by recorders that write each call as a line of text, so one comparison covers both the
 * arguments and the order. The body is set for the whole process and has to be reset before its
 * recorder goes away.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/controls/dialogs/YFileSelectionWindow.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/controls/layouts/YGridLayout.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YLabel.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/dialogs/DialogTestSupport.h"

namespace {

using namespace dialog_test;

struct ButtonEvents : YTrackedObject {
  std::int32_t Restored(YControlEventArgs& args) {
    log.push_back("restored " + Printable(args.control->GetName()));
    return 0;
  }
  std::int32_t Value(YControlEventArgs& args) {
    // The number given to NotifyValue arrives in the x field of the event arguments.
    log.push_back("value " + std::to_string(args.x));
    return 0;
  }
  std::vector<std::string> log;
};

using ControlHelpersTest = ControlTest;

TEST_F(ControlHelpersTest, AButtonFiresItsRestoreEventAfterTheRestoreAndItsValueEventAtOnce) {
  YControl window(desktop, Latin("Window"));
  auto* button = new YButton(&window, Latin("Bypass"), YCaptionRef("Bypass", YCaption::kSingleLineCentred));
  ButtonEvents events;
  button->RestoreEvent().AddHandler(&events, &ButtonEvents::Restored);
  button->ValueEvent().AddHandler(&events, &ButtonEvents::Value);
  // Disabled first, so that Restore has something to undo and the flag checked below proves that
  // it did.
  button->SetEnabled(false);
  window.Restore();  // reaches the button through the tree
  EXPECT_TRUE(button->HasFlag(flags::kEnabled)) << "restored before the event";
  EXPECT_TRUE(button->NotifyValue(3));
  EXPECT_EQ(events.log, (std::vector<std::string>{"restored Bypass", "value 3"}));
  EXPECT_EQ(GlobalEventQueue().GetCount(), 0) << "both at once, nothing posted";
}

TEST_F(ControlHelpersTest, LabelledControlsPairUpInATwoColumnGridOrTheLastLayout) {
  YControl panel(desktop, Latin("Panel"));
  YControl* threshold = new YControl(&panel, Latin("Threshold"));
  YControl* ratio = new YControl(&panel, Latin("Ratio"));
  YControl* firstLabel = YControl::AddLabelledControl(panel, Latin("Threshold"), *threshold);
  // The first call gave the panel its grid, and this one finds it as the last layout. So there is
  // still one layout, holding label, control, label, control.
  YControl::AddLabelledControl(panel, Latin("Ratio"), *ratio);
  ASSERT_EQ(panel.GetLayouts().size(), 1u);
  auto* grid = dynamic_cast<YGridLayout*>(panel.GetLayouts().front());
  ASSERT_NE(grid, nullptr) << "a container without a layout gets the grid";
  ASSERT_EQ(grid->GetControls().size(), 4u);
  EXPECT_EQ(grid->GetControls()[0], firstLabel);
  EXPECT_EQ(grid->GetControls()[1], threshold);
  EXPECT_EQ(Printable(firstLabel->GetName()), "ThresholdLabel");
  EXPECT_NE(dynamic_cast<YLabel*>(firstLabel), nullptr);
  // The label has ratio 0 and the control 100, so spare width goes to the control while the label
  // keeps its own size.
  EXPECT_EQ(firstLabel->GetLayoutRatioX(), 0);
  EXPECT_EQ(firstLabel->GetLayoutRatioY(), 0);
  EXPECT_EQ(threshold->GetLayoutRatioX(), 100);
  EXPECT_EQ(threshold->GetLabelControl(), firstLabel);
  EXPECT_EQ(Printable(ratio->GetLabelControl()->GetName()), "RatioLabel");

  // With a layout of its own the pairs go into the last one.
  YControl row(desktop, Latin("Row"));
  // Here a layout exists beforehand, so no grid is added and the label and its control both go
  // into this one.
  auto* side = new YSideLayout(&row, YSideLayout::kLeft);
  YControl* gain = new YControl(&row, Latin("Gain"));
  YControl::AddLabelledControl(row, Latin("Gain"), *gain);
  EXPECT_EQ(row.GetLayouts().size(), 1u);
  EXPECT_EQ(side->GetControls().size(), 2u);
}

TEST_F(ControlHelpersTest, MessageSymbolsAreStandardBitmapsAndABitmapCaptionSharesItsImage) {
  const YCaptionRef symbol = YCaption::FromMessageIcon(4, 3);
  EXPECT_EQ(symbol.Get().IconKind, YCaption::kStdBitmap);
  EXPECT_EQ(symbol.Get().IconId, 4u);
  EXPECT_EQ(symbol.Get().IconFlags, 3);
  EXPECT_TRUE(symbol.Get().HasFlags(YCaption::kHasIcon));
  EXPECT_FALSE(symbol.Get().HasFlags(YCaption::kHasText));

  // The caption holds the same shared pointer, so the comparison below is one of identity: the
  // picture is shared, not copied.
  auto bitmap = std::make_shared<YBitmap>(YSize{4, 4});
  const YCaptionRef picture = YCaption::FromBitmap(bitmap, 1);
  EXPECT_EQ(picture.Get().IconKind, YCaption::kImage);
  EXPECT_EQ(picture.Get().Icon, bitmap);
  EXPECT_EQ(picture.Get().IconFlags, 1);
}

// Notes what the window passes on: its name, the mode, the start path, the flags and the number of
// filters.
struct RecordingBody final : YFileSelectionBody {
  void Build(YFileSelectionWindow& window, bool save, const YString& startPath, std::uint32_t flags) override {
    calls.push_back(Printable(window.GetName()) + (save ? " save " : " open ") + Printable(startPath) + " " +
                    std::to_string(flags) + " " + std::to_string(window.GetFilters().GetCount()));
  }
  std::vector<std::string> calls;
};

TEST_F(ControlHelpersTest, AFileSelectionWindowIsNamedAfterItsIdentifierAndFilledByTheBody) {
  YFileFilterList filters;
  // Extensions are separated by semicolons; the second filter has none and accepts every name
  // tried.
  filters.Add(Latin("Presets"), Latin("kvp;xml"));
  filters.Add(Latin("All files"), YString());
  {
    YFileSelectionWindow neutral(desktop, Latin("Preset"), false, Latin("Open"), filters, Latin("/tmp"), 0);
    EXPECT_EQ(Printable(neutral.GetName()), "File_Preset");
    EXPECT_TRUE(neutral.GetChildren().empty()) << "the neutral body leaves it empty";
    ASSERT_EQ(neutral.GetFilters().GetCount(), 2);
    EXPECT_TRUE(neutral.GetFilters()[0].Accepts(Latin("vocals.kvp")));
    EXPECT_FALSE(neutral.GetFilters()[0].Accepts(Latin("vocals.wav")));
    EXPECT_TRUE(neutral.GetFilters()[1].Accepts(Latin("vocals.wav")));
  }
  RecordingBody body;
  SetFileSelectionBody(&body);
  {
    // Constructing the window is enough to call the body, so nothing more is done with it. Without
    // an identifier its name is just the prefix "File_".
    YFileSelectionWindow unnamed(desktop, YString(), true, Latin("Save"), filters, Latin("/home"), 4);
  }
  // The body is a local object held by address, so it is unset before it goes out of scope; null
  // brings back the neutral one.
  SetFileSelectionBody(nullptr);
  EXPECT_EQ(body.calls, (std::vector<std::string>{"File_ save /home 4 2"}));
}

}  // namespace
