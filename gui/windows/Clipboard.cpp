/*
 * Moves text and settings trees between the program and the desktop clipboard. Text going out
 * passes as UTF-16 units or single bytes into SetClipboardBuffer, which hands the window backend
 * UTF-8; GetClipboardBuffer runs the opposite way, and the text and settings functions are built
 * on these two. Both fetch the backend through Backend, so they work only on the GUI thread.
 * Failures leave as a YException raised by Fail.
 */
#include "gui/windows/Clipboard.h"

#include <cstring>
#include <string>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/ErrorText.h"
#include "foundation/system/YException.h"
#include "foundation/text/YUTF8Codec.h"
#include "gui/windows/YWindows.h"
#include "storage/tree/YXMLItem.h"

namespace {

// The fixed text and the system's text for the error; a failure of our own has none.
[[noreturn]] void Fail(const char* start, bool systemError = false) {
  YString message = YString::FromLatin1(start);
  message.Append(systemError ? GetLastErrorText() : YString("No error description available."));
  throw YException(message);
}

// Fail does not return, so the cases need no break. The reading flag changes only the text for a
// clipboard that could not be opened.
[[noreturn]] void FailWith(platform::ClipboardStatus status, bool reading) {
  switch (status) {
    case platform::ClipboardStatus::kMemory: Fail("System memory error occurred. ", true);
    case platform::ClipboardStatus::kOpenFailed:
      Fail(reading ? "Error accessing system clipboard. " : "Error opening system clipboard. ", true);
    case platform::ClipboardStatus::kNoData: Fail("No data present in clipboard. ", true);
    default: Fail("Error accessing system clipboard. ", true);
  }
}

// Null when there is no window manager, no window system, or the caller is not on the GUI thread.
// Callers turn null into an exception, so a call from another thread fails like a missing
// clipboard.
platform::NativeWindowBackend* Backend() {
  YWindows* manager = YWindows::Get();
  YWindowSystem* system = manager != nullptr ? manager->GetWindowSystem() : nullptr;
  return system != nullptr && system->IsGUIThread() ? &system->GetBackend() : nullptr;
}

// The count is in UTF-16 units, two bytes each. Copying by memcpy puts no alignment demand on the
// source bytes.
YString FromUnits(const std::uint8_t* bytes, std::int64_t unitCount) {
  YString text;
  if (unitCount <= 0) return text;
  text.Resize(std::int32_t(unitCount));
  std::memcpy(text.GetWritableUnits(), bytes, std::size_t(unitCount) * 2);
  text.SetLength(std::int32_t(unitCount));
  return text;
}

}  // namespace

void SetClipboardBuffer(std::uint32_t format, YBuffer data) {
  // This test comes before the backend is fetched, so an empty buffer raises nothing even off the
  // GUI thread.
  if (data.GetSize() <= 0) return;
  platform::NativeWindowBackend* backend = Backend();
  if (backend == nullptr) Fail("Error opening system clipboard. ");
  std::string utf8;
  if (format == kClipboardUnicodeText) {
    // Halving the byte size drops an odd last byte: 7 bytes give 3 units.
    YBuffer encoded = ConvertToUTF8(FromUnits(data.GetData(), data.GetSize() / 2), false);
    utf8.assign(reinterpret_cast<const char*>(encoded.GetData()), std::size_t(encoded.GetSize()));
  } else if (format == kClipboardText) {
    // Each byte one character.
    YString text;
    // Byte 0xE9 becomes U+00E9, which leaves as the two UTF-8 bytes C3 A9.
    for (std::int64_t index = 0; index < data.GetSize(); ++index) text.Append(char16_t(data.GetData()[index]));
    YBuffer encoded = ConvertToUTF8(text, false);
    utf8.assign(reinterpret_cast<const char*>(encoded.GetData()), std::size_t(encoded.GetSize()));
  } else {
    Fail("Error accessing system clipboard. ");
  }
  // The desktop keeps text without its terminator.
  while (!utf8.empty() && utf8.back() == '\0') utf8.pop_back();
  platform::ClipboardStatus status = backend->SetClipboardText(utf8);
  if (status != platform::ClipboardStatus::kOk) FailWith(status, false);
}

