#pragma once

#include <cstdint>

#include "gui/controls/base/YValueLink.h"
#include "gui/controls/base/YControl.h"

// A direction in screen terms: x to the right, y downwards.
struct YVector2D {
  double x = 1.0;
  double y = 0.0;
  constexpr bool operator==(const YVector2D&) const = default;
};

// The 2-D vector editor ("vector2deditor"): a unit vector drawn as a line from the centre of a
// circle. The left button pressed or dragged points it from the centre towards the pointer;
// values from the description or saved state are brought to length 1 too (the zero vector stays).
// Before anything sets it the vector points right. GUI thread only.
class YVector2DEditor : public YControl {
 public:
  // Bound like a YValueLink: a link holding its own value leaves the editor its own storage,
  // taking the value when the link's was written; a link to other storage is used directly.
  YVector2DEditor(YControl* parent, const YString& name, const YValueLink<YVector2D>& link = YValueLink<YVector2D>());

  YVector2D GetVector() const { return vector.Get(); }
  const YValueLink<YVector2D>& GetVectorLink() const { return vector; }
  // The rule for values from the description and state: a pair within 1e-10 of the stored one in
  // both components is not stored again; others are stored, normalised unless zero. Pairs that
  // are not finite are refused.
  void SetPair(double x, double y);

  void ReadDefinition(YXMLItem& node) override;
  bool SaveState(YXMLItem& node) override;
  void LoadState(YXMLItem& node) override;
  void ExportHelp(YXMLItem& node) override;
  void GetContentSize(std::int32_t& width, std::int32_t& height) override;
  void Paint(YDrawer& drawer) override;
  std::int32_t OnEvent(YInputEvent* event) override;

 private:
  YPoint GetCentre() const;
  std::int32_t GetRadius() const;

  YValueLink<YVector2D> vector{YVector2D{}};
};
