#pragma once

class YControl;
class YPluginDefinition;

// What the editor's commands need of the product's state block, which lives above the editor:
// the plug-in definition object with its presets, the A/B comparison slots of the public
// multiparameters, and the analyzer and tuner sources that the editor's displays feed from. The product implements it and hands it to its editor. GUI
// thread.
class YEditorStateSlots {
 public:
  // The definition object the product owns, with the preset sections and current presets.
  virtual YPluginDefinition& GetPluginDefinition() = 0;
  // The live public values into the current slot, the other slot made current and applied; the
  // "a" and "b" switches follow.
  virtual void ToggleAB() = 0;
  // The current slot's values, as they are live now, into the other slot too.
  virtual void CopyToOtherSlot() = 0;
  // Under the state's lock, before the controls go: every analyzer whose display is the control
  // (the editor, or one display of it) or lies inside it is deleted, and every tuner display
  // there leaves its slot, so the processing never reads a display that is gone.
  virtual void ReleaseDisplaySources(const YControl& within) = 0;

 protected:
  ~YEditorStateSlots() = default;
};
