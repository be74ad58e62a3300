#include "plugin/links/YControllerLinkParameter.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/threads/YExclusiveLock.h"
#include "support/FakePlugin.h"
#include "support/StringPrinting.h"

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

}  // namespace
