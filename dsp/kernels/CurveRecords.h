#pragma once

#include <cstdint>

// The parameter records of the curve kernels. A curve segment owns its record and passes a pointer
// to it; the kernels only read it. Fields are doubles in this order (the layout is shared by every
// instruction-set build). The value at position x is given with each record.

// x × slope + offset
struct LinearCurve {
  double offset;
  double slope;
};

// (a × x + b) × x + c
struct QuadraticCurve {
  double a;
  double b;
  double c;
};

// u = sqrt(max(innerScale × x + innerOffset, 0)) × outerScale + u0; value = (a × u + b) × u + c.
// It starts with a whole quadratic, so the plain quadratic kernels take the same record; the
// segment calls those when plain is not 0.
struct RootQuadraticCurve : QuadraticCurve {
  std::int32_t plain;
  double u0;
  double innerOffset;
  double innerScale;
  double outerScale;
};

// ((a × x + b) × x + c) × x + d
struct CubicCurve {
  double a;
  double b;
  double c;
  double d;
};

// With u = x + shift: (c1 × u + c0) + u² × (c3 × u + c2 + u² × c4)
struct QuarticCurve {
  double shift;
  double c4;
  double c3;
  double c2;
  double c1;
  double c0;
};

// x < split: first, otherwise second.
struct TwoPieceQuarticCurve {
  QuarticCurve first;
  QuarticCurve second;
  double split;
};

// (1 − max(1 − ((x + shift) × scale)^p, 0)^q) × amplitude + offset
struct PowerCurve {
  double shift;
  double scale;
  double offset;
  double amplitude;
  double p;
  double q;
};

// x < split: first, otherwise second.
struct TwoPiecePowerCurve {
  PowerCurve first;
  PowerCurve second;
  double split;
};

// trunc((x − origin) × rate) × height + base
struct StairsCurve {
  double origin;
  double base;
  double rate;
  double height;
};

// levels[trunc((x − origin) × rate) AND 1]
struct PulseCurve {
  double origin;
  double levels[2];
  double rate;
};

// frac((x − origin) × rate) × amplitude + base
struct SawtoothCurve {
  double origin;
  double base;
  double amplitude;
  double rate;
};

// (1 − abs(2 × frac((x − origin) × rate) − 1)) × amplitude + base
struct TriangleCurve {
  double origin;
  double base;
  double amplitude;
  double rate;
};

// sin((x − origin) × rate − π/2) × amplitude + base
struct SineCurve {
  double origin;
  double base;
  double amplitude;
  double rate;
};
