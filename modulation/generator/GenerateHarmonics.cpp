/*
 * Fills a set of harmonic magnitudes and phases, either by seeded random generation or by
 * analysing a waveform. Generation starts from the analysed sample if there is one, blends random
 * harmonics over it, scales the peak to 1 and then runs the post-processing chain, drawing from
 * one random stream throughout. Analysis transforms a period under both locks and stores values in
 * the form RenderHarmonics reads back: square roots of the magnitudes, and phases as fractions of
 * a turn.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/memory/YBlockPool.h"
#include "foundation/threads/YLocker.h"
#include "modulation/generator/YSignalGenerator.h"

namespace {

constexpr std::int32_t kHarmonics = YSignalGenerator::kMaxHarmonics;

double Finite(double v, double fallback = 0.0) { return std::isfinite(v) ? v : fallback; }

// The harmonic generator's own source: a 64-bit congruential state seeded from Seed, so equal
// seeds draw equal harmonics.
class HarmonicRandom {
 public:
  explicit HarmonicRandom(std::int64_t seed) {
    const auto s = static_cast<std::uint64_t>(seed);
    state = s * (s + 1u) * 0xABCDEF12u;
  }
  double Unit() {
    Advance();
    return state == ~std::uint64_t{0} ? 0.0 : static_cast<double>(state) / 18446744073709551616.0;
  }
  double Bipolar() {
    Advance();
    return state == ~std::uint64_t{0} ? 0.0 : static_cast<double>(state) / 9223372036854775808.0 - 1.0;
  }

 private:
  void Advance() { state = state * 214013u + 2531011u; }
  std::uint64_t state;
};

// How consonant each interval of 0 to 11 semitones above the fundamental sounds.
constexpr double kConsonance[12] = {1.0, 0.1, 0.6, 0.3, 0.3, 0.5, 0.15, 0.8, 0.15, 0.4, 0.45, 0.2};

// The four branches meet at their borders. At 0 the factor is 1 for any consonance, at 0.5 it is
// the consonance itself and at -0.5 its complement; beyond that the power grows to 5. For
// consonance 0.8 that gives 0.8 at 0.5, about 0.33 at 1 and 0.2 at -0.5.
double HarmonicityFactor(double harmonicity, double consonance) {
  if (harmonicity >= 0.5) return std::pow(consonance, 8.0 * harmonicity - 3.0);
  if (harmonicity >= 0.0) return 2.0 * harmonicity * consonance + (1.0 - 2.0 * harmonicity);
  if (harmonicity > -0.5) return 1.0 + 2.0 * harmonicity * consonance;
  return std::pow(1.0 - consonance, -3.0 - 8.0 * harmonicity);
}

// Here w is the generated share: 1 replaces what H holds, less blends with it. The draw order is
// one value for the fundamental, then a phase and a level per harmonic, so adding or moving a draw
// changes what an existing seed produces.
void Generate(YSignalGenerator::HarmonicSettings& H, HarmonicRandom& random, double w) {
  const double fullness = std::clamp(Finite(H.Fullness), 0.0, 1.0);
  const double T = std::pow(1.0 - fullness, 10.0);
  const double harmonicity = std::clamp(Finite(H.Harmonicity), -1.0, 1.0);
  const double slope = std::clamp(Finite(H.Slope), -1.0, 1.0);
  const double minimum = Finite(H.FundamentalMinimum);
  float G[kHarmonics];
  G[0] = static_cast<float>(minimum + (1.0 - minimum) * random.Unit());
  H.Phases[0] = static_cast<float>(H.Phases[0] * (1.0 - w));
  for (std::int32_t i = 1; i < kHarmonics; ++i) {
    H.Phases[i] = static_cast<float>(H.Phases[i] * (1.0 - w) + random.Unit() * w);
    // Harmonic 3 lies 19.02 semitones up, so it takes entry 19 % 12 = 7 and keeps about 0.8.
    // Harmonic 11 falls nearly midway between two semitones, and the squared distance pushes its
    // consonance to 0.
    const double semitones = 12.0 * std::log2(i + 1.0);
    const double nearest = std::nearbyint(semitones);
    const double off = semitones - nearest;
    const double consonance =
        std::max(kConsonance[static_cast<std::int32_t>(nearest) % 12] - (2.0 * off) * (2.0 * off), 0.0);
    const double c = HarmonicityFactor(harmonicity, consonance);
    // Fullness 1 makes T 0 and leaves the draw as it is. Fullness 0 makes T 1, so the level is
    // 1201 times the draw less 1000: draws below about 0.833 give silence and nearly all others
    // full level.
    const double level = std::clamp(random.Unit() * (1.0 + 1200.0 * T) - 1000.0 * T, 0.0, 1.0);
    const double F = slope >= 0.0 ? i / 256.0 : 1.0 - i / 256.0;
    // Slope 0 gives exponent 0 and no tilt. A positive slope weakens the low harmonics, a negative
    // one the high ones.
    const double tilt = std::pow(F, 10.0 * slope * slope);
    G[i] = static_cast<float>(tilt * level * c);
  }
  // At a full share the old magnitudes are not read at all, because one that is not a number would
  // survive a multiplication by zero.
  if (std::fabs(w - 1.0) >= 1e-10) {
    const float keep = static_cast<float>(1.0 - w);
    const float take = static_cast<float>(w);
    for (std::int32_t i = 0; i < kHarmonics; ++i) H.Magnitudes[i] = H.Magnitudes[i] * keep + G[i] * take;
  } else {
    std::copy(G, G + kHarmonics, H.Magnitudes);
  }
}

// The post-processing chain; true when any step ran.
bool PostProcess(YSignalGenerator::HarmonicSettings& H, HarmonicRandom& random) {
  float* m = H.Magnitudes;
  bool ran = false;
  const double sharpen = Finite(H.Sharpen);
  if (std::fabs(sharpen) >= 1e-10) {
    // Sharpen 1 gives exponent 4, taking 0.5 to 0.0625; -1 gives 0.25, taking 0.5 to about 0.84.
    const double exponent = std::pow(2.0, 2.0 * sharpen);
    for (std::int32_t i = 0; i < kHarmonics; ++i) m[i] = static_cast<float>(std::pow(m[i], exponent));
    ran = true;
  }
  const double noise = Finite(H.Noise);
  if (noise > 1e-5) {
    const float amount = static_cast<float>(noise);
    for (std::int32_t i = 1; i < kHarmonics; ++i) {
      m[i] = std::clamp(static_cast<float>(m[i] + random.Bipolar() * amount), 0.0f, 1.0f);
    }
    ran = true;
  }
  const double clean = Finite(H.Clean);
  if (clean > 1e-5) {
    const float gate = static_cast<float>(clean);
    const float below = static_cast<float>(0.9 * clean);
    for (std::int32_t i = 0; i < kHarmonics; ++i) {
      if (m[i] < below) {
        m[i] = 0.0f;
      } else if (m[i] < gate) {
        // The factor of about ten makes the ramp meet the untouched range: with clean 0.5, a
        // magnitude of 0.45 gives 0, 0.475 gives 0.25 and 0.5 stays 0.5.
        m[i] = (m[i] - below) * 9.999998f;
      }
    }
    ran = true;
  }
  const double compress = Finite(H.Compress);
  if (compress > 1e-5) {
    // Two straight lines meet where input r maps to 1 - r, while 0 and 1 stay fixed. Compress 1
    // puts r at 0.001, so almost anything audible rises to 0.999 or more.
    const float r = static_cast<float>(0.5 - 0.499 * compress);
    for (std::int32_t i = 0; i < kHarmonics; ++i) {
      m[i] = m[i] < r ? m[i] * (1.0f - r) / r : (m[i] - r) * r / (1.0f - r) + (1.0f - r);
    }
    ran = true;
  }
  const double harmonize = Finite(H.Harmonize);
  if (harmonize > 1e-5) {
    // Index 2i + 1 is the octave above index i, so each source feeds its octaves with a shrinking
    // share: at harmonize 0.5 a fundamental of 1 adds 0.5 to index 1, 0.25 to index 3 and so on.
    // Going downwards, a source is read before lower ones add to it. Stopping at d >= 128 keeps
    // the last index written at 255 or below.
    for (std::int32_t i = 127; i >= 0; --i) {
      if (!(m[i] >= 1e-5f)) continue;
      double e = m[i];
      std::int32_t d = 2 * i + 1;
      while (true) {
        e *= harmonize;
        m[d] += static_cast<float>(e);
        if (d >= 128 || !(e >= 1e-5)) break;
        d = 2 * d + 1;
      }
    }
    ran = true;
  }
  return ran;
}

}  // namespace

void YSignalGenerator::GenerateHarmonics(HarmonicSettings& H) {
  YLocker locker(Lock);
  double w = 1.0;
  if (SampleAvailable) {
    std::copy(SampleMagnitudes, SampleMagnitudes + kHarmonics, H.Magnitudes);
    std::copy(SamplePhases, SamplePhases + kHarmonics, H.Phases);
    // A ratio of 1, also the fallback for one that is not finite, makes w 0: Generate is skipped
    // and the analysed sample stays unblended.
    w = 1.0 - Finite(H.SampleRatio, 1.0);
  }
  HarmonicRandom random(Seed);
  if (std::fabs(w) >= 1e-10) Generate(H, random, w);
  float peak = 0.0f;
  for (float& m : H.Magnitudes) {
    if (!std::isfinite(m)) m = 0.0f;
    peak = std::max(peak, m);
  }
  // Scaling comes before the chain because its gate and knee are thresholds on a 0 to 1 scale. The
  // chain can push sums above 1 again, hence the clamp after it.
  if (peak > 1e-10f) {
    for (float& m : H.Magnitudes) m /= peak;
  }
  if (PostProcess(H, random)) {
    for (float& m : H.Magnitudes) m = std::isnan(m) ? 0.0f : std::clamp(m, 0.0f, 1.0f);
  }
  for (float& phase : H.Phases) {
    if (!std::isfinite(phase)) phase = 0.0f;
  }
}

void YSignalGenerator::AnalyzeToHarmonics(const float* source, float* magnitudes, float* phases) {
  constexpr std::int32_t N = kLength;
  YScopedPoolBlock scratch(N * static_cast<std::int32_t>(sizeof(float)));
  float* spectrum = static_cast<float*>(scratch.GetData());
  {
    // Lock is taken before RenderLock. RenderLock also guards Transform in RenderHarmonics, which
    // sets its size and runs it too.
    YLocker locker(Lock);
    YLocker renderLocker(&RenderLock);
    std::copy(source, source + N, spectrum);
    Transform.SetSize(N);
    Transform.Forward(spectrum);
  }
  double M[kHarmonics];
  double psi[kHarmonics];
  for (std::int32_t k = 1; k <= kHarmonics; ++k) {
    const double re = spectrum[2 * k];
    const double im = spectrum[2 * k + 1];
    M[k - 1] = std::isfinite(re) && std::isfinite(im) ? std::hypot(re, im) : 0.0;
    psi[k - 1] = std::isfinite(re) && std::isfinite(im) ? std::atan2(im, re) : 0.0;
  }
  if (Normalize) {
    const auto [low, high] = std::minmax_element(M, M + kHarmonics);
    const double lowest = *low;
    const double span = *high - lowest;
    if (span >= 1e-10) {
      for (double& m : M) m = (m - lowest) / span;
    }
  } else {
    for (double& m : M) m = std::clamp(m / 4096.0, 0.0, 1.0);
  }
  constexpr double twoPi = 2.0 * std::numbers::pi;
  for (std::int32_t i = 0; i < kHarmonics; ++i) {
    // RenderHarmonics squares the stored magnitude, so the root is kept here.
    const double m = std::sqrt(M[i]);
    magnitudes[i] = static_cast<float>(m);
    double e = 0.0;
    if (m > 0.001) {
      // Rendering writes a phase angle a as (sin a, -cos a), whose atan2 is a minus a quarter
      // turn. Adding 2.5 pi restores that quarter and one full turn to keep fmod's input positive.
      // A plain sine, with its atan2 at -pi/2, comes out as 0.
      e = std::fmod(psi[i] + 2.5 * std::numbers::pi, twoPi) / twoPi;
      if (e >= 0.99999) e = 0.0;
    }
    phases[i] = static_cast<float>(e);
  }
  // Both output arrays are complete by now, so they may belong to EditedHarmonics, which
  // ConvertToHarmonics passes in.
  Mode = 1;
  Count = kHarmonics;
  ApplyEditedSettings();
  UpdateTable();
}

void YSignalGenerator::ConvertToHarmonics() {
  if (Mode != 0) return;
  // The shape's harmonics replace whatever a pending regeneration would render over them.
  MarkHarmonicsDirty(false);
  AnalyzeToHarmonics(Table, EditedHarmonics.Magnitudes, EditedHarmonics.Phases);
  ApplyEditedSettings();
  Mode = 1;
  UpdateTable();
}
