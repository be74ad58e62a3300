// Vector<L>, the vector of lane type L (float or double), and Splat<L>, a record field as such a
// vector (a float vector rounds the field to float), for the curve evaluators of every build. They
// are written over SetLanes of a float and of a double in the namespace of the build that includes
// them; a build includes this file inside its own unnamed namespace, after those, so each compiles
// its own copy; there is no include guard on purpose.

template <typename L>
using Vector = decltype(SetLanes(L()));

template <typename L>
inline Vector<L> Splat(double value) {
  return SetLanes(static_cast<L>(value));
}
