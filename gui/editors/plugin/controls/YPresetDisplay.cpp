/*
 * Paints the name of a definition's current preset over a knob-like image and acts on presses. The
 * text is fetched from the definition at each paint, so an invalidation is enough to show another
 * preset. The preset ID selects the preset shown and also decides whether an Alt press can
 * randomize. Events other than left presses go to the base control.
 */
#include "gui/editors/plugin/controls/YPresetDisplay.h"

#include "foundation/system/YException.h"
#include "gui/controls/base/YControlDialogService.h"
#include "gui/windows/YInputEvent.h"
#include "presets/plugin/PluginPresets.h"
#include "presets/plugin/PresetStepping.h"
#include "presets/plugin/YPluginDefinition.h"
#include "storage/tree/YXMLItem.h"

YPresetDisplay::YPresetDisplay(YControl* parent, const YString& name, YAudioPlugin* plugin, YPluginDefinition* definition)
    : YImageValueControl(parent, name, nullptr, false), plugin(plugin), definition(definition) {}

void YPresetDisplay::ReadTemplate(YXMLItem& node, YImageRepository& images) {
  YImageValueControl::ReadTemplate(node, images);
  GetFont().ReadDefinition(node);
}

void YPresetDisplay::ReadPresetId(YXMLItem& node) { presetId = node.GetAttributeString("presetid", YString()); }

YString YPresetDisplay::GetDisplayText() const {
  if (definition == nullptr) return YString();
  try {
    YString text;
    YXMLItem& root = definition->definition;
    // GetAttribute takes no name: it relies on the HasAttribute call just before it, so keep the
    // two in this order. A folder "Bass" and a preset "Deep" give "Bass / Deep".
    if (presetId.IsEmpty() && root.HasAttribute("presetfoldersshow") && root.GetAttribute().AsInt32() != 0) {
      const YString& folder = definition->GetCurrentPresetFolder(YString());
      if (!folder.IsEmpty()) {
        text = folder;
        text.Append(YString(" / "));
      }
    }
    text.Append(definition->GetCurrentPresetName(presetId));
    return text;
  } catch (const YException&) {
    // A display of a preset ID the definition lacks shows nothing.
    return YString();
  }
}

bool YPresetDisplay::PaintBackground(YDrawer& drawer) {
  const bool result = YImageValueControl::PaintBackground(drawer);
  const YString text = GetDisplayText();
  if (!text.IsEmpty()) {
    // Drawn after the base background, so that the text lies on top of the image.
    GetFont().PaintValueText(drawer, text, GetFont().layout, GetSize(), scaleX, scaleY, IsEnabledInTree());
  }
  return result;
}

std::int32_t YPresetDisplay::OnEvent(YInputEvent* event) {
  // A second press soon after the first arrives as a double click: it toggles the browser again.
  const bool press =
      event != nullptr && (event->type == YInputEvent::kLeftDown || event->type == YInputEvent::kLeftDoubleClick);
  if (!press) return YImageValueControl::OnEvent(event);
  // If one of these conditions fails, even an Alt press falls through to the browser toggle.
  if (!presetId.IsEmpty() && event->Holds(YInputEvent::kAlt) && plugin != nullptr && definition != nullptr) {
    try {
      RandomizePreset(YPluginPresets{*plugin, *definition, this}, presetId, event->Holds(YInputEvent::kControl));
    } catch (const YException& failure) {
      // The failure is shown here and does not leave the event handler.
      ShowErrorBox(this, failure.GetMessage());
    }
  } else if (browserToggle) {
    browserToggle(*this);
  }
  // Both actions end here: the press counts as handled, and the base knob does not get to see it.
  Invalidate();
  return 1;
}
