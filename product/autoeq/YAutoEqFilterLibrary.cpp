/*
 * Approximates a dB correction curve on the 1024-point grid by a short list of equalizer bands,
 * chosen greedily one after another. A library of filter shapes is built for a sample rate, from
 * cascades or from single sections, and kept until the rate or that choice changes. Each pass
 * slides the shapes along the curve, takes the shape, shift and scale with the smallest squared
 * error, polishes the winner with real filter responses and subtracts it, so the next pass sees
 * what remains. Building comes first, because matching reads the shared grid, exponentials and FFT
 * buffers.
 */
#include "product/autoeq/YAutoEqFilterLibrary.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dsp/filters/BandWidth.h"
#include "dsp/filters/YFilterSection.h"
#include "foundation/math/Decibels.h"
#include "foundation/math/LogFrequencyRange.h"
#include "foundation/system/YException.h"
#include "platform/vector/PlatformVector.h"
#include "platform/vector/PlatformVectorAnalysis.h"
#include "product/pellary/FilterKind.h"
#include "product/pellary/PellaryBandType.h"
#include "product/pellary/YFilterCascade.h"

namespace {

// Starting value of the minimum searches and the result of a failed refinement; a candidate must
// come in below it to be chosen, so a NaN error loses too.
constexpr double kNoError = 3.4e38;
constexpr double kSlopeWidth = 0.7071067811865476;

// The widest candidate of each designer kind; the slopes (6, 7) have their fixed width.
constexpr double kLargestWidth[FilterKindCount] = {10.0, 10.0, 10.0, 10.0, 10.0, 10.0, 1.0, 1.0, 10.0,
                                                   10.0, 10.0, 2.5,  2.5,  1.2,  1.2,  1.2, 1.2, 1.2};

// The widest candidate of each section type; the first-order types have their fixed width.
constexpr double kLargestSectionWidth[YAutoEqFilterLibrary::kSectionTypeCount] = {10.0, 10.0, 1.2, 1.2, 1.2,
                                                                                 1.2,  1.2,  1.2, 2.5, 2.5};

const char kInvalidSource[] = "Invalid source data. Please perform analysis.";

// T(j) of the shape extended by its end values.
float Extended(const float* t, std::int32_t j) { return t[std::clamp(j, 0, kAutoEqPoints - 1)]; }

// The empty case matters for shifts without overlap, where the pointers handed in may lie outside
// the arrays.
double Dot(const float* a, const float* b, std::int32_t n) {
  if (n <= 0) return 0.0;
  float product = 0.0f;
  platform::VectorDotProduct(a, b, n, &product);
  return product;
}

// Σ curve[k] T(k + s), the shape's end values standing in beyond its ends; head[k] = Σ curve[< k].
double Correlate(const float* curve, const double* head, const float* t, std::int32_t s) {
  // At s = -100 the first 100 curve points meet t[0], which head[100] sums in one step, and the
  // other 924 meet t[0] to t[923].
  if (s < 0) return t[0] * head[-s] + Dot(curve - s, t, kAutoEqPoints + s);
  if (s == 0) return Dot(curve, t, kAutoEqPoints);
  return t[kAutoEqPoints - 1] * (head[kAutoEqPoints] - head[kAutoEqPoints - s]) +
         Dot(curve, t + s, kAutoEqPoints - s);
}

// Squared error of the curve against g times the shape, from the shape's energy e, the correlation
// x and the curve's energy c. The best g is x / e, clamped: with e = 4, x = 6 and limits -1 to 1,
// g is 1 and the error c - 8. A shape without energy takes the permitted scale nearest 0.
double ErrorOf(double e, double x, double c, double lower, double upper, double* scale) {
  const double g = e > 0.0 ? std::clamp(x / e, lower, upper) : std::clamp(0.0, lower, upper);
  *scale = g;
  return g * g * e - 2.0 * g * x + c;
}

// Running sums are kept in double and head has one entry more than the curve, so head[b] - head[a]
// is the sum of points a to b - 1.
void Prefix(const float* curve, double* head, double* energy) {
  head[0] = 0.0;
  double c = 0.0;
  for (std::int32_t k = 0; k < kAutoEqPoints; ++k) {
    head[k + 1] = head[k] + curve[k];
    c += static_cast<double>(curve[k]) * curve[k];
  }
  *energy = c;
}

}  // namespace