void GetClipboardBuffer(std::uint32_t format, YBuffer& out) {
  platform::NativeWindowBackend* backend = Backend();
  if (backend == nullptr) Fail("Error accessing system clipboard. ");
  if (format != kClipboardUnicodeText && format != kClipboardText) Fail("No data present in clipboard. ");
  std::string bytes;
  platform::ClipboardStatus status = backend->GetClipboardText(
      format == kClipboardUnicodeText ? platform::ClipboardForm::kUTF8 : platform::ClipboardForm::kLatin1, bytes);
  if (status != platform::ClipboardStatus::kOk) FailWith(status, true);
  // The backend was asked for Latin-1 here, so the bytes go out unconverted.
  if (format == kClipboardText) {
    out.SetSize(std::int64_t(bytes.size()));
    if (!bytes.empty()) std::memcpy(out.GetData(), bytes.data(), bytes.size());
    return;
  }
  YString text =
      DecodeUTF8(reinterpret_cast<const std::uint8_t*>(bytes.data()), std::int64_t(bytes.size()), true);
  // Two bytes per decoded unit, with no terminator added: the UTF-8 bytes C3 A9 become one unit,
  // so the size is 2.
  out.SetSize(std::int64_t{text.GetLength()} * 2);
  for (std::int32_t index = 0; index < text.GetLength(); ++index) {
    char16_t unit = text[index];
    std::memcpy(out.GetData() + std::int64_t{index} * 2, &unit, 2);
  }
}

void CopyTextToClipboard(const YString& text) {
  YBuffer units;
  // One unit more than the text, for the zero: "AB" takes (2 + 1) * 2 = 6 bytes. An empty text
  // still gives 2 bytes, so it passes the empty-buffer test in SetClipboardBuffer and replaces the
  // clipboard's content with empty text.
  units.SetSize((std::int64_t{text.GetLength()} + 1) * 2);
  for (std::int32_t index = 0; index <= text.GetLength(); ++index) {
    char16_t unit = index < text.GetLength() ? text[index] : 0;
    std::memcpy(units.GetData() + std::int64_t{index} * 2, &unit, 2);
  }
  SetClipboardBuffer(kClipboardUnicodeText, std::move(units));
}

YString GetClipboardText() {
  YBuffer data;
  YString text;
  try {
    GetClipboardBuffer(kClipboardUnicodeText, data);
    const std::int64_t units = data.GetSize() / 2;
    std::int64_t length = 0;
    // The data need not hold a zero, so the end of the buffer stops the search too.
    for (; length < units; ++length) {
      char16_t unit;
      std::memcpy(&unit, data.GetData() + length * 2, 2);
      if (unit == 0) break;
    }
    text = FromUnits(data.GetData(), length);
  } catch (const YException&) {
    // Any failure of the Unicode read leads here. A failure of this second read goes on to the
    // caller.
    GetClipboardBuffer(kClipboardText, data);
    for (std::int64_t index = 0; index < data.GetSize() && data.GetData()[index] != 0; ++index)
      text.Append(char16_t(data.GetData()[index]));
  }
  // Line ends come first: a lone CR is itself a control character and would be removed instead of
  // becoming LF, joining two lines.
  NormalizeLineEnds(text);
  text.RemoveControlCharacters();
  return text;
}

void CopySettingsToClipboard(YXMLItem& tree, bool compact) {
  YString text;
  if (compact) {
    tree.SaveToText(text);
  } else {
    YMemoryStream xml;
    tree.WriteXML(xml, false, false);
    // The XML is UTF-8: decoded, names with accents come back as they were.
    YString decoded = DecodeUTF8(xml.GetData(), xml.GetSize(), true);
    for (std::int32_t index = 0; index < decoded.GetLength(); ++index) {
      char16_t unit = decoded[index];
      // Must precede the filter below, which would drop the zero instead of turning it into a line
      // break. The filter also drops CR, so CR LF leaves as LF.
      if (unit == 0) unit = u'\n';
      if (unit < 32 && unit != u'\t' && unit != u'\n') continue;
      text.Append(unit);
    }
  }
  CopyTextToClipboard(text);
}

void ReadSettingsText(YXMLItem& tree, const YString& text) {
  if (text.IsEmpty()) {
    tree.Clear();
    return;
  }
  YBuffer utf8 = ConvertToUTF8(text, false);
  YMemoryStream stream;
  stream.Write(utf8.GetData(), utf8.GetSize());
  // Writing leaves the position at the end of the data; the loader has to start at the beginning.
  stream.Seek(0, 0);
  // Outside data: what is no tree raises and the tree stays as it was.
  tree.LoadFromStreamChecked(stream);
}

// The clipboard is read before the tree is touched, so a failed read leaves the tree unchanged.
void PasteSettingsFromClipboard(YXMLItem& tree) { ReadSettingsText(tree, GetClipboardText()); }

void NormalizeLineEnds(YString& text) {
  if (text.Find(YString("\r")) < 0) return;
  YString normal;
  for (std::int32_t index = 0; index < text.GetLength(); ++index) {
    char16_t unit = text[index];
    if (unit == u'\r') {
      normal.Append(u'\n');
      // Skips the LF of a pair, which the LF just appended already stands for: "a\r\n\rb" becomes
      // a, LF, LF, b.
      if (text[index + 1] == u'\n') ++index;
      continue;
    }
    normal.Append(unit);
  }
  text = normal;
}
