#pragma once

// The root control of a plug-in's editor, as the plug-in base drives it. The editor layer
// implements it; the plug-in owns the object and deletes it when the editor goes.
class YPluginEditorRoot {
 public:
  virtual ~YPluginEditorRoot() = default;

  virtual void Invalidate() = 0;
  virtual void RefreshLayout() = 0;
  virtual void ComputeMinimalSizes() = 0;
  // What the undo history allows now, for the editor's undo and redo buttons.
  virtual void EnableUndoButtons(bool, bool) {}
};
