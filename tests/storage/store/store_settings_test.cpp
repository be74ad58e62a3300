/*
 * Checks how single settings go to and from the attribute "key" of an item. A save leaves out
 * values at their default; a load takes the attribute if it is usable and the default otherwise.
 * The context chooses the direction, and fakes stand in for float parameters and value objects,
 * recording what the store functions do to them. Most tests are tables of rows, each with a new
 * item so that no attribute is carried over.
 */
#include "storage/store/StoreSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "support/StringPrinting.h"
#include "support/Trees.h"

namespace store_settings_test {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

YStoreContext SavingInto(YXMLItem& item) { return YStoreContext{YStoreContext::kSaving, &item}; }
// Flags without the saving bit mean a load.
YStoreContext LoadingLegacyFrom(YXMLItem& item) { return YStoreContext{0, &item}; }

// The attribute "key" of an item before a load; none when absent.
void SetKey(YXMLItem& item, const std::optional<YVariant>& stored) {
  if (stored) item.SetAttribute("key", *stored);
}

// Joins the type number and the text of the attribute, so a check covers both: a double of 3 gives
// "5:3" and an integer of -7 gives "1:-7".
std::string StoredText(YXMLItem& item) {
  if (!item.HasAttribute("key")) return "(absent)";
  // This call takes no key and gives the attribute that HasAttribute has just found, so the two
  // must stay in this order.
  const YVariant& value = item.GetAttribute();
  return std::to_string(value.GetType()) + ":" + Printable(value.AsString());
}

// A linear or a logarithmic floating-point parameter, as the parameter classes will be.
class FakeFloat : public YStorableFloat {
 public:
  // The target keeps the addresses of this object's own members. A copy would still point at the
  // members of the object it was made from, so the tests build each one in place.
  FakeFloat(double minimum, double maximum, bool logarithmic)
      : logarithmic(logarithmic),
        target{&value, &changed, &smoothingTarget, &smoothingChanged, minimum, maximum} {}

  double ToStoredValue(double plain) const override { return logarithmic ? std::log10(plain) : plain; }
  // Turns a stored logarithm back into the plain value: 0.5 gives about 3.162. Results within 1e-4
  // of a limit, or beyond it, become that limit, so rounding in the power cannot leave a value
  // just beside the end of the range. A stored 400 overflows to infinity and so gives the maximum.
  double FromStoredValue(double stored) const override {
    if (!logarithmic) return stored;
    const double plain = std::pow(10.0, stored);
    if (plain < target.minimum + 1e-4) return target.minimum;
    return plain > target.maximum - 1e-4 ? target.maximum : plain;
  }

