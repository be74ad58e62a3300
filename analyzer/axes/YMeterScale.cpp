/*
 * Chooses one of nine meter axes by type and forwards the layout to it. An axis is created on its
 * first layout and stays in its slot, so later layouts and GetAxis see the same object until the
 * destructor deletes it.
 */
#include "analyzer/axes/YMeterScale.h"

#include <memory>

#include "analyzer/axes/YLevelAxis.h"

namespace {

// The level scales of types 4 to 9.
struct UnitScale {
  double min;
  double max;
  std::int32_t step;
  const char* unit;
};
// Indexed by type - 4, so the order of the rows is the order of the types.
constexpr UnitScale kUnitScales[6] = {{-48.0, 48.0, 6, "dB"}, {-80.0, 0.0, 10, "dB"}, {-40.0, 0.0, 10, "dB"},
                                      {-18.0, 9.0, 3, "LU"},  {-36.0, 18.0, 6, "LU"}, {-54.0, 27.0, 9, "LU"}};

// Expects a type from 1 to 9, which Layout checks beforehand; a larger one would index past the
// table.
std::unique_ptr<YGraphAxis> MakeMeterAxis(std::int32_t type) {
  if (type == 3) return std::make_unique<YLevelAxis>(0);
  auto axis = std::make_unique<YGraphAxis>();
  if (type <= 2) {
    axis->SetPercent(type == 1 ? 0 : -100, 100, 20);
  } else {
    const UnitScale& scale = kUnitScales[type - 4];
    axis->SetLinearWithUnit(scale.min, scale.max, scale.step, YString::Literal(scale.unit));
  }
  return axis;
}

}  // namespace

YMeterScale::~YMeterScale() {
  for (YGraphAxis* axis : axes) delete axis;
}

bool YMeterScale::Layout(YCaptionMeasurer* measurer, const YAxisRect& rect, std::int32_t orientation,
                         YAxisLayout& layout, const YAxisLayoutOptions& options, double viewStart, double viewEnd,
                         std::int32_t fontIndex) {
  // The type starts at 0, so nothing is laid out until SetType has chosen one.
  if (type < 1 || type > kTypeCount) return false;
  // A reference to the slot, so that the new axis is stored for later calls.
  YGraphAxis*& axis = axes[type - 1];
  if (axis == nullptr) axis = MakeMeterAxis(type).release();
  return axis->Layout(measurer, rect, orientation, layout, options, viewStart, viewEnd, fontIndex);
}

const YGraphAxis* YMeterScale::GetAxis(std::int32_t ofType) const {
  return ofType >= 1 && ofType <= kTypeCount ? axes[ofType - 1] : nullptr;
}
