#include "gui/editors/equalizer/StoreBandKeys.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "dsp/filters/BandWidth.h"
#include "dsp/filters/YFilterSectionDesign.h"
#include "foundation/text/YKeywordTable.h"
#include "foundation/threads/RelaxedAccess.h"
#include "gui/editors/equalizer/StoreFlagArray.h"
#include "storage/store/StoreKeyword.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

// A Q this near 1/√2 is not written.
constexpr double kDefaultQTolerance = 1e-5;

// The Q of a width, nudged by a few units of its last place to one that loads as exactly this
// width again where there is one: the formula and its inverse round, and a state that is loaded
// and saved again must keep its bytes. Near Q 0.05 the formula's subtraction from 20 loses
// hundreds of units, so where the nudge finds none the monotonic inverse is bisected for the
// smallest Q of the width; where no Q gives the width exactly (the inverse's own rounding skips
// widths there), the Q of the nearest width is stored, whose width then stores the same Q again.
double StoredQFor(double width) {
  const double q = BandWidthToQ(width);
  double up = q;
  double down = q;
  for (int step = 0; step < 64; ++step) {
    if (BandQToWidth(up) == width) return up;
    if (BandQToWidth(down) == width) return down;
    up = std::nextafter(up, HUGE_VAL);
    down = std::nextafter(down, -HUGE_VAL);
  }
  if (!(width >= 0.0 && width <= 1.0)) return q;
  // Widths fall from 1 at Q 0.05 to 0 at Q 20.
  double low = 0.05;
  double high = 20.0;
  while (std::nextafter(low, high) < high) {
    const double middle = low + (high - low) / 2.0;
    if (BandQToWidth(middle) > width) {
      low = middle;
    } else {
      high = middle;
    }
  }
  if (BandQToWidth(high) == width) return high;
  return std::fabs(BandQToWidth(low) - width) < std::fabs(BandQToWidth(high) - width) ? low : high;
}

// The Q a save writes for a width, or NaN where it writes none (a Q this near the default).
double SavedQFor(double width) {
  // The nudge moves Q by a few units of its last place, far less than half the tolerance, so a
  // band this near the default is left out without it (most bands are).
  if (std::fabs(BandWidthToQ(width) - DefaultBandQ) < 0.5 * kDefaultQTolerance) return NAN;
  const double q = StoredQFor(width);
  return std::fabs(q - DefaultBandQ) > kDefaultQTolerance ? q : NAN;
}

// The same, kept for the last widths this thread saved: a host saves the same bands again and
// again, and the nudge costs a few dozen evaluations of the formula.
double KeptSavedQFor(double width) {
  struct Kept {
    std::uint64_t widthBits;
    double q;
    bool filled;
  };
  thread_local Kept kept[64] = {};
  const auto bits = std::bit_cast<std::uint64_t>(width);
  Kept& slot = kept[(bits ^ (bits >> 32) ^ (bits >> 45)) & 63];
  if (!slot.filled || slot.widthBits != bits) slot = Kept{bits, SavedQFor(width), true};
  return slot.q;
}

}  // namespace

void StoreBandQ(const YStoreContext& context, double& width) {
  YXMLItem& item = *context.item;
  if (context.IsSaving()) {
    // One atomic read: a host may set the width while it is saved.
    const double q = KeptSavedQFor(RelaxedLoad(width));
    if (!std::isnan(q)) {
      YVariant value;
      value.SetDouble(q);
      item.SetAttribute("q", value);
    }
    return;
  }
  const double q = item.HasAttribute("q") ? item.GetAttribute().AsDouble() : DefaultBandQ;
  width = std::isfinite(q) ? BandQToWidth(q) : DefaultBandWidth;
}

void StoreBandType(const YStoreContext& context, std::int32_t& type) {
  // Both all-pass types are written "AllPass"; read back it is the second-order one, so that a
  // saved band keeps sounding as an all-pass.
  static constexpr const char* kReadNames[] = {"Peak",     "PeakAnalog", "LowShelf",  "HighShelf", "LowPass", "HighPass",
                                               "LowPass6", "HighPass6",  "BandPass", "Notch",     "AllPass"};
  static YKeywordTable<11> readNames(kReadNames);
  if (context.IsSaving()) {
    // One atomic read: a host may set the type while it is saved.
    const std::int32_t current = RelaxedLoad(type);
    if (current == YFilterSectionDesign::Peak) return;
    const std::int32_t known = std::clamp(current, 0, static_cast<std::int32_t>(YFilterSectionDesign::AllPass6));
    StoreKeywordDetail::Write(*context.item, "type", YFilterSectionDesign::SectionTypeNames[known]);
    return;
  }
  StoreKeyword(context, "type", type, readNames, 0, 0);
}

void StoreHarmonicSwitches(const YStoreContext& context, bool* switches, std::int32_t count) {
  YXMLItem& item = *context.item;
  YXMLItem* child = nullptr;
  if (context.IsSaving()) {
    child = item.GetOrAddSubItem("Harmonics");
  } else if (item.HasSubItem("Harmonics")) {
    child = item.GetSubItem();
  } else {
    return;
  }
  StoreFlagArray(context.WithItem(child), "Item", switches, count, 0, true);
  if (child->GetAttributeCount() == 0 && child->GetSubItemCount() == 0) item.RemoveSubItem(child, false);
}
