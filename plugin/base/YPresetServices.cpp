/*
 * Holds the current preset services behind one atomic pointer and supplies the neutral behaviour
 * used while that pointer is null.
 */
#include "plugin/base/YPresetServices.h"

#include <atomic>

#include "storage/tree/YXMLItem.h"

namespace {

YPresetServices neutral;
std::atomic<YPresetServices*> installedServices{nullptr};

}  // namespace

YString YPresetServices::ReadPresetName(const YXMLItem& item) {
  return item.GetAttributeString(YString("name"), YString("Unnamed preset"));
}

bool YPresetServices::StorePresetHeader(YXMLItem&, bool) { return true; }

YPresetServices& GetPresetServices() {
  YPresetServices* services = installedServices.load(std::memory_order_acquire);
  return services != nullptr ? *services : neutral;
}

YPresetServices* SetPresetServices(YPresetServices* services) {
  // The replaced object is not deleted here; the release half pairs with the acquire load in
  // GetPresetServices.
  return installedServices.exchange(services, std::memory_order_acq_rel);
}
