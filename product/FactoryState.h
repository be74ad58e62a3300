#pragma once

#include <cstddef>
#include <cstdint>

class YXMLItem;

// The factory state "YXXXsettings" as compiled in from definition/factory.xml: zlib YBX. It is a
// whole stored state of the product: the chain of eight processors in lane 0 with their module
// settings, and the 30 multiparameters the host sees.
extern const std::uint8_t kFactoryState[];
extern const std::size_t kFactoryStateSize;

// Reads the compiled-in factory state into root, which is cleared first.
void LoadFactoryState(YXMLItem& root);
