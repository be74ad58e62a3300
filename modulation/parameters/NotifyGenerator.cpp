#include "modulation/parameters/NotifyGenerator.h"

#include <atomic>

#include "modulation/generator/YSignalGenerator.h"
#include "plugin/base/YAudioThreadScope.h"

namespace {

// A change that asks for no regeneration leaves one that is pending: only the table update clears it.
void MarkChanged(YSignalGenerator& generator, bool harmonics, bool wait) {
  if (harmonics) generator.HarmonicsDirty.store(true, std::memory_order_release);
  generator.TableDirty.store(true, std::memory_order_release);
  generator.PostSettingsChanged(wait);
}

}  // namespace

void NotifyGenerator(YSignalGenerator* generator, bool harmonics) {
  if (generator == nullptr) return;
  // The editors change the edited settings: the preview regenerates as well as the table.
  if (harmonics) generator->EditedHarmonicsDirty.store(true, std::memory_order_release);
  MarkChanged(*generator, harmonics, true);
}

void SignalGeneratorFromHost(YSignalGenerator* generator, bool harmonics) {
  if (generator != nullptr) MarkChanged(*generator, harmonics, YAudioThreadScope::MayWait());
}

void ApplyGenerator(YSignalGenerator* generator) {
  if (generator != nullptr) generator->ApplyEditedSettings();
}
