/*
 * Checks the hashed tables of element and value type names, and the creators that turn a node into
 * a control or a value. A name is hashed without regard to case, its low bits pick a bucket, and
 * the bucket is kept sorted so that a lookup can bisect it. Creators are installed through static
 * calls and so are shared by the registries of the whole process, which is why the tests that
 * install one take it out again by installing null.
 */
#include "gui/controls/description/YGUITypeRegistry.h"

#include <string>
#include <vector>

#include "foundation/system/YException.h"
#include "foundation/system/YLibraryGlobals.h"
#include "foundation/text/YHashedName.h"
#include "storage/tree/YXMLItem.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/support/StringPrinting.h"
#include "tests/support/Trees.h"
#include "values/YIntValue.h"

namespace {

// The names come out in the order the bucket stores them, so comparing the result also checks the
// sorting.
template <typename Table>
std::vector<std::string> BucketNames(const Table& table, std::int32_t bucket) {
  std::vector<std::string> names;
  for (const auto* entry : table.GetBucket(bucket)) names.push_back(Printable(entry->GetName()));
  return names;
}

template <typename Table>
std::int32_t FilledBuckets(const Table& table, std::int32_t count) {
  std::int32_t filled = 0;
  for (std::int32_t b = 0; b < count; ++b) filled += table.GetBucket(b).IsEmpty() ? 0 : 1;
  return filled;
}

TEST(GUITypeRegistry, NamesFallIntoTheirHashBucketsInNameOrder) {
  EXPECT_EQ(YHashedName::HashOf(YString("type")), 0x3165b05du);
  // The bucket is the hash modulo the bucket count: 0x3165b05d ends in 0x5d = 93, which leaves 29
  // for 32 buckets and 5 for 8.
  EXPECT_EQ((YTypeRegistry<YGUIElementType, 32>::BucketOf(YString("type"))), 29);
  EXPECT_EQ((YTypeRegistry<YGUIValueType, 8>::BucketOf(YString("type"))), 5);
  // The capitals land in bucket 17, the same one that holds the registered "grid" below; if case
  // changed the hash, a lookup would search the wrong bucket.
  EXPECT_EQ((YTypeRegistry<YGUIElementType, 32>::BucketOf(YString("GRID"))), 17);
  EXPECT_EQ((YTypeRegistry<YGUIValueType, 8>::BucketOf(YString(""))), 0);

  const YGUITypeRegistry registry;
  EXPECT_EQ(registry.GetElements().GetCount(), 47);
  EXPECT_EQ(FilledBuckets(registry.GetElements(), 32), 27);
  EXPECT_EQ(BucketNames(registry.GetElements(), 17),
            (std::vector<std::string>{"grid", "menubar", "occupyborder", "repeaterbutton"}));
  // Thirty names in 8 buckets make for fuller buckets than the elements have; bucket 2 holds
  // seven, the most that bisecting can settle in three comparisons (7, then 3, then 1).
  EXPECT_EQ(registry.GetValueTypes().GetCount(), 30);
  EXPECT_EQ(BucketNames(registry.GetValueTypes(), 2),
            (std::vector<std::string>{"captiontype", "frequencylinear", "int", "language", "percents", "stdcursor",
                                      "volume"}));
}

TEST(GUITypeRegistry, EveryNameIsFoundInAtMostThreeComparisonsWhateverItsCase) {
  const YGUITypeRegistry registry;
  for (const char* name : YGUITypeRegistry::kElementNames) {
    SCOPED_TRACE(name);
    std::int32_t compared = 0;
    std::string upper(name);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char may hold.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const YGUIElementType* found = registry.GetElements().Find(YString::FromLatin1(upper.c_str()), &compared);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(Printable(found->GetName()), name);
    EXPECT_LE(compared, 3);
  }
  for (const char* name : YGUITypeRegistry::kValueTypeNames) {
    std::int32_t compared = 0;
    EXPECT_NE(registry.GetValueTypes().Find(YString::Literal(name), &compared), nullptr) << name;
    EXPECT_LE(compared, 3) << name;
  }
  // "grids" and "gri" differ from a registered name by one letter at the end, so a match on a mere
  // prefix would show up here.
  for (const char* missing : {"", "window", "grids", "gri"}) {
    EXPECT_EQ(registry.FindElement(YXMLItem(YString::Literal(missing))), nullptr) << missing;
  }
}

TEST(GUITypeRegistry, ASecondEntryOfANameGoesBesideTheFirst) {
  YGUITypeRegistry registry;
  // Registering an equal name neither replaces the old entry nor fails: the count goes from 47 to
  // 48, and the newcomer stands directly before its equal.
  registry.RegisterElement(YString("Grid"));
  EXPECT_EQ(registry.GetElements().GetCount(), 48);
  EXPECT_EQ(BucketNames(registry.GetElements(), 17),
            (std::vector<std::string>{"Grid", "grid", "menubar", "occupyborder", "repeaterbutton"}));
  ASSERT_NE(registry.FindElement(YXMLItem("grid")), nullptr);
}

// The table tests need only the name, so Create makes nothing.
struct Named final : YGUIValueType {
  using YGUIValueType::YGUIValueType;
  YValue* Create(YXMLItem&) override { return nullptr; }
};

// One bucket of nine: past seven entries an insert bisects, and an equal name still lands
// before its equal; lookups bisect to every name.
TEST(GUITypeRegistry, ALongBucketBisectsAndKeepsDuplicatesTogether) {
  // With a single bucket every name lands in the same list, whatever its hash.
  YTypeRegistry<YGUIValueType, 1> table;
  for (const char* name : {"m", "c", "x", "a", "q", "e", "t", "h"}) table.Add(new Named(YString::Literal(name)));
  // Add returns the index it inserted at. The eight names sort to a c e h m q t x, so "Q" goes in
  // at 5, before "q"; that makes nine entries, and "z" is appended at 9.
  EXPECT_EQ(table.Add(new Named(YString("Q"))), 5);
  EXPECT_EQ(table.Add(new Named(YString("z"))), 9);
  EXPECT_EQ(BucketNames(table, 0), (std::vector<std::string>{"a", "c", "e", "h", "m", "Q", "q", "t", "x", "z"}));
  for (const char* name : {"a", "c", "e", "h", "q", "m", "t", "x", "z"}) EXPECT_NE(table.Find(YString::Literal(name)), nullptr) << name;
  EXPECT_EQ(table.Find(YString("b")), nullptr);
}

YValue* MakeInteger(YXMLItem&) { return new YIntValue(); }

TEST(GUITypeRegistry, ValuesComeFromTheInstalledCreatorsOfTheirTypeName) {
  const YGUITypeRegistry registry;
  YXMLItem untyped("value");
  try {
    registry.CreateValue(untyped);
    FAIL() << "no exception";
  } catch (const YException& e) {
    EXPECT_EQ(Printable(e.GetMessage()), "Could not find required attribute (type).");
  }
  YXMLItem unknown("value");
  unknown.SetAttribute("type", TextValue("nonsense"));
  EXPECT_EQ(registry.CreateValue(unknown), nullptr);
  YXMLItem integer("value");
  integer.SetAttribute("type", TextValue("INT"));
  // "INT" is a known type, but with no creator installed for it the result is null as well. A
  // creator left over from another test would break this line.
  EXPECT_EQ(registry.CreateValue(integer), nullptr);

  EXPECT_FALSE(YGUITypeRegistry::InstallValueCreator("nonsense", &MakeInteger));
  // Installing reports whether the name is known. The creator put in under "int32" then also
  // serves the node whose type reads "INT".
  ASSERT_TRUE(YGUITypeRegistry::InstallValueCreator("int32", &MakeInteger));
  EXPECT_NE(registry.CreateValue(integer), nullptr);
  YGUITypeRegistry::InstallValueCreator("int32", nullptr);
}

using GUIElementCreation = ControlTest;

struct Recorded {
  std::string node;
  bool inLayout = false;
};
// The creator is a free function with no argument for a context, so it can only report through a
// variable at namespace scope.
std::vector<Recorded> recorded;
void RecordCreation(YControl*, YXMLItem& node, bool inLayout) { recorded.push_back({Printable(node.GetName()), inLayout}); }

TEST_F(GUIElementCreation, ElementsBuildPlainControlsOfTheirLookUntilTheirClassIsInstalled) {
  LogControl* window = MakeWindow({100, 100}, false);
  YGUITypeRegistry& registry = EnsureTypeRegistry();
  // The first call makes the registry and later calls return the same one, which the library
  // globals hold.
  EXPECT_EQ(&registry, &EnsureTypeRegistry());
  EXPECT_EQ(YLibraryGlobals::Get().GetGUITypeRegistry(), &registry);
  const struct {
    const char* element;
    std::int32_t controlType;  // -1: nothing made
  } cases[] = {{"knob", 14}, {"Display", 5}, {"container", 4}, {"valuebutton", 4}, {"grid", -1}, {"occupyborder", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    YXMLItem node(YString::Literal(c.element));
    // The window gathers children from one case to the next, so each case compares with the count
    // just before it; a new control is expected at the back.
    const std::size_t before = window->GetChildren().size();
    registry.FindElement(node)->Create(window, node, false);
    if (c.controlType < 0) {
      EXPECT_EQ(window->GetChildren().size(), before);
    } else {
      ASSERT_EQ(window->GetChildren().size(), before + 1);
      EXPECT_EQ(window->GetChildren().back()->GetControlType(), c.controlType);
    }
  }
  recorded.clear();
  ASSERT_TRUE(YGUITypeRegistry::InstallElementCreator("grid", &RecordCreation));
  YXMLItem grid("GRID");
  registry.FindElement(grid)->Create(window, grid, true);
  // Taken out before the assertions, because a failing ASSERT_EQ leaves the test at once and would
  // leave the creator installed for later tests.
  YGUITypeRegistry::InstallElementCreator("grid", nullptr);
  ASSERT_EQ(recorded.size(), 1u);
  // The creator receives the node itself, so it sees the name as written, not the registered
  // spelling "grid".
  EXPECT_EQ(recorded[0].node, "GRID");
  EXPECT_TRUE(recorded[0].inLayout);
}

}  // namespace
