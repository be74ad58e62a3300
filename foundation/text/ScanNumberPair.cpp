/*
 * Tries the comma pattern, then the semicolon pattern, on the whole text and takes the first that
 * meets both placeholders. The public overloads share one template.
 */
#include "foundation/text/ScanNumberPair.h"

#include "foundation/text/YFormatScanner.h"

namespace {

// Overloads let the template choose the scanner's read by number type.
void ReadNumber(YFormatScanner& scanner, std::int32_t& out) { scanner.ReadInt(out); }
void ReadNumber(YFormatScanner& scanner, double& out) { scanner.ReadDouble(out); }

template <class Number>
bool ScanPairOf(const YString& text, Number& first, Number& second) {
  for (const char* pattern : {"{0},{1}", "{0};{1}"}) {
    // Locals hold the numbers until both are met, so a half-matched pattern changes nothing for
    // the caller.
    Number a = 0;
    Number b = 0;
    YFormatScanner scanner(YString::Literal(pattern), text);
    ReadNumber(scanner, a);
    ReadNumber(scanner, b);
    if (scanner.GetPlaceholdersMet() >= 2) {
      first = a;
      second = b;
      return true;
    }
  }
  return false;
}

}  // namespace

bool ScanNumberPair(const YString& text, std::int32_t& first, std::int32_t& second) {
  return ScanPairOf(text, first, second);
}

bool ScanNumberPair(const YString& text, double& first, double& second) { return ScanPairOf(text, first, second); }