YAutoEqFilterLibrary::YAutoEqFilterLibrary() {
  fft.SetNormalized(true);
  fft.SetScale(1.0);
}

void YAutoEqFilterLibrary::Clear() {
  candidates.clear();
  candidates.shrink_to_fit();
  exponentials.clear();
  exponentials.shrink_to_fit();
  // Swapping with a local grid hands the old storage to an object that dies at the end of this
  // call.
  YLogSpectrum empty;
  grid.Swap(empty);
  fft.Free();
  curveSpectrum.Free();
  product.Free();
  builtRate = 0.0;
}

// True tells the caller to fill the candidates. False means either that the present ones still fit
// or that the rate is unusable; in the second case the list stays empty and FitPasses throws. Only
// one family of shapes is held, so alternating between Fit and FitSections rebuilds each time.
bool YAutoEqFilterLibrary::Rebuilds(double rate, bool sections) {
  if (!candidates.empty() && std::fabs(builtRate - rate) < 1e-10 && sectionShapes == sections) return false;
  candidates.clear();
  builtRate = 0.0;
  sectionShapes = sections;
  // Written as a negated comparison so that a NaN rate is refused as well.
  if (!(rate > 0.0) || !std::isfinite(rate)) return false;
  grid.SetFrequencyRange(kAutoEqPoints, kAudibleLowHertz, kAudibleHighHertz);
  const float* f = grid.GetFrequencies();
  exponentials.resize(kAutoEqPoints);
  for (std::int32_t i = 0; i < kAutoEqPoints; ++i) {
    // Stores the one- and two-sample delays on the unit circle for each grid frequency. At 48 kHz,
    // 12 kHz gives w = pi/2, hence -j and -1.
    const double w = 2.0 * std::numbers::pi * f[i] / rate;
    const std::complex<double> e(std::cos(w), std::sin(w));
    exponentials[static_cast<std::size_t>(i)] = {1.0 / e, 1.0 / (e * e)};
  }
  // Twice the grid length leaves room for zeros around the curve, which limits wrap-around in the
  // circular FFT product.
  fft.SetSize(2 * kAutoEqPoints);
  curveSpectrum.SetLength(2 * kAutoEqPoints);
  product.SetLength(2 * kAutoEqPoints);
  builtRate = rate;
  return true;
}

// Widths grow by a tenth from 0.1, so a limit of 1.2 yields 27 widths, the last about 1.19. Types
// stay contiguous with rising widths, which Polish relies on when it steps to neighbouring
// entries.
void YAutoEqFilterLibrary::BuildSections(double rate) {
  if (!Rebuilds(rate, true)) return;
  candidates.reserve(kSectionCandidateCount);
  for (std::int32_t type = 0; type < kSectionTypeCount; ++type) {
    const bool firstOrder = type == YFilterSection::LowPass6 || type == YFilterSection::HighPass6;
    double width = firstOrder ? kSlopeWidth : 0.1;
    do {
      auto c = std::make_unique<YAutoEqCandidate>();
      c->BuildSection(fft, rate, type, width, exponentials.data());
      candidates.push_back(std::move(c));
      width *= 1.1;
    } while (!firstOrder && width < kLargestSectionWidth[type]);
  }
}

void YAutoEqFilterLibrary::Build(double rate) {
  if (!Rebuilds(rate, false)) return;
  candidates.reserve(kCandidateCount);
  auto add = [&](std::int32_t type, double width) {
    auto c = std::make_unique<YAutoEqCandidate>();
    c->Build(fft, rate, type, width, exponentials.data());
    candidates.push_back(std::move(c));
  };
  for (std::int32_t type = 0; type < kTypeCount; ++type) {
    const FilterKind kind = KindOfBandType(type);
    // The slopes enter once with their fixed width, so Polish finds no other width for them.
    if (kind == FilterKind::LowSlope || kind == FilterKind::HighSlope) {
      add(type, kSlopeWidth);
      continue;
    }
    const double largest = kLargestWidth[static_cast<std::int32_t>(kind)];
    double width = 0.1;
    do {
      add(type, width);
      width *= 1.1;
    } while (width < largest);
  }
}

