#pragma once

#include <cstdint>

class YMIDIProcessorBase;

// What the plug-in's MIDI input reads of a MIDI controller: the modulation layer's controllers
// implement it. Audio thread: nothing here allocates or waits.
class YMIDIControllerFeature {
 public:
  // The mapping of one controller onto its target row (value, end value and span normalised).
  struct Mapping {
    double value = 0.0;
    double maxValue = 1.0;
    double range = 1.0;
    bool invert = false;
    // 0 to 4; any other mode leaves the target at value.
    std::int32_t rangeMode = 4;
    bool interpolated = true;
    bool trigger = false;
    bool toggle = false;
  };

  virtual bool IsEnabled() const = 0;
  // The source number as set, 0 to 150 (the main controllers 135 to 150 are the plug-in's to map).
  virtual std::int32_t GetSource() const = 0;
  // 0 for any channel, 1 to 16 for one.
  virtual std::int32_t GetChannel() const = 0;
  // The driven host row, -1 for none.
  virtual std::int32_t GetTargetIndex() const = 0;
  virtual Mapping GetMapping() const = 0;
  // Remembers whether the last value was 0.5 or more and answers what was remembered before.
  virtual bool ExchangeToggleState(bool high) = 0;

 protected:
  ~YMIDIControllerFeature() = default;
};

// What the plug-in's MIDI input reads of a MIDI note controller.
class YNoteControllerFeature {
 public:
  enum Mode : std::int32_t {
    Key = 0,
    KeyInOctave = 1,
    Linear = 2,
    Logarithmic = 3,
    OnOff = 4,
    OnOffAllOctaves = 5,
    Switch = 6,
    SwitchAllOctaves = 7,
    Velocity = 8,
    VelocityOn = 9,
    VelocityOff = 10,
  };

  virtual bool IsEnabled() const = 0;
  virtual std::int32_t GetChannel() const = 0;
  virtual std::int32_t GetTargetIndex() const = 0;
  virtual std::int32_t GetMode() const = 0;
  virtual std::int32_t GetNote() const = 0;
  virtual std::int32_t GetNoteMin() const = 0;
  virtual std::int32_t GetNoteMax() const = 0;
  virtual double GetValue() const = 0;
  virtual double GetMaxValue() const = 0;
  // The value of the key and pitch modes for a key and a bend (-1 to 1); false when the key is
  // out of the note range or the result is no finite number.
  virtual bool ComputeValue(std::int32_t key, double bend, double& out) const = 0;

 protected:
  ~YNoteControllerFeature() = default;
};
