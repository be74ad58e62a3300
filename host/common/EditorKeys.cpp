/*
 * Translates host key strokes into editor events and works out the editor size told to hosts. The
 * modifier functions first turn each VST version's bits into the editor's own; ProcessVSTKeyDown
 * then injects up to two events per stroke, the character before the key, and reports whether
 * either was handled.
 */
#include "host/common/EditorKeys.h"

#include <algorithm>

#include "foundation/events/YInputStateScope.h"
#include "foundation/system/Guard.h"
#include "values/editing/YPluginEditorRoot.h"

namespace {

// What the digit keys give with Shift on a US keyboard.
constexpr char kShiftedDigits[10] = {')', '!', '@', '#', '$', '%', '^', '&', '*', '('};

// VST virtual keys 1 to 23 as Windows virtual-key codes; 0: not handled, -1: the space character.
constexpr std::int32_t kVirtualKeyCodes[24] = {0,  8,  9,  0,  13, 0,  27, -1, 34, 35, 36, 37,
                                               38, 39, 40, 33, 34, 0,  42, 13, 0,  45, 46, 47};

bool IsLetterOrDigit(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'); }

// ctrl is the bit that means Ctrl in the caller's format: given 9 is Shift and Ctrl from VST 2 but
// Shift alone from VST 3.
std::uint8_t Modifiers(std::uint32_t given, std::uint32_t ctrl) {
  std::uint8_t bits = 0;
  if ((given & 1) != 0) bits |= YEditorInputEvent::Shift;
  if ((given & 2) != 0) bits |= YEditorInputEvent::Alt;
  if ((given & ctrl) != 0) bits |= YEditorInputEvent::Ctrl;
  return bits;
}

}  // namespace

std::uint8_t ModifiersFromVST2(std::uint8_t modifiers) { return Modifiers(modifiers, 8); }

std::uint8_t ModifiersFromVST3(std::int16_t modifiers) { return Modifiers(std::uint16_t(modifiers), 4); }

bool ProcessVSTKeyDown(std::int32_t character, std::int32_t virtualKey, std::uint8_t modifiers,
                       YPluginEditorRoot& root, bool down) {
  // Kept outside the guarded block, so a character already handled still counts if that block ends
  // with its fallback of false.
  bool characterHandled = false;
  YInputStateScope held(modifiers);
  const bool handled = Guarded("ProcessVSTKeyDown", false, [&] {
    YEditorInputEvent event;
    event.modifiers = modifiers;
    root.GetCursorPosition(event.x, event.y);
    std::int32_t keyCode = 0;
    // Return and Backspace go out as key events only, without a character event.
    if (character == 13 || character == 8) {
      keyCode = character;
    } else {
      char16_t c = 0;
      if (character == 0) {
        const std::int32_t code = virtualKey >= 0 && virtualKey < 24 ? kVirtualKeyCodes[virtualKey] : 0;
        if (code == 0) return false;
        if (code > 0) keyCode = code;
        c = code < 0 ? u' ' : 0;
      } else {
        // Beyond one UTF-16 unit no event could carry it.
        if (character < 0 || character > 0xFFFF) return false;
        c = static_cast<char16_t>(character);
      }
      if (keyCode == 0) {
        // The Shift bit decides the case, not the host's letter: 'A' without Shift becomes 'a'.
        if ((event.modifiers & YEditorInputEvent::Shift) != 0) {
          if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
          if (c >= u'0' && c <= u'9') c = static_cast<char16_t>(kShiftedDigits[c - u'0']);
        } else if (c >= u'A' && c <= u'Z') {
          c = static_cast<char16_t>(c - u'A' + u'a');
        }
        if (down) {
          event.type = YEditorInputEvent::Character;
          event.character = c;
          characterHandled = root.InjectEvent(event);
        }
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
        // Space and punctuation end here with the character event alone; on key up they inject
        // nothing.
        if (!IsLetterOrDigit(c)) return characterHandled;
        keyCode = c;
      }
    }
    event.type = down ? YEditorInputEvent::KeyDown : YEditorInputEvent::KeyUp;
    event.character = 0;
    event.keyCode = keyCode;
    const bool keyHandled = root.InjectEvent(event);
    return keyHandled || characterHandled;
  });
  return handled || characterHandled;
}

void GetEditorSize(const YPluginEditorRoot& root, bool zeroSmall, std::int32_t& width, std::int32_t& height) {
  width = root.GetWidth();
  height = root.GetHeight();
  // The width can only grow, but the height is replaced even by a smaller one: 400 x 300 with an
  // alternate 300 x 200 gives 400 x 200.
  if (root.UsesAlternateSize()) {
    width = std::max(width, root.GetAlternateWidth());
    height = root.GetAlternateHeight();
  }
  if (zeroSmall) {
    if (width <= 4) width = 0;
    if (height <= 4) height = 0;
  }
}
