#include "gui/controls/standard/YButtonBase.h"

YButtonBase::YButtonBase(YControl* parent, const YString& name)
    : YTextControl(parent, name, YCaptionRef()), buttonEvents(new YControlEvents) {}

// Drops every handler and every posted call that has not run yet.
YButtonBase::~YButtonBase() { YControlEvents::Release(buttonEvents); }

void YButtonBase::Restore() {
  YControl::Restore();
  Fire(RestoreEvent(), YPoint{});
}

bool YButtonBase::NotifyValue(std::int32_t value) { return Fire(ValueEvent(), YPoint{value, 0}); }
