#include "plugin/links/YParameterLink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "storage/tree/YXMLItem.h"
#include "support/FakePlugin.h"
#include "support/StoredAttributes.h"
#include "support/Trees.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct LinkSetup {
  std::int32_t mode = 4;
  double value = 0.0;
  double range = 1.0;
  double maxValue = 1.0;
  bool invert = false;
  const char* expression = nullptr;
  bool post = false;
  // Shapes the source by the line from 0.2 to 0.6.
  bool shape = false;
};

void SetShape(YParameterLink& link, double y0, double y1) {
  link.GetWritableShape().SetLine(y0, y1);
  link.BuildShapeCurve();
  link.SetShapeEnabled(true);
}

void Configure(YParameterLink& link, const LinkSetup& setup) {
  link.FullRange = setup.mode;
  *link.Value.Value.Target = setup.value;
  *link.Range.Value.Target = setup.range;
  *link.MaxValue.Value.Target = setup.maxValue;
  link.Invert = setup.invert;
  if (setup.expression != nullptr) {
    link.ParameterExpression = YString::FromLatin1(setup.expression);
    link.ParameterExpressionEnabled = true;
    link.ParameterExpressionPostProcess = setup.post;
    link.UpdateExpression();
  }
  if (setup.shape) SetShape(link, 0.2, 0.6);
}

struct MapRow {
  const char* name;
  LinkSetup setup;
  double source;
  double expected;
};

void PrintTo(const MapRow& row, std::ostream* out) { *out << row.name << " at " << row.source; }

class LinkMapping : public testing::TestWithParam<MapRow> {};

TEST_P(LinkMapping, GivesTheTargetValue) {
  const MapRow& row = GetParam();
  FakePlugin plugin;
  YParameterLink link(&plugin);
  Configure(link, row.setup);
  EXPECT_NEAR(link.Map(row.source), row.expected, 1e-12);
}

const MapRow kMapRows[] = {
    {"mode 0 narrows the swing", {0, 0.9, 1.0}, 0.0, 0.8},
    {"mode 0 narrows the swing", {0, 0.9, 1.0}, 1.0, 1.0},
    {"mode 0 centre", {0, 0.3, 0.4}, 0.5, 0.3},
    {"mode 1 moves the centre", {1, 0.9, 0.4}, 0.0, 0.6},
    {"mode 1 moves the centre", {1, 0.9, 0.4}, 1.0, 1.0},
    {"mode 2 inverted", {2, 0.5, 1.0, 1.0, true}, 0.0, 1.0},
    {"mode 2 inverted", {2, 0.5, 1.0, 1.0, true}, 1.0, 0.5},
    {"mode 3 falls", {3, 0.7, 0.5}, 1.0, 0.2},
    {"mode 3 falls no further than 0", {3, 0.3, 0.5}, 1.0, 0.0},
    {"mode 4 to M", {4, 0.2, 1.0, 0.6}, 0.5, 0.4},
    {"mode 4 falling", {4, 0.6, 1.0, 0.2}, 1.0, 0.2},
    {"other modes give h", {7, 0.35}, 0.9, 0.35},
    {"negative mode gives h", {-1, 0.35}, 0.1, 0.35},
    {"default link is the identity", {}, 0.0, 0.0},
    {"default link is the identity", {}, 0.37, 0.37},
    {"default link is the identity", {}, 1.0, 1.0},
    {"source above 1 is limited", {}, 1.7, 1.0},
    {"NaN source sends 0", {}, kNaN, 0.0},
    {"infinite source", {}, kInf, 1.0},
    {"negative infinite source", {}, -kInf, 0.0},
    {"1-x before, M 1", {4, 0.0, 1.0, 1.0, false, "1-x", false}, 0.25, 0.75},
    {"1-x after, M 1", {4, 0.0, 1.0, 1.0, false, "1-x", true}, 0.25, 0.75},
    {"1-x before, M 0.5", {4, 0.0, 1.0, 0.5, false, "1-x", false}, 0.25, 0.375},
    {"1-x after, M 0.5", {4, 0.0, 1.0, 0.5, false, "1-x", true}, 0.25, 0.875},
    {"1.7 before is limited", {4, 0.0, 1.0, 1.0, false, "1.7", false}, 0.1, 1.0},
    {"1.7 after is limited", {4, 0.0, 1.0, 0.5, false, "1.7", true}, 0.1, 1.0},
    {"0/0 before sends 0", {4, 0.0, 1.0, 1.0, false, "0/0", false}, 0.5, 0.0},
    {"0/0 after sends 0", {4, 0.0, 1.0, 1.0, false, "0/0", true}, 0.5, 0.0},
    {"an expression that does not compile is off", {4, 0.0, 1.0, 1.0, false, "x*", false}, 0.3, 0.3},
    {"x alone is no expression", {4, 0.0, 1.0, 1.0, false, " X ", false}, 0.3, 0.3},
    {"an out-of-range mp reads 0", {4, 0.0, 1.0, 1.0, false, "x+mp0+p999", false}, 0.3, 0.3},
    {"shape first", {4, 0.0, 1.0, 1.0, false, nullptr, false, true}, 0.25, 0.3},
    {"shape before 1-x", {4, 0.0, 1.0, 1.0, false, "1-x", false, true}, 0.25, 0.7},
    {"shape before the range", {2, 0.5, 1.0, 1.0, true, nullptr, false, true}, 0.5, 0.8},
};

