/*
 * Picks the route of a value change by the calling thread: posted at once, or left as a mark with
 * the owner.
 */
#include "plugin/parameters/ValueChangeMark.h"

#include "plugin/base/YAudioThreadScope.h"
#include "plugin/parameters/YParameterBase.h"
#include "plugin/parameters/YParameterOwner.h"

bool PostOrMarkValueChanged(YParameterBase& parameter, YParameterOwner* owner, bool wait) {
  if (!YAudioThreadScope::IsAudioThread()) {
    parameter.PostValueChanged(wait);
    return true;
  }
  return owner != nullptr && owner->MarkValueChanged(parameter);
}
