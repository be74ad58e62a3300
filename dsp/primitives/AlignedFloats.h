#pragma once

// The float sample block now lives in foundation; this path stays until its last includers move.
#include "foundation/containers/AlignedFloats.h"
