#include "modulation/parameters/NotifyGenerator.h"

#include "modulation/generator/YSignalGenerator.h"

void NotifyGenerator(YSignalGenerator* generator, bool harmonics) {
  if (generator == nullptr) return;
  generator->TableDirty = true;
  generator->HarmonicsDirty = harmonics;
  generator->PostSettingsChanged();
}

void ApplyGenerator(YSignalGenerator* generator) {
  if (generator != nullptr) generator->ApplyEditedSettings();
}
