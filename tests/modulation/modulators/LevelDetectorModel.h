/*
 * Computes a level detector's output sample by sample from plain formulas, as a reference for
 * tests. Step takes a power value through averaging and hold, a square root, a sliding maximum and
 * then attack or release smoothing, whose result t feeds into the next sample. Samples must come
 * in order through one object, as its state carries over, also between two calls of Run.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <vector>

#include "dsp/curves/YEnvelopeCurve.h"
#include "modulation/modulators/YLevelDetectorSettings.h"

// A plain double-precision level detector written from the formulas of its four stages, one sample
// at a time, to check the prepared detector against. Blocks are 32-bit floats between the stages, as
// in the detector; the custom rules read flat shapes (value 1).
class LevelDetectorModel {
 public:
  explicit LevelDetectorModel(const YLevelDetectorSettings& s) : s(s), r(s.SampleRate) {
    R = s.RMSLength * r;
    noAveraging = std::fabs(R) < 1e-10;
    g = noAveraging ? 0.0 : std::exp(-1.0 / R);
    window = std::max<std::int64_t>(1, static_cast<std::int64_t>(R));
    H = static_cast<std::int64_t>(std::nearbyint(s.PeakHold * r));
    h = Coefficient(s.PeakHold);
    // Hold is either a true maximum over a window or a decaying peak. TrueHold with a length of
    // one sample still uses the decaying form.
    sliding = s.TrueHold && H >= 2;
    simpleHold = H >= 1 && !sliding;
    attackC = Coefficient(s.Attack);
    manualC = Coefficient(s.Release);
    m = std::max({s.Attack, 0.001, s.ReleaseMin});
    M = s.Release;
    // In the other time modes the coefficient starts at 0, an immediate fall, until the first
    // update on the 16th sample.
    release = s.ReleaseTimeMode == 0 ? manualC : 0.0;
  }

  std::vector<float> Run(const std::vector<float>& power) {
    std::vector<float> out;
    for (float p : power) out.push_back(Step(p));
    return out;
  }

 private:
  double Coefficient(double time) const {
    const double n = time * r;
    // Share of the old value kept per sample: 10 ms at 48000 Hz is 480 samples and gives about
    // 0.9979. A zero time gives 0, so the target is reached at once.
    return std::fabs(n) < 1e-10 ? 0.0 : std::exp(-1.0 / n);
  }

  // Tells in which modes Rule works on L, the logarithm of the level, instead of on t.
  static bool IsLog(bool attack, std::int32_t mode) {
    if (attack) return mode == 0 || mode == 2 || mode == 5 || mode == 7;
    return mode == 3 || mode == 4 || mode == 5 || mode == 7;
  }

  float StageA(float p) {
    if (noAveraging) {
      if (!simpleHold) return p;
      y = std::max(static_cast<double>(p), h * y);
      return static_cast<float>(y);
    }
    if (s.TrueRMS) {
      history.push_back(p);
      if (static_cast<std::int64_t>(history.size()) > window) history.pop_front();
      double sum = 0.0;
      for (float v : history) sum += v;
      // Divides by the full window from the start, as if zeros came before: with a window of 4, a
      // first power of 1 gives 0.25.
      const double mean = std::max(sum / static_cast<double>(window), 0.0);
      if (!simpleHold) return static_cast<float>(mean);
      y = std::max(std::max(h * y, 0.0), mean);
      return static_cast<float>(y);
    }
    if (!simpleHold) {
      y = (1.0 - g) * p + g * y;
      return static_cast<float>(y);
    }
    const float scaled = static_cast<float>(1.0 - g) * p;
    y = std::max(g * y + scaled, h * y);
    return static_cast<float>(y);
  }

  float StageC(float v) {
    if (!sliding) return v;
    held.push_back(v);
    if (static_cast<std::int64_t>(held.size()) > H + 1) held.pop_front();
    // The window starts out filled with zeros.
    float maximum = static_cast<std::int64_t>(held.size()) < H + 1 ? 0.0f : held.front();
    for (float x : held) maximum = std::max(maximum, x);
    return maximum;
  }

  // Moves the level from t towards x, where c is the share of the distance kept. The modes differ
  // in scale: from 0 to 1 with c = 0.5, attack mode 1 gives 0.25 (square roots), 3 gives 0.5
  // (linear) and 4 about 0.707 (squares).
  double Rule(bool attack, std::int32_t mode, double x, double c, double lnX) {
    const double root = std::sqrt(x);
    auto logMove = [&](double share) {
      L += share * (lnX - L);
      return std::exp(L);
    };
    auto custom = [&](double d) { return std::min((1.0 + 1e-10) * (1.0 - c), 1.0) * d; };
    if (attack) {
      switch (mode) {
        case 0: L = (L - lnX) * c + lnX; return std::exp(L);
        case 1: return std::pow((std::sqrt(t) - root) * c + root, 2.0);
        case 2: return logMove(std::min((0.9 - t + x) * (1.0 - c), 1.0));
        case 3: return (t - x) * c + x;
        case 4: return std::sqrt((t * t - x * x) * c + x * x);
        case 5: return logMove(std::min((1.0 - c) * ((x - t) * 4.0 + 0.9), 1.0));
        case 6: return t + custom(x - t);
        default: return logMove(std::min((1.0 + 1e-10) * (1.0 - c), 1.0));
      }
    }
    switch (mode) {
      case 0: return std::sqrt((t * t - x * x) * c + x * x);
      case 1: return (t - x) * c + x;
      case 2: return std::pow((std::sqrt(t) - root) * c + root, 2.0);
      case 3: L = (L - lnX) * c + lnX; return std::exp(L);
      case 4: return logMove(std::min((1.0 - c) * (t + 0.9 - x), 1.0));
      case 5: {
        const double u = std::max((t - x) * 2.1 + 0.7, 0.9);
        return logMove(std::min((1.0 - c) * u * u, 1.0));
      }
      case 6: return t - custom(t - x);
      default: return logMove(std::min((1.0 + 1e-10) * (1.0 - c), 1.0));
    }
  }

  double ReleaseUpdate() {
    if (s.ReleaseTimeMode == 0) return release;
    // The coefficient is renewed only on every 16th sample, which the factor 16 in the steps of T
    // matches. T is a release time in samples.
    if (++counter < 16) return release;
    counter = 0;
    const double k = std::max(1.0 - s.Threshold, 1e-10);
    const double th = s.Threshold;
    double samples = 0.0;
    switch (s.ReleaseTimeMode) {
      case 1:
        T = t > th ? std::min(T + (t - th) * 16.0 * s.AutoReleaseSpeed, M * r)
                   : std::max(T - (th - t) * 16.0 * s.AutoReleaseSpeed, m * r);
        samples = T;
        break;
      case 2:
        T = t > th ? std::min(T + 16.0 * s.AutoReleaseSpeed, M * r) : std::max(T - 16.0 * s.AutoReleaseSpeed, m * r);
        samples = T;
        break;
      case 3:
        samples = (m + (t > th ? std::sqrt((t - th) / k) * std::max(M - m, 0.0) : 0.0)) * r;
        break;
      default: {
        // With M above m, mode 4 lengthens the release from m towards M as the level rises, and
        // the remaining mode shortens it from M towards m.
        const double low = s.ReleaseTimeMode == 4 ? m : M;
        const double slope = s.ReleaseTimeMode == 4 ? (M - m) / k : (m - M) / k;
        if (std::fabs(th) < 1e-10) {
          samples = (std::min(t, 1.0) * slope + low) * r;
        } else {
          samples = std::max(low + (t > th ? std::min(t - th, 1.0) * slope : 0.0), 0.0001) * r;
        }
        break;
      }
    }
    return std::fabs(samples) < 1e-10 ? 0.0 : std::exp(-1.0 / samples);
  }

  float Step(float p) {
    const float a = StageA(p);
    const float b = std::sqrt(a);
    const double x = StageC(b);
    const bool anyLog = IsLog(true, s.AttackMode) || IsLog(false, s.ReleaseMode);
    if (anyLog && first) L = std::log(t + 1e-15);
    first = false;
    const double lnX = std::log(x + 1e-15);
    const bool rising = t < x;
    double v = rising ? Rule(true, s.AttackMode, x, attackC, lnX) : Rule(false, s.ReleaseMode, x, release, lnX);
    // The ceiling of 1 applies only when no floor above 0.00001 is set.
    if (s.Floor <= 0.00001) {
      if (s.LimitLevel) v = std::min(v, 1.0);
    } else {
      v = std::max(v, s.Floor);
    }
    t = v;
    const bool ranLog = IsLog(rising, rising ? s.AttackMode : s.ReleaseMode);
    const bool otherLog = IsLog(!rising, rising ? s.ReleaseMode : s.AttackMode);
    // A rule that works on t leaves L behind, so L is renewed here before a logarithmic rule can
    // use it.
    if (!ranLog && otherLog) L = std::log(t + 1e-15);
    // Runs after the rule, so a new coefficient first acts on the next sample.
    release = ReleaseUpdate();
    return static_cast<float>(t);
  }

  YLevelDetectorSettings s;
  double r;
  double R, g, h, attackC, manualC, m, M;
  std::int64_t window, H;
  bool noAveraging, sliding, simpleHold;
  double y = 0.0, t = 0.0, L = 0.0, release = 0.0, T = 0.0;
  bool first = true;
  int counter = 0;
  std::deque<float> history;
  std::deque<float> held;
};
