/*
 * Checks how outdated parameter names are turned into current ones. The first test runs four
 * rewriting functions one at a time over a table of names. The fixture then fills a plug-in with
 * named rows and has TranslateLegacyParameterName look old names up in it: the call returns a row
 * index or -1, hands back the current name, adds a line to a replacement log and raises warnings
 * for failed lookups. Rows are added first and UpdateParameterOrder is called after them, before
 * any name is translated.
 */
#include "plugin/base/LegacyParameterNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/PluginFixtures.h"
#include "support/TablePlugin.h"

namespace {

TEST(LegacyParameterNames, RewriteRules) {
  // Says which one function a row is passed to. The rules are tested apart here; the translation
  // tests below see their combined effect.
  enum Rule { Common, MultiParameter, LFO, MultiParameterValue };
  struct Row {
    Rule rule;
    const char* name;
    const char* rewritten;
  };
  // In the Common rows, text in parentheses moves in front of the word before it: "Band 2
  // Frequency (Dynamic)" becomes "Band 2 Dynamic Frequency". With no word before it, it stays in
  // place and gains a blank, hence the two blanks in "Band 1  Gain"; an unclosed parenthesis is
  // left alone. In the LFO rows, Value, Range and MaxValue gain "Parameter 1" while Rate does not.
  // Blanks count in these results, as the strings are compared whole.
  const Row rows[] = {
      {Common, "Band 3 - Equalizer band Gain", "Band 3 - EQ Gain"},
      {Common, "equalizer BAND x equalizer band", "EQ x EQ"},
      {Common, "Arp - Velocity max", "Arp - Enable"},
      {Common, "Arp - VELOCITY MAX", "Arp - Enable"},
      {Common, "Velocity max", "Velocity max"},
      {Common, "Gain (Band 1)", "Band 1 Gain"},
      {Common, "Band 2 Frequency (Dynamic)", "Band 2 Dynamic Frequency"},
      {Common, "A (x) B (y)", "x A y B"},
      {Common, "(Band 1) Gain", "Band 1  Gain"},
      {Common, "Gain (Band", "Gain (Band"},
      {Common, ")(", ")("},
      {Common, "((a)", "(a "},
      {Common, "()", " "},
      {Common, "MIDI controllers - Controller 5", "MIDI controllers - 5"},
      {Common, "MIDI", "MIDI controllers - "},  // the beginning of a prefix counts as the prefix
      {Common, "MIDI note controllers - Note controller 2", "MIDI note controllers - 2"},
      {MultiParameter, "MultiParameter 3 Value", "MultiParameters - Param 3 Value"},
      {MultiParameter, "multiparameter 3", "Param 3"},  // too short for the section
      {MultiParameter, "MultiParameter ", "Param "},
      {MultiParameter, "Mod - MultiParameter 2 Value", "Mod - Param 2 Value"},
      {LFO, "LFO 2 - Value", "Modulators - Mod 2 - Parameter 1 Value"},
      {LFO, "Modulators - LFO 12 - Range", "Modulators - Mod 12 - Parameter 1 Range"},
      {LFO, "LFO 1 - MaxValue", "Modulators - Mod 1 - Parameter 1 MaxValue"},
      {LFO, "LFO 3 - Rate", "Modulators - Mod 3 - Rate"},
      {LFO, "LFO ", "Modulators - Mod 0 - "},
      {LFO, "LFO 123 - Range", "Modulators - Mod 123 -  Range"},
      {LFO, "LFO 99999999999999 - Range", "Modulators - Mod 2147483648 - 999999999 - Range"},
      {LFO, "LFO -1 - Range", "Modulators - Mod -1 -  Range"},
      {LFO, "L", "Modulators - Mod 0 - "},
      {LFO, "Gain", "Gain"},
      {MultiParameterValue, "MultiParameters - Param 1 - Value", "MultiParameters - Param 1 - Parameter 1 Value"},
      {MultiParameterValue, "MultiParameters - Param 12 - Range", "MultiParameters - Param 12 - Parameter 1 Range"},
      {MultiParameterValue, "MultiParameters - Param 1 - Mode", "MultiParameters - Param 1 - Mode"},
      {MultiParameterValue, "MultiParameters - Param ", "MultiParameters - Param "},
      {MultiParameterValue, "MultiParameters - Param 7", "MultiParameters - Param 7"},
  };
  for (const Row& row : rows) {
    // The functions rewrite the string in place, so each row starts from a copy of its own.
    YString name = YString::FromLatin1(row.name);
    switch (row.rule) {
      case Common:
        RewriteLegacyName(name);
        break;
      case MultiParameter:
        RewriteLegacyMultiParameterName(name);
        break;
      case LFO:
        RewriteLegacyLFOName(name);
        break;
      case MultiParameterValue:
        RewriteLegacyMultiParameterValueName(name);
        break;
    }
    EXPECT_EQ(Printable(name), row.rewritten) << row.name;
  }
}

class LegacyParameterTranslation : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order matters where two rows match equally well: "Output Level" is added before "Input
    // Level" and wins a tie between them.
    for (const char* name : {"Legato - Mode", "Band 3 - EQ Gain", "Arp - Enable", "MIDI controllers - 5",
                             "MIDI note controllers - 2", "Modulators - Mod 2 - Parameter 1 Value",
                             "Modulators - Mod 12 - Parameter 1 Range", "MultiParameters - Param 1 - Parameter 1 Value",
                             "MultiParameters - Param 3 Value", "Band 1 - Gain", "Band 1 Dynamic Frequency",
                             "Output Level", "Input Level"}) {
      plugin.Add(name);
    }
    plugin.UpdateParameterOrder(true);
  }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  TablePlugin plugin{CreationInfoFor(module)};
};

