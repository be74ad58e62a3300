#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "dsp/curves/YEnvelope.h"
#include "dsp/curves/YEnvelopeCurve.h"
#include "foundation/threads/YCriticalSection.h"
#include "modulation/parameters/YModulationAmountParameter.h"
#include "modulation/parameters/YModulationDepthParameter.h"

// Where one modulation source goes and by how much; the transformation shape exists once the
// destination gets one.
struct ModulationDestination {
  std::int32_t Target = -1;  // no destination
  YModulationAmountParameter Amount;
  YCriticalSection Lock;
  std::unique_ptr<YEnvelope> Transformation;
  std::unique_ptr<YEnvelopeCurve> TransformationCurve;
};

// The parameters of one modulator: its destinations, its depth and one further value that the
// modulator editors name and bind with the depth.
struct ModulatorParameterSet {
  static constexpr std::int32_t kDestinations = 16;
  std::array<ModulationDestination, kDestinations> Destinations;
  YModulationDepthParameter Depth;
  YFormattedParameter Extra;
};
