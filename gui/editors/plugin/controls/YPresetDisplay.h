#pragma once

#include <functional>

#include "foundation/text/YString.h"
#include "gui/editors/plugin/controls/YImageValueControl.h"

class YAudioPlugin;
class YPluginDefinition;
class YXMLItem;

// The product editor's preset display (target "presets"): a knob-like image control without a
// linked value that shows the current preset of its preset ID, in its font and colour, on one
// line: with "presetfoldersshow" on, the main preset ID's display puts the current folder and
// " / " first; "uppercase" makes a to z capitals. A click with Alt held on a named preset ID's
// display randomizes that preset ID (Ctrl: a small step); any other click asks for the preset
// browser. It keeps the plug-in and its definition object (not owned; the definition may be null:
// then it shows nothing) and the preset ID its definition item names.
class YPresetDisplay : public YImageValueControl {
 public:
  YPresetDisplay(YControl* parent, const YString& name, YAudioPlugin* plugin, YPluginDefinition* definition = nullptr);

  // The image reader's attributes, then the text's font and colour ("font", "fontheight",
  // "color", "uppercase" and the others of the control templates).
  void ReadTemplate(YXMLItem& node, YImageRepository& images) override;
  // Reads "presetid" (empty when absent).
  void ReadPresetId(YXMLItem& node);
  const YString& GetPresetId() const { return presetId; }
  YAudioPlugin* GetPlugin() const { return plugin; }
  // The text the display paints (before "uppercase"); empty without a definition object.
  YString GetDisplayText() const;
  // Called by a plain click, with the display as the owner of what opens.
  void SetBrowserToggle(std::function<void(YPresetDisplay&)> toggle) { browserToggle = std::move(toggle); }

  bool PaintBackground(YDrawer& drawer) override;
  std::int32_t OnEvent(YInputEvent* event) override;

 private:
  YAudioPlugin* plugin;
  YPluginDefinition* definition;
  YString presetId;
  std::function<void(YPresetDisplay&)> browserToggle;
};
