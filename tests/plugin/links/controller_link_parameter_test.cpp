#include "plugin/links/YControllerLinkParameter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "foundation/threads/YExclusiveLock.h"
#include "support/FakePlugin.h"
#include "support/StringPrinting.h"
#include "values/YFloatValue.h"
#include "values/YIntValue.h"
#include "values/YLogarithmicValue.h"
#include "values/YTimeValue.h"

namespace {

TEST(LinkValueParameter, WithoutATargetReadsAsAPercentage) {
  YLinkValueParameter value;
  struct Row {
    double plain;
    const char* text;
  };
  for (const Row& row : {Row{0.5, "50.0%"}, Row{0.004, "0.40%"}, Row{1.0, "100.0%"}, Row{0.0, "0.00%"}}) {
    *value.Value.Target = row.plain;
    EXPECT_EQ(Printable(value.GetText()), row.text) << row.plain;
    EXPECT_EQ(Printable(value.GetTextForNormalized(row.plain)), row.text) << row.plain;
  }
  EXPECT_DOUBLE_EQ(value.ParseNormalized(YString("25")), 0.25);
  EXPECT_DOUBLE_EQ(value.ParseNormalized(YString("12,5")), 0.125);
  EXPECT_DOUBLE_EQ(value.ParseNormalized(YString("250")), 1.0);
  EXPECT_TRUE(value.Value.SetFormattedText(YString("30")));
  EXPECT_DOUBLE_EQ(value.GetEdited(), 0.3);
  EXPECT_FALSE(value.Value.SetFormattedText(YString("30")));
}

// A plug-in whose one row is any parameter the test gives it.
struct SingleRowPlugin : FakePlugin {
  YParameterBase* row = nullptr;
  YParameterBase* GetHostRowParameter(std::int32_t r) const override { return r == 0 ? row : nullptr; }
};

struct LinkedValue {
  LinkedValue() {
    plugin.AddRow("Gain", 0.5);
    parameter.TextPlugin = &plugin;
    parameter.TargetIndex = &index;
    parameter.TextLock = &lock;
  }
  FakePlugin plugin;
  std::int32_t index = 0;
  YExclusiveLock lock;
  YControllerLinkParameter parameter;
};

TEST(ControllerLinkParameter, ShowsTheTargetsTexts) {
  LinkedValue linked;
  *linked.parameter.Value.Target = 0.25;
  EXPECT_EQ(Printable(linked.parameter.GetText()), "250 u");
  EXPECT_EQ(Printable(linked.parameter.GetTextForNormalized(0.5)), "500 u");
  EXPECT_DOUBLE_EQ(linked.parameter.ParseNormalized(YString("125")), 0.125);
  // Outside the table, or without a plug-in, it is a percentage again.
  for (std::int32_t index : {-1, 1}) {
    linked.index = index;
    EXPECT_EQ(Printable(linked.parameter.GetText()), "25.0%");
  }
  linked.index = 0;
  linked.parameter.TextPlugin = nullptr;
  EXPECT_EQ(Printable(linked.parameter.GetText()), "25.0%");
  ASSERT_TRUE(linked.lock.Lock(false, true));
  linked.lock.Unlock(true);
}

// A target whose texts come back to the link value that shows them.
class EchoingParameter : public RecordingParameter {
 public:
  YString GetTextForNormalized(double x) const override {
    inner = echo->GetTextForNormalized(x);
    return YString("outer");
  }
  double ParseNormalized(const YString& text) const override {
    innerNumber = echo->ParseNormalized(text);
    return 0.75;
  }
  YParameterBase* echo = nullptr;
  mutable YString inner = "unset";
  mutable double innerNumber = -1.0;
};

TEST(ControllerLinkParameter, AConversionThatComesBackGetsTheNeutralAnswer) {
  EchoingParameter target;
  YControllerLinkParameter parameter;
  std::int32_t index = 0;
  // The plug-in's row is the echoing target; it asks the link value again from inside.
  SingleRowPlugin table;
  table.row = &target;
  target.echo = &parameter;
  parameter.TextPlugin = &table;
  parameter.TargetIndex = &index;
  EXPECT_EQ(Printable(parameter.GetTextForNormalized(0.5)), "outer");
  EXPECT_EQ(Printable(target.inner), "");
  EXPECT_DOUBLE_EQ(parameter.ParseNormalized(YString("10")), 0.75);
  EXPECT_EQ(target.innerNumber, 0.0);
  // The flag was cleared: a fresh conversion runs again.
  EXPECT_EQ(Printable(parameter.GetTextForNormalized(0.5)), "outer");
}

TEST(ControllerLinkParameter, TheTableRowThatIsTheParameterItselfIsNoProvider) {
  SingleRowPlugin table;
  YControllerLinkParameter parameter;
  std::int32_t index = 0;
  table.row = &parameter;
  parameter.TextPlugin = &table;
  parameter.TargetIndex = &index;
  *parameter.Value.Target = 0.5;
  EXPECT_EQ(Printable(parameter.GetText()), "50.0%");
}

class ThrowingParameter : public RecordingParameter {
 public:
  YString GetTextForNormalized(double) const override { throw std::runtime_error("provider failed"); }
  double ParseNormalized(const YString&) const override { throw std::runtime_error("provider failed"); }
};

TEST(ControllerLinkParameter, AThrowingProviderLeavesTheFlagAndTheLockFree) {
  SingleRowPlugin table;
  ThrowingParameter thrower;
  RecordingParameter plain("Plain", 0.0);
  YExclusiveLock lock;
  YControllerLinkParameter parameter;
  std::int32_t index = 0;
  table.row = &thrower;
  parameter.TextPlugin = &table;
  parameter.TargetIndex = &index;
  parameter.TextLock = &lock;
  EXPECT_THROW(parameter.GetTextForNormalized(0.5), std::runtime_error);
  EXPECT_THROW(parameter.ParseNormalized(YString("1")), std::runtime_error);
  ASSERT_TRUE(lock.Lock(false, true));
  lock.Unlock(true);
  table.row = &plain;
  EXPECT_EQ(Printable(parameter.GetTextForNormalized(0.5)), "500 u");
}

// A row whose value object the test chooses.
template <class Value>
struct ValueRow : RecordingParameter {
  template <class... Arguments>
  explicit ValueRow(Arguments&&... arguments) : value(std::forward<Arguments>(arguments)...) {}
  YValue* GetValue() override { return &value; }
  Value value;
};

TEST(ControllerLinkParameter, BlockConversionsAreThoseOfAFloatingPointTarget) {
  ValueRow<YDoubleValue> linear;
  linear.value.Min = 20.0;
  linear.value.Max = 20000.0;
  ValueRow<YLogarithmicValue> logarithmic(20.0, 20000.0);
  double seconds = 0.1;
  ValueRow<YTimeValue> time(seconds, 0.001, 10.0);
  ValueRow<YFloatValue> single;
  single.value.Min = -1.0f;
  single.value.Max = 3.0f;
  ValueRow<YIntValue> whole;
  whole.value.Max = 16;
  struct Row {
    const char* name;
    YParameterBase* target;
    // The target's own conversions; null where the link converts by its own range.
    const YValue* expected;
    bool lockBusy;
  };
  const Row rows[] = {
      {"a linear target", &linear, &linear.value, false},
      {"a logarithmic target", &logarithmic, &logarithmic.value, false},
      {"a quartic time target", &time, &time.value, false},
      {"a single-precision target", &single, &single.value, false},
      {"an integer target has no floating-point format", &whole, nullptr, false},
      {"no target", nullptr, nullptr, false},
      {"the text lock held elsewhere", &linear, nullptr, true},
  };
  const double positions[] = {0.0, 0.125, 0.5, 0.9, 1.0};
  constexpr std::int32_t kCount = 5;
  for (const Row& row : rows) {
    SingleRowPlugin table;
    table.row = row.target;
    YExclusiveLock lock;
    YControllerLinkParameter parameter;
    std::int32_t index = row.target != nullptr ? 0 : -1;
    parameter.TextPlugin = &table;
    parameter.TargetIndex = &index;
    parameter.TextLock = &lock;
    double doubles[kCount];
    double wantedDoubles[kCount];
    float floats[kCount];
    float wantedFloats[kCount];
    for (std::int32_t i = 0; i < kCount; ++i) {
      doubles[i] = wantedDoubles[i] = positions[i];
      floats[i] = wantedFloats[i] = static_cast<float>(positions[i]);
    }
    if (const auto* format = dynamic_cast<const YNumericValue<double>*>(row.expected)) {
      format->FillPlain(wantedDoubles, kCount);
      format->FillPlainFloat(wantedFloats, kCount);
    } else if (const auto* floatFormat = dynamic_cast<const YNumericValue<float>*>(row.expected)) {
      floatFormat->FillPlain(wantedDoubles, kCount);
      floatFormat->FillPlainFloat(wantedFloats, kCount);
    } else {
      parameter.Value.YDoubleValue::FillPlain(wantedDoubles, kCount);
      parameter.Value.YDoubleValue::FillPlainFloat(wantedFloats, kCount);
    }
    if (row.lockBusy) {
      ASSERT_TRUE(lock.Lock(false, true));
    }
    parameter.Value.FillPlain(doubles, kCount);
    parameter.Value.FillPlainFloat(floats, kCount);
    if (row.lockBusy) lock.Unlock(true);
    for (std::int32_t i = 0; i < kCount; ++i) {
      EXPECT_EQ(doubles[i], wantedDoubles[i]) << row.name << " at " << positions[i];
      EXPECT_EQ(floats[i], wantedFloats[i]) << row.name << " at " << positions[i];
    }
    // The conversion leaves the lock free.
    ASSERT_TRUE(lock.Lock(false, true)) << row.name;
    lock.Unlock(true);
  }
  // The rows were converted in the targets' units.
  double middle = 0.5;
  YControllerLinkParameter parameter;
  SingleRowPlugin table;
  table.row = &linear;
  std::int32_t index = 0;
  parameter.TextPlugin = &table;
  parameter.TargetIndex = &index;
  parameter.Value.FillPlain(&middle, 1);
  EXPECT_DOUBLE_EQ(middle, 10010.0);
}

// A target whose block conversion asks the link value again from inside.
class EchoingValue : public YDoubleValue {
 public:
  void FillPlain(double* values, std::int32_t count) const override {
    echo->FillPlain(values, count);
    for (std::int32_t i = 0; i < count; ++i) values[i] += 100.0;
  }
  const YLinkDoubleValue* echo = nullptr;
};

TEST(ControllerLinkParameter, ABlockConversionThatComesBackConvertsByTheOwnRange) {
  ValueRow<EchoingValue> target;
  YControllerLinkParameter parameter;
  target.value.echo = &parameter.Value;
  SingleRowPlugin table;
  table.row = &target;
  std::int32_t index = 0;
  parameter.TextPlugin = &table;
  parameter.TargetIndex = &index;
  double values[] = {0.25, 0.75};
  parameter.Value.FillPlain(values, 2);
  EXPECT_DOUBLE_EQ(values[0], 100.25);
  EXPECT_DOUBLE_EQ(values[1], 100.75);
}

}  // namespace
