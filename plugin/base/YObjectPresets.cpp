/*
 * Keeps an object's preset selection as plain text and makes collections through an installable
 * function, held in an atomic so that installing one and making a collection may happen on
 * different threads.
 */
#include "plugin/base/YObjectPresets.h"

#include <atomic>

#include "plugin/parameters/StoreText.h"

namespace {

std::atomic<YObjectPresetsMaker> installedMaker{nullptr};

}  // namespace

void YObjectPresets::SetKind(YStorableObject* newOwner, const YString& newKind) {
  owner = newOwner;
  kind = newKind;
}

void YObjectPresets::StoreCurrentPreset(const YStoreContext& context) {
  StoreText(context, "CurrentPresetID", currentID, !currentID.IsEmpty(), YString());
  StoreText(context, "CurrentPresetName", currentName, !currentName.IsEmpty(), YString());
}

std::unique_ptr<YObjectPresets> CreateObjectPresets() {
  const YObjectPresetsMaker maker = installedMaker.load(std::memory_order_acquire);
  if (maker != nullptr) {
    // A maker that answers null falls through to the neutral collection, so the caller still gets
    // an object.
    if (std::unique_ptr<YObjectPresets> made = maker()) return made;
  }
  return std::make_unique<YObjectPresets>();
}

YObjectPresetsMaker SetObjectPresetsMaker(YObjectPresetsMaker maker) {
  // The old maker comes back from the same atomic step, so a caller can reinstall it later.
  return installedMaker.exchange(maker, std::memory_order_acq_rel);
}
