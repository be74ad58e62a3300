/*
 * Provides the explicit instantiation shared by the octave and semitone parameters.
 */
#include "modulation/parameters/YPitchShiftParameters.h"

#include "plugin/parameters/YIntParameterMembers.h"

template class YIntParameterOf<YPitchShiftValue>;