  bool logarithmic;
  // Outside every range used here, so a load that failed to write the value would be noticed.
  double value = -99;
  bool changed = false;
  double smoothingTarget = -99;
  bool smoothingChanged = false;
  YFloatStoreTarget target;
};

TEST(StoreSettings, FloatLoadsClampAndIgnoreNonFiniteNumbers) {
  struct Row {
    const char* name;
    std::optional<YVariant> stored;
    double defaultValue;
    bool logarithmic;
    double expected;
    // Most rows leave the range out and get 0 to 10. The last two give their own, with the minimum
    // 10 above the maximum 0.
    double minimum = 0;
    double maximum = 10;
  };
  // A number that is not finite is replaced by the default before the range is applied. Infinity
  // with default 20 therefore gives 10 because 20 is clamped, and minus infinity with default 1
  // gives 1, not the minimum 0. The default is a plain value even for a logarithmic parameter: 3
  // stays 3 and is not taken as an exponent.
  const Row rows[] = {
      {"present in range", DoubleValue(2.5), 1, false, 2.5},
      {"above the maximum", DoubleValue(12), 1, false, 10},
      {"below the minimum", DoubleValue(-3), 1, false, 0},
      {"an integer attribute", Int32Value(4), 1, false, 4},
      {"a text attribute", TextValue("7,5"), 1, false, 7.5},
      {"absent", std::nullopt, 1, false, 1},
      {"absent, default above the range", std::nullopt, 20, false, 10},
      {"absent, default below the range", std::nullopt, -5, false, 0},
      {"NaN", DoubleValue(kNaN), 1, false, 1},
      {"infinity", DoubleValue(kInfinity), 20, false, 10},
      {"minus infinity", DoubleValue(-kInfinity), 1, false, 1},
      {"text nan", TextValue("nan"), 1, false, 1},
      {"float NaN", [] { YVariant v; v.SetFloat(std::numeric_limits<float>::quiet_NaN()); return v; }(), 2, false, 2},
      {"logarithmic, stored 0.5", DoubleValue(0.5), 1, true, std::pow(10.0, 0.5)},
      {"logarithmic, overflowing", DoubleValue(400), 1, true, 10},
      {"logarithmic, absent default not converted", std::nullopt, 3, true, 3},
      {"inverted range gives its minimum", DoubleValue(5), 1, false, 10, 10, 0},
      {"inverted range, absent", std::nullopt, -5, false, 10, 10, 0},
  };
  for (const Row& row : rows) {
    YXMLItem item;
    SetKey(item, row.stored);
    FakeFloat parameter(row.minimum, row.maximum, row.logarithmic);
    StoreFloat(LoadingLegacyFrom(item), "key", row.defaultValue, parameter, parameter.target);
    EXPECT_DOUBLE_EQ(parameter.value, row.expected) << row.name;
    EXPECT_DOUBLE_EQ(parameter.smoothingTarget, row.expected) << row.name;
    // Both flags are set in every row, also where the default was used.
    EXPECT_TRUE(parameter.changed && parameter.smoothingChanged) << row.name;
  }
}

TEST(StoreSettings, FloatSavesSkipTheDefault) {
  struct Row {
    const char* name;
    double value;
    double defaultValue;
    bool logarithmic;
    const char* written;
  };
  // The tolerance lies between the two small offsets: 5e-11 counts as the default, 1e-9 does not.
  // The logarithmic row writes log10(1000) = 3, and a NaN is not written at all.
  const Row rows[] = {
      {"at the default", 2, 2, false, "(absent)"},
      {"5e-11 off", 2 + 5e-11, 2, false, "(absent)"},
      {"1e-9 off", 2 + 1e-9, 2, false, "5:2.000000001"},
      {"logarithmic 1000", 1000, 1, true, "5:3"},
      {"NaN", kNaN, 2, false, "(absent)"},
  };
  for (const Row& row : rows) {
    YXMLItem item;
    FakeFloat parameter(0, 10000, row.logarithmic);
    parameter.value = row.value;
    StoreFloat(SavingInto(item), "key", row.defaultValue, parameter, parameter.target);
    EXPECT_EQ(StoredText(item), row.written) << row.name;
    // A save only reads the parameter, so neither flag may be set.
    EXPECT_FALSE(parameter.changed || parameter.smoothingChanged) << row.name;
  }

  // Saving the default over an attribute of the same key leaves that attribute as it was.
  YXMLItem item;
  SetKey(item, DoubleValue(8));
  FakeFloat parameter(0, 10, false);
  parameter.value = 2;
  StoreFloat(SavingInto(item), "key", 2, parameter, parameter.target);
  // Leaving out the default does not remove an older attribute, so a tree meant to hold just the
  // differences has to start from an empty item.
  EXPECT_EQ(item.GetRequiredAttribute("key").AsDouble(), 8);
}

TEST(StoreSettings, BoolAndIntegerRules) {
  struct Row {
    const char* name;
    bool boolValue;
    bool boolDefault;
    std::int32_t intValue;
    std::int32_t intDefault;
    const char* boolWritten;
    const char* intWritten;
  };
  // The expected texts start with the type, 3 for the flag and 1 for the integer. The last row
  // shows that false and 0 are written like other values when the default differs.
  const Row saves[] = {
      {"both at the default", true, true, 5, 5, "(absent)", "(absent)"},
      {"both off the default", true, false, -7, 5, "3:1", "1:-7"},
      {"false against true", false, true, 0, 1, "3:0", "1:0"},
  };
  for (const Row& row : saves) {
    YXMLItem boolItem, intItem;
    bool flag = row.boolValue;
    std::int32_t number = row.intValue;
    StoreBool(SavingInto(boolItem), "key", flag, row.boolDefault);
    StoreInt32(SavingInto(intItem), "key", number, row.intDefault);
    EXPECT_EQ(StoredText(boolItem), row.boolWritten) << row.name;
    EXPECT_EQ(StoredText(intItem), row.intWritten) << row.name;
  }

  // Each stored attribute is loaded once as a flag and once as an integer. 2.5 becomes 2 for the
  // integer and true for the flag, while NaN and infinity give both defaults.
  struct Load {
    const char* name;
    std::optional<YVariant> stored;
    bool boolExpected;
    std::int32_t intExpected;
  };
  // Defaults: true and 42.
  const Load loads[] = {
      {"absent", std::nullopt, true, 42},
      {"zero", Int32Value(0), false, 0},
      {"a large integer, not clamped", Int32Value(100000), true, 100000},
      {"a double rounds half to even", DoubleValue(2.5), true, 2},
      {"a text", TextValue("1"), true, 1},
      {"NaN", DoubleValue(kNaN), true, 42},
      {"infinity", DoubleValue(-kInfinity), true, 42},
  };
  for (const Load& row : loads) {
    YXMLItem item;
    SetKey(item, row.stored);
    // Both start away from their defaults, true and 42, so a default that was not applied would
    // show.
    bool flag = false;
    std::int32_t number = 0;
    StoreBool(LoadingLegacyFrom(item), "key", flag, true);
    StoreInt32(LoadingLegacyFrom(item), "key", number, 42);
    EXPECT_EQ(flag, row.boolExpected) << row.name;
    EXPECT_EQ(number, row.intExpected) << row.name;
  }
}

// A value object that records what the store asked of it.
class FakeValue : public YStorableValue {
 public:
  YString GetText() const override { return text; }
  // Records the call but leaves the text alone, so the list holds exactly what the store asked
  // for.
  void SetText(const YString& newText) override { calls.push_back("SetText " + Printable(newText)); }
  bool SetDefault() override {
    calls.push_back("SetDefault");
    return true;
  }
  bool SkipStore(const YStoreContext&) const override { return skip; }

