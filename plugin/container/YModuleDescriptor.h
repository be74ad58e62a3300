#pragma once

#include <cstdint>
#include <functional>

#include "foundation/text/YString.h"

class YAudioPlugin;
struct YPluginCreationInfo;

// One module kind a module host can create by name: its names, the group it is offered under and
// the factory that makes its plug-in from the host's creation information.
class YModuleDescriptor {
 public:
  using Factory = std::function<YAudioPlugin*(const YPluginCreationInfo&)>;

  // An empty full name means the short name, an empty identifier the full name.
  YModuleDescriptor(const YString& shortName, const YString& fullName, const YString& identifier,
                    const YString& category, Factory factory, const YString& extraText, std::int32_t inputCount,
                    std::int32_t outputCount, std::int32_t midiInputDefault);

  YString shortName;
  YString fullName;
  // The name stored in settings.
  YString identifier;
  YString category;
  YString extraText;
  std::uint8_t flag = 1;
  // The module's input bus count: 0 = no audio input, negative = a variable count.
  std::int32_t inputCount = 0;
  // The module's output bus count; a negative one is the count taken positively.
  std::int32_t outputCount = 0;
  // The default of a processor's MIDI-input switch.
  std::int32_t midiInputDefault = 0;
  Factory factory;
  YString text;
};
