#include "analyzer/axes/YGraphZoomState.h"

#include "storage/store/StoreSettings.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"

namespace {

constexpr double kHighestMinimum = 0.9999999999;
constexpr double kSmallestSpan = 1e-10;

// The ends of one axis as a load leaves them; a minimum that is not a number has no order, so it
// takes the whole view's. A view never starts before the axis.
void LimitRange(double& minimum, double& maximum) {
  if (!(minimum <= kHighestMinimum)) minimum = minimum > kHighestMinimum ? kHighestMinimum : 0.0;
  if (minimum < 0.0) minimum = 0.0;
  if (!(maximum <= 1.0)) maximum = 1.0;
  if (maximum < minimum + kSmallestSpan) maximum = minimum + kSmallestSpan;
}

void StoreRange(const YStoreContext& context, const char* minKey, const char* maxKey, double& minimum,
                double& maximum) {
  if (context.IsSaving()) {
    double low = minimum;
    double high = maximum;
    LimitRange(low, high);
    StoreDouble(context, YString::Literal(minKey), low, 0.0);
    StoreDouble(context, YString::Literal(maxKey), high, 1.0);
    return;
  }
  StoreDouble(context, YString::Literal(minKey), minimum, 0.0);
  StoreDouble(context, YString::Literal(maxKey), maximum, 1.0);
  LimitRange(minimum, maximum);
}

}  // namespace

void YGraphZoomState::Store(const YStoreContext& context, const YString& key) {
  YXMLItem* item = context.item->GetOrAddSubItem(key);
  const YStoreContext own = context.WithItem(item);
  StoreRange(own, "MinX", "MaxX", MinX, MaxX);
  StoreRange(own, "MinY", "MaxY", MinY, MaxY);
  StoreSwitch(own, YString::Literal("LX"), LX, false);
  StoreSwitch(own, YString::Literal("LY"), LY, false);
  if (item->GetAttributeCount() == 0 && item->GetSubItemCount() == 0) item->Delete();
}
