#pragma once

#include <cstdint>

#include "foundation/text/YAttributeKey.h"
#include "foundation/text/YString.h"
#include "storage/store/YStoreContext.h"

// The Store operations that the values and parameters of the system build on. Their one rule: a
// value equal to its default is not written, and an absent attribute loads as the default. Keys are
// attribute names of the context's item, spelt only when a value is written or looked up. Numbers that are not finite (NaN, infinities) load as if
// absent, so a damaged chunk can never put one into the audio path. Nothing here raises on its own;
// failures of the tree operations pass through.

// A value that stores itself as text: the parameter value base implements it.
class YStorableValue {
 public:
  virtual YString GetText() const = 0;
  virtual void SetText(const YString& text) = 0;
  // Back to the default; the result tells whether the value changed.
  virtual bool SetDefault() = 0;
  // True when saving may leave the value out (numeric values at their default).
  virtual bool SkipStore(const YStoreContext& context) const = 0;

 protected:
  ~YStorableValue() = default;
};

// Saving writes GetText as a text attribute unless SkipStore; loading hands a present attribute's
// text to SetText and calls SetDefault when it is absent.
void StoreValue(const YStoreContext& context, YAttributeKey key, YStorableValue& value);

// The "#" marker of the short parameter keys ("#" + ID): saving writes it as int8 1; loading sets
// YStoreContext::kCurrentKeyForm when it is present and reads as a number other than 0, and clears
// it otherwise, so that a tree written before the marker reads the long keys ("parameter" + ID).
void StoreShortKeyMarker(YStoreContext& context);

// Saving writes an int8 0 or 1 when the value differs from the default (as truth values).
void StoreBool(const YStoreContext& context, YAttributeKey key, bool& value, bool defaultValue);
// The same for a switch kept in a byte: loading makes it 0 or 1.
void StoreSwitch(const YStoreContext& context, YAttributeKey key, std::uint8_t& value, bool defaultValue);
// Saving writes an int32 when the value differs from the default; loading does not clamp.
void StoreInt32(const YStoreContext& context, YAttributeKey key, std::int32_t& value, std::int32_t defaultValue);
// Saving writes a double when the value lies 1e-10 or more from the default; loading reads any
// number or text, and the default when the attribute is absent or not finite.
void StoreDouble(const YStoreContext& context, YAttributeKey key, double& value, double defaultValue);

// How a floating-point parameter keeps its value on disk: itself for linear parameters, its decimal
// logarithm for logarithmic ones.
class YStorableFloat {
 public:
  virtual double ToStoredValue(double value) const = 0;
  virtual double FromStoredValue(double stored) const = 0;

 protected:
  ~YStorableFloat() = default;
};

// What loading one floating-point parameter writes, and the range it clamps into.
struct YFloatStoreTarget {
  double* value;            // the bound double; written only when it differs from the loaded one
  bool* changed;            // the parameter's changed flag, set by every load
  double* smoothingTarget;  // where the smoother heads, set by every load
  bool* smoothingChanged;   // set by every load
  double minimum;
  double maximum;
};

// Saving writes the double ToStoredValue(value) unless the value lies within 1e-10 of the
// default. Loading takes FromStoredValue of a present attribute clamped into the range, or the
// default clamped into the range (unconverted) when the attribute is absent or not finite. A range
// whose minimum lies above its maximum gives its minimum.
void StoreFloat(const YStoreContext& context, YAttributeKey key, double defaultValue, const YStorableFloat& form,
                const YFloatStoreTarget& target);
