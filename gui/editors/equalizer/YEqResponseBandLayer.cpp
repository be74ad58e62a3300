/*
 * Lets ExportHelpItems fill the node first, then appends one more controlitem whose value is the
 * right-button text.
 */
#include "gui/editors/equalizer/YEqResponseBandLayer.h"

#include "storage/tree/YXMLItem.h"

void YEqResponseBandLayer::ExportHelp(YXMLItem& node) {
  ExportHelpItems(node);
  YVariant text;
  text.SetString(YString::Literal("<control>Right mouse button</control> can be used to change filter type of a band."));
  node.AddSubItem(YString::Literal("controlitem"))->GetValue() = text;
}
