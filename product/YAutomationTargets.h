#pragma once

#include <cstdint>

#include "plugin/base/YShapeAutomation.h"

class YXMLItem;

// Which editor shapes the product exposes to host automation, and how many modulators and
// multiparameters a modular plug-in nested in another one makes for itself. Read from the product
// definition's root; a key the definition leaves out keeps the default below.
struct YAutomationTargets {
  YShapeAutomation shape;
  std::int32_t modularExMods = 1;
  std::int32_t modularExMPs = 0;
};

// Every field from the root's attribute of its key (switches keep the value's low byte, non-zero
// being on), else its default. The counts are taken as they stand; their users bound them.
void ReadAutomationTargets(YAutomationTargets& record, YXMLItem& root);