INSTANTIATE_TEST_SUITE_P(Rows, LinkMapping, testing::ValuesIn(kMapRows));

TEST(ParameterLink, LaterLinksMayTakeTheirRangeFromTheFirst) {
  FakePlugin plugin;
  YParameterLink first(&plugin);
  YParameterLink second(&plugin);
  Configure(first, {2, 0.2, 0.4});
  Configure(second, {4, 0.0, 1.0, 1.0, true});
  second.UseFirstRange = true;
  YParameterLink* links[] = {&first, &second};
  // Mode 2 of the first link, with the second link's own inversion.
  EXPECT_NEAR(second.Map(0.0, links, 2, 1), 0.6, 1e-12);
  *first.Range.Value.Target = 0.2;
  EXPECT_NEAR(second.Map(0.0, links, 2, 1), 0.4, 1e-12);
  // The first link itself, and a link at position 0, keep their own.
  EXPECT_NEAR(second.Map(0.0, links, 2, 0), 1.0, 1e-12);
}

TEST(ParameterLink, ExpressionsReadOtherTargetsAndMultiParameters) {
  FakePlugin plugin;
  plugin.AddRow("A", 0.25);
  plugin.AddRow("B", 0.5);
  plugin.AddMultiParameters(3);
  plugin.multiValues[1] = 0.8;
  YParameterLink first(&plugin);
  YParameterLink second(&plugin);
  first.ParameterIndex = 0;
  second.ParameterIndex = 1;
  Configure(second, {4, 0.0, 1.0, 1.0, false, "mp2*p1 + p2 - x"});
  YParameterLink* links[] = {&first, &second};
  EXPECT_NEAR(second.Map(0.5, links, 2, 1), 0.8 * 0.25 + 0.5 - 0.5, 1e-12);
  // A link whose target lies outside the table reads 0.
  first.ParameterIndex = 5;
  EXPECT_NEAR(second.Map(0.5, links, 2, 1), 0.0, 1e-12);
}

TEST(ParameterLink, SendsOnlyInsideTheTableAndAppliesOnlyChanges) {
  FakePlugin plugin;
  RecordingParameter& row = plugin.AddRow("Gain", 0.5);
  YParameterLink link(&plugin);
  link.ParameterIndex = 0;
  EXPECT_TRUE(link.Send(0.7));
  EXPECT_TRUE(link.Send(0.7));
  EXPECT_EQ(row.set, (std::vector<double>{0.7, 0.7}));
  EXPECT_EQ(row.applied, (std::vector<double>{0.7}));
  row.alwaysUnchanged = true;
  link.Send(0.1);
  EXPECT_EQ(row.applied.size(), 1u);
  for (std::int32_t index : {-1, 1, 1000}) {
    link.ParameterIndex = index;
    EXPECT_FALSE(link.Send(0.2));
  }
  EXPECT_EQ(row.set.size(), 3u);
}

