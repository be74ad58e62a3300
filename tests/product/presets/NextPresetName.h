#pragma once

#include <string>

#include "presets/manager/PresetHeader.h"

// The name the next preset store asks for is answered with this one (and no information).
inline void NameNextPreset(const char* name) {
  static std::string next;
  next = name;
  SetPresetNameAsker([](YControl*, YString& text, YString&) {
    text = YString::FromLatin1(next.c_str());
    return true;
  });
}
