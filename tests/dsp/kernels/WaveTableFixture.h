#pragma once

#include <cmath>
#include <vector>

// A wave table of 8192 entries with its guard entry before entry 0 and two after entry 8191, in a
// buffer of exactly that size so that the address sanitizer sees any read beyond it, and
// double-precision interpolations of it with periodic neighbours.
struct WaveTableFixture {
  static constexpr int Length = 8192;
  // The largest slope of the periodic table, in value per cycle.
  static constexpr double PeriodicSlope = 9.5;

  enum Kind {
    Periodic,      // a smooth cycle in −1 … 1 with periodic guards
    ClampedEnds,   // a rising ramp from 0 to 1 whose guards repeat the end entries
    EntryNumbers,  // entry j holds j, the guards −1, 8192 and 8193 continue it
    Ramp,          // entry j holds j/8192 with periodic guards: a linear read away from the last
                   // interval returns the fraction of the phase it reads
    Sine,          // one cycle of a sine with periodic guards
  };

  explicit WaveTableFixture(Kind kind) : storage(Length + 3) {
    for (int j = 0; j < Length; ++j) {
      const double x = static_cast<double>(j) / Length;
      double value = j;
      if (kind == Periodic) {
        value = 0.7 * std::sin(2.0 * M_PI * x) + 0.2 * std::sin(6.0 * M_PI * x + 1.0) + 0.1 * std::cos(4.0 * M_PI * x);
      } else if (kind == ClampedEnds || kind == Ramp) {
        value = x;
      } else if (kind == Sine) {
        value = std::sin(2.0 * M_PI * x);
      }
      storage[j + 1] = static_cast<float>(value);
    }
    float* table = storage.data() + 1;
    if (kind == Periodic || kind == Ramp || kind == Sine) {
      table[-1] = table[Length - 1];
      table[Length] = table[0];
      table[Length + 1] = table[1];
    } else if (kind == ClampedEnds) {
      table[-1] = table[0];
      table[Length] = table[Length + 1] = table[Length - 1];
    } else {
      table[-1] = -1.0f;
      table[Length] = static_cast<float>(Length);
      table[Length + 1] = static_cast<float>(Length + 1);
    }
    entry0 = table;
  }

  WaveTableFixture(const WaveTableFixture&) = delete;
  WaveTableFixture& operator=(const WaveTableFixture&) = delete;

  const float* const* Holder() const { return &entry0; }
  float Entry(int j) const { return entry0[j]; }
  // Entry k taken modulo 8192.
  double Wrapped(int k) const { return entry0[((k % Length) + Length) % Length]; }

  double LinearAt(int k, double t) const { return Wrapped(k) + (Wrapped(k + 1) - Wrapped(k)) * t; }
  double CubicAt(int k, double t) const {
    const double a = Wrapped(k - 1), b = Wrapped(k), c = Wrapped(k + 1), d = Wrapped(k + 2);
    return b + t * (0.5 * (c - a) + t * ((a - 2.5 * b + 2.0 * c - 0.5 * d) + t * (0.5 * (d - a) + 1.5 * (b - c))));
  }
  // The table at a phase in cycles, any number of cycles from entry 0.
  double At(double phase, bool cubic) const {
    const double position = phase * Length;
    const double whole = std::floor(position);
    const int k = static_cast<int>(static_cast<long long>(whole) & (Length - 1));
    return cubic ? CubicAt(k, position - whole) : LinearAt(k, position - whole);
  }

  std::vector<float> storage;
  const float* entry0 = nullptr;
};
