// The end of a build's curve kernel rows: the macros of CurveKernelRows.h go, so that no other
// source of a unity batch meets them; there is no include guard on purpose.
#undef FOR_BOTH_OUTPUTS
#undef TWO_PIECES
#undef IN_DOUBLE
#undef RAMP_THROUGH_MAP
#undef MAP_AT_OUTPUT_PRECISION
#undef MAP_IN_GROUPS_THEN_LIBRARY
#undef RAMP_AT_OUTPUT_PRECISION
