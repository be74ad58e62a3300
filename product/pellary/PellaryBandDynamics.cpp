/*
 * Resets one band's dynamics and moves them to or from the band's item, with the same code for
 * both directions; context.IsSaving() tells them apart. The switches GainShapeEnabled and
 * LinkGridEnabled are handled before the data they guard, so a load decides by the value it has
 * just read. Loaded detector times and link cells pass through LoadedTime and LoadedCell before
 * they are kept. The link grid needs its size before a load, because StoreLinkGrid visits only the
 * cells present.
 */
#include "product/pellary/PellaryBandDynamics.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "foundation/math/LogFrequencyRange.h"
#include "foundation/text/YFormatter.h"
#include "storage/store/StoreKeyword.h"
#include "storage/store/StoreSettings.h"
#include "storage/store/StoredFields.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

constexpr const char* kDynamicsModes[] = {"Filtered compensated", "Filtered", "Entire spectrum"};
constexpr const char* kDynamicsShapes[] = {"Linear", "Squared", "Logarithmic"};

// Row 0, column 1 gives "LinkGrid01"; both indices count from 0.
YString LinkGridKey(std::int32_t row, std::int32_t column) {
  // Row and column run together, so "LinkGrid111" is both (1, 11) and (11, 1); stored files have
  // such keys, and only grids of 11 channels or more can meet the clash.
  YString key("LinkGrid");
  key.Append(FormatInteger(row, 10, 0, u' '));
  key.Append(FormatInteger(column, 10, 0, u' '));
  return key;
}

// A cell as stored; one that is not a finite float is the neutral 1.0.
float LoadedCell(const YVariant& stored) {
  const double value = stored.AsDouble();
  // The range is tested before the cast because converting a double beyond float's range is
  // undefined: 1e39 is finite as a double but becomes 1.0 here.
  return std::isfinite(value) && std::fabs(value) <= FLT_MAX ? static_cast<float>(value) : 1.0f;
}

// A stored time within its parameter's range; one that is not a number is the default. The
// detector windows are made as long as these times, so a file's 1e30 s would cost gigabytes.
double LoadedTime(double seconds, double longest, double fallback) {
  // NaN needs its own test, since clamp compares with < and would hand it back unchanged. Infinity
  // becomes longest and a negative time 0.
  return std::isnan(seconds) ? fallback : std::clamp(seconds, 0.0, longest);
}

}  // namespace

constinit YKeywordTable<3> PellaryDynamicsModeKeywords{kDynamicsModes};
constinit YKeywordTable<3> PellaryDynamicsShapeKeywords{kDynamicsShapes};

PellaryBandDynamics::PellaryBandDynamics() { Reset(DefaultBandWidth); }

void PellaryBandDynamics::Reset(double width) {
  Enabled = true;
  Band = nullptr;
  // Assigns only the base class part, so the detector values take the defaults written in
  // PellaryDynamicsValues and the fields declared in this class are untouched.
  static_cast<PellaryDynamicsValues&>(*this) = PellaryDynamicsValues{};
  ResizeLinkGrid(2, 2);
  // Resizing keeps old values in kept cells and starts added ones at 0, so every cell is written
  // to reach the neutral 1.0.
  for (LinkGridRow& row : LinkGrid) {
    for (float& cell : row) cell = 1.0f;
  }
  LinkGridEnabled = false;
  Mode = PellaryDynamicsMode::FilteredCompensated;
  Shape = PellaryDynamicsShape::Squared;
  InputMeasurement = false;
  SideChain = false;
  HighPass = kLogFrequencyLow;
  HighPassWidth = width;
  LowPass = kLogFrequencyHigh;
  LowPassWidth = width;
  BandPassEnabled = false;
  GainShape.SetLine(0.0, 1.0);
  GainShapeEnabled = false;
  GainShapeShift = 0.0;
  GainShapeScale = 1.0;
  HarmonicsByFundamental = false;
}

void PellaryBandDynamics::ResizeLinkGrid(std::int32_t rows, std::int32_t columns) {
  // The rows have to exist before their columns are set. Negative counts are taken as 0.
  LinkGrid.SetCount(rows > 0 ? rows : 0);
  for (LinkGridRow& row : LinkGrid) row.SetCount(columns > 0 ? columns : 0);
}

