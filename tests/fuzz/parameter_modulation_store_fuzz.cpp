// A parameter's voice modulation comes from host chunks and presets: whatever tree a load meets,
// the matrix keeps its counts in range, every slot in use names a source of the list, and voices
// evaluated over three sources (one of them NaN, one switched off) move the target to a finite
// value in 0 to 1; a load that raises leaves the modulation usable all the same.
#include <cmath>
#include <cstdint>
#include <limits>

#include "foundation/system/YException.h"
#include "modulation/parameters/YParameterModulation.h"
#include "plugin/parameters/YFormattedParameter.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzTree.h"

namespace {

class ThreeSources final : public YModulationSourceList {
 public:
  std::int32_t GetSourceCount() const override { return 3; }
  YString GetSourceName(std::int32_t index) const override {
    FuzzCheck(index >= 0 && index < 3);
    const char* const names[] = {"Env 1", "Velocity", "LFO 1"};
    return YString::FromLatin1(names[index]);
  }
  std::int32_t LookUpName(const YString& name) const override {
    for (std::int32_t i = 0; i < 3; ++i) {
      if (name == GetSourceName(i)) return i;
    }
    return -1;
  }
  double GetValue(std::int32_t index, YModulationVoice&, void*, YParameterBase&, std::int32_t) override {
    FuzzCheck(index >= 0 && index < 3);
    const double values[] = {0.75, std::numeric_limits<double>::quiet_NaN(), -3.0};
    return values[index];
  }
  bool IsSwitchedOff(std::int32_t index) const override { return index == 2; }
  YAnalogDriftSettings GetAnalogDrift() const override { return {true, false, 1.0}; }
};

void CheckMatrix(YParameterModulation& modulation) {
  FuzzCheck(modulation.RowCount >= 0 && modulation.RowCount <= YParameterModulation::kRows);
  for (std::int32_t r = 0; r < YParameterModulation::kRows; ++r) {
    const std::int32_t used = modulation.SlotCounts[r];
    FuzzCheck(used >= 0 && used <= YParameterModulation::kSlots);
    for (std::int32_t s = 0; s < YParameterModulation::kSlots; ++s) {
      const YParameterModulation::Slot& slot = modulation.GetMatrix().Slots[r][s];
      if (r < modulation.RowCount && s < used) FuzzCheck(slot.Source >= 0 && slot.Source < 3);
      if (slot.Transformation) FuzzCheck(slot.Transformation->GetCount() <= YParameterModulation::kMaxCurvePoints);
    }
  }
}

void Evaluate(YParameterModulation& modulation) {
  YModulationVoice voice{nullptr, 0, 0x1234};
  for (const double n : {0.0, 0.37, 1.0}) {
    const double value = modulation.Apply(n, voice, 0);
    FuzzCheck(std::isfinite(value) && value >= 0.0 && value <= 1.0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ThreeSources sources;
  double edited = 1.0;
  YFormattedParameter target{edited};
  target.SetupContinuousParameter(nullptr, YString("Release"), YString(), YString());
  YParameterModulation modulation(&sources, target, nullptr);
  return CheckFuzzTreeItems(data, size, [&](YXMLItem& item) {
    try {
      modulation.Store(YStoreContext{0, &item});
    } catch (const YException&) {
    }
    CheckMatrix(modulation);
    Evaluate(modulation);
    // What was loaded saves and loads back.
    YXMLItem saved;
    modulation.Store(YStoreContext{YStoreContext::kSaving, &saved});
    modulation.Store(YStoreContext{0, &saved});
    CheckMatrix(modulation);
    Evaluate(modulation);
  });
}
