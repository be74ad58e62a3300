#pragma once

#include <cstdint>
#include <memory>

#include "foundation/memory/YOwnedObjectSlot.h"
#include "foundation/threads/RelaxedAccess.h"
#include "plugin/parameters/YParameter.h"

// A switch. It holds its bound bool itself and applies a change at once.
class YBoolParameter : public YParameter {
 public:
  // Binds its own bool, off.
  YBoolParameter() = default;
  explicit YBoolParameter(bool& variable) : Target(&variable) {}

  // Names the parameter, registers it (see SetNames) and makes value its default and its state.
  // A primary switch and a secondary one look different; variant selects the controls' look.
  void SetupBoolParameter(YParameterOwner* plugin, const YString& name, const YString& shortName, const YString& help,
                          bool value, std::int32_t variant, bool primary);

  bool Get() const { return RelaxedLoad(*Target); }

  std::int32_t GetKind() const override { return Boolean; }
  // On from 0.5; a change is written, posted and applied.
  bool SetNormalized(double x) override;
  double GetNormalized() const override { return Get() ? 1.0 : 0.0; }
  double GetDefaultNormalized() const override { return Default ? 1.0 : 0.0; }
  std::int32_t GetStepCount() const override { return 2; }
  YString GetText() const override { return TextOf(Get()); }
  YString GetTextForNormalized(double x) const override { return TextOf(x >= 0.5); }
  // Only "0" reads as off: hosts that type "Off" get on.
  double ParseNormalized(const YString& text) const override;
  // An int8 attribute, 1 or 0; any number but 0 loads as on.
  void Store(const YStoreContext& context, bool generic) override;

  bool Own = false;
  bool* Target = &Own;
  bool Changed = false;
  bool Default = false;
  // An object a control hangs on the switch; deleted with it.
  std::unique_ptr<YOwnedObjectSlot::Object> Attachment;
  // Read by the controls.
  std::uint8_t BoolFlags = 0;
  std::int32_t Variant = 0;

 protected:
  // Writes the state that x selects and posts it; true when it changed.
  bool SetState(double x);

 private:
  static YString TextOf(bool on) { return on ? YString("On") : YString("Off"); }
};
