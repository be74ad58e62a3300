#pragma once

#include <cstdint>
#include <vector>

#include "foundation/events/YEvent.h"
#include "foundation/graphics/YRect.h"
#include "gui/drawing/files/YImageSet.h"
#include "gui/editors/plugin/YControlPlacement.h"
#include "gui/editors/plugin/YPluginEditor.h"

// The product's editor root: controls placed in the pixels of a background image, fitted to the
// editor's size on every layout, the background painted behind them, the background's aspect kept
// while the user resizes, and the editor's size remembered in the plug-in. GUI thread only.
class YEditorStateSlots;
class YXMLItem;

// The record of the editor's GUI-switch event: nothing beyond the queue.
struct YGUISwitchArgs : YEventRecord {};

class YPluginGUIEditor : public YPluginEditor {
 public:
  // A sub-editor is one that another editor's window shows (it does not own the host's window).
  YPluginGUIEditor(YControl* parent, const YString& name, YAudioPlugin& plugin, bool subEditor = false);
  ~YPluginGUIEditor() override;

  bool IsSubEditor() const { return subEditor; }

  // What the build reads from the product definition.
  YImageSet& GetBackground() { return background; }
  void SetBottomStretch(std::int32_t rows) { bottomStretch = rows; }
  // Only the background's top rows show (0: all of it): the editor's size, aspect and zoom follow
  // the shown part, and the rows below are cut off.
  void SetShownBackgroundRows(std::int32_t rows) { shownRows = rows; }
  void SetBottomColor(std::uint32_t color) { bottomColor = color; }
  void SetResizable(bool on) { resizable = on; }
  bool IsResizable() const { return resizable; }
  // The size of the largest background image (the definition's pixel space); 0, 0 without one.
  YSize GetBackgroundSize() const;

  // The build's first step: on the editor's first build only, both zooms become half the window
  // system's scale for the editor.
  void ApplyBuildZoom();
  // The first build's last step for a resizable editor: the stored size fitted to the screen and
  // the background's aspect, else the background at the zoom; resizable both ways from half that
  // times the style's size factor ("Resize"), as the stored size is shown at that factor.
  void ApplyInitialSize();
  // The control at the rectangle (background pixels, inclusive) from the next placement on.
  void AddPlacement(YControl* control, double* scalePair, const YRect& rect);
  void AddPlacement(YControl* control, YControlPlacement::ScaleSetter setScale, const YRect& rect);
  // The records only; the controls stay children.
  void ClearPlacements() { placements.clear(); }
  // The control's records only, as a control deleted on its own goes.
  void RemovePlacementsOf(const YControl* control);
  // Every multiparameter of the plug-in lets go of the editor's controls (its panel, controls,
  // selector): before they are deleted, by a GUI switch or the editor's end.
  void DetachMultiParameters();
  // The product's analyzer and tuner sources whose displays are this editor's, released.
  void ReleaseDisplaySources();
  const std::vector<YControlPlacement>& GetPlacements() const { return placements; }

  // The product definition's root the commands read ("www", "wwwhelp", "email"), and whose
  // "ResizingBorderSize" (definition pixels, 0 to 127) sets the resizing border when present; not
  // owned, null for none.
  void SetDefinition(const YXMLItem* root);
  const YXMLItem* GetDefinition() const { return definition; }
  // The product's A/B slots and display sources; not owned, null for none (the "a", "b" and A/B
  // copy commands then do nothing).
  void SetStateSlots(YEditorStateSlots* slots) { stateSlots = slots; }
  YEditorStateSlots* GetStateSlots() const { return stateSlots; }

