/*
 * Checks how an ADSR writes itself to an XML item and reads itself back. Both directions go
 * through Store, with Saving or Loading choosing which. A save writes what differs from the
 * defaults and also copies Edited to Applied; a load fills both sets, brings values into range and
 * rebuilds the template. The tests compare attributes, child names or the text of the whole tree,
 * and cover the custom shape, odd input and a load that fails halfway.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "modulation/adsr/ADSRFixtures.h"
#include "modulation/generator/YSignalGenerator.h"
#include "support/ExpectException.h"
#include "support/StoredAttributes.h"
#include "support/TreeText.h"
#include "support/Trees.h"

namespace {

// Saves into a fresh item, so the text holds nothing from an earlier save. The ADSR is not const
// because a save also applies its edited values.
std::string Saved(YADSR& adsr) {
  YXMLItem item(YString("MIDIEnvelope"));
  adsr.Store(Saving(item));
  return TreeText(item);
}

// A value stored as an 8-bit integer, to check that a flag can be read from another number type.
YVariant Int8Value(std::int8_t number) {
  YVariant value;
  value.SetInt8(number);
  return value;
}

TEST(ADSRStore, DefaultsWriteNothingOfTheADSR) {
  YADSR adsr;
  YXMLItem item(YString("MIDIEnvelope"));
  adsr.Store(Saving(item));
  EXPECT_EQ(StoredAttributes(item), std::vector<std::string>{});
  // The generator's own store of a default generator; nothing of it when it writes nothing.
  for (const YXMLItem* child = item.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    EXPECT_EQ(Printable(child->GetName()), "TremoloShape");
    EXPECT_TRUE(child->GetAttributeCount() > 0 || child->GetSubItemCount() > 0);
  }
  // SetUp was not called, so it is the save that made the tremolo shape.
  EXPECT_NE(adsr.GetTremoloShape(), nullptr);
}

// One change to a default ADSR, with the attributes and child items that a save must then write,
// in that order.
struct SaveRow {
  const char* name;
  std::function<void(YADSR&)> change;
  std::vector<std::string> attributes;
  std::vector<std::string> children;
};

TEST(ADSRStore, KeysAndPresence) {
  const SaveRow rows[] = {
      {"immediate release off", [](YADSR& a) { a.ImmediateRelease = false; }, {"ImmediateRelease=3:0"}, {}},
      {"custom shape with edited stages",
       [](YADSR& a) {
         // With the custom shape on, the edited delay, sustain and smoothing are left out of the
         // item. Attack is still written, and the two envelopes follow as children.
         a.CustomShape = true;
         a.Edited.Attack = 0.2;
         a.Edited.Delay = 0.3;
         a.Edited.Sustain = 0.1;
         a.Edited.Smoothing = 0.4;
       },
       {"Attack=5:0.2", "CustomShape=3:1"},
       {"EnvelopeAttack", "EnvelopeRelease"}},
      {"stages and tremolo",
       [](YADSR& a) {
         a.Edited.Delay = 0.3;
         a.Edited.Hold = 0.02;
         a.Edited.HoldLevel = 0.9;
         a.Edited.Decay = 0.5;
         a.Edited.AttackShape = -0.5;
         a.Edited.Sustain = 0.25;
         a.Edited.Tremolo = 0.6;
         a.Edited.TremoloFadeIn = 2.0;
         a.TremoloBySustain = true;
         // The sync settings are indices here but are written by name: 16 as "1/4 T" and 3 as
         // "Straight & Triplets (8)".
         a.TempoSync = 16;
         a.ADSRTempoSync = 3;
       },
       {"Delay=5:0.3", "Hold=5:0.02", "HoldLevel=5:0.9", "Decay=5:0.5", "AttackShape=5:-0.5", "Sustain=5:0.25",
        "Tremolo=5:0.6", "TremoloFadeIn=5:2", "TremoloBySustain=3:1", "TempoSync=6:1/4 T",
        "ADSRTempoSync=6:Straight & Triplets (8)"},
       {}},
  };
  for (const SaveRow& row : rows) {
    SCOPED_TRACE(row.name);
    YADSR adsr;
    row.change(adsr);
    YXMLItem item(YString("MIDIEnvelope"));
    adsr.Store(Saving(item));
    EXPECT_EQ(StoredAttributes(item), row.attributes);
    std::vector<std::string> children = ChildNames(item);
    // The generator's store decides whether this child is written, so it is taken out before the
    // comparison.
    std::erase(children, "TremoloShape");
    EXPECT_EQ(children, row.children);
    EXPECT_EQ(adsr.Applied.Attack, adsr.Edited.Attack) << "a save applies the edited values";
    EXPECT_EQ(adsr.Applied.Delay, adsr.Edited.Delay);
  }
}

TEST(ADSRStore, RoundTripOfEverything) {
  YADSR adsr;
  SetUpAt48k(adsr);
  // Gives 0.05, 0.10 and so on up to 0.70. The values differ from each other and from the
  // defaults, so a swapped or missing key would show.
  for (std::int32_t i = 0; i < YADSR::kParameterCount; ++i) adsr.Edited[i] = 0.05 * (i + 1);
  adsr.ImmediateRelease = false;
  adsr.TremoloInDecayStage = adsr.TremoloInReleaseStage = adsr.TremoloRandomPhase = true;
  adsr.TempoSync = 24;
  adsr.ADSRTempoSync = 7;
  // SetUpAt48k has made the shape by now; on a fresh ADSR this pointer is null.
  adsr.GetTremoloShape()->Edited.Shape = 3.5;
  YXMLItem item(YString("MIDIEnvelope"));
  adsr.Store(Saving(item));

  YADSR loaded;
  SetUpAt48k(loaded);
  loaded.Store(Loading(item));
  for (std::int32_t i = 0; i < YADSR::kParameterCount; ++i) {
    EXPECT_DOUBLE_EQ(loaded.Edited[i], 0.05 * (i + 1)) << i;
    EXPECT_EQ(loaded.Applied[i], loaded.Edited[i]) << i;
  }
  EXPECT_FALSE(loaded.ImmediateRelease);
  EXPECT_TRUE(loaded.TremoloInDecayStage && loaded.TremoloInReleaseStage && loaded.TremoloRandomPhase);
  EXPECT_FALSE(loaded.TremoloBySustain);
  EXPECT_EQ(loaded.TempoSync, 24);
  EXPECT_EQ(loaded.ADSRTempoSync, 7);
  EXPECT_EQ(loaded.GetTremoloShape()->Applied.Shape, 3.5);
  // Saving the loaded ADSR must give the same text, which also covers whatever the checks above do
  // not read.
  EXPECT_EQ(Saved(loaded), TreeText(item));
}

TEST(ADSRStore, CustomShapeKeepsItsEnvelopesAndTheStagesItHad) {
  YADSR adsr;
  adsr.CustomShape = true;
  adsr.AttackEnvelope.GetPoint(1).Y = 0.75;
  adsr.ReleaseEnvelope.AddPoint(0.5, 0.2);
  // Sorting puts the new point at 0.5 between the ends at 0 and 1.
  adsr.ReleaseEnvelope.SortPoints();
  YXMLItem item(YString("MIDIEnvelope"));
  adsr.Store(Saving(item));
  // Stage values in the item are ignored while the custom shape is on.
  item.SetAttribute(YString("Delay"), DoubleValue(0.7));
  item.SetAttribute(YString("Sustain"), DoubleValue(0.9));

  YADSR loaded;
  // Set before the load to show that this stage is kept: neither the 0.7 in the item nor the
  // default of 0 replaces it.
  loaded.Edited.Delay = 0.2;
  loaded.Store(Loading(item));
  EXPECT_TRUE(loaded.CustomShape);
  EXPECT_EQ(loaded.Edited.Delay, 0.2);
  EXPECT_EQ(loaded.Edited.Sustain, 0.5);
  EXPECT_EQ(PointsText(loaded.AttackEnvelope), "(0, 0) (0.5, 0.75) (1, 0.5)");
  EXPECT_EQ(PointsText(loaded.ReleaseEnvelope), "(0, 1) (0.5, 0.2) (1, 0)");

  // A load without the custom shape brings both envelopes back to their defaults.
  YXMLItem plain(YString("MIDIEnvelope"));
  loaded.Store(Loading(plain));
  EXPECT_FALSE(loaded.CustomShape);
  EXPECT_EQ(PointsText(loaded.AttackEnvelope), "(0, 0) (0.5, 1) (1, 0.5)");
  EXPECT_EQ(PointsText(loaded.ReleaseEnvelope), "(0, 1) (1, 0)");
  // Without the custom shape a missing stage goes back to its default, so the 0.2 kept by the
  // first load is gone.
  EXPECT_EQ(loaded.Edited.Delay, 0.0);
}

struct LoadRow {
  const char* key;
  YVariant value;
  // Returns a double for flags and indices too, so that one comparison serves all rows.
  std::function<double(const YADSR&)> read;
  double expected;
};

TEST(ADSRStore, LoadedValuesAndNames) {
  // Sync names match in any letter case, and a name not in the list gives 0. Numbers are limited
  // to the range of their parameter: an attack of 1e300 becomes 10 and a tremolo rate of -7
  // becomes -2. Text may use a decimal comma, so "0,25" is 0.25, while "12,5" is read as 12.5 and
  // then limited to 10. Text that is not a number gives 0 for the delay.
  const LoadRow rows[] = {
      {"TempoSync", TextValue(YString("1/4 t")), [](const YADSR& a) { return a.TempoSync; }, 16},
      {"TempoSync", TextValue(YString("1/128")), [](const YADSR& a) { return a.TempoSync; }, 0},
      {"TempoSync", TextValue(YString("")), [](const YADSR& a) { return a.TempoSync; }, 0},
      {"ADSRTempoSync", TextValue(YString("Triplets")), [](const YADSR& a) { return a.ADSRTempoSync; }, 0},
      {"ADSRTempoSync", TextValue(YString("straight")), [](const YADSR& a) { return a.ADSRTempoSync; }, 1},
      {"ADSRTempoSync", TextValue(YString("STRAIGHT & TRIPLETS (16)")), [](const YADSR& a) { return a.ADSRTempoSync; },
       4},
      {"ADSRTempoSync", TextValue(YString("Off")), [](const YADSR& a) { return a.ADSRTempoSync; }, 0},
      {"CustomShape", TextValue(YString("7")), [](const YADSR& a) { return a.CustomShape; }, 1},
      {"ImmediateRelease", Int8Value(0), [](const YADSR& a) { return a.ImmediateRelease; }, 0},
      {"Attack", DoubleValue(1e300), [](const YADSR& a) { return a.Edited.Attack; }, 10.0},
      {"Release", DoubleValue(-3.0), [](const YADSR& a) { return a.Edited.Release; }, 0.0},
      {"Delay", TextValue(YString("nan")), [](const YADSR& a) { return a.Edited.Delay; }, 0.0},
      {"TremoloFadeIn", TextValue(YString("12,5")), [](const YADSR& a) { return a.Edited.TremoloFadeIn; }, 10.0},
      {"Hold", TextValue(YString("0,25")), [](const YADSR& a) { return a.Applied.Hold; }, 0.25},
      {"Sustain", DoubleValue(1.5), [](const YADSR& a) { return a.Edited.Sustain; }, 1.0},
      {"AttackShape", DoubleValue(1e300), [](const YADSR& a) { return a.Applied.AttackShape; }, 1.0},
      {"TremoloRate", DoubleValue(-7.0), [](const YADSR& a) { return a.Edited.TremoloRate; }, -2.0},
  };
  for (const LoadRow& row : rows) {
    SCOPED_TRACE(std::string(row.key) + " " + Printable(row.value.AsString()));
    YADSR adsr;
    YXMLItem item(YString("MIDIEnvelope"));
    item.SetAttribute(YString::Literal(row.key), row.value);
    adsr.Store(Loading(item));
    EXPECT_EQ(row.read(adsr), row.expected);
  }
  // A load without "ImmediateRelease" sets it again.
  YADSR adsr;
  // The flag is on by default, so it is cleared first to show that the load sets it.
  adsr.ImmediateRelease = false;
  YXMLItem empty(YString("MIDIEnvelope"));
  adsr.Store(Loading(empty));
  EXPECT_TRUE(adsr.ImmediateRelease);
  EXPECT_EQ(empty.GetSubItemCount(), 0) << "a load adds nothing to the tree";
}

TEST(ADSRStore, LoadRebuildsAtOnce) {
  YADSR adsr;
  SetUpAt48k(adsr);
  YXMLItem item(YString("MIDIEnvelope"));
  item.SetAttribute(YString("Attack"), DoubleValue(1.0));
  item.SetAttribute(YString("Delay"), DoubleValue(0.5));
  adsr.Store(Loading(item));
  EXPECT_TRUE(adsr.Changed);
  // No Update is called here. The delay of 0.5 s ends at 24000 and the attack of 1 s at 72000, so
  // sample 48000 lies halfway up, at 0.5.
  EXPECT_EQ(adsr.Template.AttackStart, 24000.0);
  EXPECT_EQ(adsr.Template.AttackEnd, 72000.0);
  EXPECT_NEAR(adsr.Template.Curve.GetValue(48000.0), 0.5, 1e-12);
}

TEST(ADSRStore, AFailedLoadLeavesTheADSRAsItWas) {
  YADSR adsr;
  SetUpAt48k(adsr);
  adsr.Edited.Decay = 0.2;
  adsr.TempoSync = 5;
  adsr.AttackEnvelope.GetPoint(1).Y = 0.25;
  YXMLItem first(YString("MIDIEnvelope"));
  adsr.Store(Saving(first));
  // The save has applied the decay of 0.2 s. Rebuilding now gives the times the failed load must
  // return to: 0, 480, 480, 10080, 12480 and 14880.
  adsr.Update();
  const std::vector<double> times = Times(adsr.Template);

  // Everything of the ADSR loads before the tremolo shape, whose damaged step list raises.
  YXMLItem damaged(YString("MIDIEnvelope"));
  damaged.SetAttribute(YString("Attack"), DoubleValue(2.0));
  damaged.SetAttribute(YString("CustomShape"), Int32Value(1));
  damaged.SetAttribute(YString("TempoSync"), TextValue(YString("1/8")));
  damaged.AddSubItem(YString("EnvelopeAttack"));
  YXMLItem* step = damaged.AddSubItem(YString("TremoloShape"))->AddSubItem(YString("Step"));
  // The item has an attribute, but not the "value" that the step list requires, and this raises
  // the exception.
  step->AddSubItem(YString("Item0"))->SetAttribute(YString("other"), Int32Value(1));
  ExpectYException([&] { adsr.Store(Loading(damaged)); }, "Could not find required attribute (value).");

  YXMLItem after(YString("MIDIEnvelope"));
  adsr.Store(Saving(after));
  EXPECT_EQ(TreeText(after), TreeText(first));
  EXPECT_EQ(Times(adsr.Template), times);
  // The attack is back at its default of 0.01, although 2.0 had been read before the exception.
  EXPECT_EQ(adsr.Applied.Attack, 0.01);
}

TEST(ADSRStore, PresetsRunTheStore) {
  YADSR adsr;
  adsr.Edited.Decay = 0.4;
  YXMLItem preset(YString("Preset"));
  // Only Edited was changed, so the 0.4 in the preset shows that the edited values are the ones
  // saved.
  ASSERT_TRUE(adsr.StorePreset(preset));
  EXPECT_EQ(StoredAttribute(preset, YString("Decay")), "5:0.4");
  YADSR restored;
  restored.RestorePreset(preset);
  EXPECT_EQ(restored.Applied.Decay, 0.4);
}

}  // namespace
