/*
 * One sequence of calls serves both saving and loading: helpers take a key, a member and its
 * default, and context.IsSaving() decides which way the value goes. Groups such as the envelopes,
 * the graphs and the sonogram get a sub-item of their own through context.WithItem. HasAttribute
 * and HasSubItem find an entry which the following Get call, made without a key, then reads, so
 * the two must stay together. On loading, later steps correct or depend on values read earlier, so
 * the order of the calls matters.
 */
#include <cmath>
#include <cstdint>
#include <utility>

#include "analyzer/engine/SpectrumAnalyzerSettings.h"
#include "analyzer/spectrum/StoreComparisonSpectrum.h"
#include "analyzer/styles/SpectrumGraphStyle.h"
#include "foundation/graphics/YColor.h"
#include "foundation/text/YFormatter.h"
#include "storage/store/StoreKeyword.h"
#include "storage/store/StoreSettings.h"
#include "storage/store/StoredFields.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

constexpr const char* kChannelModes[] = {"Left", "Right", "Mix", "Left and right"};
constexpr const char* kWindowTypes[] = {"Rectangular", "Hamming", "Hann",  "Blackman", "Cosine",
                                               "Lanczos",     "Bartlett", "Gauss", "Kaiser"};
constexpr std::int32_t kDefaultChannelMode = 2;  // "Mix"
constexpr std::int32_t kDefaultWindowType = 2;   // "Hann"

// A float written when it lies 1e-10 or more from its default; absent or not finite loads the
// default.
void StoreSingle(const YStoreContext& context, YAttributeKey key, float& value, float defaultValue) {
  if (context.IsSaving()) {
    // The negated comparison also catches NaN, for which >= is false: a NaN is not written.
    if (!(std::fabs(static_cast<double>(value) - defaultValue) >= 1e-10)) return;
    YVariant number;
    number.SetFloat(value);
    context.item->SetAttribute(key.Hashed(), std::move(number));
    return;
  }
  float loaded = defaultValue;
  if (context.item->HasAttribute(key.Hashed())) loaded = context.item->GetAttribute().AsFloat();
  // An infinity can be written, so it is turned into the default here.
  value = std::isfinite(loaded) ? loaded : defaultValue;
}

// The text of the entry at the index, written whatever it is; loading gives the default to an
// absent, empty or unknown text.
template <int N>
void StoreWord(const YStoreContext& context, YAttributeKey key, std::int32_t& value, YKeywordTable<N>& table,
               std::int32_t defaultValue, bool always) {
  // Only a save with always set skips StoreKeyword; loading goes through it whatever always says.
  if (context.IsSaving() && always) {
    StoreKeywordDetail::Write(*context.item, key, table.GetKeyword(value));
    return;
  }
  StoreKeyword(context, key, value, table, defaultValue, defaultValue);
}

// A length in samples stored by older versions replaces the exponent read before it: the number
// of halvings down to 1, 0 for anything below 2.
void ReadLegacySize(const YStoreContext& context, YAttributeKey key, std::int32_t& exponent) {
  if (context.IsSaving() || !context.item->HasAttribute(key.Hashed())) return;
  std::int32_t n = context.item->GetAttribute().AsInt32();
  exponent = 0;
  // The halving rounds down to a whole power of two: 4096 gives 12, 3000 gives 11, and 1, 0 or a
  // negative length leaves 0.
  while (n > 1) {
    n /= 2;
    ++exponent;
  }
}

void StoreColor(const YStoreContext& context, YAttributeKey key, std::uint32_t& color) {
  if (context.IsSaving()) {
    context.item->SetAttributeString(key.Hashed(), ColorToHex(YColor::FromARGB(color)));
    return;
  }
  // An absent colour loads as 0, whatever the member held before.
  color = context.item->HasAttribute(key.Hashed()) ? HexToColor(context.item->GetAttribute().AsString()).ToARGB() : 0;
}

bool IsEmpty(const YXMLItem& item) { return item.GetAttributeCount() == 0 && item.GetSubItemCount() == 0; }

YString GraphKey(std::int32_t graph) {
  return NumberedText("AP", graph);
}

