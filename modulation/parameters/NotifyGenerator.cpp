#include "modulation/parameters/NotifyGenerator.h"

#include "modulation/generator/YSignalGenerator.h"
#include "plugin/base/YAudioThreadScope.h"

void NotifyGenerator(YSignalGenerator* generator, bool harmonics) {
  if (generator == nullptr) return;
  generator->TableDirty = true;
  generator->HarmonicsDirty = harmonics;
  generator->PostSettingsChanged();
}

void SignalGeneratorFromHost(YSignalGenerator* generator, bool harmonics) {
  if (generator == nullptr) return;
  generator->TableDirty = true;
  generator->HarmonicsDirty = harmonics;
  generator->PostSettingsChanged(YAudioThreadScope::MayWait());
}

void ApplyGenerator(YSignalGenerator* generator) {
  if (generator != nullptr) generator->ApplyEditedSettings();
}
