#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "gui/editors/plugin/YPluginGUIEditor.h"

class YBoolParameter;
class YPresetBrowser;
class YPresetDisplay;
class YProductAnalysisSlots;
class YProductModuleViews;
class YImageSwitchControl;
class YMultiParameter;
class YValue;
class YXMLItem;

// The product's editor built from its definition: the GUI variant the global configuration
// selects, the background series, the window keys and one control per "control" item, placed in
// background pixels and sorted by "sortindex". A failure of one item ends the build with
// "Error loading control {0} of type {1}.\n\nError: {2}"; what was made before it stays. A module
// view ("bandview") that cannot be made ends the build with that text only after every other item
// was made, so the console stays whole. GUI thread.
class YProductGUIEditor : public YPluginGUIEditor {
 public:
  // definition: the product definition's root, which must outlive the editor.
  YProductGUIEditor(YControl* parent, const YString& name, YAudioPlugin& plugin, YXMLItem& definition,
                    bool subEditor = false);
  // The analyzers stay in their slots, not fed until a build makes new ones.
  ~YProductGUIEditor() override;

  void BuildGUI() override;
  // True while a build runs; a build started meanwhile returns at once.
  bool IsBuilding() const { return building.load() != 0; }
  std::int32_t GetGUIIndex() const { return guiIndex; }
  // The editor's pop-up menu, shown modally; the chosen row's command runs before it returns. A
  // right click on the background opens it.
  void ShowMainMenu();
  // A command control's word, run as its click (or change) asks, through RunCommand; a failure's
  // message goes to the error box.
  void RunControlCommand(const YString& word);
  // The display's click: the editor's preset browser for the display's preset ID opens, or closes
  // while it shows. Without the product's definition object nothing opens.
  void TogglePresetBrowser(YPresetDisplay& display);
  YPresetBrowser* GetPresetBrowser() const { return presetBrowser.get(); }
  // The band views ("bandview" items) collapsed or shown: collapsed, they are hidden and the
  // editor shows only the background above them, its window resized to the same width (the host's
  // window follows through the adapter). Stored with their modules' settings; false without any.
  bool HasBandViews() const { return !bandViews.empty(); }
  bool AreBandViewsCollapsed() const;
  void SetBandViewsCollapsed(bool collapsed);

  // What the product's state block lends the command controls (null: the switch has no value).
  // The parameters must outlive the editor. The "oversampling" switch shows the plug-in's own
  // level (YEditorOversampling), which its menu rows and command change.
  struct StateValues {
    YBoolParameter* slotA = nullptr;
    YBoolParameter* slotB = nullptr;
    // The slots "analyzer" and "tuner" items fill; without them those items make nothing.
    YProductAnalysisSlots* analysis = nullptr;
    // What makes the "bandview" items' module views; without it those items make nothing.
    YProductModuleViews* moduleViews = nullptr;
  };
  void SetStateValues(const StateValues& values) { stateValues = values; }

  // What the control item asks for, as the build reads it.
  struct ControlItem {
    YXMLItem* item = nullptr;
    YString type;
    YString target;
    YPoint position;
    // Element n − 1 of the plug-in's multiparameters for a number target; null otherwise.
    YMultiParameter* multiParameter = nullptr;
  };
  // A control the build made and how the placement scales it (null: it keeps its scale).
  struct Created {
    YControl* control = nullptr;
    YControlPlacement::ScaleSetter setScale = nullptr;
  };

 protected:
  // Makes the control of a multiparameter item as a child of this editor and lets it read its
  // definition; null for a type that makes nothing (the item is then skipped). Its content size is
  // the placement's size unless the item has "size". Here: the knob (no type), "switch", "menu",
  // "slider", "image", "needle", "units", "text" and "set" over the multiparameter's Value, bound
  // to it (the set control and a switch that only triggers are not), and "xypad", "order" and
  // "meter" (ProductGUIBranches.cpp, ProductGUIDisplays.cpp).
  virtual Created CreateParameterControl(const ControlItem& control);
  // The control of a command word: the preset selector for "presets", else a switch without a
  // value whose click runs the word (see ProductCommandControls.cpp).
  virtual Created CreateCommandControl(const ControlItem& control);

 private:
  // The items that are not a control over one multiparameter's value (ProductGUIBranches.cpp).
  Created CreateLock(const ControlItem& control);
  Created CreateXYPad(const ControlItem& control);
  Created CreateOrder(const ControlItem& control);
  // "analyzer", "tuner" and "meter" items; each checks its attributes first. A tuner is a
  // YEditorTunerControl in its source's slot, replacing (and deleting) the one there. A meter is a
  // YProductMeterDisplay over the multiparameter's value, repainted on its every change.
  Created CreateAnalyzer(const ControlItem& control);
  Created CreateTuner(const ControlItem& control);
  Created CreateMeter(const ControlItem& control);
  // A "bandview" item: the view of the dynamic equalizer its target names, through moduleViews.
  Created CreateBandView(const ControlItem& control);
  // What every control of a multiparameter gets after its placement: help, hiding while
  // bypassed, the static flag, the group refresh of a title enable button, and the
  // multiparameter's list of controls.
  void ApplyMultiParameterSettings(YControl& created, const ControlItem& control, bool withHelp);
  // "followprevctrl": a knob repaints with the knob or slider made just before it; true when the
  // item asks for it (the knob then gets no help).
  bool FollowPrevious(const Created& created, const ControlItem& control);
  // A switch of the skin: its strip holds one frame per state (two unless "count" says otherwise),
  // however wide the frames are.
  YImageSwitchControl* NewSwitch(const YString& name, YValue* value, bool ownsValue);
  void Build();
  YXMLItem& SelectVariant();
  void CreateControl(YXMLItem& item);
  void PlaceControl(const Created& created, const ControlItem& control);
  // The band views' visibility and the background rows shown, as their setting says.
  void ApplyBandViewsCollapse();

  YXMLItem& definition;
  StateValues stateValues;
  // The one preset browser, which goes with the editor.
  std::unique_ptr<YPresetBrowser> presetBrowser;
  // The band views of this build, with the background row their placement starts at.
  struct BandView {
    YControl* control;
    std::int32_t top;
  };
  std::vector<BandView> bandViews;
  YControl* undoButton = nullptr;
  YControl* redoButton = nullptr;
  // The knob or slider made last, while no control of another kind came after it.
  YControl* lastFollowable = nullptr;
  std::atomic<std::int32_t> building{0};
  std::int32_t guiIndex = 0;
  // The analyzers and tuners this build put into the slots.
  std::int32_t sourcesMade = 0;
  bool built = false;
};
