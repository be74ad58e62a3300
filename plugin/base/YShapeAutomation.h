#pragma once

#include <cstdint>

// Which families of a modulator's signal generator settings get parameters, and whether their
// point sections get host rows. The product reads them from its definition (non-zero is on); a
// plug-in that sets none gives its modulators the settings every generator has.
struct YShapeAutomation {
  std::uint8_t stepSequencer = 0;
  std::uint8_t customShape = 0;
  std::uint8_t transform = 0;
  std::uint8_t shapeHarmonics = 0;
  std::uint8_t harmonics = 0;
  std::uint8_t modulatorShape = 0;
};
