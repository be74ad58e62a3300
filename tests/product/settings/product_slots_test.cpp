/*
 * Checks the two value slots, A and B, of the public multiparameters. Choosing a slot stores the
 * live values in the one being left and makes those of the chosen one live. A save writes the
 * slots as the children "a" and "b" and adds "AB" while B is current; a load reads them back and
 * makes the current slot's values live. The first save or the first choice of a slot fills both
 * from the live values, so many tests save once before they change anything. The remaining tests
 * load missing, short or out-of-range slot data.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ProductFixture.h"
#include "support/StringPrinting.h"

namespace {

void SetMulti(CustomPlugin& plugin, std::int32_t index, double value) {
  plugin.GetMultiParameters()[index]->SetValue(value);
}

TEST(ProductSlots, TheFirstSaveWritesEqualSlotsOfTheLiveValues) {
  const auto plugin = ReadyProduct();
  SetMulti(*plugin, 0, 0.8);
  SetMulti(*plugin, 26, 0.1);
  // "Meter Out" shows the signal: a slot keeps its default, so that playing changes no save.
  SetMulti(*plugin, 28, 0.3);
  YXMLItem root("YXXXsettings");
  SaveState(*plugin, root);
  const std::vector<double> a = SlotChild(root, "a");
  // The expected slot is the live values with one exception: index 28, the last public one, was
  // set to 0.3 but must be stored as its default.
  std::vector<double> expected = LiveValues(*plugin, kPublic);
  expected[28] = plugin->GetMultiParameters()[28]->Value.Value.Default;
  EXPECT_EQ(a, expected);
  EXPECT_EQ(SlotChild(root, "b"), a);
  // Slot A is current, and that is expressed by leaving the attribute out.
  EXPECT_FALSE(root.HasAttribute(YString("AB")));
  EXPECT_EQ(plugin->state->slotsInitialized, 1);
}

TEST(ProductSlots, EachSlotKeepsItsValuesThroughASaveAndALoad) {
  const auto plugin = ReadyProduct();
  // This save fills both slots, so B holds the original value before A is changed.
  YXMLItem first("YXXXsettings");
  SaveState(*plugin, first);
  const double original = plugin->GetMultiParameterValue(0);
  SetMulti(*plugin, 0, 0.9);
  // Leaving A stores its 0.9, and B brings the original value back.
  plugin->SelectSlot(YPluginState::SlotB);
  EXPECT_DOUBLE_EQ(plugin->GetMultiParameterValue(0), original);
  EXPECT_TRUE(plugin->state->slotBOn);
  EXPECT_FALSE(plugin->state->slotAOn);

  // Saved while B is current, so this state carries "AB" along with two different slots.
  YXMLItem second("YXXXsettings");
  SaveState(*plugin, second);
  EXPECT_DOUBLE_EQ(SlotChild(second, "a")[0], 0.9);
  EXPECT_DOUBLE_EQ(SlotChild(second, "b")[0], original);
  EXPECT_TRUE(second.HasAttribute(YString("AB")));

  // Going back to A first means that the load below has to switch to B by itself.
  plugin->SelectSlot(YPluginState::SlotA);
  EXPECT_DOUBLE_EQ(plugin->GetMultiParameterValue(0), 0.9);
  LoadState(*plugin, second);
  // B was current when it was saved: its values are live again, A's wait in their slot.
  EXPECT_EQ(plugin->state->currentSlot, YPluginState::SlotB);
  EXPECT_TRUE(plugin->state->slotBOn);
  EXPECT_DOUBLE_EQ(plugin->GetMultiParameterValue(0), original);
  EXPECT_DOUBLE_EQ(plugin->state->slotValues.Slots[0][0], 0.9);
  EXPECT_DOUBLE_EQ(plugin->state->slotValues.Slots[1][0], original);
  plugin->SelectSlot(YPluginState::SlotA);
  EXPECT_DOUBLE_EQ(plugin->GetMultiParameterValue(0), 0.9);

  // The same state into an instance that never saw it.
  const auto other = ReadyProduct();
  LoadState(*other, second);
  EXPECT_EQ(other->state->slotValues.Slots[0], SlotChild(second, "a"));
  EXPECT_EQ(other->state->slotValues.Slots[1], SlotChild(second, "b"));
  EXPECT_DOUBLE_EQ(other->GetMultiParameterValue(0), original);
}

TEST(ProductSlots, ChoosingASlotBeforeAnySaveStartsItAsACopy) {
  const auto plugin = ReadyProduct();
  SetMulti(*plugin, 3, 0.7);
  // With no save before it, the choice itself has to fill the slots, and it must do so from the
  // live values, including the 0.7.
  plugin->SelectSlot(YPluginState::SlotB);
  EXPECT_DOUBLE_EQ(plugin->GetMultiParameterValue(3), 0.7);
  EXPECT_EQ(plugin->state->slotValues.Slots[0], plugin->state->slotValues.Slots[1]);
}

// The copy sounds as the current slot does and is named as it is: B's preset reaches A.
TEST(ProductSlots, CopyingTheSlotCopiesItsPresetNamesAndFolders) {
  const auto plugin = ReadyProduct();
  plugin->SelectSlot(YPluginState::SlotB);
  plugin->state->presetFolders[YPluginState::SlotB][0] = YString("Pads");
  plugin->state->presetNames[YPluginState::SlotB][0] = YString("Warm");
  // Set after B was chosen, this value is so far just live. The copy has to take it from there and
  // not from what slot B last stored.
  SetMulti(*plugin, 3, 0.7);
  plugin->CopyToOtherSlot();
  EXPECT_EQ(plugin->state->currentSlot, YPluginState::SlotB) << "nothing is switched";
  EXPECT_EQ(Printable(plugin->state->presetFolders[YPluginState::SlotA][0]), "Pads");
  EXPECT_EQ(Printable(plugin->state->presetNames[YPluginState::SlotA][0]), "Warm");
  // The names could be right without the values, so switching to A checks that the 0.7 arrived
  // too.
  plugin->SelectSlot(YPluginState::SlotA);
  EXPECT_DOUBLE_EQ(plugin->GetMultiParameterValue(3), 0.7);
}

TEST(ProductSlots, AStateWithoutSlotsKeepsTheCurrentValues) {
  const auto plugin = ReadyProduct();
  // Named, so the framework's store keeps its value.
  plugin->GetMultiParameters()[5]->Name = YString("Five");
  SetMulti(*plugin, 5, 0.3);
  YXMLItem root("YXXXsettings");
  SaveState(*plugin, root);
  root.RemoveSubItemsNamed(YString("a"));
  root.RemoveSubItemsNamed(YString("b"));
  // The state asks for slot B although it has no slot values. The lambda is called on the spot to
  // build the boolean.
  root.SetAttribute(YString("AB"), [] {
    YVariant on;
    on.SetBool(true);
    return on;
  }());
  // Fills the slots with a value that differs from the 0.3 expected at index 5, so slots left
  // untouched by the load would show.
  for (std::vector<double>& slot : plugin->state->slotValues.Slots) slot.assign(kPublic, 0.25);
  LoadState(*plugin, root);
  const std::vector<double> live = LiveValues(*plugin, kPublic);
  EXPECT_DOUBLE_EQ(live[5], 0.3);
  // Both slots are filled again from the live values that the framework's part of the state
  // restored.
  EXPECT_EQ(plugin->state->slotValues.Slots[0], live);
  EXPECT_EQ(plugin->state->slotValues.Slots[1], live);
}

TEST(ProductSlots, AShortBufferFillsOnlyTheLeadingEntries) {
  const auto plugin = ReadyProduct();
  YXMLItem root("YXXXsettings");
  SaveState(*plugin, root);
  const std::vector<double> before = LiveValues(*plugin, kPublic);
  SetSlotChild(root, "a", std::vector<double>(10, 0.75));
  LoadState(*plugin, root);
  std::vector<double> expected(10, 0.75);
  // The stored buffer covers entries 0 to 9; the other 19 keep the values they had before the
  // load.
  expected.insert(expected.end(), before.begin() + 10, before.end());
  EXPECT_EQ(plugin->state->slotValues.Slots[0], expected);
  // Slot A is current: its values are live.
  EXPECT_EQ(LiveValues(*plugin, kPublic), expected);
}

TEST(ProductSlots, HostileSlotBuffersAreBoundedEntryByEntry) {
  const auto plugin = ReadyProduct();
  YXMLItem root("YXXXsettings");
  SaveState(*plugin, root);
  const std::vector<double> before = LiveValues(*plugin, kPublic);
  // The buffer has 40 entries for 29 places, so the last 11 must be dropped and not make the slot
  // longer.
  std::vector<double> stored(40, 0.5);
  stored[0] = 1.5;
  stored[1] = -2.0;
  stored[2] = std::numeric_limits<double>::quiet_NaN();
  stored[3] = std::numeric_limits<double>::infinity();
  // Just B is changed while A is current, so the result is read from the slot and not from the
  // live values.
  SetSlotChild(root, "b", stored);
  LoadState(*plugin, root);
  const std::vector<double>& b = plugin->state->slotValues.Slots[1];
  ASSERT_EQ(b.size(), static_cast<std::size_t>(kPublic));
  // Finite values outside the range go to the nearest end: 1.5 becomes 1 and -2 becomes 0. NaN and
  // infinity have no usable value, so those entries keep the one from before; infinity does not
  // become 1.
  EXPECT_DOUBLE_EQ(b[0], 1.0);
  EXPECT_DOUBLE_EQ(b[1], 0.0);
  EXPECT_DOUBLE_EQ(b[2], before[2]);
  EXPECT_DOUBLE_EQ(b[3], before[3]);
  // The last place of the slot still takes its stored value, although a save would write a default
  // there.
  EXPECT_DOUBLE_EQ(b[28], 0.5);
}

TEST(ProductSlots, AMissingABSelectsSlotA) {
  const auto plugin = ReadyProduct();
  plugin->SelectSlot(YPluginState::SlotB);
  YXMLItem root("YXXXsettings");
  SaveState(*plugin, root);
  ASSERT_TRUE(root.HasAttribute(YString("AB")));
  // Removing the attribute leaves a state saved from B that reads as one saved from A.
  root.RemoveAttribute(YString("AB"));
  LoadState(*plugin, root);
  EXPECT_EQ(plugin->state->currentSlot, YPluginState::SlotA);
  EXPECT_TRUE(plugin->state->slotAOn);
  EXPECT_FALSE(plugin->state->slotBOn);
}

// The other slot's stored values as a host state or an older build may leave them: each is
// limited to the range when the slot is chosen, and one kept out of the state keeps its value.
TEST(ProductSlots, ChoosingASlotLimitsItsValuesAndLeavesUnstorableOnes) {
  const auto plugin = ReadyProduct();
  SetMulti(*plugin, 4, 0.6);
  // Marked before the first switch, so that neither direction of the switch touches its live
  // value.
  plugin->GetMultiParameters()[4]->Storable = false;
  plugin->ToggleAB();  // A is current: the button switches to B whichever was pressed
  ASSERT_EQ(plugin->state->currentSlot, YPluginState::SlotB);
  // A reference into the state: the writes below go around SetValue and its limits, so the slot
  // really holds 1.7 and -0.4.
  std::vector<double>& a = plugin->state->slotValues.Slots[YPluginState::SlotA];
  a[0] = 1.7;
  a[1] = -0.4;
  a[2] = 0.25;
  a[4] = 0.1;
  // Back to A, where the stored values become live: 1.7 is limited to 1, -0.4 to 0, and 0.25
  // passes as it is. The 0.1 at index 4 is skipped.
  plugin->ToggleAB();
  ASSERT_EQ(plugin->state->currentSlot, YPluginState::SlotA);
  EXPECT_DOUBLE_EQ(plugin->GetMultiParameterValue(0), 1.0);
  EXPECT_DOUBLE_EQ(plugin->GetMultiParameterValue(1), 0.0);
  EXPECT_DOUBLE_EQ(plugin->GetMultiParameterValue(2), 0.25);
  EXPECT_DOUBLE_EQ(plugin->GetMultiParameterValue(4), 0.6) << "not storable: the slots leave it alone";
  EXPECT_TRUE(plugin->state->slotAOn);
  EXPECT_FALSE(plugin->state->slotBOn);
}

}  // namespace
