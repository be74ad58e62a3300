#pragma once

#include <cstdint>

#include "foundation/text/YString.h"
#include "storage/store/YStoreContext.h"

class YXMLItem;

// What controls, plug-ins and other storable objects share: their own two-way Store, and the
// preset operations built on it.
class YStorableObject {
 public:
  virtual ~YStorableObject() = default;
  // An extension interface of the object; none here.
  virtual void* QueryExtension(std::int32_t) { return nullptr; }
  // The "name" attribute of a preset item, "Unnamed preset" when it is empty.
  virtual YString ReadPresetName(const YXMLItem& item) const;
  // The header step, then the object's own Store in saving mode when that step succeeds; returns
  // whether it did.
  virtual bool StorePreset(YXMLItem& item);
  // The object's own Store in loading mode.
  virtual void RestorePreset(YXMLItem& item);
  // Called after random settings were restored; nothing here.
  virtual void PresetHook() {}

  virtual void Store(const YStoreContext& context) = 0;

 protected:
  // The header a preset starts with; true when the object's own store may follow.
  virtual bool StorePresetHeader(YXMLItem&) { return true; }
};
