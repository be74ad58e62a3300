/*
 * Copies the automation switches and the nested counts from the definition's attributes into a
 * record, with a default for each absent key.
 */
#include "product/YAutomationTargets.h"

#include "storage/tree/YXMLItem.h"

namespace {

std::int32_t IntegerOf(YXMLItem& root, const YHashedName& key, std::int32_t defaultValue) {
  // HasAttribute also selects the attribute that the keyless GetAttribute then returns, so the
  // test must come first.
  return root.HasAttribute(key) ? root.GetAttribute().AsInt32() : defaultValue;
}

std::uint8_t SwitchOf(YXMLItem& root, const YHashedName& key) {
  // Only the low byte survives: 257 gives 1, but 256 gives 0.
  return static_cast<std::uint8_t>(IntegerOf(root, key, 0));
}

}  // namespace

void ReadAutomationTargets(YAutomationTargets& record, YXMLItem& root) {
  YShapeAutomation& shape = record.shape;
  shape.stepSequencer = SwitchOf(root, "OscAutomateStepSequencer");
  shape.customShape = SwitchOf(root, "OscAutomateCustomShape");
  shape.transform = SwitchOf(root, "OscAutomateTransform");
  shape.shapeHarmonics = SwitchOf(root, "OscAutomateShapeHarmonics");
  shape.harmonics = SwitchOf(root, "OscAutomateHarmonics");
  shape.modulatorShape = SwitchOf(root, "ModulatorAutomateShape");
  record.modularExMods = IntegerOf(root, "ModularExMods", 1);
  record.modularExMPs = IntegerOf(root, "ModularExMPs", 0);
}
