/*
 * Checks how a generator works with its preset collection: restored events, the header written by
 * the preset services, the randomising hook and the stored selection. Three pieces of state are
 * global here: the event queue, the installed preset services and SharedRandomState. A change
 * notice reaches its handlers when the queue is run, and services installed by a test have to be
 * put back.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/events/YEventQueue.h"
#include "foundation/math/SharedRandomState.h"
#include "modulation/generator/YSignalGenerator.h"
#include "storage/tree/YXMLItem.h"
#include "support/HeaderPresetServices.h"
#include "support/StringPrinting.h"
#include "support/TreeText.h"
#include "support/Trees.h"

namespace {

struct Listener : YTrackedObject {
  int calls = 0;
  void OnChange(YSignalGeneratorChange&) { ++calls; }
};

}  // namespace

TEST(GeneratorPresets, ARestoredPresetRegeneratesAndPostsOnce) {
  YSignalGenerator g;
  Listener listener;
  g.SettingsChangedEvent.AddHandler(&listener, &Listener::OnChange);
  YObjectPresetRecord record;
  record.presets = g.Presets.get();
  // Five restores arrive before the queue runs. The harmonics are marked dirty at once, but
  // together the restores leave a single notice, so the listener is called once.
  for (int i = 0; i < 5; ++i) g.Presets->RestoredEvent.ExecuteImmediately(record);
  EXPECT_TRUE(g.HarmonicsDirty);
  GlobalEventQueue().ExecuteAll();
  EXPECT_EQ(listener.calls, 1);
  EXPECT_EQ(Printable(g.Presets->GetKind()), "YSignalGenerator");
}

// The header comes from the installed preset services; a declined header leaves the generator's
// settings out, and an accepted one is followed by the whole store, which restores.
TEST(GeneratorPresets, APresetIsWrittenOnlyAfterTheServicesHeader) {
  HeaderPresetServices services;
  YPresetServices* previous = SetPresetServices(&services);
  YSignalGenerator g;
  g.Edited.Smoothness = 0.5;
  YXMLItem declined("Preset");
  EXPECT_FALSE(g.StorePreset(declined));
  // The header written before the refusal stays in the tree; StorePreset returns false and adds
  // nothing after it.
  EXPECT_EQ(TreeText(declined), "Preset{name=Header}");
  services.accept = true;
  YXMLItem preset("Preset");
  EXPECT_TRUE(g.StorePreset(preset));
  SetPresetServices(previous);
  EXPECT_NE(TreeText(preset), "Preset{name=Header}");
  YSignalGenerator restored;
  restored.RestorePreset(preset);
  EXPECT_EQ(restored.Edited.Smoothness, 0.5);
}

TEST(GeneratorPresets, TheHookRandomisesOnlyInHarmonicMode) {
  YSignalGenerator g;
  // A known start value shows whether the hook drew from the shared state: outside harmonic mode
  // it must still be 777.
  SharedRandomState = 777;
  const std::int64_t seed = g.Seed;
  g.PresetHook();
  EXPECT_EQ(g.Seed, seed);
  EXPECT_EQ(SharedRandomState.load(), 777u);

  g.Mode = 1;
  g.PresetHook();
  EXPECT_NE(SharedRandomState.load(), 777u);
  EXPECT_NE(g.EditedHarmonics.Harmonicity, 0.5);
  // Generated and applied: the applied copy equals the edited one.
  EXPECT_TRUE(std::equal(g.EditedHarmonics.Magnitudes, g.EditedHarmonics.Magnitudes + 256,
                         g.AppliedHarmonics.Magnitudes));
  EXPECT_EQ(g.AppliedHarmonics.Slope, g.EditedHarmonics.Slope);
  EXPECT_NE(g.EditedHarmonics.Magnitudes[1], 0.0f);
}

TEST(GeneratorPresets, TheNeutralCollectionKeepsTheSelectionAsLoaded) {
  YSignalGenerator g;
  YXMLItem loaded("Signal");
  loaded.SetAttribute(YString("CurrentPresetID"), [] {
    YVariant v;
    v.SetString(YString("{1234}"));
    return v;
  }());
  loaded.SetAttribute(YString("CurrentPresetName"), [] {
    YVariant v;
    v.SetString(YString("Soft saw"));
    return v;
  }());
  // The ID and name come back unchanged although the test adds no preset with that ID to the
  // collection.
  g.Store(YStoreContext{0, &loaded});
  YXMLItem saved("Signal");
  g.Store(YStoreContext{YStoreContext::kSaving, &saved});
  EXPECT_EQ(Printable(saved.GetAttributeString(YString("CurrentPresetID"), YString())), "{1234}");
  EXPECT_EQ(Printable(saved.GetAttributeString(YString("CurrentPresetName"), YString())), "Soft saw");
}
