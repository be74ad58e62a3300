#pragma once

#include "plugin/base/YPresetServices.h"
#include "storage/tree/YXMLItem.h"
#include "support/Trees.h"

// Preset services whose header writes name "Header" and then accepts or declines the preset.
class HeaderPresetServices final : public YPresetServices {
 public:
  bool StorePresetHeader(YXMLItem& item, bool) override {
    item.SetAttribute("name", TextValue("Header"));
    return accept;
  }
  bool accept = false;
};
