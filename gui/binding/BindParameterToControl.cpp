/*
 * Ties a parameter to a control by recording a borrowed pointer in the control's attachment table
 * and handing the control a binding object.
 */
#include "gui/binding/BindParameterToControl.h"

#include <memory>

#include "foundation/system/YException.h"
#include "gui/binding/YParameterBinding.h"
#include "gui/controls/base/YControl.h"

namespace {

constexpr std::uint32_t kParameterTag = YControl::Tag("PARA");

}  // namespace

void BindParameterToControl(YParameterBase& parameter, YControl& control) {
  // The entry first: a full table must leave no handler behind.
  try {
    control.SetAttachment(kParameterTag, &parameter, YControl::kBorrowed, false);
  } catch (const YException&) {
    throw YException(YString("Could not attach object to control."));
  }
  control.AttachObject(std::make_unique<YParameterBinding>(parameter, control));
}

YParameterBase* GetBoundParameter(const YControl& control) {
  // The cast is unchecked and relies on the tag holding only what BindParameterToControl stored.
  return static_cast<YParameterBase*>(control.GetAttachment(kParameterTag));
}
