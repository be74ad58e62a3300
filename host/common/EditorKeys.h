#pragma once

#include <cstdint>

class YPluginEditorRoot;

// The keys a host's key call says are held, as YEditorInputEvent::ModifierBits. VST 2.4: Shift 1,
// Alt 2, Ctrl 8 (4 is the Mac's Control). VST 3: Shift 1, Alt 2, Ctrl 4 (8 is the Windows key).
std::uint8_t ModifiersFromVST2(std::uint8_t modifiers);
std::uint8_t ModifiersFromVST3(std::int16_t modifiers);

// The key translation of both VST editors: a host key stroke (a character, or 0 and a VST virtual
// key) becomes a character event and, for letters, digits and the named keys, a key event with a
// Windows virtual-key code, injected into the editor root. The keys held are those the host gave
// (ModifierBits): the events carry them, and their handlers read them as the held keys, since a
// key the host delivers may never have reached the desktop. True when the editor handled either.
bool ProcessVSTKeyDown(std::int32_t character, std::int32_t virtualKey, std::uint8_t modifiers,
                       YPluginEditorRoot& root, bool down);

// The editor's size as hosts are told it: the root's size, or with its alternate size in use the
// wider of the two widths and the alternate height; with zeroSmall a side of 4 or less is 0.
void GetEditorSize(const YPluginEditorRoot& root, bool zeroSmall, std::int32_t& width, std::int32_t& height);
