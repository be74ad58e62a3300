/*
 * Exercises YPluginState on its own, without a plug-in: its starting values, the two slot switches
 * and the sizes and limits it takes from a definition. The tests set currentSlot first and then
 * call SyncSlotSwitches to bring the switches in line. In the same way the definition tree is
 * filled before ReadDefinition is called.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/events/YEventQueue.h"
#include "product/ProductDefinition.h"
#include "product/YPluginState.h"
#include "support/ParameterFixtures.h"
#include "support/StringPrinting.h"

namespace {

TEST(PluginState, StartsOnSlotAWithOneInitEntry) {
  YPluginState state;
  state.SyncSlotSwitches();
  EXPECT_EQ(state.currentSlot, YPluginState::SlotA);
  EXPECT_EQ(state.slotsInitialized, 0);
  EXPECT_TRUE(state.slotASwitch.Get());
  EXPECT_FALSE(state.slotBSwitch.Get());
  ASSERT_EQ(state.presetIds.GetCount(), 1);
  EXPECT_TRUE(state.presetIds[0].IsEmpty());
  for (std::int32_t slot = YPluginState::SlotA; slot <= YPluginState::SlotB; ++slot) {
    ASSERT_EQ(state.presetFolders[slot].GetCount(), 1);
    EXPECT_TRUE(state.presetFolders[slot][0].IsEmpty());
    ASSERT_EQ(state.presetNames[slot].GetCount(), 1);
    EXPECT_EQ(state.presetNames[slot][0], YString("INIT"));
    EXPECT_TRUE(state.slotValues.Slots[slot].empty());
  }
  state.currentSlot = YPluginState::SlotB;
  state.SyncSlotSwitches();
  EXPECT_FALSE(state.slotASwitch.Get());
  EXPECT_TRUE(state.slotBSwitch.Get());
}

TEST(PluginState, TheProductsDefinitionSizesTheSlotsAndAllowsNoOversampling) {
  YPluginState state;
  LoadProductDefinition(state.definition);
  // Old values and an exponent of 3 are set first, so the checks show that reading the definition
  // clears and resizes the slots and lowers a choice that is no longer allowed. The definition's
  // publicmulti of 29 gives the slot size, and its maxoversampling of 1 gives exponent 0.
  state.slotValues.Slots[0] = {1.0, 2.0};
  state.oversamplingExponent = 3;
  state.ReadDefinition();
  EXPECT_EQ(state.slotValues.Slots[0], std::vector<double>(29, 0.0));
  EXPECT_EQ(state.slotValues.Slots[1], std::vector<double>(29, 0.0));
  EXPECT_EQ(state.oversampling.Value.Min, 0);
  EXPECT_EQ(state.oversampling.Value.Max, 0);
  EXPECT_EQ(state.oversamplingExponent, 0);
}

// A slot made current without a click (a load, a preset) reaches the switches' controls: each
// switch that changes posts its change, one that stays as it was posts nothing.
TEST(PluginState, SyncingTheSlotSwitchesPostsOnlyTheSwitchesThatChanged) {
  // The queue is global, so whatever is still waiting in it is run before counting starts.
  GlobalEventQueue().ExecuteAll();
  YPluginState state;
  // This first sync comes before the counters are attached, so the rows count only the changes
  // made after it.
  state.SyncSlotSwitches();
  EventCounter a, b;
  a.Attach(state.slotASwitch.ValueChangedEvent);
  b.Attach(state.slotBSwitch.ValueChangedEvent);
  struct Row {
    std::uint8_t slot;
    std::int32_t aCalls, bCalls;
  };
  // The counts are running totals. The second row selects slot B again and the totals stay at 1;
  // going back to A changes both switches and brings them to 2.
  const Row rows[] = {{YPluginState::SlotB, 1, 1}, {YPluginState::SlotB, 1, 1}, {YPluginState::SlotA, 2, 2}};
  for (const Row& row : rows) {
    state.currentSlot = row.slot;
    state.SyncSlotSwitches();
    // The changes are posted to the queue, so the counters are read only after it has run.
    GlobalEventQueue().ExecuteAll();
    EXPECT_EQ(a.calls, row.aCalls);
    EXPECT_EQ(b.calls, row.bCalls);
    EXPECT_EQ(state.slotASwitch.Get(), row.slot == YPluginState::SlotA);
    EXPECT_EQ(state.slotBSwitch.Get(), row.slot == YPluginState::SlotB);
  }
}

// A null text means that the attribute is left out of the tree.
struct DefinitionCase {
  const char* publicMulti;
  const char* maxOversampling;
  std::size_t slotSize;
  std::int32_t largestExponent;
};

TEST(PluginState, DefinitionValuesAreBoundedWhereTheyAreUsed) {
  // Without the attributes a slot is empty and the largest exponent is 3, the same as for a factor
  // of 8. A count of -5 becomes 0 and a huge one stops at kLargestPublicCount, which bounds the
  // memory a definition can ask for.
  const DefinitionCase cases[] = {
      {nullptr, nullptr, 0, 3}, {"-5", "16", 0, 4}, {"2147483647", "2", YPluginState::kLargestPublicCount, 1},
      {"30", "0", 30, 0},
  };
  for (const DefinitionCase& definition : cases) {
    YPluginState state;
    YVariant value;
    if (definition.publicMulti != nullptr) {
      value.SetString(YString::Literal(definition.publicMulti));
      state.definition.SetAttribute("publicmulti", value);
    }
    if (definition.maxOversampling != nullptr) {
      value.SetString(YString::Literal(definition.maxOversampling));
      state.definition.SetAttribute("maxoversampling", value);
    }
    state.ReadDefinition();
    EXPECT_EQ(state.slotValues.Slots[0].size(), definition.slotSize);
    EXPECT_EQ(state.slotValues.Slots[1].size(), definition.slotSize);
    EXPECT_EQ(state.oversampling.Value.Max, definition.largestExponent);
  }
}

}  // namespace
