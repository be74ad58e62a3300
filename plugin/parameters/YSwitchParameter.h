#pragma once

#include "plugin/parameters/YBoolParameter.h"

// A switch with an editor attached to it (a modulator's on/off that opens its settings). A change
// is written and posted but not applied: the editor that owns the switch applies it. The editor's
// refresh, store and control handling belong to the modulator editors.
class YSwitchParameter : public YBoolParameter {
 public:
  using YBoolParameter::YBoolParameter;

  std::int32_t GetKind() const override { return BooleanWithEditor; }
  bool SetNormalized(double x) override { return SetState(x); }
};
