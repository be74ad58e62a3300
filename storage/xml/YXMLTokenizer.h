#pragma once

#include <array>
#include <cstdint>

#include "foundation/text/YString.h"

class YTextReader;

// The input side of the XML parser: the text one decoded line at a time and the primitives that
// read tokens, delimiters and text from it. A line end counts as a blank wherever blanks matter,
// and vanishes inside a quoted value. The parser is forgiving: text collapses to single blanks,
// and each primitive ends where the input ends unless it needs a closing delimiter.
class YXMLTokenizer {
 public:
  enum CharacterClass : std::uint8_t { kNameCharacter = 0, kBlank = 1, kDelimiter = 2 };

  // Reads lines from source; without one the caller hands the whole input over with SetText, its
  // line breaks counting as blanks.
  explicit YXMLTokenizer(YTextReader* source) : source(source) {}
  YXMLTokenizer(const YXMLTokenizer&) = delete;
  YXMLTokenizer& operator=(const YXMLTokenizer&) = delete;

  void SetText(const YString& text);
  YTextReader* GetSource() const { return source; }
  // Set once an operation needed a unit and the input had none left.
  bool IsEnd() const { return end; }

  // Units 0 to 32 are blanks, ! " / < = > delimiters, everything else (all units above 255 too)
  // belongs to names.
  static CharacterClass ClassOf(char16_t unit) { return unit < 256 ? kClasses[unit] : kNameCharacter; }

  // Skips blanks; a delimiter is consumed and returned, otherwise (a name character, the end) 0.
  char16_t ReadDelimiter();
  // Skips blanks; a delimiter comes back as a one-unit text and stays in the input; otherwise the
  // run of name characters up to the next blank (consumed) or delimiter (not consumed), never
  // beyond the line. Empty at the end of the input.
  YString ReadToken();
  // The words before stop, each run of blanks (line ends included) as one blank; stop is consumed.
  // At the end of the input, what was collected.
  YString ReadText(char16_t stop);
  // Up to stop, which is consumed: collapsed like ReadText, or raw with line ends dropped.
  // Raises "No ending delimiter found." when the input ends first, unless none was left at all.
  YString ReadUntilChar(char16_t stop, bool collapse);
  // The words up to the terminator, joined by single blanks; the input continues behind the
  // terminator. Raises "No ending delimiter found." when the input ends first.
  YString ReadUntilString(const YString& terminator);
  // Skips blanks; false at the end of the input.
  bool SkipBlanks();
  // The next unit, consumed; false at the end of the input.
  bool TakeUnit(char16_t& unit);

 private:
  static constexpr std::array<CharacterClass, 256> kClasses = [] {
    std::array<CharacterClass, 256> classes{};
    for (int unit = 0; unit <= 32; ++unit) classes[unit] = kBlank;
    for (char unit : {'!', '"', '/', '<', '=', '>'}) classes[static_cast<unsigned char>(unit)] = kDelimiter;
    return classes;
  }();

  // True when a unit is at the position, reading further lines as needed; sets the end flag.
  bool HasUnit();
  // Collects like ReadText and tells whether stop was found.
  bool Collect(char16_t stop, YString& text);

  YTextReader* source;
  YString line;
  std::int32_t position = 0;
  bool end = false;
};

// "Invalid file contents. " followed by the message (code 0x100): malformed XML. With an argument
// the message carries a "{0}" for it.
[[noreturn]] void ThrowInvalidXML(const char* message);
[[noreturn]] void ThrowInvalidXML(const char* message, const YString& argument);