TEST(ParameterLink, TryMapAnswersNotNowWhileTheExpressionIsLocked) {
  FakePlugin plugin;
  YParameterLink link(&plugin);
  Configure(link, {4, 0.0, 1.0, 1.0, false, "1-x"});
  YParameterLink* self = &link;
  double result = -1.0;
  ASSERT_TRUE(link.Lock.Lock(true, true));
  EXPECT_FALSE(link.TryMap(0.25, &self, 1, 0, result));
  EXPECT_EQ(result, -1.0);
  link.Lock.Unlock(true);
  EXPECT_TRUE(link.TryMap(0.25, &self, 1, 0, result));
  EXPECT_EQ(result, 0.75);
}

TEST(ParameterLink, RebuildsOnlyWhenTheTextChangesBeyondCase) {
  FakePlugin plugin;
  YParameterLink link(&plugin);
  Configure(link, {4, 0.0, 1.0, 1.0, false, "x*0.5"});
  const YExpressionNode* compiled = link.Expression->Compiled.get();
  link.ParameterExpression = "X*0.5";
  link.UpdateExpression();
  EXPECT_EQ(link.Expression->Compiled.get(), compiled);
  link.ParameterExpression = "x*0.25";
  link.UpdateExpression();
  EXPECT_NEAR(link.Map(1.0), 0.25, 1e-12);
  // A text that does not compile turns the expression off until the text changes again.
  link.ParameterExpression = "x*(";
  link.UpdateExpression();
  EXPECT_TRUE(link.Expression->Invalid);
  EXPECT_NEAR(link.Map(0.6), 0.6, 1e-12);
}

TEST(ParameterLink, ResolvesTheTargetByNameAndReplacesAnOldName) {
  FakePlugin plugin;
  plugin.AddRow("Low Gain");
  plugin.AddRow("High Gain");
  plugin.renames["Treble"] = "High Gain";
  YParameterLink link(&plugin);
  link.ParameterName = "Treble";
  EXPECT_TRUE(link.ResolveTarget());
  EXPECT_EQ(link.ParameterIndex, 1);
  EXPECT_EQ(link.ParameterName, YString("High Gain"));
  link.ParameterName = "Nothing";
  EXPECT_TRUE(link.ResolveTarget());
  EXPECT_LT(link.ParameterIndex, 0);
  link.ParameterName = YString();
  EXPECT_FALSE(link.ResolveTarget());
  EXPECT_FALSE(link.ParameterEnabled);
  EXPECT_EQ(link.ParameterIndex, 0);
}

// The references of a prepared text as "name:index[:mp]".
std::vector<std::string> References(const char* text) {
  YArray<YLinkExpression::Reference, 4> references;
  const YString prepared = YString::FromLatin1(text);
  YLinkExpression::ScanReferences(prepared, references);
  std::vector<std::string> out;
  for (const YLinkExpression::Reference& reference : references)
    out.push_back(Printable(prepared.Mid(reference.start, reference.length)) + ":" + std::to_string(reference.index) +
                  (reference.multiParameter ? ":mp" : ""));
  return out;
}

TEST(ParameterLink, ScansReferences) {
  using Names = std::vector<std::string>;
  struct Row {
    const char* text;
    Names expected;
  };
  const Row rows[] = {
      {"mp2*p1", {"mp2:1:mp", "p1:0"}},
      {"temp3", {"mp3:2:mp"}},
      {"p", {"p:-1"}},
      {"mp", {"mp:-1:mp"}},
      {"p1+p1*mp1+mp1", {"p1:0", "mp1:0:mp"}},
      {"p-x", {"p:-1"}},
      {"p-1", {"p-1:-2"}},
      {"p999", {"p999:998"}},
      {"p12345", {"p1234:1233"}},
      {"mp0", {"mp0:-1:mp"}},
      {"x*2", {}},
      {"exp(x)+p2", {"p:-1", "p2:1"}},
  };
  for (const Row& row : rows) EXPECT_EQ(References(row.text), row.expected) << row.text;
}