// An envelope in its sub-item; one left without points becomes the line from y0 to y1.
void StoreEnvelope(const YStoreContext& context, YEnvelope& envelope, double y0, double y1) {
  envelope.Store(context, true);
  // The points are counted only after Store, so a loaded envelope keeps its own points and the
  // line stands in only when there are none.
  if (envelope.GetCount() == 0) envelope.SetLine(y0, y1);
}

}  // namespace

// constinit has both tables initialised at compile time, so they are ready before any dynamic
// initialiser runs.
constinit YKeywordTable<4> YSpectrumAnalyzerSettings::ChannelModeKeywords{kChannelModes};
constinit YKeywordTable<9> YSpectrumAnalyzerSettings::WindowTypeKeywords{kWindowTypes};

void YSpectrumAnalyzerSettings::StoreSettings(const YStoreContext& context) {
  const bool saving = context.IsSaving();
  YXMLItem& item = *context.item;
  StoreBool(context, "Enabled", enabled, true);
  // Without a side-chain or input source to choose, the only source is the first one.
  const bool sourceOffered = (sourceFlags & (kOffersSideChain | kOffersInput)) != 0;
  if (saving) {
    // Saving works on a copy, so source itself stays as it is. With the initial flags 0xD9 neither
    // offer bit is set (0xD9 & 0x06 is 0), and 0 is written even if source is 1.
    std::int32_t written = sourceOffered ? source : 0;
    StoreInt32(context, "Source", written, 3);
  } else {
    StoreInt32(context, "Source", source, 3);
    if (!sourceOffered) source = 0;
  }
  using A = YSpectrumAnalyzerSettings;
  static constexpr YStoredField<A> kCurveFields[] = {
      {"Slope", &A::slope, 3.0},
      {"Gain", &A::gain, 0.0},
      {"Deharmonize", &A::deharmonize, 0.0},
      {"Decay", &A::decay, 0.0},
  };
  static constexpr YStoredField<A> kViewFields[] = {
      {"Normalize", &A::normalize, true},
      {"NormalizeAbove0", &A::normalizeAbove0, true},
      {"Freeze", &A::freeze, false},
      {"SuperResolution", &A::superResolution, false},
      {"ViewType", &A::viewType, 0},
  };
  // The third value belongs to the stored form and can differ from the member's initial value:
  // smoothness starts at 0.05 but has 0.01 here, and rainbowEnabled starts true but has false.
  static constexpr YStoredField<A> kAveragingFields[] = {
      {"AverageLength", &A::averageLength, 0.3},
      {"Smoothness", &A::smoothness, 0.01},
      {"MinSmoothness", &A::minSmoothness, 1.0},
      {"TimeResolution", &A::timeResolution, 0.0},
      {"PeakDetection", &A::peakDetection, 0.0},
      {"PeakDetectionThreshold", &A::peakDetectionThreshold, -40.0},
      {"MaximizedSmoothing", &A::maximizedSmoothing, false},
      {"LogAveraging", &A::logAveraging, true},
      {"EnableWhenHidden", &A::enableWhenHidden, false},
      {"UsePeakMax", &A::usePeakMax, true},
      {"RainbowEnabled", &A::rainbowEnabled, false},
  };
  StoreFields(context, *this, kCurveFields);
  StoreWord(context, "AnalyzerChannelMode", channelMode, ChannelModeKeywords, kDefaultChannelMode,
            false);
  StoreFields(context, *this, kViewFields);
  // The default is itself a member that is not stored here, so an alpha left out at saving loads
  // as whatever defaultAlpha holds at that time.
  StoreSingle(context, "Alpha", alpha, defaultAlpha);
  StoreFields(context, *this, kAveragingFields);
  StoreSingle(context, "RainbowAlpha", rainbowAlpha, 0.6f);
  StoreEnvelope(context.WithItem(item.GetOrAddSubItem("SmoothnessEnv")), smoothnessEnvelope, 1.0, 0.0);
  zoom.Store(context, "Zoom");
  StoreInt32(context, "ResolutiondB", resolutionDb, -60);
  StoreInt32(context, "FFTSizePow", fftSizePow, 12);
  // Must follow the exponent's own read, as the last to write wins: a stored length of 4096 sets
  // 12 over whatever FFTSizePow gave. The same holds for Overlap below, where 4 gives 2.
  ReadLegacySize(context, "FFTSize", fftSizePow);
  StoreInt32(context, "OverlapPow", overlapPow, 2);
  ReadLegacySize(context, "Overlap", overlapPow);
  StoreWord(context, "WindowType", windowType, WindowTypeKeywords, kDefaultWindowType, true);
  StoreColor(context, "AxisColor", axisColor);
  StoreColor(context, "GridColor", gridColor);
  {
    const YStoreContext prefiltering = context.WithItem(item.GetOrAddSubItem("Prefiltering"));
    StoreEnvelope(prefiltering, prefilter, 0.0, 0.0);
    StoreDouble(prefiltering, "Depth", prefilterDepth, 1.0);
  }
  for (std::int32_t graph = 0; graph < kSpectrumGraphCount; ++graph) {
    YXMLItem* own = item.GetOrAddSubItem(GraphKey(graph));
    const YStoreContext graphContext = context.WithItem(own);
    StoreBool(graphContext, "Enabled", curveEnabled[graph], false);
    curveStyles[graph].Store(graphContext);
    // GetOrAddSubItem may just have made this item, so one that received nothing is taken out
    // again. It comes last because graphContext still refers to the item.
    if (IsEmpty(*own)) own->Delete();
  }
  if (!saving) {
    bool any = false;
    for (bool on : curveEnabled) any = any || on;
    // At least one graph is on after a load: settings saved with all of them off come back with
    // the first one on.
    if (!any) curveEnabled[0] = true;
  }
  StoreBool(context, "ComparisonEnable", comparisonEnabled, false);
  // When present, this attribute overrides the ComparisonEnable read just before, and so decides
  // whether the block below runs.
  if (!saving && item.HasAttribute("ShowComparison")) comparisonEnabled = item.GetAttribute().AsBool();
  // The curve and its style are stored only while the comparison is on. Saving with it off writes
  // neither, and loading with it off leaves both members as they were.
  if (comparisonEnabled) {
    YStoreContext compared = context.WithItem(item.GetOrAddSubItem("Comparison"));
    StoreComparisonSpectrum(comparison.Made(), compared);
    comparisonStyle.Store(compared);
  }
  {
    YXMLItem* own = item.GetOrAddSubItem("Sonogram");
    const YStoreContext sonogramContext = context.WithItem(own);
    StoreBool(sonogramContext, "Enabled", sonogramEnabled, false);
    StoreSingle(sonogramContext, "Alpha", sonogramAlpha, 1.0f);
    if (IsEmpty(*own)) own->Delete();
  }
  YColor gradient[kLevelColorCount];
  YColor defaults[kLevelColorCount];
  SetDefaultLevelColors(defaults);
  // The gradient starts from the present colours in both directions: saving compares them with the
  // defaults, loading replaces them below.
  for (std::int32_t i = 0; i < kLevelColorCount; ++i) gradient[i] = YColor::FromARGB(levelColors[i]);
  if (saving) {
    bool changed = false;
    for (std::int32_t i = 0; i < kLevelColorCount; ++i) changed = changed || gradient[i] != defaults[i];
    // One differing colour is enough to write the whole gradient; with none, no Colors item is
    // added.
    if (changed) StoreColorGradient(gradient, context.WithItem(item.GetOrAddSubItem("Colors")));
    return;
  }
  if (item.HasSubItem("Colors")) {
    StoreColorGradient(gradient, context.WithItem(item.GetSubItem()));
  } else {
    // A missing Colors item stands for the default colours, matching the save that leaves them
    // out, so colours set before the load do not survive it.
    for (std::int32_t i = 0; i < kLevelColorCount; ++i) gradient[i] = defaults[i];
  }
  for (std::int32_t i = 0; i < kLevelColorCount; ++i) levelColors[i] = gradient[i].ToARGB();
}
