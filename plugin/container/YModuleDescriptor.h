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
                    const YString& category, Factory factory, const YString& extraText, std::int32_t value1,
                    std::int32_t value2, std::int32_t value3);

  // What the three numbers mean: the module's input bus count (0 = no audio input, negative = a
  // variable count), its output bus count (negative = the count taken positively) and the default
  // of a processor's MIDI-input switch.
  std::int32_t GetInputCount() const { return values[0]; }
  std::int32_t GetOutputCount() const { return values[1]; }
  std::int32_t GetMIDIInput() const { return values[2]; }

  YString shortName;
  YString fullName;
  // The name stored in settings.
  YString identifier;
  YString category;
  YString extraText;
  std::uint8_t flag = 1;
  std::int32_t values[3] = {0, 0, 0};
  Factory factory;
  YString text;
};
