#pragma once

#include <array>
#include <cstdint>

#include "foundation/graphics/YRect.h"
#include "gui/controls/base/YLayout.h"
#include "gui/controls/layouts/YLineLayout.h"

// One control in each corner of the area and a line of controls along each edge; scroll
// containers and graph editors put their scroll bars and corner pieces in one. Children come in
// by "target" ("corner0" top left … "corner3" bottom right, "left", "top", "right", "bottom").
class YCornerLayout : public YLayout {
 public:
  enum Corner : std::int32_t { kTopLeft = 0, kTopRight = 1, kBottomLeft = 2, kBottomRight = 3 };
  enum Edge : std::int32_t { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };

  explicit YCornerLayout(YControl* owner);
  ~YCornerLayout() override;

  // "Invalid target for corner layout." for a target outside the eight names.
  void ReadControlDefinition(YControl& control, YXMLItem& node) override;
  // Controls come in only by their target.
  void AddControl(YControl&) override {}
  // A corner whose control leaves is empty again.
  void DetachControl(YControl& control) override;
  YRect Arrange(YControl& owner, const YRect& area) override;
  void Measure(YControl& owner, YLayoutMeasure& measure, const YControlSizeGetter& getter) override;
  std::uint8_t GetStretchFlags() override;

  // A second control for an occupied corner detaches the first.
  void SetCorner(Corner corner, YControl& control);
  void AddToEdge(Edge edge, YControl& control);
  YControl* GetCorner(Corner corner) const { return corners[static_cast<std::size_t>(corner)]; }

 private:
  // The thickness of the four side strips, and the least room between them.
  struct Parts : YEdges {
    std::int32_t innerWidth = 0;
    std::int32_t innerHeight = 0;
  };
  Parts MeasureParts(YControl& owner);
  bool IsShown(Corner corner) const;
  bool HasCorner() const;

  // Left and right are columns, top and bottom rows.
  YLineLayout lines[4] = {YLineLayout(nullptr, YLineLayout::kVertical), YLineLayout(nullptr, YLineLayout::kHorizontal),
                          YLineLayout(nullptr, YLineLayout::kVertical), YLineLayout(nullptr, YLineLayout::kHorizontal)};
  std::array<YControl*, 4> corners{};
};
