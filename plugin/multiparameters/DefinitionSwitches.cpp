/*
 * Reads single integer switches from an item, each with its own fallback.
 */
#include "plugin/multiparameters/DefinitionSwitches.h"

#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

std::int32_t ReadSwitch(YXMLItem& root, const YHashedName& name, std::int32_t missing) {
  // HasAttribute selects the attribute that GetAttribute, which takes no name, then reads.
  return root.HasAttribute(name) ? root.GetAttribute().AsInt32() : missing;
}

}  // namespace

std::int32_t GetPresetFoldersSetting(YXMLItem& root) { return ReadSwitch(root, "presetfolders", 1); }

std::int32_t GetPublicMultiSetting(YXMLItem& root) { return ReadSwitch(root, "publicmulti", 0); }
