#pragma once

class YSignalGenerator;

// A generator setting changed through one of its parameters: the table wants an update, the
// harmonics (with harmonics) a regeneration, and the settings-changed event is posted unless one
// is pending. Nothing for a null generator.
void NotifyGenerator(YSignalGenerator* generator, bool harmonics);
// The generator's edited settings become its applied ones. Nothing for a null generator.
void ApplyGenerator(YSignalGenerator* generator);
