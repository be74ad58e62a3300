/*
 * Sets up a software drawer for measuring a control and, for an OpenGL window with a paint target,
 * also borrows a drawer from that target.
 */
#include "gui/controls/lists/YMeasuringDrawer.h"

#include "gui/controls/base/YControl.h"
#include "gui/controls/base/YWindowPaintTarget.h"
#include "gui/styles/YStyle.h"

YMeasuringDrawer::YMeasuringDrawer(YControl& control)
    : control(control), software(control.GetStyle(), &control, nullptr) {
  if (control.IsOpenGLWindow())
    if (YWindowPaintTarget* target = control.GetPaintTarget()) windowDrawer = target->CreateControlDrawer(control);
  software.SetStateFlags(control.GetDrawState());
}

YMeasuringDrawer::~YMeasuringDrawer() {
  if (windowDrawer == nullptr) return;
  // The target is fetched from the control again, so the control must outlive this object.
  if (YWindowPaintTarget* target = control.GetPaintTarget()) target->ReleaseControlDrawer(std::move(windowDrawer));
}
