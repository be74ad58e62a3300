#pragma once

// Divides the complex number dividend (re, im) by divisor (re, im) in place, by Smith's method so
// no intermediate overflows needlessly, and returns dividend. A zero or NaN divisor raises
// "Complex division by zero." and leaves the dividend as it was.
double* ComplexDivide(double* dividend, const double* divisor);