TEST_F(LegacyParameterTranslation, OldNamesFindTheirRowsAndAreLogged) {
  struct Row {
    const char* name;
    const char* row;  // "" for none
    // "" when nothing is logged
    const char* line;
  };
  // A name that is already current, or whose section was merely renamed ("Region selection" to
  // "Legato"), logs nothing. Other names log the old name, an arrow and the new one, and a match
  // by shared words adds "(similarity!)". "Input Gain Level Meter" shares two words with "Input
  // Level" but one with "Output Level", so it goes to the former. If no row is found, the new name
  // is empty and the three blanks on either side of it leave six after the arrow.
  const Row rows[] = {
      {"Band 1 - Gain", "Band 1 - Gain", ""},
      {"Region selection - Mode", "Legato - Mode", ""},
      {"Band 3 - Equalizer band Gain", "Band 3 - EQ Gain", "Band 3 - Equalizer band Gain   >>>>   Band 3 - EQ Gain\n"},
      {"Arp - Velocity max", "Arp - Enable", "Arp - Velocity max   >>>>   Arp - Enable\n"},
      {"MIDI controllers - Controller 5", "MIDI controllers - 5", "MIDI controllers - Controller 5   >>>>   MIDI controllers - 5\n"},
      {"MIDI note controllers - Note controller 2", "MIDI note controllers - 2",
       "MIDI note controllers - Note controller 2   >>>>   MIDI note controllers - 2\n"},
      {"Modulators - LFO 12 - Range", "Modulators - Mod 12 - Parameter 1 Range",
       "Modulators - LFO 12 - Range   >>>>   Modulators - Mod 12 - Parameter 1 Range\n"},
      {"LFO 2 - Value", "Modulators - Mod 2 - Parameter 1 Value",
       "LFO 2 - Value   >>>>   Modulators - Mod 2 - Parameter 1 Value\n"},
      {"MultiParameters - Param 1 - Value", "MultiParameters - Param 1 - Parameter 1 Value",
       "MultiParameters - Param 1 - Value   >>>>   MultiParameters - Param 1 - Parameter 1 Value\n"},
      {"MultiParameter 3 Value", "MultiParameters - Param 3 Value",
       "MultiParameter 3 Value   >>>>   MultiParameters - Param 3 Value\n"},
      {"Gain", "Band 1 - Gain", "Gain   >>>>   Band 1 - Gain\n"},
      {"Band 1 - Output Level", "Output Level", "Band 1 - Output Level   >>>>   Output Level\n"},
      {"Band 1 Frequency (Dynamic)", "Band 1 Dynamic Frequency",
       "Band 1 Frequency (Dynamic)   >>>>   Band 1 Dynamic Frequency\n"},
      {"Level", "Output Level", "Level   >>>>   Output Level\n"},
      {"Input Gain Level Meter", "Input Level", "Input Gain Level Meter   >>>>   Input Level   (similarity!)\n"},
      // Equal scores: the lower row.
      {"Level Input Output", "Output Level", "Level Input Output   >>>>   Output Level   (similarity!)\n"},
      // No word in common: no row at all, never row 0.
      {"Zzz", "", "Zzz   >>>>      (similarity!)\n"},
      {"{0} Zzz", "", "{0} Zzz   >>>>      (similarity!)\n"},
      // Malformed names.
      {"LFO ", "Modulators - Mod 2 - Parameter 1 Value",
       "LFO    >>>>   Modulators - Mod 2 - Parameter 1 Value   (similarity!)\n"},
      {"LFO 123 - Range", "Modulators - Mod 12 - Parameter 1 Range",
       "LFO 123 - Range   >>>>   Modulators - Mod 12 - Parameter 1 Range   (similarity!)\n"},
      {"Gain (Band", "Band 3 - EQ Gain", "Gain (Band   >>>>   Band 3 - EQ Gain   (similarity!)\n"},
      {"(", "", "(   >>>>      (similarity!)\n"},
      {")", "", ")   >>>>      (similarity!)\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The log grows from call to call, so it is emptied to compare one row's line at a time.
    plugin.GetReplacementLog() = YString();
    // The preset text shows that the output string is left as it was when no row is found.
    YString current("unchanged");
    const std::int32_t found = plugin.TranslateLegacyParameterName(YString::FromLatin1(row.name), &current);
    if (*row.row == 0) {
      EXPECT_EQ(found, -1);
      EXPECT_EQ(Printable(current), "unchanged");
    } else {
      // Fatal, because found is used as a row index next.
      ASSERT_GE(found, 0);
      EXPECT_EQ(Printable(plugin.GetParameterName(found, true)), row.row);
      EXPECT_EQ(Printable(current), row.row);
    }
    EXPECT_EQ(Printable(plugin.GetReplacementLog()), Printable(YString::FromLatin1(row.line)));
  }
}

TEST_F(LegacyParameterTranslation, ANameThatReachesTheSearchesWarnsAtEachFailedLookup) {
  struct Row {
    const char* name;
    std::size_t warnings;
  };
  // Warnings count failed lookups, not the final result: "Gain" and "Level" do find a row in the
  // end and still warn twice. The "Region selection" name goes through one lookup more than "Zzz",
  // hence three.
  const Row rows[] = {{"Band 1 - Gain", 0}, {"Zzz", 2}, {"Region selection - Zzz", 3}, {"Gain", 2}, {"Level", 2}};
  for (const Row& row : rows) {
    // The sink keeps the messages of earlier rows, so the difference is what counts.
    const std::size_t before = dialogs.Get().size();
    plugin.TranslateLegacyParameterName(YString::FromLatin1(row.name), nullptr);
    EXPECT_EQ(dialogs.Get().size() - before, row.warnings) << row.name;
  }
}

TEST_F(LegacyParameterTranslation, TheLogCollectsLinesAndTheWordListsFollowTheTable) {
  plugin.GetReplacementLog() = YString();
  plugin.TranslateLegacyParameterName(YString("Level"), nullptr);
  plugin.TranslateLegacyParameterName(YString("Input Gain Level Meter"), nullptr);
  EXPECT_EQ(Printable(plugin.GetReplacementLog()),
            "Level   >>>>   Output Level\\u000AInput Gain Level Meter   >>>>   Input Level   (similarity!)\\u000A");
  EXPECT_EQ(plugin.GetRowWords().GetCount(), plugin.GetRowCount());
  // A rebuilt table with other names is searched by its own words.
  plugin.ClearParameters();
  // Clearing the table has to drop the word lists too, since they are kept by row and would
  // otherwise describe rows that no longer exist.
  EXPECT_TRUE(plugin.GetRowWords().IsEmpty());
  // The parameter objects outlast ClearParameters. Taking the flag off the old ones keeps them out
  // of the rebuilt table, which then has "Meter Gain" as its one row.
  for (YBoolParameter& parameter : plugin.parameters) parameter.SetFlags(YParameterBase::HostRow, false);
  plugin.Add("Meter Gain");
  plugin.UpdateParameterOrder(true);
  // Clearing and rebuilding have also emptied the log of the two lines checked above.
  EXPECT_TRUE(plugin.GetReplacementLog().IsEmpty());
  // Before the rebuild this name led to "Input Level". Now it shares "Meter" and "Gain" with row
  // 0; word lists left from the old table would not lead there.
  EXPECT_EQ(plugin.TranslateLegacyParameterName(YString("Input Gain Level Meter"), nullptr), 0);
  EXPECT_EQ(plugin.GetRowWords().GetCount(), 1);
}

TEST_F(LegacyParameterTranslation, WithoutRowsNothingIsFound) {
  TablePlugin empty(CreationInfoFor(module));
  empty.UpdateParameterOrder(true);
  // An empty table is a valid state: the search reports -1 and the attempt is still logged, with
  // no new name.
  EXPECT_EQ(empty.TranslateLegacyParameterName(YString("Gain"), nullptr), -1);
  EXPECT_EQ(Printable(empty.GetReplacementLog()), "Gain   >>>>      (similarity!)\\u000A");
}

}  // namespace
