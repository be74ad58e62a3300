/*
 * Holds one process-wide number in an atomic and moves it to or from a settings item, in the
 * direction the context gives.
 */
#include "storage/tree/DisableYBX.h"

#include <atomic>

#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"

namespace {

std::atomic<std::int32_t> disableYBX{0};

}  // namespace

std::int32_t GetDisableYBX() { return disableYBX.load(std::memory_order_relaxed); }

void SetDisableYBX(std::int32_t value) { disableYBX.store(value, std::memory_order_relaxed); }

void StoreDisableYBX(const YStoreContext& context) {
  const YHashedName key("DisableYBX");
  if (!context.IsSaving()) {
    // GetAttribute reads the node that HasAttribute has just cached, so the test must come first.
    SetDisableYBX(context.item->HasAttribute(key) ? context.item->GetAttribute().AsInt32() : 0);
    return;
  }
  const std::int32_t value = GetDisableYBX();
  if (value == 0) {
    context.item->RemoveAttribute(key);
    return;
  }
  YVariant number;
  number.SetInt32(value);
  context.item->SetAttribute(key, number);
}
