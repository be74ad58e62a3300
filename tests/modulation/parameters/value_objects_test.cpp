/*
 * Checks the parameter objects that write into a signal generator's settings or scale a modulation
 * amount, by setting them directly and comparing the stored value, the text and the dirty marks.
 * In the generator tests a parameter writes through its target and tells its generator, whose
 * change event reaches the Counter when the global event queue runs. Counts are therefore read
 * after a Drain, while values and dirty marks can be read at once. The modulation tests need no
 * queue; they cover the square curve, storing into a tree item and depth texts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/events/YEventQueue.h"
#include "modulation/generator/YSignalGenerator.h"
#include "modulation/parameters/GeneratorParameterArrays.h"
#include "modulation/parameters/ModulationDestination.h"
#include "modulation/parameters/YBipolarSquareFormat.h"
#include "modulation/parameters/YGeneratorHarmonicsParameter.h"
#include "modulation/parameters/YGeneratorSwitchParameter.h"
#include "plugin/links/YParameterLink.h"
#include "storage/tree/YXMLItem.h"
#include "support/StringPrinting.h"
#include "support/Trees.h"

namespace {

// Counts the posts that reach the GUI thread.
struct Counter : YTrackedObject {
  int generator = 0;
  int values = 0;
  int envelope = 0;
  void OnGenerator(YSignalGeneratorChange&) { ++generator; }
  void OnValue(YParameterRecord&) { ++values; }
  void OnEnvelope(YEnvelopeParameterChange&) { ++envelope; }
};

struct Listened {
  YSignalGenerator generator;
  Counter counter;
  Listened() {
    // The queue is shared by the whole process, so posts already waiting are run before the
    // handler is attached and cannot be counted.
    GlobalEventQueue().ExecuteAll();
    generator.SettingsChangedEvent.AddHandler(&counter, &Counter::OnGenerator);
    // Cleared so that a later true comes from the parameter under test.
    generator.TableDirty = false;
  }
  void Drain() { GlobalEventQueue().ExecuteAll(); }
};

}  // namespace

TEST(GeneratorParameters, AChoiceOfTheSameIndexPostsNoValueButTellsTheGenerator) {
  Listened l;
  std::int32_t type = 0;
  YGeneratorChoiceParameter choice(type);
  // 37 choices have the indices 0 to 36, so the position 0.5 used below lands on the middle one,
  // 18.
  choice.Value.Count = 37;
  choice.Generator = &l.generator;
  choice.ValueChangedEvent.AddHandler(&l.counter, &Counter::OnValue);
  // Index 0 is already stored: the call reports no change and posts no value, yet the generator is
  // told and its table marked.
  EXPECT_FALSE(choice.SetNormalized(0.0));
  l.Drain();
  EXPECT_EQ(l.counter.values, 0);
  EXPECT_EQ(l.counter.generator, 1);
  EXPECT_TRUE(l.generator.TableDirty);
  EXPECT_TRUE(choice.SetNormalized(0.5));
  l.Drain();
  EXPECT_EQ(type, 18);
  EXPECT_EQ(l.counter.values, 1);
  EXPECT_EQ(l.counter.generator, 2);
}

TEST(GeneratorParameters, ManyChangesBeforeTheQueueDrainsPostOnce) {
  Listened l;
  GeneratorStepValueParameters steps;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    steps[i].Value.Target = &l.generator.Edited.StepValues[i];
    steps[i].Generator = &l.generator;
  }
  // The calls go round steps 0, 1 and 2. Step 0 comes last, at i = 9, and keeps 0.9; all ten calls
  // precede the drain and merge into one post.
  for (int i = 0; i < 10; ++i) steps[i % 3].SetNormalized(0.1 * i);
  l.Drain();
  EXPECT_EQ(l.counter.generator, 1);
  EXPECT_DOUBLE_EQ(l.generator.Edited.StepValues[0], 0.9);
  EXPECT_FALSE(l.generator.HarmonicsDirty);
  // Applying copies the generator's edited settings, not only this value.
  l.generator.Edited.Phase = 0.25;
  steps[0].ApplyNormalized(0.9);
  EXPECT_DOUBLE_EQ(l.generator.Applied.StepValues[0], 0.9);
  EXPECT_DOUBLE_EQ(l.generator.Applied.Phase, 0.25);
}

TEST(GeneratorParameters, HarmonicsSwitchAndFloat32KindsTellTheirWay) {
  Listened l;
  YGeneratorHarmonicsParameter fullness(l.generator.EditedHarmonics.Fullness);
  fullness.Generator = &l.generator;
  fullness.SetNormalized(1.0);
  EXPECT_EQ(l.generator.EditedHarmonics.Fullness, 1.0);
  EXPECT_TRUE(l.generator.HarmonicsDirty);
  // Regenerated at once: at full Fullness nearly every harmonic gets a level.
  EXPECT_GT(l.generator.EditedHarmonics.Magnitudes[100], 0.0f);

  YGeneratorSwitchParameter invert(l.generator.Invert);
  invert.Generator = &l.generator;
  // Cleared again, because a mark left by the fullness change would hide whether the switch sets
  // its own.
  l.generator.TableDirty = false;
  // As after the next table update: a regeneration that is pending stays.
  l.generator.HarmonicsDirty = false;
  EXPECT_TRUE(invert.SetNormalized(1.0));
  EXPECT_TRUE(l.generator.Invert);
  EXPECT_TRUE(l.generator.TableDirty);
  EXPECT_FALSE(l.generator.HarmonicsDirty);

  GeneratorHarmonicListParameters magnitudes;
  YGeneratorFloat32Parameter& first = magnitudes[0];
  first.Value.Target = &l.generator.EditedHarmonics.Magnitudes[0];
  first.Value.Min = 0.0f;
  first.Value.Max = 0.3f;
  first.Value.Default = 0.2f;
  first.Generator = &l.generator;
  first.SetNormalized(1.0 / 3.0);
  // A third of the way from 0 to 0.3 is about 0.1, shown as 10.0%. The fraction is narrowed to
  // float before the multiplication, as the exact comparison needs.
  EXPECT_EQ(l.generator.EditedHarmonics.Magnitudes[0], 0.3f * static_cast<float>(1.0 / 3.0));
  EXPECT_EQ(first.GetText(), YString("10.0%"));
  // Naming also resets: the target goes from about 0.1 back to the default 0.2, and the applied
  // value agrees.
  first.SetNameAndReset(nullptr, YString("Harmonic 1"), YString("H1"), YString());
  EXPECT_EQ(Printable(first.Name), "Harmonic 1");
  EXPECT_EQ(l.generator.EditedHarmonics.Magnitudes[0], 0.2f);
  EXPECT_EQ(first.GetApplied(), 0.2f);
  EXPECT_FALSE(first.HasFlags(YParameterBase::Stepped));
}

TEST(ModulationAmounts, TheSquareCurveAndItsInverse) {
  YBipolarSquareFormat format;
  // Each row is a position and its curved value. The square is taken around the centre with the
  // sign kept: 0.75 is 0.5 on the -1 to 1 scale, squared 0.25, and back on the 0 to 1 scale 0.625.
  const double rows[][2] = {{0.0, 0.0}, {0.5, 0.5}, {1.0, 1.0}, {0.75, 0.625}, {0.25, 0.375}};
  for (const auto& row : rows) {
    EXPECT_DOUBLE_EQ(format.FromCurve(row[0]), row[1]);
    EXPECT_DOUBLE_EQ(format.ToCurve(row[1]), row[0]);
  }
  double block[3] = {0.0, 0.75, 1.0};
  format.FromCurveBlock(block, 3);
  EXPECT_DOUBLE_EQ(block[1], 0.625);
  YModulationAmountParameter amount;
  amount.Value.Min = -1.0;
  amount.SetNormalized(0.75);
  // The position 0.75 is curved to 0.625 first and then spread over -1 to 1: -1 + 2 * 0.625 =
  // 0.25.
  EXPECT_DOUBLE_EQ(amount.GetEdited(), 0.25);
  EXPECT_DOUBLE_EQ(amount.GetNormalized(), 0.75);
}

TEST(ModulationAmounts, TheLinkTransformationTravelsInItsOwnChild) {
  ModulatorParameterSet set;
  EXPECT_EQ(set.Destinations[15].Target, -1);
  YModulationAmountParameter& amount = set.Destinations[0].Amount;
  amount.ShortName = YString("A1");
  amount.Value.Default = 0.0;
  YParameterLink link(nullptr);
  amount.SetLink(&link);
  YXMLItem empty("Settings");
  // The amount is at its default and the link's shape is off, so no child is made for the link.
  amount.Store(YStoreContext{YStoreContext::kSaving, &empty}, false);
  EXPECT_EQ(ChildNames(empty), std::vector<std::string>{});

  link.SetShapeEnabled(true);
  amount.SetNormalized(0.75);
  YXMLItem saved("Settings");
  amount.Store(YStoreContext{YStoreContext::kSaving, &saved}, false);
  ASSERT_EQ(saved.GetSubItemCount(), 1);
  const std::string child = Printable(saved.GetFirstSubItem()->GetName());
  EXPECT_EQ(child.substr(0, 3), "MOD");
  EXPECT_EQ(ChildNames(*saved.GetFirstSubItem()), std::vector<std::string>{"Shape"});
  // With the source link off again, an enabled shape on the other link can only have come from the
  // saved tree.
  link.SetShapeEnabled(false);
  YModulationAmountParameter loaded;
  loaded.ShortName = YString("A1");
  YParameterLink loadedLink(nullptr);
  loaded.SetLink(&loadedLink);
  loaded.Store(YStoreContext{YStoreContext::kCurrentKeyForm, &saved}, false);
  EXPECT_TRUE(loadedLink.IsShapeEnabled());
  EXPECT_DOUBLE_EQ(loaded.GetEdited(), 0.625);
}

TEST(ModulationAmounts, DepthTextsArePercentagesOfTheDepth) {
  YModulationDepthParameter depth;
  // Percentages run from -100 to 100, so p becomes (p + 100) / 200: 50 gives 0.75.
  EXPECT_DOUBLE_EQ(depth.ParseNormalized(YString("50")), 0.75);
  EXPECT_DOUBLE_EQ(depth.ParseNormalized(YString("-100")), 0.0);
  EXPECT_DOUBLE_EQ(depth.ParseNormalized(YString("0")), 0.5);
  EXPECT_DOUBLE_EQ(ParsePercentToNormalized(YString("100")), 1.0);
  depth.SetNormalized(0.75);
  EXPECT_DOUBLE_EQ(depth.GetEdited(), 0.5);
  YFormattedParameter destination;
  destination.Value.Put(0.25);
  depth.Destination = &destination;
  const std::string text = Printable(depth.GetText());
  // The first 13 characters hold the depth; the rest is the destination's own text for the
  // furthest point reached, 0.25 + 0.5 = 0.75.
  EXPECT_EQ(text.substr(0, 13), "50.00% , max ") << text;
  EXPECT_EQ(text.substr(13), Printable(destination.GetTextForNormalized(0.75)));
  depth.Circular = true;
  // A circular destination wraps past the end: 0.25 + 1.0 = 1.25 comes round to 0.25.
  const std::string wrapped = Printable(depth.GetTextForNormalized(1.0));
  EXPECT_EQ(wrapped, "100.00% , max " + Printable(destination.GetTextForNormalized(0.25)));
}
