// The note and tempo aids under the edit of the value-entry dialog: what each writes into the
// edit, and how it reads what the user typed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "gui/controls/entryaids/NoteLengths.h"
#include "gui/controls/entryaids/YDialogEntryAids.h"
#include "gui/controls/entryaids/YNoteToFrequencyControl.h"
#include "gui/controls/entryaids/YNoteToFrequencyPiano.h"
#include "gui/controls/entryaids/YPianoNoteChooser.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/controls/standard/YPanel.h"
#include "gui/controls/standard/YPianoKeyboard.h"
#include "gui/controls/standard/YSelector.h"
#include "platform/PlatformClock.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/support/StringPrinting.h"
#include "values/YListValue.h"
#include "values/YLogarithmicValue.h"
#include "values/editing/LastBlockTempo.h"

namespace {

// A settable time in milliseconds. It lives outside the fixture because the clock source is
// installed as a plain function pointer, which can't carry a fixture with it.
std::uint32_t clockNow = 0;
std::uint32_t TestClock() { return clockNow; }

// Gives each test an edit inside a content panel, with the clock under the test's control. The
// aids are built by the tests themselves, since several of them must set the edit's text first.
class EntryAids : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    window = MakeWindow({400, 300}, false);
    content = new YPanel(window, YString::Literal("Content"), false);
    edit = new YEdit(content, YString::Literal("Edit"), YString(), true);
    // The clock source and the last block's tempo are shared by the whole process, so both old
    // values are kept here and put back in TearDown; otherwise a later test would run on a frozen
    // clock or a strange tempo.
    previousClock = platform::SetMillisecondSource(&TestClock);
    previousTempo = LastBlockTempo.load();
  }
  void TearDown() override {
    platform::SetMillisecondSource(previousClock);
    LastBlockTempo.store(previousTempo);
    ControlTest::TearDown();
  }
  std::string EditText() const { return Printable(edit->GetText()); }

  LogControl* window = nullptr;
  YControl* content = nullptr;
  YEdit* edit = nullptr;
  platform::MillisecondSource previousClock = nullptr;
  double previousTempo = 0.0;
  YControlEventArgs args;
};

TEST_F(EntryAids, EachAidIsPlacedByATopLayoutOfTheContentPanel) {
  YDialogEntryAids aids(content, edit);
  aids.AddNoteKeyboard(20.0, 20000.0);
  aids.AddTempoSyncControl();
  aids.AddNoteChooser();
  // The edit is the first child and the three aids follow it, which is why aid i is child i + 1
  // while its layout is layout i.
  ASSERT_EQ(content->GetChildren().size(), 4u);
  ASSERT_EQ(content->GetLayouts().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    YControl* aid = content->GetChildren()[i + 1];
    EXPECT_EQ(Printable(aid->GetName()), "NoteToFrequency");
    EXPECT_FALSE(aid->HasFlag(flags::kTabStop));
    auto* layout = dynamic_cast<YSideLayout*>(content->GetLayouts()[i]);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->GetDirection(), YSideLayout::kTop);
    EXPECT_EQ(aid->GetPlacingLayout(), layout);
  }
  // Nothing is checked afterwards: the pass just has to run through with all three aids in place.
  window->LayoutWindow();
}

TEST_F(EntryAids, ThePianoReadsTheEditAndWritesFrequenciesAtTheTuning) {
  const struct {
    const char* typed;
    double hertz;
    std::int32_t key;
  } reads[] = {
      {"1.5 kHz", 1500.0, 90},  {"1,5 KHZ", 1500.0, 90}, {"440", 440.0, 69}, {"99999", 20000.0, 127},
      {"garbage", 1e-5, 0},      {"-3", 1e-5, 0},         {"", 1e-5, 0},      {"880 Hz", 880.0, 81},
  };
  // The text is set before the piano is built, so each row shows what a newly built one makes of
  // it; the old one is deleted so that they don't pile up in the panel.
  for (const auto& c : reads) {
    SCOPED_TRACE(c.typed);
    edit->SetText(YString::Literal(c.typed));
    auto* piano = new YNoteToFrequencyPiano(content, edit, 20.0, 20000.0);
    EXPECT_DOUBLE_EQ(piano->GetCurrentFrequency(), c.hertz);
    EXPECT_EQ(piano->GetPiano().GetSelectedKey(), c.key);
    delete piano;
  }

  auto* piano = new YNoteToFrequencyPiano(content, edit, 20.0, 20000.0);
  EXPECT_DOUBLE_EQ(piano->GetTuning().Get(), 440.0);
  EXPECT_DOUBLE_EQ(piano->GetTuning().Min, 400.0);
  EXPECT_DOUBLE_EQ(piano->GetTuning().Max, 480.0);
  const struct {
    double tuning;
    std::int32_t key;
    const char* written;
  } keys[] = {{440.0, 69, "440.0000"}, {440.0, 81, "880.0000"}, {440.0, 57, "220.0000"}, {432.0, 69, "432.0000"}};
  for (const auto& c : keys) {
    // The written frequency follows the tuning: key 69 gives 440 at one tuning and 432 at the
    // other, and keys 81 and 57 lie an octave above and below.
    piano->GetTuning().Put(c.tuning);
    piano->GetPiano().SelectKey(c.key, false);
    piano->OnKeySelected(args);
    EXPECT_EQ(EditText(), c.written);
  }
  // The octave buttons double or halve what the edit holds; the result is not limited.
  edit->SetText(YString("15000"));
  // The handler tells up from down by the control in the arguments, so that must be set before
  // each call.
  args.control = &piano->GetOctaveUp();
  piano->OnOctaveButton(args);
  EXPECT_EQ(EditText(), "30000.0000");
  edit->SetText(YString("1 kHz"));
  args.control = &piano->GetOctaveDown();
  piano->OnOctaveButton(args);
  EXPECT_EQ(EditText(), "500.0000");
}

