#include "analyzer/axes/YMeterScale.h"

#include <memory>

#include "analyzer/axes/YLevelAxis.h"

namespace {

std::unique_ptr<YGraphAxis> MakeMeterAxis(std::int32_t type) {
  if (type == 3) return std::make_unique<YLevelAxis>(0);
  auto axis = std::make_unique<YGraphAxis>();
  switch (type) {
    case 1:
      axis->SetPercent(0, 100, 20);
      break;
    case 2:
      axis->SetPercent(-100, 100, 20);
      break;
    case 4:
      axis->SetLinearWithUnit(-48.0, 48.0, 6, "dB");
      break;
    case 5:
      axis->SetLinearWithUnit(-80.0, 0.0, 10, "dB");
      break;
    case 6:
      axis->SetLinearWithUnit(-40.0, 0.0, 10, "dB");
      break;
    case 7:
      axis->SetLinearWithUnit(-18.0, 9.0, 3, "LU");
      break;
    case 8:
      axis->SetLinearWithUnit(-36.0, 18.0, 6, "LU");
      break;
    default:
      axis->SetLinearWithUnit(-54.0, 27.0, 9, "LU");
      break;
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
  if (type < 1 || type > kTypeCount) return false;
  YGraphAxis*& axis = axes[type - 1];
  if (axis == nullptr) axis = MakeMeterAxis(type).release();
  return axis->Layout(measurer, rect, orientation, layout, options, viewStart, viewEnd, fontIndex);
}

const YGraphAxis* YMeterScale::GetAxis(std::int32_t ofType) const {
  return ofType >= 1 && ofType <= kTypeCount ? axes[ofType - 1] : nullptr;
}
