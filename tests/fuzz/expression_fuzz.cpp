// Expressions are typed by users and stored with presets and links: any text must parse into a
// tree that evaluates, or raise one of the parser's errors, never read outside the text, leak,
// or recurse without bound.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/expressions/ParseExpression.h"
#include "foundation/system/YException.h"
#include "foundation/text/YStringList.h"

namespace {

void Run(const YString& text, const YStringList& names, YExpressionBindings bindings) {
  std::int32_t position = 0;
  // Each parse starts where the previous one stopped, as a caller reading a list of
  // expressions would.
  while (position < text.GetLength()) {
    const std::int32_t start = position;
    try {
      const YExpressionNodePointer root = ParseExpression(text, names, position);
      root->Evaluate(bindings);
    } catch (const YException&) {
      return;
    }
    if (position <= start || position > text.GetLength()) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const YStringList* names = [] {
    auto* list = new YStringList;
    list->Add(YString("x"));
    list->Add(YString("Gain"));
    list->Add(YString("sr"));
    return list;
  }();
  const double x = 0.25, gain = -6.0, sampleRate = 48000.0;
  const double* bindings[3] = {&x, &gain, &sampleRate};
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The borrowed 8-bit form stops at a unit 0; the UTF-16 form keeps every byte, zeros included.
  Run(YString::Literal(text.c_str()), *names, bindings);
  const std::u16string units(data, data + size);
  Run(YString::FromUnits(units.c_str(), static_cast<std::int32_t>(size)), *names, bindings);
  return 0;
}
