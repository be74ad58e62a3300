#pragma once

#include <cstdint>

#include "modulation/midi/YMIDITargetFeature.h"
#include "plugin/base/YMIDIControlFeatures.h"
#include "plugin/parameters/YBoolParameter.h"
#include "plugin/parameters/YEnumParameter.h"
#include "plugin/parameters/YFormattedParameter.h"

// A MIDI controller: one MIDI source (a controller number, pressure, pitch bend, a note property or
// a main controller) mapped onto one host row of its plug-in, chosen by name. The plug-in's MIDI
// input applies it; Value and MaxValue show their texts in the units of the target row.
//
// Threads: the mapping is read on the audio thread; Store and Reset run under the plug-in's
// settings lock, which no block holds meanwhile.
class YMIDIController final : public YMIDITargetFeature, public YMIDIControllerFeature {
 public:
  static constexpr std::int32_t kParameterCount = 6;
  static constexpr std::int32_t kDefaultSource = 1;

  // index is the controller's place in the plug-in (0 first); its parameters are named from index + 1.
  YMIDIController(YAudioPlugin& owner, std::int32_t index);

  // Every setting back to its default; the toggle state stays.
  void Reset() override;
  // The settings as attributes of the context's item. Saving writes only "Enabled" for a
  // controller without a target; loading an item without "ParameterName" resets it.
  void Store(const YStoreContext& context);

  // YPluginFeature
  void StoreSettings(const YStoreContext& context) override { Store(context); }
  std::int32_t GetHostParameterCount() const override { return kParameterCount; }
  // Enabled, Value, MaxValue, Range, Invert and Controller: the order of the host rows.
  YParameter* GetHostParameter(std::int32_t index) const override;
  YMIDIControllerFeature* AsMIDIController() override { return this; }

  // YMIDIControllerFeature
  bool IsEnabled() const override { return Enabled.Get(); }
  std::int32_t GetSource() const override { return Controller.Value.Get(); }
  std::int32_t GetChannel() const override { return Channel; }
  std::int32_t GetTargetIndex() const override { return TargetIndex; }
  Mapping GetMapping() const override;
  bool ExchangeToggleState(bool high) override;

  YBoolParameter Invert;
  YFormattedParameter Range;
  YEnumParameter Controller;

  std::int32_t RangeMode = 4;
  bool Interpolated = true;
  bool Trigger = false;
  bool Toggle = false;
  bool ToggleState = false;
  // 0 any channel, 1 to 16 one; a loaded value outside matches no channel.
  std::int32_t Channel = 0;
};