void PellaryBandDynamics::Store(const YStoreContext& context, double defaultWidth) {
  using D = PellaryBandDynamics;
  static constexpr YStoredField<D> kDetectorFields[] = {
      {"Dynamics.Enabled", &D::Enabled, true},
      {"Dynamics.Depth", &D::Depth, 0.0},
      {"Dynamics.Attack", &D::Attack, 0.0},
      {"Dynamics.Release", &D::Release, 0.0},
      {"Dynamics.RMSLength", &D::RMSLength, 0.002},
      {"Dynamics.PeakHold", &D::PeakHold, 0.002},
      {"Dynamics.Threshold", &D::Threshold, 0.0},
      {"Dynamics.LevelGain", &D::LevelGain, 0.0},
      {"Dynamics.LinkChannels", &D::LinkChannels, 1.0},
      {"Dynamics.DetectorDelay", &D::DetectorDelay, 0.0},
      {"Dynamics.Transient", &D::Transient, 0.0},
  };
  StoreFields(context, *this, kDetectorFields);
  // Limits are applied only on loading, so a save never alters the live record. A stored Attack of
  // -1 loads as 0.
  if (!context.IsSaving()) {
    using Longest = PellaryLongestDetectorTimes;
    constexpr PellaryDynamicsValues reset;
    Attack = LoadedTime(Attack, Longest::Attack, reset.Attack);
    Release = LoadedTime(Release, Longest::Release, reset.Release);
    RMSLength = LoadedTime(RMSLength, Longest::RMSLength, reset.RMSLength);
    PeakHold = LoadedTime(PeakHold, Longest::PeakHold, reset.PeakHold);
    DetectorDelay = LoadedTime(DetectorDelay, Longest::DetectorDelay, reset.DetectorDelay);
  }
  StoreKeyword(context, "Dynamics.Mode", Mode, PellaryDynamicsModeKeywords, PellaryDynamicsMode::FilteredCompensated,
               PellaryDynamicsMode::FilteredCompensated);
  // An absent shape is "Linear", which is never written, although a reset record is "Squared".
  StoreKeyword(context, "Dynamics.Shape", Shape, PellaryDynamicsShapeKeywords, PellaryDynamicsShape::Linear,
               PellaryDynamicsShape::Squared);
  static constexpr YStoredField<D> kSourceFields[] = {
      {"Dynamics.InputMeasurement", &D::InputMeasurement, false},
      {"Dynamics.SideChain", &D::SideChain, false},
      {"Dynamics.BandPassEnabled", &D::BandPassEnabled, false},
      {"Dynamics.HighPass", &D::HighPass, kLogFrequencyLow},
  };
  StoreFields(context, *this, kSourceFields);
  // This default is an argument known only at run time, so the field cannot sit in the constexpr
  // tables above.
  StoreDouble(context, "Dynamics.HighPassQ", HighPassWidth, defaultWidth);
  StoreDouble(context, "Dynamics.LowPass", LowPass, kLogFrequencyHigh);
  StoreDouble(context, "Dynamics.LowPassQ", LowPassWidth, defaultWidth);
  StoreBool(context, "Dynamics.GainShapeEnabled", GainShapeEnabled, false);
  if (GainShapeEnabled) {
    StoreDouble(context, "Dynamics.GainShapeShift", GainShapeShift, 0.0);
    StoreDouble(context, "Dynamics.GainShapeScale", GainShapeScale, 1.0);
    GainShape.Store(context.WithItem(context.item->GetOrAddSubItem("DynamicGainShape")), true);
    // A stored shape without points would leave the enabled gain shape empty, so it gets the same
    // line from 0 to 1 as Reset.
    if (!context.IsSaving() && GainShape.GetCount() == 0) GainShape.SetLine(0.0, 1.0);
  }
  StoreBool(context, "Dynamics.LinkGridEnabled", LinkGridEnabled, false);
  // While the switch is off, a save writes no cells and a load keeps those in memory.
  if (LinkGridEnabled) StoreLinkGrid(context);
  StoreBool(context, "Dynamics.HarmonicsByFundamental", HarmonicsByFundamental, false);
}

void PellaryBandDynamics::StoreLinkGrid(const YStoreContext& context) {
  // The grid's size is the module's, not stored: only the cells of the present grid are.
  YXMLItem& item = *context.item;
  for (std::int32_t r = 0; r < LinkGrid.GetCount(); ++r) {
    LinkGridRow& row = LinkGrid[r];
    for (std::int32_t c = 0; c < row.GetCount(); ++c) {
      const YString key = LinkGridKey(r, c);
      float& cell = row[c];
      if (context.IsSaving()) {
        // Neutral cells are left out of the item. The floats nearest 1.0 differ from it by about
        // 6e-8, so any other number is written; the negated test also skips NaN, which compares
        // false.
        if (!(std::fabs(cell - 1.0f) >= 1e-10f)) continue;
        YVariant value;
        value.SetFloat(cell);
        item.SetAttribute(key, value);
      } else {
        // GetAttribute() takes no key and reads the attribute HasAttribute has just found, so the
        // two calls must stay together in this order. An absent key means 1.0, matching what
        // saving leaves out, and overwrites whatever the cell held before.
        cell = item.HasAttribute(key) ? LoadedCell(item.GetAttribute()) : 1.0f;
      }
    }
  }
}
