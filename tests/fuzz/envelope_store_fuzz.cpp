// Envelopes come from host chunks and presets: whatever tree holds them, the loaded points must be
// finite and inside the ranges their fields allow, and compiling and evaluating them must be safe.
#include <cmath>
#include <cstdint>

#include "dsp/curves/EvaluateBreakpointCurve.h"
#include "dsp/curves/YEnvelope.h"
#include "dsp/curves/YEnvelopeCurve.h"
#include "storage/store/PresetTreeMark.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzTree.h"

namespace {

// X and Y need the explicit finite test because they have no range check here; for the other
// fields a NaN already fails the comparisons.
void CheckPoints(const YEnvelope& envelope) {
  for (const YControlPoint* point : envelope.Points) {
    FuzzCheck(std::isfinite(point->X) && std::isfinite(point->Y));
    FuzzCheck(point->Curvature >= -1.0 && point->Curvature <= 1.0);
    FuzzCheck(point->CurvatureX >= -1.0 && point->CurvatureX <= 1.0);
    FuzzCheck(point->SmoothX1 >= 0.0 && point->SmoothX1 <= 1.0 && point->SmoothX2 >= 0.0 && point->SmoothX2 <= 1.0);
    FuzzCheck(point->Type >= 0 && point->Type < YControlPoint::TypeCount);
    FuzzCheck(point->SmoothingType == 0 || point->SmoothingType == 1);
  }
}

// Nothing here catches exceptions, so one that escapes a load, an evaluation or the save ends the
// run as a failure.
void LoadAndEvaluate(YXMLItem& item, bool storeRanges, bool update) {
  YEnvelope envelope;
  if (storeRanges) envelope.Flags |= YEnvelope::StoreRanges;
  envelope.Store(YStoreContext{0, &item}, update);
  CheckPoints(envelope);
  YEnvelopeCurve curve;
  curve.Build(envelope, false, false);
  float block[96];
  // Starts below MinX and runs past MaxX: for a range of 0 to 1 the positions go from -0.1 to -0.1
  // + 95/80 = 1.0875.
  curve.FillRamp(block, envelope.MinX - 0.1, (envelope.MaxX - envelope.MinX) / 80, 96);
  float positions[8] = {-1.0f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 2.0f, NAN};
  EvaluateBreakpointCurve(curve, block, positions, 8);
  for (const float x : positions) curve.GetValue(x);
  // The saved tree is not compared with anything; this only runs the saving path on whatever the
  // load left.
  YXMLItem saved("Envelope");
  envelope.Store(YStoreContext{YStoreContext::kSaving, &saved}, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  YXMLItem tree;
  if (!LoadFuzzTree(data, size, tree)) return 0;
  for (const std::uint8_t mark : {std::uint8_t{0}, kPresetTreeMark}) {
    tree.SetFlags(mark);
    // Visits the root and then its direct children, not deeper items. The mark is set on the root
    // alone.
    for (YXMLItem* item = &tree; item != nullptr; item = item == &tree ? tree.GetFirstSubItem() : item->GetNext()) {
      LoadAndEvaluate(*item, false, false);
      LoadAndEvaluate(*item, true, true);
    }
  }
  return 0;
}
