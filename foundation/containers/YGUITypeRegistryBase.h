#pragma once

// What the framework state knows of the GUI description registry: that it owns it and ends it.
// The GUI layer derives the registry, with its names and creators, and builds it on first use.
class YGUITypeRegistryBase {
 public:
  virtual ~YGUITypeRegistryBase() = default;
};
