#pragma once

#include <utility>

#include "foundation/text/YString.h"

class YValue;

// A parameter of type Base over a value object of type ValueType that it holds: the value gives
// the parameter's texts, reads typed text and keeps itself in range.
template <class Base, class ValueType>
class YValueParameterOf : public Base {
 public:
  YValueParameterOf() = default;
  // The arguments go to the value object.
  template <class First, class... Rest>
  explicit YValueParameterOf(First&& first, Rest&&... rest)
      : Value(std::forward<First>(first), std::forward<Rest>(rest)...) {}

  YValue* GetValue() override { return &Value; }
  void Clamp() override { Value.Clamp(); }
  YString GetText() const override { return Value.GetFormattedText(); }
  YString GetTextForNormalized(double x) const override { return Value.GetTextForNormalized(x); }
  double ParseNormalized(const YString& text) const override { return Value.ParseNormalized(text); }

  ValueType Value;
};
