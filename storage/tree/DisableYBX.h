#pragma once

#include <cstdint>

struct YStoreContext;

// The process-wide switch "DisableYBX": non-zero makes the savers of trees write XML text instead of
// YBX. It starts at 0 and is kept with the global GUI settings; any thread may read it.
std::int32_t GetDisableYBX();
void SetDisableYBX(std::int32_t value);

// The switch's part of the global GUI settings item: loading takes the attribute "DisableYBX" (0
// when absent); saving writes it when the switch is set and removes it when not.
void StoreDisableYBX(const YStoreContext& context);
