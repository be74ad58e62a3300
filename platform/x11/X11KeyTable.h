#pragma once

#include <cstdint>

namespace platform {

// The virtual-key code controls know for an X key symbol (its unshifted one); 0 for keys they
// have no code for.
std::int32_t VirtualKeyFromKeySym(unsigned long keySym);

}  // namespace platform
