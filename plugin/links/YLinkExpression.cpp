#include "plugin/links/YLinkExpression.h"

#include "foundation/text/AsciiUnits.h"
#include "plugin/links/CompileExpression.h"

namespace {

// The text with the units 0 to 32 trimmed from both ends and A to Z made lower case.
YString Prepare(const YString& text) {
  YString prepared(text);
  prepared.TrimLeft();
  prepared.TrimRight();
  prepared.Resize(prepared.GetLength());
  char16_t* units = prepared.GetWritableUnits();
  for (std::int32_t i = 0; i < prepared.GetLength(); ++i)
    if (units[i] >= u'A' && units[i] <= u'Z') units[i] = static_cast<char16_t>(units[i] + (u'a' - u'A'));
  return prepared;
}

}  // namespace

void YLinkExpression::ScanReferences(const YString& prepared, YArray<Reference, 4>& references) {
  const std::int32_t length = prepared.GetLength();
  for (std::int32_t at = 0; at < length; ++at) {
    if (prepared[at] != u'p') continue;
    // An optional "-" and digits, 4 units at most; a "-" without a digit is the operator.
    std::int32_t read = 0;
    bool negative = false;
    std::int32_t number = 0;
    std::int32_t next = at + 1;
    if (next < length && prepared[next] == u'-' && next + 1 < length && IsAsciiDigit(prepared[next + 1])) {
      negative = true;
      ++read;
    }
    while (read < 4 && at + 1 + read < length && IsAsciiDigit(prepared[at + 1 + read])) {
      number = number * 10 + (prepared[at + 1 + read] - u'0');
      ++read;
    }
    const bool multiParameter = at > 0 && prepared[at - 1] == u'm';
    const std::int32_t index = read > 0 ? (negative ? -number : number) - 1 : -1;
    at += read;
    bool known = false;
    for (const Reference& earlier : references)
      known = known || (earlier.index == index && earlier.multiParameter == multiParameter);
    if (known) continue;
    Reference reference;
    reference.start = at - read - (multiParameter ? 1 : 0);
    reference.length = read + 1 + (multiParameter ? 1 : 0);
    reference.index = index;
    reference.multiParameter = multiParameter;
    references.Append(reference);
  }
}

void YLinkExpression::Forget() {
  Compiled.reset();
  Invalid = true;
  Variables.Clear();
  References.Clear(true);
}

void YLinkExpression::Build(const YString& text) {
  const YString prepared = Prepare(text);
  if (prepared == YString("x")) {
    Forget();
  } else {
    try {
      // The variables point into the references, so the old ones go first and every reference is
      // in place before the first variable.
      Compiled.reset();
      Variables.Clear();
      References.Clear(true);
      X = 0.0;
      ScanReferences(prepared, References);
      Variables.Reserve(References.GetCount() + 1);
      Variables.AddReference(YString("x"), &X);
      for (Reference& reference : References)
        Variables.AddReference(prepared.Mid(reference.start, reference.length), &reference.value);
      Compiled = CompileExpression(prepared, Variables);
      Invalid = false;
    } catch (...) {
      // A stored expression that does not compile leaves the link as if it had none.
      Forget();
    }
  }
  CompiledText = text;
}
