#pragma once

#include "foundation/text/YString.h"

// One name of the GUI description language with what builds it. The registry owns its entries.
class YGUIRegistryEntry {
 public:
  explicit YGUIRegistryEntry(const YString& name) : name(name) {}
  virtual ~YGUIRegistryEntry() = default;
  YGUIRegistryEntry(const YGUIRegistryEntry&) = delete;
  YGUIRegistryEntry& operator=(const YGUIRegistryEntry&) = delete;

  const YString& GetName() const { return name; }

 private:
  YString name;
};
