/*
 * Produces the 1024-point spectrum a layer shows and the mapping from its values to the plot.
 * Refresh runs the chain: FillSpectrum gets the raw values, the owner prefilters them, peaks are
 * held if a decay is set, and PostProcess applies the display settings. Normalize is a separate
 * step that Refresh doesn't call, so the maximum it returns is the one before normalizing.
 */
#include "analyzer/layers/SpectrumLayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "analyzer/engine/YAnalyzerGraph.h"
#include "analyzer/engine/SpectrumAnalyzerBase.h"
#include "foundation/threads/RelaxedAccess.h"
#include "platform/vector/PlatformVector.h"
#include "platform/vector/PlatformVectorAnalysis.h"

namespace {

const float kSilentRow[YSpectrumLayer::kPoints] = {};

float Maximum(const float* s) {
  float m = 0.0f;
  platform::VectorMax(s, YSpectrumLayer::kPoints, &m);
  return m;
}

// As (v + offset) * scale + origin, low lands on from and high on to. For 0 to 1 onto 10 to 210,
// scale is 200, inverse is 0.005 and 0.5 lands on 110. An empty range or plot gives 0 instead of
// dividing by zero.
YSpectrumLayer::Transform MakeTransform(double low, double high, double from, double to) {
  YSpectrumLayer::Transform t;
  t.offset = -low;
  t.origin = from;
  const double span = high - low;
  t.scale = span != 0.0 ? (to - from) / span : 0.0;
  t.inverse = to != from ? span / (to - from) : 0.0;
  return t;
}

}  // namespace

void YSpectrumLayer::UpdateTransform(const YAnalyzerGraph& graph) {
  const YAnalyzerGraph::Rect r = graph.GetPlotRect();
  YAnalyzerGraph::Range x;
  YAnalyzerGraph::Range y;
  // An axis the layer doesn't follow keeps the default range 0 to 1, which fills the whole plot.
  if (HasFlag(FollowRangeX)) x = graph.GetVisibleRangeX();
  if (HasFlag(FollowRangeY)) y = graph.GetVisibleRangeY();
  horizontal = MakeTransform(x.low, x.high, r.left, r.right);
  vertical = MakeTransform(y.low, y.high, r.bottom, r.top);
  extraRanges[0][0] = extraRanges[1][0] = 0.0;
  extraRanges[0][1] = extraRanges[1][1] = 1.0;
  factors[0] = factors[1] = 1.0;
}

// Fields are loaded one by one, so a copy taken during a change can mix old and new ones.
YSpectrumLayer::Look YSpectrumLayer::GetLook() const {
  Look shown;
  shown.opacity = RelaxedLoad(look.opacity);
  shown.lineOpacity = RelaxedLoad(look.lineOpacity);
  shown.fillOpacity = RelaxedLoad(look.fillOpacity);
  shown.rainbowAlpha = RelaxedLoad(look.rainbowAlpha);
  shown.lineWidth = RelaxedLoad(look.lineWidth);
  shown.stripIndex = RelaxedLoad(look.stripIndex);
  shown.colorIndex = RelaxedLoad(look.colorIndex);
  shown.ownColor = RelaxedLoad(look.ownColor);
  shown.peaks = RelaxedLoad(look.peaks);
  shown.showColorValues = RelaxedLoad(look.showColorValues);
  shown.showColorValuesFill = RelaxedLoad(look.showColorValuesFill);
  shown.rainbow = RelaxedLoad(look.rainbow);
  return shown;
}

const float* YSpectrumLayer::GetSpectrum() const { return displayRows != nullptr ? displayRows.get() : kSilentRow; }

float* YSpectrumLayer::Rows() {
  // One zeroed block holds three rows: the displayed spectrum, the held peaks and scratch space.
  // Held peaks therefore start from silence.
  if (displayRows == nullptr) displayRows = std::make_unique<float[]>(3 * static_cast<std::size_t>(kPoints));
  return displayRows.get();
}

void YSpectrumLayer::PostProcess() { display.Apply(Rows()); }

void YSpectrumLayer::Normalize(float* spectrum) const {
  const bool nz = display.GetNormalize();
  // A missing normalizeAbove0 counts as on, so even a layer without settings is scaled down when
  // its peak exceeds 1.
  bool a0 = true;
  if (display.normalizeAbove0 != nullptr) {
    a0 = *display.normalizeAbove0;
    if (!nz && !a0) return;
  }
  const bool usePeak = display.normalizationLevel != nullptr &&
                       (display.usePeakMaximum == nullptr || *display.usePeakMaximum);
  const float x = usePeak ? *display.normalizationLevel : Maximum(spectrum);
  // A peak of 4 is scaled by 0.25. A peak of 0.5 is doubled with normalize on and otherwise left
  // alone. The floor of 1e-4 limits the gain to 10000, so silence doesn't divide by zero.
  if (nz || (a0 && x > 1.0f)) {
    platform::VectorMultiplyConstantInPlace(1.0f / std::max(x, 1e-4f), spectrum, kPoints);
  }
}

float YSpectrumLayer::Refresh() {
  float* spectrum = Rows();
  if (decay == nullptr) {
    FillSpectrum(spectrum);
    if (owner != nullptr) owner->ApplyPrefiltering(spectrum);
    PostProcess();
    return Maximum(spectrum);
  }
  float* held = spectrum + kPoints;
  float* scratch = held + kPoints;
  platform::VectorSet(0.0f, scratch, kPoints);
  FillSpectrum(scratch);
  if (owner != nullptr) owner->ApplyPrefiltering(scratch);
  // Decay holds peaks for 0 … 1; beyond 1 the held spectrum would grow without end.
  const double d = *decay == *decay ? std::clamp(*decay, 0.0, 1.0) : 0.0;
  // The factor applies once per refresh, whatever time has passed. With a decay of 0.25 it is 0.5:
  // a held 0.8 falls to 0.4 and still wins over a new 0.3. A decay of 1 holds peaks indefinitely,
  // 0 drops them at once.
  platform::VectorMultiplyConstantInPlace(static_cast<float>(std::sqrt(d)), held, kPoints);
  for (std::int32_t i = 0; i < kPoints; ++i) held[i] = std::max(scratch[i], held[i]);
  // Post-processing works on a copy; run on the held row, tilt and gain would compound with every
  // refresh.
  std::memcpy(spectrum, held, sizeof(float) * kPoints);
  PostProcess();
  return Maximum(spectrum);
}

void YSpectrumLayer::FillSpectrum(float* s) {
  // A comparison curve takes precedence over the channel, and a layer with no source shows
  // silence.
  if (comparison != nullptr) {
    std::memcpy(s, comparison, sizeof(float) * kPoints);
  } else if (owner != nullptr && channel != nullptr) {
    owner->GetSpectrum(*channel, s, kind, display.GetDeharmonize());
  } else {
    platform::VectorSet(0.0f, s, kPoints);
  }
}
