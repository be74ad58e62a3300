#pragma once

#include <cstdint>

class YPluginEditorRoot;

// The key translation of both VST editors: a host key stroke (a character, or 0 and a VST virtual
// key) becomes a character event and, for letters, digits and the named keys, a key event with a
// Windows virtual-key code, injected into the editor root. True when the editor handled either.
bool ProcessVSTKeyDown(std::int32_t character, std::int32_t virtualKey, YPluginEditorRoot& root, bool down);

// The editor's size as hosts are told it: the root's size, or with its alternate size in use the
// wider of the two widths and the alternate height; with zeroSmall a side of 4 or less is 0.
void GetEditorSize(const YPluginEditorRoot& root, bool zeroSmall, std::int32_t& width, std::int32_t& height);
