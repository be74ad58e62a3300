#pragma once

#include <cstdint>

#include "foundation/memory/YBuffer.h"
#include "foundation/text/YString.h"

class YXMLItem;

// Texts and whole settings trees through the desktop's clipboard, on the GUI thread, through the
// window system of the window manager. Every failure raises YException: "System memory error
// occurred. ", "Error opening system clipboard. ", "Error accessing system clipboard. " or "No data
// present in clipboard. ", each followed by the system's text for the error.

// The clipboard formats: 8-bit text, one character per byte, and UTF-16 text.
constexpr std::uint32_t kClipboardText = 1;
constexpr std::uint32_t kClipboardUnicodeText = 13;

// Puts the bytes (UTF-16 units for the Unicode format) on the clipboard in place of what it holds;
// an empty buffer changes nothing.
void SetClipboardBuffer(std::uint32_t format, YBuffer data);
// The clipboard's data in the format.
void GetClipboardBuffer(std::uint32_t format, YBuffer& out);
// The text and its terminating zero unit, as Unicode text.
void CopyTextToClipboard(const YString& text);
// The Unicode text, else the 8-bit text (bytes 128 to 255 become U+0080 to U+00FF), up to its
// first zero, with line ends made LF and control characters but TAB and LF removed.
YString GetClipboardText();
// Compact: "$" and the base64 text (with "-" for "/") of the compressed tree. Readable: the tree's
// XML text.
void CopySettingsToClipboard(YXMLItem& tree, bool compact);
// Reads the clipboard's text in any form of a tree into the tree; an empty text clears it (callers
// take an empty tree for nothing to paste). Text in no form of a tree raises the reader's
// YException and leaves the tree as it was.
void PasteSettingsFromClipboard(YXMLItem& tree);
// Replaces the tree by the tree the text holds, as PasteSettingsFromClipboard does with the
// clipboard's text.
void ReadSettingsText(YXMLItem& tree, const YString& text);
// Every CR LF pair becomes one LF, and every other CR too.
void NormalizeLineEnds(YString& text);
