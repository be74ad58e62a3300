#pragma once

#include <cstdint>

#include "plugin/base/YSyncPanel.h"
#include "plugin/parameters/YEnumParameter.h"
#include "plugin/parameters/YFormattedParameter.h"
#include "plugin/parameters/YIntParameter.h"

class YParameterOwner;
struct YStoreContext;
struct YTransportRecord;

// A modulator's cycle as a note length that follows the host tempo: Length and Type give the note,
// Count strings several together and Modify stretches them freely; Phase shifts the cycle against
// the song position. Rate counts cycles per whole note (four beats).
//
// Threads: the owner's block processing calls UpdateRate and GetPhaseAndIncrement on the audio
// thread; CreateParameters and Store run where the owner builds and stores it, under its settings
// lock once it processes.
class YTempoSync : public YSyncPanel {
 public:
  enum OptionBits : std::uint8_t {
    PhaseOption = 1 << 0,
    // Count came in two settings versions; either bit gives it.
    CountOption = 1 << 1,
    LaterCountOption = 1 << 2,
    ModifyOption = 1 << 3,
    // The Length names one step longer, each standing for half a cycle: index 7 (rate 1) is "1 / 2".
    HalfCycleNames = 1 << 4,
  };
  static constexpr std::int32_t kLengthCount = 15;
  static constexpr std::int32_t kTypeCount = 4;
  static constexpr std::int32_t kLargestCount = 64;
  // The Length index of one cycle per whole note.
  static constexpr std::int32_t kWholeNoteIndex = 7;

  // The Length and Type entries and every range; the values are their defaults.
  explicit YTempoSync(std::uint8_t options);

  // The switch, then Length, Type and what the options ask for of Phase, Modify and Count, each at
  // its default; registered with plugin when given. Then the rate.
  void CreateParameters(YParameterOwner* plugin);

  // Rate = 2^(Length - 7) times the Type's factor (1, 1.5, 4/3, 1.25), divided by Count and by
  // Modify's applied value as the options give them. Indexes outside their lists and a Count
  // outside 1 ... 64 are taken at the nearest end; a Modify that is not a positive number counts
  // as 1.
  void UpdateRate() override;
  // Phase's applied value with the phase option, else 0.
  double GetPhaseOffset() const override;

  // Two-way: "Enabled" (int8, written when on), "Length" (int32 index - 7, written unless 0, so a
  // tree without it loads index 7), "Type" (unless 0), "Phase" and "Modify" (doubles, written 1e-10
  // or more from their defaults) and "Count" (unless 1), the last three only with their options.
  // Loaded values are clamped into the ranges; loading ends with UpdateRate.
  void Store(const YStoreContext& context);

  // With the switch on and a tempo T of 0 or more: increment = T * Rate / (sampleRate * 240)
  // cycles per sample, and while the song position P (quarter notes) is known,
  // phase = P * 0.25 * Rate + GetPhaseOffset(), not reduced to one cycle. Otherwise, and for a
  // tempo or sample rate that is no usable number, nothing is written.
  void GetPhaseAndIncrement(const YTransportRecord& transport, double& phase, double& increment,
                            double sampleRate) const;

  std::uint8_t Options;
  YEnumParameter Length;
  YEnumParameter Type;
  YFormattedParameter Phase;
  YIntParameter Count;
  YFormattedParameter Modify;

 private:
  bool HasCount() const { return (Options & (CountOption | LaterCountOption)) != 0; }
  std::int32_t GetLengthIndex() const;
  std::int32_t GetTypeIndex() const;
  std::int32_t GetCountValue() const;
};
