#pragma once

#include <cstdint>

#include "foundation/memory/YBuffer.h"
#include "foundation/system/YException.h"
#include "foundation/text/YString.h"
#include "foundation/text/YTextReader.h"

class YStream;
class YWriteBuffer;

// Converts between YString text (UTF-16 units) and the bytes of one encoding. Codecs hold no
// per-call state: the process-wide objects are shared by every thread.
class YTextCodec {
 public:
  // "ascii", "utf8", "utf16", or a code page's first name.
  virtual YString GetName() const = 0;
  // Never fails: malformed input gives U+0001 or skipped bytes.
  virtual YString Decode(const YBuffer& bytes) const = 0;
  // Freshly allocated bytes; with `terminate` one zero character is appended and counted.
  virtual YBuffer Encode(const YString& text, bool terminate) const = 0;
  // The encoding's byte-order mark; an encoding without one reads and writes nothing.
  virtual void ReadHeader(YStream& /*source*/) const {}
  virtual void WriteHeader(YStream& /*target*/) const {}
  // One line without its terminator: LF or a zero unit ends it, CR is dropped. True for every line
  // that ended, even an empty one; at the end of the data true only when units were left.
  virtual bool ReadLine(YTextReader& reader, YString& line) const = 0;
  // Appends the encoded text to the buffer, which empties itself into its target as it fills.
  virtual void Write(YWriteBuffer& out, const YString& text) const = 0;
  // The text, then one LF (never CR).
  void WriteLine(YWriteBuffer& out, const YString& text) const;

  // Empties the table of code-page names, which the next lookup by name fills again, and frees
  // every code page's reverse map.
  static void ReleaseCodePages();
  // Empties only the table of names; the framework state's stop runs it.
  static void ForgetCodePageNames();
  // Whether a lookup by name has filled the table since it was last emptied.
  static bool HasCodePageNames();

 protected:
  ~YTextCodec() = default;

  // The line assembly all codecs share. `next(reader, units)` takes the bytes of the next
  // character from the reader and stores 0, 1 or 2 units (0 for a skipped byte); the reader raises
  // at the end of the data.
  template <class NextUnits>
  static bool GatherLine(YTextReader& reader, YString& line, NextUnits next);

 private:
  static void AppendUnits(YString& line, const char16_t* units, std::int32_t count);
};

// The codec of an encoding name: empty gives ASCII; "utf8"/"utf-8" and "utf16"/"utf-16" (case and
// accents ignored) the Unicode codecs; anything else a code page by its name or one of its aliases.
// Raises "No codec found for encoding {0}." for an unknown name.
const YTextCodec& FindTextCodec(const YString& name);

template <class NextUnits>
bool YTextCodec::GatherLine(YTextReader& reader, YString& line, NextUnits next) {
  line = YString();
  // Units are gathered in a small block and appended block by block.
  constexpr std::int32_t kBlock = 64;
  char16_t block[kBlock + 1];
  std::int32_t held = 0;
  try {
    for (;;) {
      char16_t units[2];
      const std::int32_t count = next(reader, units);
      for (std::int32_t i = 0; i < count; ++i) {
        const char16_t unit = units[i];
        if (unit == u'\n' || unit == 0) {
          AppendUnits(line, block, held);
          return true;
        }
        if (unit == u'\r') continue;
        block[held++] = unit;
      }
      if (held >= kBlock) {
        AppendUnits(line, block, held);
        held = 0;
      }
    }
  } catch (const YException&) {
    // The end of the data, or a read failure of the stream, which ends the data just the same.
  }
  AppendUnits(line, block, held);
  return !line.IsEmpty();
}
