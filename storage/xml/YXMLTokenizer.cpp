/*
 * Cuts XML input into tokens, delimiters and text by moving one position through the current line.
 * HasUnit is the one place that fetches a further line, so a primitive calls it, directly or
 * through SkipBlanks, before it reads a unit at the position. Scans then stay inside the line, and
 * the loops around them decide whether a line end separates words or vanishes. Once the source has
 * no more lines, the end flag stays set until SetText supplies new text.
 */
#include "storage/xml/YXMLTokenizer.h"

#include "foundation/system/YException.h"
#include "foundation/text/YFormatter.h"
#include "foundation/text/YTextReader.h"

namespace {

constexpr char kInvalidContents[] = "Invalid file contents. ";

void AppendRange(YString& out, const YString& line, std::int32_t start, std::int32_t count) {
  // The range is empty when a stop is the very first unit scanned; out then stays as it is.
  if (count <= 0) return;
  const std::int32_t length = out.GetLength();
  out.Resize(length + count);
  char16_t* units = out.GetWritableUnits() + length;
  for (std::int32_t i = 0; i < count; ++i) units[i] = line[start + i];
  out.SetLength(length + count);
}

[[noreturn]] void ThrowNoEndingDelimiter() { ThrowInvalidXML("No ending delimiter found."); }

}  // namespace

void ThrowInvalidXML(const char* message) {
  YString text(kInvalidContents);
  text.Append(YString::Literal(message));
  throw YException(text, kErrorStreamData);
}

void ThrowInvalidXML(const char* message, const YString& argument) {
  YString format(kInvalidContents);
  format.Append(YString::Literal(message));
  throw YException(StartFormat(format).ArgString(argument), kErrorStreamData);
}

void YXMLTokenizer::SetText(const YString& text) {
  line = text;
  position = 0;
  // Without this reset, IsEnd would still report the end of the text read before.
  end = false;
}

bool YXMLTokenizer::HasUnit() {
  // A loop, because a fetched line can be empty and hold no unit either.
  while (position >= line.GetLength()) {
    if (end) return false;
    if (source == nullptr || !source->ReadLine(line)) {
      end = true;
      line = YString();
      position = 0;
      return false;
    }
    position = 0;
  }
  return true;
}

bool YXMLTokenizer::SkipBlanks() {
  while (HasUnit()) {
    if (ClassOf(line[position]) != kBlank) return true;
    ++position;
  }
  return false;
}

bool YXMLTokenizer::TakeUnit(char16_t& unit) {
  if (!HasUnit()) return false;
  unit = line[position++];
  return true;
}

char16_t YXMLTokenizer::ReadDelimiter() {
  if (!SkipBlanks()) return 0;
  const char16_t unit = line[position];
  if (ClassOf(unit) != kDelimiter) return 0;
  ++position;
  return unit;
}

YString YXMLTokenizer::ReadToken() {
  if (!SkipBlanks()) return YString();
  const std::int32_t start = position;
  // The position does not move here, so a caller must take the delimiter with ReadDelimiter to get
  // on.
  if (ClassOf(line[start]) == kDelimiter) return line.Mid(start, 1);
  const std::int32_t length = line.GetLength();
  while (position < length && ClassOf(line[position]) == kNameCharacter) ++position;
  YString token = line.Mid(start, position - start);
  // Only one blank is taken: "name  =" leaves the position on the second blank, which the next
  // SkipBlanks passes.
  if (position < length && ClassOf(line[position]) == kBlank) ++position;
  return token;
}

bool YXMLTokenizer::Collect(char16_t stop, YString& text) {
  text = YString();
  // A pending blank is written only in front of the next word or the stop, so runs collapse.
  bool blank = false;
  for (;;) {
    if (position >= line.GetLength()) {
      // A line end is a blank; the first call starts before any line.
      if (!HasUnit()) return false;
      blank = true;
    }
    const char16_t unit = line[position];
    // The stop is compared before the blank test, so a blank can serve as stop too.
    if (unit == stop) {
      ++position;
      // The blank before the stop is kept: "a  b <" read up to '<' gives "a b " with one blank at
      // its end.
      if (blank) text.Append(u' ');
      return true;
    }
    if (unit <= 32) {
      blank = true;
      ++position;
      continue;
    }
    if (blank) {
      text.Append(u' ');
      blank = false;
    }
    const std::int32_t start = position;
    const std::int32_t length = line.GetLength();
    while (position < length && line[position] > 32 && line[position] != stop) ++position;
    AppendRange(text, line, start, position - start);
  }
}

YString YXMLTokenizer::ReadText(char16_t stop) {
  YString text;
  Collect(stop, text);
  return text;
}

YString YXMLTokenizer::ReadUntilChar(char16_t stop, bool collapse) {
  // Having no unit left gives an empty text instead of an error. The call also moves past a
  // finished line, so Collect does not turn that line end into a leading blank.
  if (!HasUnit()) return YString();
  YString text;
  if (collapse) {
    if (!Collect(stop, text)) ThrowNoEndingDelimiter();
    return text;
  }
  for (;;) {
    if (!HasUnit()) ThrowNoEndingDelimiter();
    const std::int32_t start = position;
    const std::int32_t length = line.GetLength();
    while (position < length && line[position] != stop) ++position;
    AppendRange(text, line, start, position - start);
    if (position < length) {
      ++position;
      return text;
    }
  }
}

YString YXMLTokenizer::ReadUntilString(const YString& terminator) {
  YString text;
  for (;;) {
    if (!SkipBlanks()) ThrowNoEndingDelimiter();
    const std::int32_t start = position;
    const std::int32_t length = line.GetLength();
    while (position < length && line[position] > 32) ++position;
    // Searched unit by unit: the terminators are short and the case of their letters counts.
    std::int32_t found = -1;
    const std::int32_t n = terminator.GetLength();
    // The terminator has to lie within one word. With "-->" the input "foo bar-->x" gives "foo
    // bar" and leaves "x" to be read.
    for (std::int32_t at = start; found < 0 && at + n <= position; ++at) {
      std::int32_t i = 0;
      while (i < n && line[at + i] == terminator[i]) ++i;
      if (i == n) found = at;
    }
    const std::int32_t wordEnd = found < 0 ? position : found;
    // A terminator standing alone as a word adds no blank, so "a -->" gives "a".
    if (wordEnd > start && !text.IsEmpty()) text.Append(u' ');
    AppendRange(text, line, start, wordEnd - start);
    if (found >= 0) {
      position = found + n;
      return text;
    }
  }
}