TEST(ParameterLink, DependantsFollowTheReferencedMultiParameters) {
  FakePlugin plugin;
  plugin.AddRow("Param 1");
  plugin.AddRow("Param 2");
  plugin.AddRow("Gain");
  plugin.AddMultiParameters(2);
  YParameterLink link(&plugin);
  link.ParameterName = "Param 2";
  ASSERT_TRUE(link.ResolveTarget());
  // Without a valid expression nothing is registered.
  link.RegisterDependants(5, true);
  EXPECT_EQ(plugin.dependants[0].GetCount() + plugin.dependants[1].GetCount(), 0);

  Configure(link, {4, 0.0, 1.0, 1.0, false, "mp1*x+mp9"});
  link.RegisterDependants(5, true);
  link.RegisterDependants(5, true);
  EXPECT_TRUE(plugin.dependants[0].Contains(5));
  // The target's host row is multiparameter 2's.
  EXPECT_TRUE(plugin.dependants[1].Contains(5));
  EXPECT_EQ(plugin.dependants[0].GetCount(), 1);
  link.RegisterDependants(5, false);
  EXPECT_EQ(plugin.dependants[0].GetCount() + plugin.dependants[1].GetCount(), 0);
}

// Stored form.

TEST(ParameterLinkStore, ADefaultLinkWritesNameValueAndMode) {
  FakePlugin plugin;
  YParameterLink link(&plugin);
  link.ParameterName = "Gain";
  YXMLItem item("Parameter");
  link.Store(Saving(item));
  EXPECT_EQ(StoredAttributes(item), (std::vector<std::string>{"ParameterName=6:Gain", "Value=5:0", "FullRange=1:4"}));
  EXPECT_EQ(item.GetSubItemCount(), 0);
}

TEST(ParameterLinkStore, AChangedLinkRoundTrips) {
  FakePlugin plugin;
  plugin.AddRow("Gain");
  plugin.AddRow("Freq");
  YParameterLink link(&plugin);
  link.ParameterName = "Freq";
  link.ParameterEnabled = false;
  link.Name = "Sweep";
  Configure(link, {1, 0.25, 0.5, 0.75, true, "x*x", true});
  link.UseFirstRange = true;
  YXMLItem item("Parameter");
  link.Store(Saving(item));
  EXPECT_EQ(StoredAttributes(item),
            (std::vector<std::string>{"ParameterEnabled=3:0", "ParameterName=6:Freq", "Name=6:Sweep", "Value=5:0.25",
                                      "MaxValue=5:0.75", "Range=5:0.5", "FullRange=1:1", "Invert=3:1",
                                      "UseFirstRange=3:1", "ParameterExpressionEnabled=3:1",
                                      "ParameterExpressionPostProcess=3:1", "ParameterExpression=6:x*x"}));

  YParameterLink loaded(&plugin);
  loaded.Store(Loading(item));
  EXPECT_FALSE(loaded.ParameterEnabled);
  EXPECT_EQ(loaded.ParameterName, YString("Freq"));
  EXPECT_EQ(loaded.ParameterIndex, 1);
  EXPECT_EQ(loaded.Name, YString("Sweep"));
  EXPECT_EQ(loaded.Value.GetEdited(), 0.25);
  EXPECT_EQ(loaded.MaxValue.GetEdited(), 0.75);
  EXPECT_EQ(loaded.Range.GetEdited(), 0.5);
  EXPECT_EQ(loaded.FullRange, 1);
  EXPECT_TRUE(loaded.Invert);
  EXPECT_TRUE(loaded.UseFirstRange);
  EXPECT_TRUE(loaded.ParameterExpressionPostProcess);
  ASSERT_NE(loaded.Expression, nullptr);
  EXPECT_FALSE(loaded.Expression->Invalid);
  EXPECT_NEAR(loaded.Map(0.3), link.Map(0.3), 1e-15);
}

