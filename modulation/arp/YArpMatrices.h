#pragma once

#include <cstdint>

struct YStoreContext;

// One bank of the arpeggiator's step matrices: five grids of 32 columns (one per step), rows in
// stored order, one byte per cell. A cell counts as set when its byte is not 0, so a damaged
// stored byte plays as set rather than as something else.
struct YArpMatrices {
  static constexpr std::int32_t kSteps = 32;
  static constexpr std::int32_t kNoteRows = 25;
  static constexpr std::int32_t kOctaveRows = 5;
  static constexpr std::int32_t kFactorRows = 4;
  // The default rows: "up" for the notes, no octave shift, full velocity, length and probability.
  static constexpr std::int32_t kDefaultNoteRow = 18;
  static constexpr std::int32_t kDefaultOctaveRow = 2;

  // Every matrix at its default.
  YArpMatrices() { SetDefaults(); }

  void SetDefaults();
  bool IsNoteDefault() const;
  bool IsOctaveDefault() const;
  static bool IsFactorDefault(const std::uint8_t (&matrix)[kFactorRows][kSteps]);

  // "Matrix", "OctaveMatrix", "VelocityMatrix", "LengthMatrix" and "ProbabilityMatrix" as
  // compressed byte values of sub-items, each written only when it differs from its default.
  // Saving first gives an octave column without a set row the "0" shift. Loading a note matrix
  // shorter than its size zero-fills the rest (empty: the default); any other matrix whose size is
  // not exact loads its default.
  void Store(const YStoreContext& context);

  std::uint8_t Notes[kNoteRows][kSteps];
  std::uint8_t Octaves[kOctaveRows][kSteps];
  std::uint8_t Velocities[kFactorRows][kSteps];
  std::uint8_t Lengths[kFactorRows][kSteps];
  std::uint8_t Probabilities[kFactorRows][kSteps];
};
