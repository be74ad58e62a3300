/*
 * Keeps a control and a parameter in step: a change in the control is applied to the parameter and
 * announced, a change of the parameter refreshes the control. Mouse input is turned into gesture
 * records as well, so listeners can tell where a drag starts and ends.
 */
#include "gui/controls/binding/YParameterBinding.h"

#include "gui/controls/base/YControlEvents.h"

YParameterBinding::YParameterBinding(YParameterBase& boundParameter, YControl& boundControl)
    : parameter(boundParameter), control(boundControl) {
  control.Events().Changed.AddHandler(this, &YParameterBinding::OnControlChanged);
  control.Events().Input.AddHandler(this, &YParameterBinding::OnControlInput);
  parameter.ValueChangedEvent.AddHandler(this, &YParameterBinding::OnParameterChanged);
}

void YParameterBinding::OnControlChanged(YControlEventArgs&) {
  // The control edited the parameter's value: apply it, tell the listeners now and post the change.
  parameter.SetValueAndNotify(true, false, true);
}

void YParameterBinding::OnControlInput(YControlInputArgs& args) {
  const std::int32_t type = args.event.type;
  // Only the left button frames a gesture: the press begins it, the release ends it, and moves
  // between them report nothing.
  if (type != YInputEvent::kLeftDown && type != YInputEvent::kLeftUp) return;
  YParameterGestureRecord gesture;
  gesture.parameter = &parameter;
  gesture.begin = type == YInputEvent::kLeftDown;
  parameter.GestureEvent.ExecuteImmediately(gesture);
}

void YParameterBinding::OnParameterChanged(YParameterRecord&) { control.Actualise(); }