TEST(ParameterLinkStore, AbsentKeysLoadTheStoredDefaults) {
  FakePlugin plugin;
  plugin.AddRow("Gain");
  YParameterLink link(&plugin);
  link.FullRange = 2;
  link.ParameterExpression = "1-x";
  YXMLItem item("Parameter");
  item.SetAttribute(YString("ParameterName"), TextValue(YString("Gain")));
  link.Store(Loading(item));
  EXPECT_EQ(link.FullRange, 0);
  EXPECT_EQ(link.Value.GetEdited(), 0.5);
  EXPECT_EQ(link.MaxValue.GetEdited(), 1.0);
  EXPECT_EQ(link.ParameterExpression, YString("x"));
  EXPECT_TRUE(link.ParameterEnabled);
  EXPECT_EQ(link.Expression, nullptr);
}

TEST(ParameterLinkStore, ValuesFromAFileAreLimitedToTheirRange) {
  FakePlugin plugin;
  plugin.AddRow("Gain");
  YParameterLink link(&plugin);
  YXMLItem item("Parameter");
  item.SetAttribute(YString("ParameterName"), TextValue(YString("Gain")));
  item.SetAttribute(YString("Value"), DoubleValue(7.0));
  item.SetAttribute(YString("Range"), DoubleValue(-2.0));
  item.SetAttribute(YString("MaxValue"), DoubleValue(std::numeric_limits<double>::quiet_NaN()));
  link.Store(Loading(item));
  EXPECT_EQ(link.Value.GetEdited(), 1.0);
  EXPECT_EQ(link.Range.GetEdited(), 0.0);
  EXPECT_EQ(link.MaxValue.GetEdited(), 1.0);
}

TEST(ParameterLinkStore, ACapitalXWritesNoExpression) {
  FakePlugin plugin;
  YParameterLink link(&plugin);
  link.ParameterName = "Gain";
  link.ParameterExpression = "X";
  YXMLItem item("Parameter");
  link.Store(Saving(item));
  EXPECT_FALSE(item.HasAttribute(YString("ParameterExpression")));
}

TEST(ParameterLinkStore, AnEmptyNameDisablesTheLinkAndStopsReading) {
  FakePlugin plugin;
  YParameterLink link(&plugin);
  link.ParameterIndex = 3;
  link.Name = "Kept";
  YXMLItem item("Parameter");
  item.SetAttribute(YString("ParameterName"), TextValue(YString()));
  item.SetAttribute(YString("Name"), TextValue(YString("Ignored")));
  item.SetAttribute(YString("FullRange"), Int32Value(2));
  link.Store(Loading(item));
  EXPECT_FALSE(link.ParameterEnabled);
  EXPECT_EQ(link.ParameterIndex, 0);
  EXPECT_EQ(link.Name, YString("Kept"));
  EXPECT_EQ(link.FullRange, 4);
}

TEST(ParameterLinkStore, AnOldNameIsReplacedOnLoad) {
  FakePlugin plugin;
  plugin.AddRow("Low Gain");
  plugin.AddRow("Band 1 Gain");
  plugin.renames["Gain 1"] = "Band 1 Gain";
  YParameterLink link(&plugin);
  YXMLItem item("Parameter");
  item.SetAttribute(YString("ParameterName"), TextValue(YString("Gain 1")));
  link.Store(Loading(item));
  EXPECT_EQ(link.ParameterIndex, 1);
  EXPECT_EQ(link.ParameterName, YString("Band 1 Gain"));
}

