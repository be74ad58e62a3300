#pragma once

class YSignalGenerator;

// A generator setting changed through one of its parameters: the table wants an update, the
// edited and the applied harmonics (with harmonics) a regeneration, and the settings-changed event
// is posted unless one is pending. A regeneration that is pending stays either way. Nothing for a
// null generator.
void NotifyGenerator(YSignalGenerator* generator, bool harmonics);
// The host moved one of the generator's applied settings: the table wants an update from them (with
// harmonics the applied harmonics are rendered anew, else a pending regeneration stays), and the
// settings-changed event is posted unless one is pending; on a thread that has run audio blocks
// the post never waits for the global reference lock. Nothing for a null generator.
void SignalGeneratorFromHost(YSignalGenerator* generator, bool harmonics = false);
// The generator's edited settings become its applied ones. Nothing for a null generator.
void ApplyGenerator(YSignalGenerator* generator);
