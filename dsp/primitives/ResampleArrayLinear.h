#pragma once

// Stretches the first oldLength samples in place over newLength samples by linear interpolation;
// the first sample stays and the last becomes the old last. The array holds at least the larger of
// the two lengths. Nothing happens when newLength < 2 or the lengths are equal.
void ResampleArrayLinear(float* samples, int oldLength, int newLength);

// ResampleArrayLinear, then, if floorAtZero, samples below 0 raised to 0 (a NaN and -0 stay), all in
// one pass; returns the sum of the first newLength samples, added in double in index order.
double ResampleArrayLinearAndSum(float* samples, int oldLength, int newLength, bool floorAtZero);
