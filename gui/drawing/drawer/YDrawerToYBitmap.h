#pragma once

#include "gui/drawing/drawer/YOwnStyleDrawer.h"

class YBitmap;

// The software drawer: paints into a 32-bit YBitmap, clipped to the bitmap's clip rectangle (so
// every drawer on one bitmap shares it). Each painting operation runs in a guard: a YException is
// dropped, anything else logged as "SYSTEM EXCEPTION! YDrawerToYBitmap::<operation>"; pixels
// written before stay. Without a target nothing is drawn, the size is 0 and the clip empty.
class YDrawerToYBitmap : public YOwnStyleDrawer<YDrawer> {
 public:
  YDrawerToYBitmap(YDrawerStyle* style, const YDrawOwner* owner, YBitmap* target = nullptr);

  YBitmap* GetTarget() const { return target; }
  void SetTarget(YBitmap* bitmap) { target = bitmap; }
  std::int32_t GetLineRunCount() const { return lineRunCount; }

  Y_DRAWER_SURFACE_OVERRIDES

 private:
  // PaintHorizontalGraph with a fill colour that changes along the curve.
  void PaintHorizontalGraphColumns(const YAlignedArray<YPointF, 32>& points, std::int32_t baseLevel,
                                   const YColorSource& colors, std::int32_t mode, YPoint offset);

  YBitmap* target;
  std::int32_t lineRunCount = 0;
};
