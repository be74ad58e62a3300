#pragma once

#include <cstdint>
#include <type_traits>

#include "foundation/text/YHashedName.h"
#include "foundation/text/YString.h"
#include "foundation/threads/RelaxedAccess.h"
#include "values/YValue.h"

// A value over a number: int32 for integers and powers of two, double for continuous values,
// float for values bound to 32-bit data, int8 for switches. Everything that writes the variable
// sets Changed and keeps it in range; the operations that report a change compare the variable
// before and after.
template <class T>
class YNumericValue : public YValue {
 public:
  // Keeps its own variable, holding 0.
  YNumericValue(T min, T max, T inc, T maxInc) : Min(min), Max(max), Inc(inc), MaxInc(maxInc) {
    Discrete = !std::is_floating_point_v<T>;
  }
  // Binds the caller's variable.
  YNumericValue(T& variable, T min, T max, T inc, T maxInc)
      : Target(&variable), Min(min), Max(max), Inc(inc), MaxInc(maxInc) {
    Discrete = !std::is_floating_point_v<T>;
  }

  // The variable and the changed flag are written on the audio thread too (a host set) while a
  // save or the editor reads them: every access is relaxed atomic.
  T Get() const { return RelaxedLoad(*Target); }
  void Put(T value) { RelaxedStore(*Target, value); }
  void MarkChanged() { RelaxedStore(Changed, true); }
  // Writes the variable, sets Changed and clamps; true when the variable moved.
  bool Assign(T value);

  YString GetText() const override;
  void SetText(const YString& text) override;
  bool SetDefault() override { return Assign(Default); }
  bool IsDefault() const override;
  YString GetFormattedText() const override { return TextOf(Get()); }
  bool SetFormattedText(const YString& text) override;
  const YCharacterFilter& GetInputFilter() const override {
    return std::is_floating_point_v<T> ? YNumberFilter : YIntegerFilter;
  }
  void Clamp() override;
  bool Step(std::int32_t count, std::int32_t shift) override;
  bool WheelStep(std::int32_t delta) override;
  double ToNormalized(double plain) const override;
  double GetNormalized() const override;
  bool SetNormalized(double x) override { return Assign(FromNormalized(x)); }
  YString GetTextForNormalized(double x) const override { return TextOf(FromNormalized(x)); }
  double ParseNormalized(const YString& text) const override;
  double GetCentreNormalized() const override { return ToCurve(Centre); }
  std::int32_t GetStepCount() const override;
  // "min", "max", "default", "value", "inc", "maxinc" and "format" after the key, then
  // UpdateSteps: a kind that derives its increments from the range replaces "inc" and "maxinc".
  void ReadDefinition(YXMLItem& item) override;

  // Derives the increments from the range, after a description set it.
  virtual void UpdateSteps();
  // The plain value at position x, not yet clamped.
  virtual T FromNormalized(double x) const;
  // Turns count positions into plain values in place.
  virtual void FillPlain(double* values, std::int32_t count) const;
  virtual void FillPlainFloat(float* values, std::int32_t count) const;

  T Own{};
  T* Target = &Own;
  bool Changed = false;
  T Min;
  T Max;
  T Inc;
  T MaxInc;
  T Default{};
  // The position of the neutral point (a gain's 0 dB), before the curve.
  double Centre = 0.0;
  // A YFormatter pattern for the formatted texts; empty for the plain decimal ones.
  YTinyString Format;

 protected:
  // The formatted text of a plain value.
  virtual YString TextOf(T value) const;
  // Reads a formatted text; false when it holds no value.
  virtual bool ParseFormatted(const YString& text, T& value) const;

 private:
  // Steps are summed in 64 bits, saturating, so no sum of a value and a step overflows.
  using Wide = std::conditional_t<std::is_floating_point_v<T>, double, std::int64_t>;
  // Moves the variable by delta, limited to the range.
  bool MoveBy(Wide delta);
  T Limited(T value) const;
  // The number of a description attribute in T; false when it is absent or not finite.
  static bool ReadNumber(YXMLItem& item, const YHashedName& name, T& number);
};

extern template class YNumericValue<std::int32_t>;
extern template class YNumericValue<double>;
extern template class YNumericValue<std::int8_t>;
extern template class YNumericValue<float>;
extern template class YNumericValue<std::int16_t>;
extern template class YNumericValue<std::int64_t>;

// An optional "-" and decimal digits from the start of a text, up to the first other unit; a
// number beyond T's range gives the nearer end of it, an empty text 0.
template <class T>
T ReadSaturatedDecimal(const YString& text);
// The same in 32 bits.
std::int32_t ReadSaturatedInteger(const YString& text);
