/*
 * Fills the two keyword tables from fixed word lists by constant initialisation, so they are ready
 * before any dynamic initialiser runs.
 */
#include "dsp/curves/ControlPointKeywords.h"

namespace {

constexpr const char* kControlPointSmoothing[] = {"Mode 1", "Mode 2"};

constexpr const char* kControlPointType[] = {"Mode 1",   "Mode 2", "Mode 3", "Free 1", "Double 1",  "Double 2", "Smooth 1",
                                          "Smooth 2", "Stairs", "Pulses", "Saw",    "Triangles", "Sines"};

}  // namespace

constinit YKeywordTable<2> ControlPointSmoothingKeywords{kControlPointSmoothing};
constinit YKeywordTable<13> ControlPointTypeKeywords{kControlPointType};
