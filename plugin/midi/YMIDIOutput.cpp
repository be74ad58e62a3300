#include "plugin/midi/YMIDIOutput.h"

#include <algorithm>
#include <cmath>

void YMIDIOutput::SendMIDIEvent(std::int32_t, const std::uint8_t*) {}

void YMIDIOutput::SendNote(std::int32_t offset, std::int32_t channel, std::int32_t key, double velocity, bool on) {
  const double level = std::isnan(velocity) ? 0.0 : std::clamp(velocity, 0.0, 1.0);
  const std::uint8_t message[4] = {
      static_cast<std::uint8_t>((on ? 0x90 : 0x80) | (channel & 0x0F)),
      static_cast<std::uint8_t>(key & 0x7F),
      // The rounding mode is the default one on every thread of the framework: to nearest, ties to even.
      static_cast<std::uint8_t>(std::nearbyint(level * 127.0)),
      1,
  };
  SendMIDIEvent(offset, message);
}
