/*
 * Routes a control's events and a parameter's changes to the editor, a multiparameter or the
 * control itself. After Attach, a setup call stores what its handler will need and then subscribes
 * it; the action given to Attach picks the branch taken when the event arrives. The setup calls
 * share one command word and one multiparameter pointer, so a later call replaces what an earlier
 * one stored.
 */
#include "gui/editors/plugin/YProductControlLink.h"

#include <memory>

#include "gui/controls/base/YControlEvents.h"
#include "gui/editors/plugin/YProductGUIEditor.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/multiparameters/YMultiParameter.h"

YProductControlLink& YProductControlLink::Attach(YProductGUIEditor& editor, YControl& control, Action action) {
  auto link = std::make_unique<YProductControlLink>(editor, control, action);
  // Taken before the move, which leaves the unique_ptr empty.
  YProductControlLink& made = *link;
  control.AttachObject(std::move(link));
  return made;
}

YProductControlLink::YProductControlLink(YProductGUIEditor& owner, YControl& linked, Action linkAction)
    : editor(owner), control(linked), action(linkAction) {}

YProductControlLink::~YProductControlLink() {
  // The parameter may have been given another control since; that newer tie must stay.
  if (stateShown != nullptr && stateShown->Control == &control) stateShown->DetachControl();
}

void YProductControlLink::ShowStateOf(YParameter& parameter) {
  stateShown = &parameter;
  parameter.Control = &control;
  parameter.UpdateControl();
}

void YProductControlLink::CommandOnClick(const YString& word) {
  command = word;
  control.Events().Click.AddHandler(this, &YProductControlLink::OnControlEvent);
}

void YProductControlLink::CommandOnChange(const YString& word) {
  command = word;
  control.Events().Changed.AddHandler(this, &YProductControlLink::OnControlEvent);
}

void YProductControlLink::TriggerOnChange(YMultiParameter& triggered) {
  multiParameter = &triggered;
  control.Events().Changed.AddHandler(this, &YProductControlLink::OnControlEvent);
}

void YProductControlLink::ActOnChange(YParameterBase& parameter, YMultiParameter* refreshed) {
  multiParameter = refreshed;
  watched = &parameter;
  // Records the present value before subscribing, so a first notification that brings no new value
  // does nothing.
  shown.emplace(parameter);
  parameter.ValueChangedEvent.AddHandler(this, &YProductControlLink::OnParameterChanged);
}

void YProductControlLink::OnControlEvent(YControlEventArgs&) {
  // Click and change both arrive here; any action but Trigger runs the stored word.
  if (action == Action::Trigger) {
    if (multiParameter != nullptr) multiParameter->PressButton();
    return;
  }
  editor.RunControlCommand(command);
}

void YProductControlLink::OnParameterChanged(YParameterRecord&) {
  // ActOnChange sets watched and shown together, so the null test also guards the optional.
  if (watched == nullptr || !shown->Changed(*watched)) return;
  switch (action) {
    case Action::Command:
    // These two act from OnControlEvent instead.
    case Action::Trigger:
      break;
    case Action::RefreshControls:
      if (multiParameter != nullptr) multiParameter->UpdateGUIValue(true);
      break;
    case Action::RefreshAllControls: {
      YAudioPlugin& plugin = editor.GetPlugin();
      for (std::int32_t i = 0; i < plugin.GetMultiParameterCount(); ++i)
        if (YMultiParameter* each = plugin.GetMultiParameter(i)) each->UpdateGUIValue(true);
      // Once, after the loop has updated the multiparameters.
      plugin.RefreshEditor();
      break;
    }
    case Action::Repaint:
      control.Invalidate();
      break;
  }
}
