#pragma once

#include "foundation/events/YTrackedObject.h"
#include "gui/binding/YShownParameterValue.h"
#include "gui/controls/base/YControl.h"
#include "plugin/parameters/YParameterBase.h"

struct YControlEventArgs;
struct YControlInputArgs;

// What joins a parameter to the control that shows it: an edit in the control sets the parameter
// and a left press and release on it open and close the host's edit gesture; a change of the
// parameter makes the control re-read it, unless the parameter's value is the one it shows. The control owns the binding, and every handler has the
// binding as its user object, so deleting the control leaves the parameter's handler count as it
// was. The parameter must outlive the control. GUI thread only.
class YParameterBinding : public YAttachedObject, public YTrackedObject {
 public:
  YParameterBinding(YParameterBase& parameter, YControl& control);
  YParameterBase& GetParameter() const { return parameter; }

  void OnControlChanged(YControlEventArgs& args);
  void OnControlInput(YControlInputArgs& args);
  void OnParameterChanged(YParameterRecord& record);

 private:
  YParameterBase& parameter;
  YControl& control;
  YShownParameterValue shown;
};
