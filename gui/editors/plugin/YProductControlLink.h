#pragma once

#include <optional>

#include "foundation/events/YTrackedObject.h"
#include "foundation/text/YString.h"
#include "gui/binding/YShownParameterValue.h"
#include "gui/controls/base/YControl.h"
#include "plugin/parameters/YParameter.h"

class YMultiParameter;
class YProductGUIEditor;
struct YControlEventArgs;

// What a control of the product editor does beyond its parameter binding: a command word run on
// the control's click (or, for a switch over a value, on its change), or a refresh when a
// parameter changes. The control owns the link, and every handler has the link as its user object,
// so deleting the control leaves the parameters' handler counts as they were. GUI thread only.
class YProductControlLink : public YAttachedObject, public YTrackedObject {
 public:
  enum class Action {
    // The command word, through the editor.
    Command,
    // The multiparameter's controls follow its state.
    RefreshControls,
    // Every multiparameter's controls, then the plug-in's editor.
    RefreshAllControls,
    // The control paints again.
    Repaint,
    // The multiparameter's button is pressed.
    Trigger,
  };

  // The link, owned by the control.
  static YProductControlLink& Attach(YProductGUIEditor& editor, YControl& control, Action action);

  YProductControlLink(YProductGUIEditor& editor, YControl& control, Action action);
  // A parameter that shows its state on the control lets go of it.
  ~YProductControlLink() override;

  // Runs the command on each click of the control.
  void CommandOnClick(const YString& word);
  // Runs the command whenever the control changes its value.
  void CommandOnChange(const YString& word);
  // Presses the multiparameter's button whenever the control changes its value.
  void TriggerOnChange(YMultiParameter& triggered);
  // Acts whenever a change of the parameter's value reaches the GUI; multiParameter for
  // RefreshControls.
  void ActOnChange(YParameterBase& parameter, YMultiParameter* multiParameter);
  // The parameter's enabled and visible state applies to the control, now and whenever the
  // parameter refreshes its control, until the link goes.
  void ShowStateOf(YParameter& parameter);

  void OnControlEvent(YControlEventArgs& args);
  void OnParameterChanged(YParameterRecord& record);

 private:
  YProductGUIEditor& editor;
  YControl& control;
  Action action;
  YString command;
  YMultiParameter* multiParameter = nullptr;
  YParameter* stateShown = nullptr;
  // The parameter ActOnChange watches, with the value last acted on.
  YParameterBase* watched = nullptr;
  std::optional<YShownParameterValue> shown;
};