// A quarter lasts 60000 / tempo milliseconds, 500 at tempo 120. T takes two thirds of a length and
// D one and a half times: 1/128 T is 500 / 32 x 2 / 3 = 10.4167, and 32 D is 128 quarters x 500 x
// 1.5 = 96000.
TEST_F(EntryAids, NoteLengthsFollowTheTempoOfTheLastBlock) {
  EXPECT_EQ(std::string(NoteLengths::kNames[0]), "1/128 T");
  EXPECT_EQ(std::string(NoteLengths::kNames[NoteLengths::kQuarter]), "1/4");
  EXPECT_EQ(std::string(NoteLengths::kNames[NoteLengths::kCount - 1]), "32 D");
  auto* aid = new YNoteToFrequencyControl(content, edit);
  EXPECT_EQ(aid->GetSync().Get(), NoteLengths::kQuarter);
  const struct {
    double tempo;
    const char* length;
    const char* written;
  } cases[] = {
      {120.0, "1/4", "500.0000"},   {120.0, "1/4 T", "333.3333"}, {120.0, "1/4 D", "750.0000"},
      {60.0, "1", "4000.0000"},     {120.0, "1/128 T", "10.4167"}, {120.0, "32 D", "96000.0000"},
      {90.0, "1/8", "333.3333"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    LastBlockTempo.store(c.tempo);
    aid->GetSync().Assign(aid->GetSync().FindItem(YString::Literal(c.length)));
    aid->OnSyncChanged(args);
    EXPECT_EQ(EditText(), c.written);
  }
  // An unknown tempo writes nothing.
  edit->SetText(YString("typed"));
  LastBlockTempo.store(-1.0);
  aid->OnSyncChanged(args);
  EXPECT_EQ(EditText(), "typed");
}

// The mean is the time since the first tap divided by the number of intervals. After taps at 1000,
// 1500, 2000 and 2500 the bounce at 2505 still counts three intervals: 1505 / 3 = 501.67, written
// as 502. The clock wraps 256 ms after 0xFFFFFF00, so the differences have to be taken in unsigned
// 32-bit arithmetic.
TEST_F(EntryAids, TapsWriteTheirMeanIntervalAndStartOverAfterAPause) {
  auto* aid = new YNoteToFrequencyControl(content, edit);
  const struct {
    std::uint32_t at;
    const char* written;
  } taps[] = {
      {1000, ""},           // The first tap of a series writes nothing.
      {1500, "500 ms"},     {2000, "500 ms"}, {2500, "500 ms"},
      {2505, "502 ms"},     // A bounce 5 ms later: the count stays, the time moves on.
      {5100, "502 ms"},     // 2.6 s later: a new series, nothing written.
      {5400, "300 ms"},
      // Across the clock's wrap.
      {0xFFFFFF00u, "300 ms"}, {0xFFFFFF00u + 400u, "400 ms"}, {0xFFFFFF00u + 1000u, "500 ms"},
  };
  // One aid takes all the taps, so the rows depend on each other and on their order; a row that
  // writes nothing expects the text of the row before it.
  for (const auto& tap : taps) {
    SCOPED_TRACE(tap.at);
    clockNow = tap.at;
    aid->OnTap(args);
    EXPECT_EQ(EditText(), tap.written);
  }
}

// The leading number counts and the name after it is ignored. The result is held to 0 to 127, also
// for digits that exceed 32 bits, and text without a number gives 0.
TEST_F(EntryAids, TheNoteChooserStartsAtTheTypedNumberAndWritesNumberAndName) {
  const struct {
    const char* typed;
    std::int32_t key;
  } cases[] = {{"60 (C4)", 60}, {"-5", 0}, {"200", 127}, {"abc", 0}, {"", 0}, {"99999999999999", 127}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    edit->SetText(YString::Literal(c.typed));
    auto* chooser = new YPianoNoteChooser(content, edit);
    EXPECT_EQ(chooser->GetPiano().GetSelectedKey(), c.key);
    delete chooser;
  }
  auto* chooser = new YPianoNoteChooser(content, edit);
  chooser->GetPiano().SelectKey(69, false);
  chooser->NoteEntryText(args);
  EXPECT_EQ(EditText(), "69 (A4)");
  EXPECT_FALSE(chooser->GetPiano().HasFlag(flags::kEnableSaveState)) << "the edit carries the note";
}

TEST_F(EntryAids, RestoringThePanelsStateSelectsTheKeyOfTheRestoredText) {
  edit->SetText(YString::Literal("60 (C4)"));
  auto* chooser = new YPianoNoteChooser(content, edit);
  // Checked first, so that the 72 at the end can come only from the restored text.
  ASSERT_EQ(chooser->GetPiano().GetSelectedKey(), 60);
  YXMLItem state(YString("state"));
  YVariant text;
  text.SetString(YString::Literal("72 (C5)"));
  state.SetAttribute("text", text);
  edit->LoadState(state);
  // The chooser's own state is empty: the key has to come from the edit, which must therefore be
  // loaded before the chooser.
  YXMLItem own(YString("state"));
  chooser->LoadState(own);
  EXPECT_EQ(chooser->GetPiano().GetSelectedKey(), 72);
}

}  // namespace
