#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "product/YAudioPluginModularEffect.h"
#include "product/YPluginState.h"

class YParameter;

// The compressed YBX bytes a product definition is read from.
struct YDefinitionBytes {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
};

// The product Kelvory: a modular effect whose counts, switches and look come from its definition.
class CustomPlugin : public YAudioPluginModularEffect {
 public:
  // Built from the compiled-in definition.
  explicit CustomPlugin(const YPluginCreationInfo& info);
  // Built from other definition bytes; what the loader refuses reaches the caller.
  CustomPlugin(const YPluginCreationInfo& info, YDefinitionBytes definition);

  // Null unless the definition names a ceiling parameter; not owned.
  YParameter* ceilingParameter = nullptr;
  // The state block with the definition tree; it lives as long as the plug-in.
  std::unique_ptr<YPluginState> state;
};
