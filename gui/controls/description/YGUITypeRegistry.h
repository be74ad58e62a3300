#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "foundation/containers/YGUITypeRegistryBase.h"
#include "gui/controls/description/YGUIElementType.h"
#include "gui/controls/description/YGUIValueType.h"
#include "gui/controls/description/YTypeRegistry.h"

class YControl;
class YValue;
class YXMLItem;

// The registry of the GUI description language: 47 element names in 32 buckets and 30 value-type
// names in 8, held by the framework state from the first description read on. Built whole once and
// read-only after; GUI thread only.
//
// What an element or a value type builds comes from the layer that owns its class, installed at
// start-up by name. Until then an element builds a plain control (of the control type of its name
// when it has one, else "control") and a layout element nothing; a value type builds no value.
class YGUITypeRegistry : public YGUITypeRegistryBase {
 public:
  using ElementCreator = void (*)(YControl* parent, YXMLItem& node, bool inLayout);
  // One row of a layer's table of element creators.
  struct NamedElementCreator {
    const char* name;
    ElementCreator creator;
  };
  using ValueCreator = YValue* (*)(YXMLItem& node);

  static constexpr std::int32_t kElementCount = 47;
  static constexpr std::int32_t kLayoutElementCount = 10;
  static constexpr std::int32_t kValueTypeCount = 30;
  // In registration order.
  static const char* const kElementNames[kElementCount];
  static const char* const kValueTypeNames[kValueTypeCount];

  // Registers every name of both tables, in their order.
  YGUITypeRegistry();
  // The value types go first, then the elements.
  ~YGUITypeRegistry() override;

  void RegisterElement(const YString& name);
  void RegisterValueType(const YString& name);

  // The element named as node is, or null.
  YGUIElementType* FindElement(const YXMLItem& node) const;
  // A new value of the type node's "type" names; null for a name not registered. A node without
  // "type" raises "Could not find required attribute (type).".
  std::unique_ptr<YValue> CreateValue(YXMLItem& node) const;

  const YTypeRegistry<YGUIElementType, 32>& GetElements() const { return elements; }
  const YTypeRegistry<YGUIValueType, 8>& GetValueTypes() const { return valueTypes; }

  // The owning layers' creators, by registered name; false for a name not in the tables. Also
  // reaches a registry that exists already. "int" and "int32" share one creator.
  static bool InstallElementCreator(const char* name, ElementCreator creator);
  // Each row's creator (on), or none in its place (off): a layer's Install and Uninstall.
  static void InstallElementCreators(std::span<const NamedElementCreator> rows, bool on);
  static bool InstallValueCreator(const char* name, ValueCreator creator);

 private:
  YTypeRegistry<YGUIElementType, 32> elements;
  YTypeRegistry<YGUIValueType, 8> valueTypes;
};

// The framework state's registry, built on the first call. GUI thread only.
YGUITypeRegistry& EnsureTypeRegistry();