// Tries the shifts from -margin upward and returns the smallest error. Shift s puts the band at
// grid index 512 - s, so a negative shift means a higher frequency. Updating the energy instead of
// summing it again leaves one correlation per shift as the main cost.
double YAutoEqFilterLibrary::MatchBySearch(const YAutoEqCandidate& candidate, const float* curve, double lower,
                                           double upper, std::int32_t step, std::int32_t* index, double* scale,
                                           double* errorsByShift) const {
  const float* t = candidate.response.GetData();
  const std::int32_t m = candidate.margin;
  step = std::max(step, 1);
  double head[kAutoEqPoints + 1];
  double c = 0.0;
  Prefix(curve, head, &c);
  // The window's energy at the first shift, then kept up to date as the window moves.
  double e = m * static_cast<double>(t[0]) * t[0];
  for (std::int32_t k = 0; k <= kAutoEqPoints - 1 - m; ++k) e += static_cast<double>(t[k]) * t[k];
  double best = kNoError;
  std::int32_t bestShift = -m;
  double bestScale = 0.0;
  for (std::int32_t s = -m; s < 513 - step; s += step) {
    const double x = Correlate(curve, head, t, s);
    double g = 0.0;
    const double error = ErrorOf(e, x, c, lower, upper, &g);
    // Slot 0 stands for shift -512; with a step above 1 the slots between are left untouched.
    if (errorsByShift != nullptr) errorsByShift[s + 512] = error;
    if (error < best) {
      best = error;
      bestShift = s;
      bestScale = g;
    }
    // The energy moves one point at a time even for larger steps, since each point crossed adds
    // one value and drops another.
    for (std::int32_t u = s; u < s + step; ++u) {
      const double entering = Extended(t, kAutoEqPoints + u);
      const double leaving = Extended(t, u);
      e += entering * entering - leaving * leaving;
    }
  }
  *index = 512 - bestShift;
  *scale = bestScale;
  return best;
}

double YAutoEqFilterLibrary::MatchAtShift(const YAutoEqCandidate& candidate, const float* curve, double lower,
                                          double upper, std::int32_t s, double* scale) {
  const float* t = candidate.response.GetData();
  double head[kAutoEqPoints + 1];
  double c = 0.0;
  Prefix(curve, head, &c);
  double e = 0.0;
  for (std::int32_t k = 0; k < kAutoEqPoints; ++k) {
    const double v = Extended(t, k + s);
    e += v * v;
  }
  return ErrorOf(e, Correlate(curve, head, t, s), c, lower, upper, scale);
}

// Uses the FFT to pick a single shift, then measures the true error there with MatchAtShift, so
// that candidates are compared on the same scale. The peak ignores how the shape's energy changes
// with the shift, so the result can differ from the full search.
double YAutoEqFilterLibrary::MatchByCorrelation(const YAutoEqCandidate& candidate, const float* curve,
                                                const float* spectrum, double lower, double upper,
                                                std::int32_t* index, double* scale) {
  const float* t = candidate.templateSpectrum.GetData();
  float* p = product.GetData();
  // The first two slots are separate real values in the packed spectrum, so they must stay out of
  // the complex products below.
  p[0] = spectrum[0] * t[0];
  p[1] = spectrum[1] * t[1];
  for (std::int32_t k = 1; k < kAutoEqPoints; ++k) {
    const float a = spectrum[2 * k];
    const float b = spectrum[2 * k + 1];
    const float c = t[2 * k];
    const float d = t[2 * k + 1];
    p[2 * k] = a * c - b * d;
    p[2 * k + 1] = a * d + b * c;
  }
  fft.Inverse(p);
  if (fft.GetScale() != 1.0) platform::VectorMultiplyConstantInPlace(static_cast<float>(fft.GetScale()), p, 2048);
  float low = 0.0f;
  float high = 0.0f;
  int lowIndex = 0;
  int highIndex = 0;
  platform::VectorMinMaxIndex(p, 2 * kAutoEqPoints, &low, &lowIndex, &high, &highIndex);
  // Compares absolute values because a strong negative correlation is a good match with a negative
  // scale.
  const std::int32_t peak = std::fabs(low) < std::fabs(high) ? highIndex : lowIndex;
  // Peak 1536 gives index 512 and shift 0, and peak 1400 gives index 376 and shift 136.
  const std::int32_t at = std::clamp(peak - 1024, 0, 511 + candidate.margin);
  *index = at;
  return MatchAtShift(candidate, curve, lower, upper, 512 - at, scale);
}

