#pragma once

// Stretches the first oldLength samples in place over newLength samples by linear interpolation;
// the first sample stays and the last becomes the old last. The array holds at least the larger of
// the two lengths. Nothing happens when newLength < 2 or the lengths are equal.
void ResampleArrayLinear(float* samples, int oldLength, int newLength);