  YString text = "value text";
  bool skip = false;
  std::vector<std::string> calls;
};

TEST(StoreSettings, TextValues) {
  YXMLItem item;
  FakeValue value;
  // A value that asks to be skipped writes nothing, so the same item can be used for the second
  // save.
  value.skip = true;
  StoreValue(SavingInto(item), "key", value);
  EXPECT_EQ(StoredText(item), "(absent)");
  value.skip = false;
  StoreValue(SavingInto(item), "key", value);
  EXPECT_EQ(StoredText(item), "6:value text");

  // An empty text is still a stored value and is set as such; SetDefault is kept for an absent
  // attribute and for NaN.
  const struct {
    const char* name;
    std::optional<YVariant> stored;
    const char* call;
  } loads[] = {
      {"absent", std::nullopt, "SetDefault"},
      {"an empty text", TextValue(""), "SetText "},
      {"a number as text", Int32Value(5), "SetText 5"},
      {"NaN", DoubleValue(kNaN), "SetDefault"},
  };
  for (const auto& row : loads) {
    YXMLItem loaded;
    SetKey(loaded, row.stored);
    FakeValue target;
    StoreValue(LoadingLegacyFrom(loaded), "key", target);
    // Comparing the whole list also rules out a second call, such as a default set before the
    // text.
    EXPECT_EQ(target.calls, std::vector<std::string>{row.call}) << row.name;
  }
}

TEST(StoreSettings, NestedContextsKeepTheFlags) {
  YXMLItem root;
  // A further bit besides the saving one, so the comparison below shows that all flags are passed
  // on, not just the direction.
  const YStoreContext context{YStoreContext::kSaving | 2, &root};
  YXMLItem* child = root.AddSubItem("child");
  const YStoreContext nested = context.WithItem(child);
  EXPECT_TRUE(nested.IsSaving());
  EXPECT_EQ(nested.flags, context.flags);
  EXPECT_EQ(nested.item, child);
}

}  // namespace

}  // namespace store_settings_test