// Type numbers are read in the family the library was built for, and the exponentials belong to
// the built rate, so rate has to be that same one.
void YAutoEqFilterLibrary::BandMagnitudes(std::int32_t type, double gain, double frequency, double rate, double q,
                                          double* magnitudes) {
  if (sectionShapes) {
    YFilterSectionDesign section;
    section.Design(type, gain, frequency, rate, q);
    AutoEqMagnitudes(&section, 1, exponentials.data(), magnitudes);
    return;
  }
  YFilterCascade cascade;
  cascade.Design(KindOfBandType(type), gain, frequency, rate, q, BandQToWidth(q), 1.0);
  AutoEqMagnitudes(cascade, exponentials.data(), magnitudes);
}

double YAutoEqFilterLibrary::RefineGain(const float* curve, YAutoEqBand& band, double rate, double* magnitudes) {
  // The shapes are matched as scaled copies of a −24 dB design, but a band's response in dB does
  // not scale with its gain: a gentle peak is wider than a scaled deep one. The gain is moved
  // until the band's real response is the best scaled copy of itself for the curve.
  const double start = band.gain;
  double error = kNoError;
  for (std::int32_t step = 0; step < 8; ++step) {
    BandMagnitudes(band.type, band.gain, band.frequency, rate, band.width, magnitudes);
    double x = 0.0;
    double e = 0.0;
    error = 0.0;
    for (std::int32_t i = 0; i < kAutoEqPoints; ++i) {
      // The floor keeps the logarithm finite for a magnitude of zero, which then counts as -200
      // dB.
      const double r = kDecibelsPerNeper * std::log(std::max(magnitudes[i], 1e-10));
      x += curve[i] * r;
      e += r * r;
      error += (curve[i] - r) * (curve[i] - r);
    }
    // A flat response has no energy to divide by; the starting gain is restored and the error
    // marks the trial as unusable.
    if (!(e > 0.0) || !std::isfinite(x) || !std::isfinite(error)) {
      band.gain = start;
      return kNoError;
    }
    // A band at -6 dB whose response should be 1.1 times as large moves to -6.6 dB. A gain of 0
    // could not leave 0 this way.
    const double next = std::clamp(band.gain * (x / e), -24.0, 24.0);
    const bool settled = std::fabs(next - band.gain) < 1e-4;
    band.gain = next;
    if (settled) break;
  }
  return error;
}

void YAutoEqFilterLibrary::Polish(const float* curve, std::int32_t candidate, std::int32_t index, YAutoEqBand& band,
                                  double rate, double widthLimit) {
  // The real responses of the neighbouring widths of the type, a little to either side, at the
  // gains that fit them: the match of scaled copies can be a width or two and a point or two off.
  const float* f = grid.GetFrequencies();
  double magnitudes[kAutoEqPoints];
  YAutoEqBand best = band;
  double bestError = RefineGain(curve, best, rate, magnitudes);
  for (std::int32_t dw = -kPolishWidths; dw <= kPolishWidths; ++dw) {
    const std::int32_t c = candidate + dw;
    if (c < 0 || c >= GetCount()) continue;
    const YAutoEqCandidate& neighbour = *candidates[static_cast<std::size_t>(c)];
    // The candidates form one flat list, so a step past the narrowest or widest entry lands in
    // another type.
    if (neighbour.type != band.type || neighbour.width > widthLimit) continue;
    for (std::int32_t di = -kPolishPoints; di <= kPolishPoints; ++di) {
      if (dw == 0 && di == 0) continue;
      // Each trial starts from the matched gain, not from the best so far, so its result does not
      // depend on the order of the trials.
      YAutoEqBand trial = band;
      trial.width = neighbour.width;
      // Within the reach the shape has at its margin.
      const std::int32_t at = index + di;
      if (at < 1 || at > std::min(512 + neighbour.margin, kAutoEqPoints - 1)) continue;
      trial.frequency = f[at];
      const double error = RefineGain(curve, trial, rate, magnitudes);
      if (error < bestError) {
        bestError = error;
        best = trial;
      }
    }
  }
  band = best;
}

