#pragma once

#include "foundation/text/YString.h"
#include "gui/editors/plugin/controls/YImageValueControl.h"

class YAudioPlugin;
class YXMLItem;

// The product editor's preset display (target "presets"): a knob-like image control without a
// linked value that shows the plug-in's current preset, with the knob's repaint link and scale.
// It keeps the plug-in it shows (not owned) and the preset id its definition names.
class YPresetSelectorControl : public YImageValueControl {
 public:
  YPresetSelectorControl(YControl* parent, const YString& name, YAudioPlugin* plugin);

  // Reads "presetid" (empty when absent); what else the node holds is the image reader's.
  void ReadPresetId(YXMLItem& node);
  const YString& GetPresetId() const { return presetId; }
  YAudioPlugin* GetPlugin() const { return plugin; }

 private:
  YAudioPlugin* plugin;
  YString presetId;
};
