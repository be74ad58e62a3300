// The rows that define a build's curve kernels, each pair of float and double output from one
// row; macros only, so each build expands them over its own evaluators and frames (RampCurve,
// MapLanes, RampThroughMap, MapInDouble in the build's namespace). Name##Curve is the curve's
// record, Name<L> (or Name##Double for the curves evaluated only in double) its evaluator. The rows
// every build has are in CurveKernelRowsOfEveryBuild.h; a build ends its rows with
// CurveKernelRowsEnd.h. There is no include guard on purpose.
#define RAMP_AT_OUTPUT_PRECISION(Name, L, Output)                                                      \
  void Name##Ramp##Output(const Name##Curve* curve, L* output, double start, double step, int count) { \
    RampCurve<false>(output, count, start, step, Name<L>(*curve));                                     \
  }
#define MAP_AT_OUTPUT_PRECISION(Name, L, Output)                                           \
  void Name##Map##Output(const Name##Curve* curve, L* output, const L* input, int count) { \
    MapLanes(output, input, count, Name<L>(*curve));                                       \
  }
// A map whose complete groups take the lanes of Name<L> and the rest its library form, which is
// Name<L> on one sample (MapGroupsThenLibrary in the build's namespace).
#define MAP_IN_GROUPS_THEN_LIBRARY(Name, L, Output)                                        \
  void Name##Map##Output(const Name##Curve* curve, L* output, const L* input, int count) { \
    MapGroupsThenLibrary(output, input, count, Name<L>(*curve));                           \
  }
#define RAMP_THROUGH_MAP(Name, L, Output)                                                              \
  void Name##Ramp##Output(const Name##Curve* curve, L* output, double start, double step, int count) { \
    RampThroughMap(Name##Map##Output, curve, output, start, step, count);                              \
  }
#define IN_DOUBLE(Name, L, Output)                                                                     \
  void Name##Ramp##Output(const Name##Curve* curve, L* output, double start, double step, int count) { \
    RampCurve<true>(output, count, start, step, Name##Double(*curve));                                 \
  }                                                                                                    \
  void Name##Map##Output(const Name##Curve* curve, L* output, const L* input, int count) {             \
    MapInDouble(output, input, count, Name##Double(*curve));                                           \
  }
// A curve in two pieces, Piece the evaluator of each (MapTwoPieces in the build's namespace).
#define TWO_PIECES(Name, Piece, L, Output)                                                                     \
  void TwoPiece##Name##Map##Output(const TwoPiece##Name##Curve* curve, L* output, const L* input, int count) { \
    MapTwoPieces<Piece>(curve, output, input, count);                                                          \
  }
#define FOR_BOTH_OUTPUTS(KERNELS, ...) KERNELS(__VA_ARGS__, float, Float) KERNELS(__VA_ARGS__, double, Double)