void YAutoEqFilterLibrary::Fit(float* curve, double rate, std::vector<YAutoEqBand>& bands, std::int32_t maxBands,
                               bool allowGainless, std::int32_t algorithm, double maxWidth) {
  Build(rate);
  FitPasses(curve, rate, bands, maxBands, allowGainless, algorithm, maxWidth);
}

void YAutoEqFilterLibrary::FitSections(float* curve, double rate, std::vector<YAutoEqBand>& bands,
                                       std::int32_t maxBands, bool allowGainless, std::int32_t algorithm,
                                       double maxWidth) {
  BuildSections(rate);
  FitPasses(curve, rate, bands, maxBands, allowGainless, algorithm, maxWidth);
}

// Appends one band per pass, maxBands in all unless it throws; bands added before an exception
// stay in the list. The curve is overwritten as bands are subtracted.
void YAutoEqFilterLibrary::FitPasses(float* curve, double rate, std::vector<YAutoEqBand>& bands,
                                     std::int32_t maxBands, bool allowGainless, std::int32_t algorithm,
                                     double maxWidth) {
  if (maxBands < 1) return;
  // A limit below 0.1 is raised so the narrowest shapes remain, and the small addition absorbs
  // rounding. A limit of 0.5 shuts out the fixed-width slopes.
  const double widthLimit = std::max(maxWidth, 0.1) + 1e-10;
  const float* f = grid.GetFrequencies();
  for (std::int32_t pass = 0;; ++pass) {
    if (candidates.empty()) throw YException(kInvalidSource);
    float* spectrum = curveSpectrum.GetData();
    // The spectrum is taken anew in each pass because the curve has changed. The curve sits at 512
    // to 1535 with zeros on both sides.
    if (algorithm == kAlgorithmCorrelation) {
      platform::VectorSet(0.0f, spectrum, 2 * kAutoEqPoints);
      platform::VectorCopy(curve, spectrum + 512, kAutoEqPoints);
      fft.Forward(spectrum);
    }
    double best = kNoError;
    const YAutoEqCandidate* chosen = nullptr;
    std::int32_t chosenCandidate = 0;
    std::int32_t chosenIndex = 0;
    double chosenScale = 0.0;
    for (std::size_t n = 0; n < candidates.size(); ++n) {
      const auto& c = candidates[n];
      if (c->width > widthLimit || (!allowGainless && !c->gainKind)) continue;
      // A scale of 0.5 turns the -24 dB design into -12 dB and -0.25 into +6 dB. Kinds without
      // gain cannot be scaled, so theirs is pinned to 1.
      const double lower = c->gainKind ? -1.0 : 1.0;
      std::int32_t index = 0;
      double g = 0.0;
      const double error = algorithm == kAlgorithmCorrelation
                               ? MatchByCorrelation(*c, curve, spectrum, lower, 1.0, &index, &g)
                               : MatchBySearch(*c, curve, lower, 1.0, 1, &index, &g);
      if (error < best) {
        best = error;
        chosen = c.get();
        chosenCandidate = static_cast<std::int32_t>(n);
        chosenIndex = index;
        chosenScale = g;
      }
    }
    if (chosen == nullptr) throw YException(kInvalidSource);
    YAutoEqBand band;
    band.frequency = f[std::clamp(chosenIndex, 0, kAutoEqPoints - 1)];
    band.gain = chosen->gainKind ? YAutoEqCandidate::kDesignGain * chosenScale : 0.0;
    band.width = chosen->width;
    band.type = chosen->type;
    if (band.gain != 0.0) {
      Polish(curve, chosenCandidate, std::clamp(chosenIndex, 0, kAutoEqPoints - 1), band, rate, widthLimit);
    }
    bands.push_back(band);
    // The last band is not subtracted, so the curve is left as that band's fitting target.
    if (pass == maxBands - 1) return;
    // A band of no gain is flat: subtracting its design would only add rounding noise.
    if (band.gain == 0.0 && chosen->gainKind) continue;
    // Responses of filters in series add in dB, so subtracting the band's real response leaves
    // what the next bands must supply.
    double magnitudes[kAutoEqPoints];
    BandMagnitudes(band.type, band.gain, band.frequency, rate, band.width, magnitudes);
    for (std::int32_t i = 0; i < kAutoEqPoints; ++i) {
      curve[i] = static_cast<float>(curve[i] - kDecibelsPerNeper * std::log(std::max(magnitudes[i], 1e-10)));
    }
  }
}
