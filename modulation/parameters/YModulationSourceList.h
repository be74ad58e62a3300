#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

class YParameterBase;

// What a voice brings to a modulation evaluation: its state for each source (null where it has
// none) and its own random state, of which the low 48 bits are used. The voice owns both; no two
// threads evaluate one voice at a time.
struct YModulationVoice {
  void* const* SourceStates = nullptr;
  std::int32_t SourceStateCount = 0;
  std::uint64_t RandomState = 0;

  void* GetSourceState(std::int32_t source) const {
    return source >= 0 && source < SourceStateCount ? SourceStates[source] : nullptr;
  }
};

// The plug-in-wide analog drift a source list leads to.
struct YAnalogDriftSettings {
  bool On = false;
  // While set (for example during an offline render of references) no drift is applied.
  bool Suspended = false;
  double Amount = 0.0;
};

// The voice-level modulation sources that parameter modulations read, by index. The modulators
// implement it; the evaluation calls GetValue and IsSwitchedOff on the audio thread, where they
// must neither allocate nor wait.
class YModulationSourceList {
 public:
  virtual std::int32_t GetSourceCount() const = 0;
  virtual YString GetSourceName(std::int32_t index) const = 0;
  // The index of the source with exactly this name, or -1.
  virtual std::int32_t LookUpName(const YString& name) const = 0;
  // The source's value for a voice; state is the voice's state for this source, or null.
  virtual double GetValue(std::int32_t index, YModulationVoice& voice, void* state, YParameterBase& target,
                          std::int32_t position) = 0;
  // True when the source has an enabling switch and it is off.
  virtual bool IsSwitchedOff(std::int32_t index) const = 0;
  virtual YAnalogDriftSettings GetAnalogDrift() const = 0;

  // LookUpName, and for a miss whose name begins with "Note " (in any case) the rest of the
  // name with its first letter capitalised: stored settings name "Note velocity" where the list
  // has "Velocity". -1 when neither is found.
  std::int32_t FindSource(const YString& name) const;

 protected:
  ~YModulationSourceList() = default;
};
