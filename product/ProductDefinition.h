#pragma once

#include <cstddef>
#include <cstdint>

class YXMLItem;

// The product definition "plugin" as compiled in from definition/plugin.xml: zlib YBX.
extern const std::uint8_t kProductDefinition[];
extern const std::size_t kProductDefinitionSize;

// Reads the compiled-in definition into root, which is cleared first.
void LoadProductDefinition(YXMLItem& root);
