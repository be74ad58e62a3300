// The stored forms of the level detector's settings, the side-chain filter and the equalizer band set.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeBandModel.h"
#include "modulation/modulators/YEqualizer.h"
#include "modulation/modulators/YLevelDetectorSettings.h"
#include "modulation/modulators/YSideChainFilter.h"
#include "storage/tree/YXMLItem.h"
#include "support/StoredAttributes.h"
#include "support/TreeText.h"
#include "support/Trees.h"

namespace {

// Store serves both directions, chosen by the Saving or Loading argument, so the record is taken
// by non-const reference even for a save. In the text, attributes stand in braces and child items
// in parentheses.
template <typename Record>
std::string Saved(Record& record) {
  YXMLItem item("Item");
  record.Store(Saving(item));
  return TreeText(item);
}

TEST(LevelDetectorSettingsStore, DefaultsWriteOnlyTheTrueHoldThatDiffersFromItsStoredDefault) {
  YLevelDetectorSettings settings;
  EXPECT_EQ(Saved(settings), "Item{TrueHold=1}");
  settings.TrueHold = false;
  EXPECT_EQ(Saved(settings), "Item");
  // A tree without the key loads false, a fresh record has true.
  YXMLItem empty("Item");
  YLevelDetectorSettings loaded;
  // A value unlike the default shows that loading a tree without the key resets the field to 0.001
  // and does not leave it alone.
  loaded.Attack = 0.5;
  loaded.Store(Loading(empty));
  EXPECT_FALSE(loaded.TrueHold);
  EXPECT_EQ(loaded.Attack, 0.001);
  // The default of a fresh record and the value for an absent key differ for TrueHold: SetDefaults
  // gives true where the load above gave false.
  loaded.SetDefaults();
  EXPECT_TRUE(loaded.TrueHold);
}

TEST(LevelDetectorSettingsStore, EveryKeyRoundTripsInOrder) {
  YLevelDetectorSettings settings;
  // The sample rate is not among the stored keys. It is set here to show below that a loaded
  // record keeps its own 44100.
  settings.SampleRate = 96000.0;
  settings.Attack = 0.002;
  settings.Release = 0.2;
  settings.ReleaseMin = 0.01;
  settings.AutoReleaseSpeed = 0.5;
  settings.Threshold = 0.4;
  settings.RMSLength = 0.003;
  settings.PeakHold = 0.004;
  settings.TrueRMS = false;
  settings.LimitLevel = true;
  settings.ReleaseTimeMode = YLevelDetectorSettings::Opto;
  settings.AttackMode = YLevelDetectorSettings::CustomLogarithmic;
  settings.ReleaseMode = YLevelDetectorSettings::Slowest;
  YXMLItem item("Item");
  settings.Store(Saving(item));
  // The vector is compared in order, so moving a key within Store fails here even though a round
  // trip would still succeed.
  EXPECT_EQ(StoredAttributes(item),
            (std::vector<std::string>{"Attack=5:0.002", "Release=5:0.2", "ReleaseMin=5:0.01", "AutoReleaseSpeed=5:0.5",
                                      "Threshold=5:0.4", "RMSLength=5:0.003", "PeakHold=5:0.004", "TrueRMS=3:0",
                                      "TrueHold=3:1", "LimitLevel=3:1", "ReleaseTimeMode=6:Opto",
                                      "AttackMode=6:Custom (logarithmic)", "ReleaseMode=6:Slowest"}));
  YLevelDetectorSettings loaded;
  loaded.Store(Loading(item));
  // Saving the loaded record again compares all the stored fields at once.
  EXPECT_EQ(Saved(loaded), TreeText(item));
  EXPECT_EQ(loaded.SampleRate, 44100.0);
}

TEST(LevelDetectorSettingsStore, ModeWordsReadWithoutCaseAndFallBack) {
  struct Row {
    const char* key;
    const char* text;
    // A pointer to member lets a row name which of the three mode fields it checks.
    std::int32_t YLevelDetectorSettings::*field;
    std::int32_t expected;
  };
  // Unknown and empty words fall back to a value that depends on the key: "quick" gives 3 for
  // AttackMode, while "Linear" gives 0 for ReleaseTimeMode.
  const Row rows[] = {
      {"AttackMode", "fast", &YLevelDetectorSettings::AttackMode, 3},
      {"AttackMode", "FASTEST", &YLevelDetectorSettings::AttackMode, 4},
      {"AttackMode", "quick", &YLevelDetectorSettings::AttackMode, 3},
      {"AttackMode", "", &YLevelDetectorSettings::AttackMode, 3},
      {"ReleaseMode", "custom", &YLevelDetectorSettings::ReleaseMode, 6},
      {"ReleaseMode", "Fast ", &YLevelDetectorSettings::ReleaseMode, 3},
      {"ReleaseTimeMode", "automatic FAST", &YLevelDetectorSettings::ReleaseTimeMode, 2},
      {"ReleaseTimeMode", "Linear", &YLevelDetectorSettings::ReleaseTimeMode, 0},
      {"ReleaseTimeMode", "", &YLevelDetectorSettings::ReleaseTimeMode, 0},
  };
  for (const Row& row : rows) {
    YXMLItem item("Item");
    item.SetAttribute(YHashedName::FromCString(row.key), TextValue(YString::Literal(row.text)));
    YLevelDetectorSettings settings;
    // No row expects 5, so a field that the load failed to write would be noticed.
    settings.AttackMode = settings.ReleaseMode = settings.ReleaseTimeMode = 5;
    settings.Store(Loading(item));
    EXPECT_EQ(settings.*row.field, row.expected) << row.key << " '" << row.text << "'";
  }
}

TEST(SideChainFilterStore, FullAndShortFormsWithTheEqualizerChild) {
  YSideChainFilter filter;
  FakeBandModel model;
  filter.Initialize(&model);
  YXMLItem empty("Item");
  // The second argument selects the full form. A filter still at its defaults writes neither
  // attributes nor the equalizer child.
  filter.Store(Saving(empty), true);
  EXPECT_EQ(TreeText(empty), "Item");
  filter.EnabledSideChain = true;
  filter.SideChainMinF = 80.0;
  filter.SideChainGain = 0.5;
  filter.ThreePhaseFiltering = true;
  filter.SideChainEqEnabled = true;
  YXMLItem full("Item");
  filter.Store(Saving(full), true);
  EXPECT_EQ(TreeText(full),
            "Item{EnabledSideChain=1;SideChainMinF=80;SideChainGain=0.5;ThreePhaseFiltering=1;SideChainEqEnabled=1}"
            "(SideChainEq{HighPassType=HP 12;LowPassType=LP 12}(Graph,Areas))");
  YXMLItem shortForm("Item");
  // The short form drops SideChainMinF and SideChainGain although both differ from their defaults;
  // the switches and the equalizer child stay.
  filter.Store(Saving(shortForm), false);
  EXPECT_EQ(TreeText(shortForm),
            "Item{EnabledSideChain=1;ThreePhaseFiltering=1;SideChainEqEnabled=1}"
            "(SideChainEq{HighPassType=HP 12;LowPassType=LP 12}(Graph,Areas))");

  YSideChainFilter loaded;
  // Without a model the equalizer child still loads its pass types, but the save below has no
  // Graph and Areas under it, as the model writes those.
  loaded.Initialize(nullptr);
  // The full tree holds no SideChainMaxF because it was at its default when saved. Loading must
  // therefore turn this 1000 back into 20000.
  loaded.SideChainMaxF = 1000.0;
  loaded.Store(Loading(full), true);
  EXPECT_TRUE(loaded.EnabledSideChain);
  EXPECT_EQ(loaded.SideChainMinF, 80.0);
  EXPECT_EQ(loaded.SideChainMaxF, 20000.0);
  EXPECT_EQ(loaded.SideChainGain, 0.5);
  EXPECT_TRUE(loaded.SideChainEqEnabled);
  YXMLItem again("Item");
  loaded.Store(Saving(again), true);
  EXPECT_EQ(TreeText(again), "Item{EnabledSideChain=1;SideChainMinF=80;SideChainGain=0.5;ThreePhaseFiltering=1;"
                             "SideChainEqEnabled=1}(SideChainEq{HighPassType=HP 12;LowPassType=LP 12})");
  // The short form leaves the frequencies as they are.
  loaded.SideChainMinF = 300.0;
  loaded.Store(Loading(shortForm), false);
  EXPECT_EQ(loaded.SideChainMinF, 300.0);
}

TEST(EqualizerStore, PassTypesAreWordsAndTheModelStoresTheBands) {
  FakeBandModel model;
  YEqualizer equalizer;
  equalizer.Model = &model;
  equalizer.BandCount = 2;
  equalizer.ResetBands(0);
  // Calls made during the setup are dropped, so the comparison after the save sees only what Store
  // itself asks of the model.
  model.calls.clear();
  model.graphValue = 3.0;
  equalizer.HighPassF = 2.0;
  equalizer.HighPassType = 3;
  // Type 0 is written out as "Off"; it is a choice like the slopes and not an absent value.
  equalizer.LowPassType = 0;
  equalizer.AutoListenEnabled = true;
  YXMLItem item("Eq");
  equalizer.Store(Saving(item));
  EXPECT_EQ(TreeText(item), "Eq{AutoListenEnabled=1;HighPassF=2;HighPassType=HP 24;LowPassType=Off}"
                            "(Graph{Bands=3},Areas)");
  // A save only reads: it lays no band out again (a block may be filtering with them).
  EXPECT_EQ(model.calls, (std::vector<std::string>{"save graph", "save areas"}));

  YEqualizer loaded;
  loaded.Model = &model;
  // The band count is not in the saved text, so the loading side has to set it before Store. It
  // decides how many reset and commit calls follow.
  loaded.BandCount = 2;
  model.calls.clear();
  // Both equalizers share this model, so its value is wiped first; the 3.0 found after the load
  // can then only come from the tree.
  model.graphValue = 0.0;
  loaded.Store(Loading(item));
  EXPECT_EQ(model.graphValue, 3.0);
  EXPECT_EQ(loaded.HighPassType, 3);
  EXPECT_EQ(loaded.LowPassType, 0);
  EXPECT_EQ(loaded.HighPassF, 2.0);
  EXPECT_TRUE(loaded.AutoListenEnabled);
  // The order is part of the check: both bands are reset before the graph and the areas load,
  // reset again with 0 afterwards, and committed last.
  EXPECT_EQ(model.calls, (std::vector<std::string>{"reset 0 1", "reset 1 1", "load graph", "load areas", "reset 0 0",
                                                   "reset 1 0", "commit 0", "commit 1"}));
}

TEST(EqualizerStore, PassTypeWordsLoadWithoutCaseAndFallBackToTwelve) {
  struct Row {
    const char* highPass;  // null: no attribute
    std::int32_t expected;
  };
  const Row rows[] = {{"hp 24", 3}, {"HP 120", 11}, {"off", 0}, {"HP 13", 2}, {"", 2}, {nullptr, 2}, {"LP 24", 2}};
  for (const Row& row : rows) {
    YXMLItem item("Eq");
    // A null row leaves the attribute out, which is a different input from an empty word; both
    // must end at 2.
    if (row.highPass != nullptr) item.SetAttribute("HighPassType", TextValue(YString::Literal(row.highPass)));
    item.SetAttribute("LowPassType", TextValue("lp 48"));
    YEqualizer equalizer;
    // No row expects 7, so a 2 in the result was written by the load and not left over.
    equalizer.HighPassType = 7;
    equalizer.Store(Loading(item));
    EXPECT_EQ(equalizer.HighPassType, row.expected) << (row.highPass ? row.highPass : "(absent)");
    EXPECT_EQ(equalizer.LowPassType, 5);
  }
  // A band set without pass filters stores none of their keys.
  YEqualizer bare;
  // An equalizer with pass filters writes their types even at the defaults, as the SideChainEq
  // child above shows. An empty item here is thus the effect of these two flags.
  bare.HasHighPass = bare.HasLowPass = false;
  YXMLItem item("Eq");
  bare.Store(Saving(item));
  EXPECT_EQ(TreeText(item), "Eq");
}

}  // namespace
