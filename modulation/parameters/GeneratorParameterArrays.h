#pragma once

#include <array>

#include "modulation/parameters/YGeneratorChoiceParameter.h"
#include "modulation/parameters/YGeneratorFloat32Parameter.h"
#include "modulation/parameters/YGeneratorFloatParameter.h"

// The fixed runs of generator parameters that the modulator editors bind: the 32 step values and
// their 32 shapes, the 7 harmonic amounts and 7 phases, and 64 harmonic magnitudes or phases.
// Each run is built in index order and destroyed in reverse.
using GeneratorStepValueParameters = std::array<YGeneratorFloatParameter, 32>;
using GeneratorStepShapeParameters = std::array<YGeneratorChoiceParameter, 32>;
using GeneratorHarmonicCopyParameters = std::array<YGeneratorFloatParameter, 7>;
using GeneratorHarmonicListParameters = std::array<YGeneratorFloat32Parameter, 64>;
