#pragma once

#include <cstdint>

struct YMIDINoteEvent;

// What a parent asks before it passes a message on to an attached processor; each predicate
// returns true to let the message through. The modular chain supplies the filters of its modules.
class YMIDIFilter {
 public:
  virtual bool AcceptNote(const YMIDINoteEvent& note) = 0;
  virtual bool AcceptController(std::int32_t offset, double position, std::int32_t channel, std::uint8_t controller,
                                double value) = 0;
  virtual bool AcceptSustain(std::int32_t offset, double position, std::int32_t channel, bool down, double value) = 0;
  virtual bool AcceptSostenuto(std::int32_t offset, double position, std::int32_t channel, bool down,
                               double value) = 0;
  virtual bool AcceptMonoModeOn(std::int32_t offset, double position, std::int32_t channel) = 0;
  virtual bool AcceptAftertouch(const YMIDINoteEvent& pressure) = 0;
  virtual bool AcceptProgramChange(std::int32_t offset, double position, std::int32_t channel,
                                   std::uint8_t program) = 0;
  virtual bool AcceptVolume(std::int32_t offset, double position, std::int32_t channel, double value) = 0;
  virtual bool AcceptPan(std::int32_t offset, double position, std::int32_t channel, double value) = 0;
  virtual bool AcceptPitchBend(std::int32_t offset, double position, std::int32_t channel, double value) = 0;

 protected:
  ~YMIDIFilter() = default;
};
