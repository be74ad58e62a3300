#pragma once

#include "storage/store/YStoreContext.h"

// A point of the equalizer graph: X is the decimal logarithm of a frequency in Hz, Y a gain in dB.
// Every equalizer band is one, and stores it before its own keys, so that all bands share the keys
// "X", "Y" and "Enabled".
struct EqGraphPoint {
  // The editor's selection mark; never stored.
  bool Selected = false;
  double X = 0.0;
  double Y = 0.0;
  // The point takes part in the response.
  bool Enabled = true;

  // "X" and "Y" are written when they lie 1e-10 or more from 0, "Enabled" only when off; absent
  // keys, and numbers that are not finite, load 0, 0 and on.
  void Store(const YStoreContext& context);
};