TEST(ParameterLinkStore, AStoredExpressionThatDoesNotCompileLeavesTheLinkWithout) {
  FakePlugin plugin;
  plugin.AddRow("Gain");
  std::string deep(400, '(');
  deep += "x" + std::string(400, ')');
  for (const std::string& text : {std::string("x*"), std::string("1)"), deep}) {
    YParameterLink link(&plugin);
    YXMLItem item("Parameter");
    item.SetAttribute(YString("ParameterName"), TextValue(YString("Gain")));
    item.SetAttribute(YString("FullRange"), Int32Value(4));
    item.SetAttribute(YString("Value"), DoubleValue(0.0));
    item.SetAttribute(YString("ParameterExpressionEnabled"), Int32Value(1));
    item.SetAttribute(YString("ParameterExpression"), TextValue(YString::FromLatin1(text.c_str())));
    link.Store(Loading(item));
    ASSERT_NE(link.Expression, nullptr);
    EXPECT_TRUE(link.Expression->Invalid) << text.size();
    EXPECT_NEAR(link.Map(0.4), 0.4, 1e-12);
  }
}

TEST(ParameterLinkStore, AnEnabledShapeWritesItsSwitchAndChild) {
  FakePlugin plugin;
  plugin.AddRow("Gain");
  YParameterLink link(&plugin);
  link.ParameterName = "Gain";
  SetShape(link, 0.2, 0.6);
  YXMLItem item("Parameter");
  link.Store(Saving(item));
  EXPECT_EQ(StoredAttributes(item),
            (std::vector<std::string>{"ParameterName=6:Gain", "Value=5:0", "FullRange=1:4", "ShapeEnabled=3:1"}));
  ASSERT_EQ(item.GetSubItemCount(), 1);
  ASSERT_NE(item.FindSubItem(YString("Shape")), nullptr);

  YParameterLink loaded(&plugin);
  loaded.Store(Loading(item));
  EXPECT_TRUE(loaded.IsShapeEnabled());
  EXPECT_NEAR(loaded.Map(0.25), 0.3, 1e-12);
}

TEST(ParameterLinkStore, LoadsTheShapeOnlyFromItsChild) {
  // The link starts shaped by the falling line (source 0.25 sends 0.75); the stored child holds the
  // line from 0.2 to 0.6 (0.25 sends 0.3).
  struct Row {
    const char* name;
    bool child;
    std::int32_t stored;  // "ShapeEnabled", -1 when absent
    bool enabledBefore;
    bool enabledAfter;
    double sent;
  };
  const Row rows[] = {
      {"no child keeps an enabled shape", false, -1, true, true, 0.75},
      {"no child, ShapeEnabled 0 is not read", false, 0, true, true, 0.75},
      {"no child, ShapeEnabled 1 is not read", false, 1, false, false, 0.25},
      {"a child without ShapeEnabled turns the shape off", true, -1, true, false, 0.25},
      {"a child with ShapeEnabled 0 is not loaded", true, 0, false, false, 0.25},
      {"a child with ShapeEnabled 1 is loaded", true, 1, false, true, 0.3},
  };
  FakePlugin plugin;
  plugin.AddRow("Gain");
  for (const Row& row : rows) {
    YXMLItem item("Parameter");
    item.SetAttribute(YString("ParameterName"), TextValue(YString("Gain")));
    item.SetAttribute(YString("FullRange"), Int32Value(4));
    item.SetAttribute(YString("Value"), DoubleValue(0.0));
    if (row.stored >= 0) item.SetAttribute(YString("ShapeEnabled"), Int32Value(row.stored));
    if (row.child) {
      YEnvelope stored;
      stored.SetLine(0.2, 0.6);
      stored.Store(Saving(*item.AddSubItem(YString("Shape"))), true);
    }
    YParameterLink link(&plugin);
    SetShape(link, 1.0, 0.0);
    link.SetShapeEnabled(row.enabledBefore);
    link.Store(Loading(item));
    EXPECT_EQ(link.IsShapeEnabled(), row.enabledAfter) << row.name;
    EXPECT_NEAR(link.Map(0.25), row.sent, 1e-12) << row.name;
  }
}

}  // namespace
