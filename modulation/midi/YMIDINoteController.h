#pragma once

#include <cstdint>

#include "foundation/text/YKeywordTable.h"
#include "modulation/midi/YMIDITargetFeature.h"
#include "plugin/base/YMIDIControlFeatures.h"
#include "plugin/parameters/YIntParameter.h"

// A MIDI note controller: played notes drive one host row of its plug-in, by the key's position
// in a note range, its pitch class or its frequency, by note-on and note-off of one key, as a
// switch, or by velocity (YNoteControllerFeature::Mode). The plug-in's MIDI input applies it.
//
// Threads: read on the audio thread; Store and Reset run under the plug-in's settings lock.
class YMIDINoteController final : public YMIDITargetFeature, public YNoteControllerFeature {
 public:
  static constexpr std::int32_t kParameterCount = 4;
  static constexpr std::int32_t kModeCount = 11;
  static constexpr std::int32_t kMaximumShift = 48;
  // "Mode" as stored: the index is the mode (the spelling and the order belong to the stored form).
  static YKeywordTable<kModeCount> ModeKeywords;

  YMIDINoteController(YAudioPlugin& owner, std::int32_t index);

  void Reset() override;
  // The settings as attributes of the context's item; "Mode" by its name.
  void Store(const YStoreContext& context);
  static const char* GetModeName(std::int32_t mode);

  // YPluginFeature
  void StoreSettings(const YStoreContext& context) override { Store(context); }
  std::int32_t GetHostParameterCount() const override { return kParameterCount; }
  // Enabled, Value, MaxValue and Shift: the order of the host rows.
  YParameter* GetHostParameter(std::int32_t index) const override;
  YNoteControllerFeature* AsNoteController() override { return this; }

  // YNoteControllerFeature
  bool IsEnabled() const override { return Enabled.Get(); }
  std::int32_t GetChannel() const override { return Channel; }
  std::int32_t GetTargetIndex() const override { return TargetIndex; }
  std::int32_t GetMode() const override { return Mode; }
  std::int32_t GetNote() const override { return Note; }
  std::int32_t GetNoteMin() const override { return NoteMin; }
  std::int32_t GetNoteMax() const override { return NoteMax; }
  double GetValue() const override { return Value.Value.Get(); }
  double GetMaxValue() const override { return MaxValue.Value.Get(); }
  bool ComputeValue(std::int32_t key, double bend, double& out) const override;

  YIntParameter Shift;

  std::int32_t Mode = Logarithmic;
  std::int32_t Channel = 0;
  std::int32_t Note = 48;
  std::int32_t NoteMin = 0;
  std::int32_t NoteMax = 127;
  // Keys outside NoteMin..NoteMax are not rejected.
  bool FONR = false;
};
