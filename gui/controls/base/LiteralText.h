#pragma once

#include "foundation/text/YString.h"

// A literal's text: short for the captions, menu entries and help texts written in place.
inline YString Text(const char* text) { return YString::Literal(text); }
