#pragma once

#include "foundation/text/YString.h"

// Receives the texts of failures that nobody else reports, such as the "SYSTEM EXCEPTION! {0}"
// texts of the guards. It may be called from any thread; whatever it raises is dropped.
using YDiagnosticSink = void (*)(const YString& text);

// Hands the text to the installed sink; by default it is dropped. Never fails.
void LogDiagnostic(const YString& text) noexcept;

// Installs a sink (nullptr restores the default) and returns the one it replaces.
YDiagnosticSink SetDiagnosticSink(YDiagnosticSink sink) noexcept;
