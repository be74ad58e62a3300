// The map of a curve evaluated in double whatever the output's lane type, one body for every
// build: float lanes are widened, evaluated and rounded back, each once. It is written over the
// names of the build that includes it (MapLanes for float and for double, LowDoubles, HighDoubles
// and FloatsFromDoubles in its namespace); a build includes this file inside its own unnamed
// namespace, after those, so each compiles its own copy; there is no include guard on purpose.

template <typename DoubleMap>
inline void MapInDouble(float* output, const float* input, int count, DoubleMap evaluate) {
  MapLanes(output, input, count,
           [&](auto x) { return FloatsFromDoubles(evaluate(LowDoubles(x)), evaluate(HighDoubles(x))); });
}

template <typename DoubleMap>
inline void MapInDouble(double* output, const double* input, int count, DoubleMap evaluate) {
  MapLanes(output, input, count, evaluate);
}
