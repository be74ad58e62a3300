#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/streams/YMemoryStream.h"
#include "plugin/base/YAudioPlugin.h"
#include "product/CustomPlugin.h"
#include "product/ProductDefinition.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"

// Products as the adapters make them, and their states as trees.

inline const YPluginCreationInfo& ProductInfo() {
  static const YPluginCreationInfo info{nullptr, YString("Kelvory"), YString("Kelvory")};
  return info;
}

// Constructed and after-created, as once an adapter has bound it.
inline std::unique_ptr<CustomPlugin> ReadyProduct() {
  auto plugin = std::make_unique<CustomPlugin>(ProductInfo());
  plugin->AfterCreate();
  return plugin;
}

// The product's definition with a change, compressed as the compiled-in one is.
inline std::vector<std::uint8_t> DefinitionBytes(const std::function<void(YXMLItem&)>& change) {
  YXMLItem root;
  LoadProductDefinition(root);
  change(root);
  YMemoryStream stream;
  root.SaveToStream(stream, true);
  const std::uint8_t* data = stream.GetData();
  return std::vector<std::uint8_t>(data, data + stream.GetSize());
}

// A product of a changed definition, not yet after-created.
inline std::unique_ptr<CustomPlugin> ProductOf(const std::function<void(YXMLItem&)>& change) {
  const std::vector<std::uint8_t> bytes = DefinitionBytes(change);
  return std::make_unique<CustomPlugin>(ProductInfo(), YDefinitionBytes{bytes.data(), bytes.size()});
}

inline void SaveState(CustomPlugin& plugin, YXMLItem& root) {
  YAudioPlugin::StoreLock(plugin, YStoreContext{YStoreContext::kSaving, &root});
}

inline void LoadState(CustomPlugin& plugin, YXMLItem& root) {
  YAudioPlugin::StoreLock(plugin, YStoreContext{0, &root});
}

// The product's public multiparameters, the first of its multiparameters.
constexpr std::int32_t kPublic = 29;

inline std::vector<double> LiveValues(const CustomPlugin& plugin, std::int32_t count) {
  std::vector<double> values;
  for (std::int32_t i = 0; i < count; ++i) values.push_back(plugin.GetMultiParameterValue(i));
  return values;
}

// The doubles a slot child holds; empty when it is absent.
inline std::vector<double> SlotChild(YXMLItem& root, const char* name) {
  YXMLItem* child = root.FindSubItem(YString::Literal(name));
  if (child == nullptr) return {};
  std::vector<double> values(64, -1.0);
  const std::int64_t bytes = child->ReadValueBuffer(values.data(), 64 * 8, false, 1);
  values.resize(static_cast<std::size_t>(bytes / 8));
  return values;
}

inline void SetSlotChild(YXMLItem& root, const char* name, const std::vector<double>& values) {
  root.GetOrAddSubItem(YString::Literal(name))
      ->SetValueBuffer(values.data(), static_cast<std::int64_t>(values.size() * sizeof(double)), false);
}
