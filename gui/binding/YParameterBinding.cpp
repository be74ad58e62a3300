#include "gui/binding/YParameterBinding.h"

#include "gui/controls/base/YControlEvents.h"
#include "plugin/base/YParameterTouch.h"

YParameterBinding::YParameterBinding(YParameterBase& boundParameter, YControl& boundControl)
    : parameter(boundParameter), control(boundControl), shown(boundParameter) {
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
  YParameterGestureRecord gesture;
  gesture.parameter = &parameter;
  if (type == YInputEvent::kLeftDown || type == YInputEvent::kLeftUp) {
    gesture.begin = type == YInputEvent::kLeftDown;
    parameter.FireGesture(gesture);
    return;
  }
  if (type != YInputEvent::kRightDown && type != YInputEvent::kRightUp && type != YInputEvent::kMiddleDown) return;
  // The plug-in may open a menu here (its own or the host's), which takes the event.
  YParameterTouch touch;
  touch.type = type;
  touch.modifiers = args.event.modifiers;
  touch.x = args.event.x;
  touch.y = args.event.y;
  touch.control = &control;
  gesture.touch = &touch;
  // The menu's command may delete the control and this binding with it: nothing of this object
  // is read after the call.
  parameter.FireGesture(gesture);
  if (touch.type == YParameterTouch::Consumed) args.event.type = -1;
}

void YParameterBinding::OnParameterChanged(YParameterRecord&) {
  if (shown.Changed(parameter)) control.Actualise();
}
