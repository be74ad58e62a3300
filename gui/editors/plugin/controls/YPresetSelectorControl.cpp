/*
 * Sets up an image control without a linked value and reads its preset ID from the definition
 * item.
 */
#include "gui/editors/plugin/controls/YPresetSelectorControl.h"

#include "storage/tree/YXMLItem.h"

YPresetSelectorControl::YPresetSelectorControl(YControl* parent, const YString& name, YAudioPlugin* plugin)
    : YImageValueControl(parent, name, nullptr, false), plugin(plugin) {}

void YPresetSelectorControl::ReadPresetId(YXMLItem& node) {
  presetId = node.GetAttributeString("presetid", YString());
}