  // Commands (GUI thread, inside a control's event). The copy button: Ctrl saves the settings
  // file, else Alt loads one, else the A/B copy; a failure's message goes to the error box.
  void OnCopyAB();
  // The whole settings through the file dialog: one line "$" and the base64 of the deflated YBX
  // tree "settings". Loading takes any form the tree reader knows and applies it as one undo
  // step; a file with no tree raises the reader's message and applies nothing. Cancel: nothing.
  void SaveSettingsFile();
  void LoadSettingsFile();
  // The whole settings as "Copy settings" and settings files hold them, and such a tree applied
  // as one undo step: through the product's definition (its public values and registered objects,
  // no preset mark) when it handed one over, else through the plug-in's own store.
  void StoreSettings(YXMLItem& tree);
  void ApplySettings(YXMLItem& tree);
  // The definition's "wwwhelp" (default its "www"), or "email" with the plug-in's name as subject.
  void OpenDocumentation();
  void ContactSupport();

  // The command of a control's "target" word, run at once; false for a word this editor does not
  // know.
  bool RunCommand(const YString& target);
  // Posts the GUI switch and returns: it runs from the GUI queue, after the click that asked for
  // it, because it deletes that control with all the others.
  void RequestGUISwitch();
  // The next GUI variant: "GUI" in the global configuration counted on, the controls deleted and
  // built again, the editor laid out. Not for a sub-editor.
  void SwitchGUI();
  // The build from the product definition; the editor here builds nothing.
  virtual void BuildGUI() {}

  // The undo and redo buttons the build made (children; null for none), which the plug-in's undo
  // history enables and disables.
  void SetUndoButtons(YControl* undo, YControl* redo);
  void EnableUndoButtons(bool undoEnabled, bool redoEnabled) override;

  // The scale of the editor's window (its monitor's with per-monitor DPI on), 1 without a system.
  double WindowScale() const;
  // The user's size factor of the editor's style ("Resize"), 1 without a style.
  double StyleSizeFactor() const;
  double GetZoom() const { return zoom[0]; }
  double GetPlacementFactor() const { return placementFactor[0]; }
  // The controls' design is the editor at 100%: the background at half its pixels on a screen of
  // scale 1. Drags measure in those pixels at every zoom.
  double GetDesignScale() const override { return placementFactor[0] / kDesignZoom; }
  const YRect& GetImageArea() const { return imageArea; }

  void UpdatePlacement() override;
  using YPluginEditor::ConstrainResize;
  YSize ConstrainResize(YSize proposed) override;
  std::int32_t GetResizeBorderWidth() override;
  void Paint(YDrawer& drawer) override;
  bool CopiesOver(const YRect& rect) override;
  // The background is the whole window and the controls' places are its pixels: the style draws
  // no window frame here that would move them off it.
  bool HasWindowFrame() const override { return false; }

 private:
  // The zoom of 100% on a screen of scale 1.
  static constexpr double kDesignZoom = 0.5;

  YSize DefaultSize() const;
  // The background as Paint copies it over the image area, scaled for the zoom; null when there
  // is none to show. filled: the bottom colour is blended over the whole editor first.
  const YBitmap* ScaledBackground(bool& filled);
  // The bottom rows of the background that stretch to the image area's bottom, 0 for none.
  std::int32_t BackgroundTailRows(const YBitmap& image) const;
  YString DefinitionText(const char* key, const YString& fallback) const;

  std::int32_t bottomStretch = 0;
  std::int32_t shownRows = 0;
  std::uint32_t bottomColor = 0;
  bool resizable = true;
  bool subEditor = false;
  const YXMLItem* definition = nullptr;
  YEditorStateSlots* stateSlots = nullptr;
  // From the definition; below 0 the control's own border.
  std::int32_t resizingBorder = -1;
  YEventOf<YGUISwitchArgs> guiSwitch;
  YControl* undoButton = nullptr;
  YControl* redoButton = nullptr;
  YImageSet background;
  std::vector<YControlPlacement> placements;
  double zoom[2] = {0.0, 0.0};
  double placementFactor[2] = {1.0, 1.0};
  YRect imageArea{0, 0, -1, -1};
};
