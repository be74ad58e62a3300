// Descriptions a user or a broken skin could hand the editor: each reads and lays out to a bounded
// result or raises its own text, and whatever it built goes with the window.
#include <algorithm>
#include <memory>
#include <string>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "gui/controls/layouts/YCornerLayout.h"
#include "gui/controls/layouts/YGridLayout.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/description/DescriptionCreators.h"
#include "tests/support/StringPrinting.h"

namespace {

// Every control of the tree has a size between 0 and the window's and lies inside the window
// (only the non-negative sizes for controls that ask for more than the window has).
void ExpectPlacedInside(const YControl& control, YSize window, bool inside = true) {
  // Traces nest with the recursion, so a failure prints the names from the root down to the
  // offending control.
  SCOPED_TRACE(Printable(control.GetName()));
  const YSize size = control.GetSize();
  EXPECT_GE(size.width, 0);
  EXPECT_GE(size.height, 0);
  // The children are visited before the early return, so the sizes of the whole tree are checked
  // even when positions are not.
  for (const YControl* child : control.GetChildren()) ExpectPlacedInside(*child, window, inside);
  if (!inside) return;
  EXPECT_LE(size.width, window.width);
  EXPECT_LE(size.height, window.height);
  const YPoint at = control.GetWindowPosition();
  EXPECT_GE(at.x, 0);
  EXPECT_GE(at.y, 0);
  EXPECT_LE(at.x, window.width);
  EXPECT_LE(at.y, window.height);
}

// Searches depth first, starting with root itself, and ignores case; null when no control has the
// name.
YControl* Find(YControl& root, const char* name) {
  if (root.GetName().CompareNoCase(YString::Literal(name)) == 0) return &root;
  for (YControl* child : root.GetChildren()) {
    if (YControl* found = Find(*child, name)) return found;
  }
  return nullptr;
}

class HostileDescription : public ControlTest {
 protected:
  // Reads the description into a fresh window of 300 by 200 and lays it out once. The fixture
  // keeps the window, so the pointer stays good for the rest of the test.
  LogControl* Read(const std::string& xml) {
    LogControl* window = MakeWindow({300, 200}, false);
    window->ReadDefinition(*Description(xml));
    window->LayoutWindow();
    return window;
  }
  // Reads without laying out and returns the text of the exception. The window stays in the
  // fixture's list with whatever was built before the failure, and tests pick it up from there.
  std::string ReadError(const std::string& xml) { return DescriptionError(MakeWindow({300, 200}, false), xml); }
  // As a member of the fixture it is constructed before SetUp and destroyed after TearDown, so it
  // spans everything a test reads.
  InstalledElementCreators creators;
};

TEST_F(HostileDescription, BadLayoutNumbersLayOutInsideTheWindow) {
  const char* cases[] = {
      // A negative ratio beside a positive one would leave a zero ratio sum to divide by.
      "<w><horizontal><control id='a' layoutratiox='-1' sizex='10' sizey='10'/>"
      "<control id='b' layoutratiox='1' sizex='10' sizey='10'/></horizontal></w>",
      "<w><vertical><control id='a' layoutratioy='1'/><control id='b' layoutratioy='-1'/></vertical></w>",
      "<w><grid columns='2' verticalfill='1'><control id='a' layoutratiox='-1' layoutratioy='-1'/>"
      "<control id='b' layoutratiox='1' layoutratioy='1'/><control id='c' layoutratioy='-2147483648'/></grid></w>",
      "<w><grid columns='1000000000'><control id='a' sizex='5' sizey='5'/><control id='b' hspan='300'/></grid></w>",
      "<w><grid columns='-3'><control id='a' sizex='5' sizey='5'/></grid></w>",
      "<w><grid columns='2'><control id='a' hspan='-5' vspan='-5'/><control id='b' hspan='2147483647' "
      "vspan='2147483647'/><control id='c'/></grid></w>",
      "<w><occupyborder x1='-1000' y1='2147483647' x2='-2147483648' y2='5'/><grid columns='1'><control id='a'/>"
      "</grid></w>",
      "<w><left layoutspace='-100000'><control id='a' space='-2147483648'/></left></w>",
  };
  for (const char* xml : cases) {
    SCOPED_TRACE(xml);
    LogControl* window = Read(xml);
    ExpectPlacedInside(*window, window->GetSize());
  }
  // These ask for the largest 32-bit number in several places at once. Adding two of them in 32
  // bits would wrap to -2, which the check for non-negative sizes catches; the controls may well
  // be larger than the window, so the other checks are off.
  const char* huge[] = {
      "<w><left layoutspace='2147483647'><control id='a' space='2147483647' sizex='2147483647'/>"
      "<control id='b' sizex='2147483647' sizey='2147483647'/></left></w>",
      "<w><grid columns='2'><control id='a' sizex='2147483647' layoutborderx='2147483647'/>"
      "<control id='b' sizey='2147483647' hspan='2'/></grid></w>",
  };
  for (const char* xml : huge) {
    SCOPED_TRACE(xml);
    LogControl* window = Read(xml);
    ExpectPlacedInside(*window, window->GetSize(), false);
  }
}

TEST_F(HostileDescription, GridNumbersAreCappedOrReadAsTheLeastThatMakesSense) {
  LogControl* wide = Read("<w><grid columns='1000000000'><control id='a'/></grid></w>");
  // The cast below relies on the grid being the window's only layout, hence the assertion that
  // ends the test otherwise.
  ASSERT_EQ(wide->GetLayouts().size(), 1u);
  EXPECT_EQ(static_cast<YGridLayout*>(wide->GetLayouts()[0])->GetColumnCount(), YGridLayout::kMaxColumns);

  LogControl* none = Read("<w><grid columns='-3'><control id='a' sizex='5' sizey='5'/></grid></w>");
  auto* empty = static_cast<YGridLayout*>(none->GetLayouts()[0]);
  // A negative count reads as 0 columns, not as an error and not as 1.
  EXPECT_EQ(empty->GetColumnCount(), 0);

  LogControl* spans = Read("<w><grid columns='2'><control id='a' hspan='-5' vspan='-5'/><control id='b'/></grid></w>");
  auto* grid = static_cast<YGridLayout*>(spans->GetLayouts()[0]);
  YControl* a = Find(*spans, "a");
  EXPECT_EQ(YGridLayout::GetHorizontalSpan(*a), 1);
  EXPECT_EQ(YGridLayout::GetVerticalSpan(*a), 1);
  // With its span of -5 read as 1, the first control takes only row 0, column 0, and the second
  // follows in column 1 of the same row.
  EXPECT_EQ(grid->GetCell(0, 1), Find(*spans, "b"));
}

// A missing target and an unknown one raise different texts. The control has already been created
// by then, which is why the second half of the test looks at what remains in the window.
TEST_F(HostileDescription, CornerChildrenWithoutAValidTargetRaiseTheirText) {
  const struct {
    const char* xml;
    const char* message;
  } cases[] = {
      {"<w><corner><control id='a' target='corner3'/><control id='bad'/></corner></w>",
       "Could not find required attribute (target)."},
      {"<w><corner><control id='bad' target='middle'/></corner></w>", "Invalid target for corner layout."},
      {"<w><corner><control id='bad' target=''/></corner></w>", "Invalid target for corner layout."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    EXPECT_EQ(ReadError(c.xml), c.message);
  }
  // The control that failed stays the window's, held by no layout, and lays out with the rest.
  LogControl* window = windows.front().get();
  // Each ReadError made a window of its own, so the front one belongs to the first case, the only
  // one in which a valid control precedes the bad one.
  YControl* bad = Find(*window, "bad");
  ASSERT_NE(bad, nullptr);
  EXPECT_EQ(bad->GetPlacingLayout(), nullptr);
  EXPECT_FALSE(bad->HasFlag(flags::kPlacedByLayout));
  window->LayoutWindow();
  auto* corner = static_cast<YCornerLayout*>(window->GetLayouts()[0]);
  // The control placed before the failure keeps its corner: corner3 is the bottom right.
  EXPECT_EQ(corner->GetCorner(YCornerLayout::kBottomRight), Find(*window, "a"));
}

TEST_F(HostileDescription, ACornerControlDestroyedElsewhereLeavesItsCornerEmpty) {
  LogControl* window = Read(
      "<w><corner><control id='c0' target='corner0' sizex='16' sizey='16'/>"
      "<control id='c3' target='corner3' sizex='16' sizey='16'/><control id='l' target='Left' sizex='10'/>"
      "</corner></w>");
  auto* corner = static_cast<YCornerLayout*>(window->GetLayouts()[0]);
  YControl* c3 = Find(*window, "c3");
  ASSERT_EQ(corner->GetCorner(YCornerLayout::kBottomRight), c3);
  // Deleting a control directly must take it out of both its parent and the layout that places it.
  // Otherwise the corner would keep a dangling pointer and the next layout would follow it.
  delete c3;
  delete Find(*window, "l");
  EXPECT_EQ(corner->GetCorner(YCornerLayout::kBottomRight), nullptr);
  EXPECT_NE(corner->GetCorner(YCornerLayout::kTopLeft), nullptr);
  // Three controls were placed and two deleted, one from a corner and one from a side, so one is
  // left.
  EXPECT_EQ(corner->GetControls().size(), 1u);
  // The first layout marked the minimal sizes as valid; clearing the flag makes the second one
  // measure again without the deleted controls.
  window->SetFlag(flags::kMinimalSizesValid, false);
  window->LayoutWindow();
  ExpectPlacedInside(*window, window->GetSize());
}

// Fifty panels, each holding the next in a layout of its own, read and lay out to the innermost.
TEST_F(HostileDescription, FiftyNestedLevelsReadAndLayOut) {
  std::string xml = "<w>";
  const char* layouts[] = {"grid", "vertical", "corner", "overlay", "top"};
  for (int level = 0; level < 50; ++level) {
    const char* layout = layouts[level % 5];
    // A child of a corner layout must name a target or the reading raises, so panels at levels 2,
    // 7, 12 and so on get one; the other four layouts need none.
    const std::string target = std::string(layout) == "corner" ? " target='top'" : "";
    xml += "<" + std::string(layout) + "><panel id='p" + std::to_string(level) + "'" + target + ">";
  }
  xml += "<control id='leaf' sizex='4' sizey='4'/>";
  // The tags close from the innermost level outwards, so level 49, a "top" layout, comes first.
  for (int level = 49; level >= 0; --level) xml += "</panel></" + std::string(layouts[level % 5]) + ">";
  xml += "</w>";
  LogControl* window = Read(xml);
  // Fifty panels and the leaf; the layouts are not controls and do not count.
  EXPECT_EQ(window->CountDescendants(), 51);
  YControl* leaf = Find(*window, "leaf");
  ASSERT_NE(leaf, nullptr);
  std::int32_t depth = 0;
  // The walk counts the fifty panels and then the window, whose parent is null: 51.
  for (YControl* up = leaf->GetParent(); up != nullptr; up = up->GetParent()) ++depth;
  EXPECT_EQ(depth, 51);
  ExpectPlacedInside(*window, window->GetSize());
}

// Deeper than 256 levels the reading stops with its text before the stack runs out; what was
// built lays out and goes with the window.
TEST_F(HostileDescription, NestingBeyondTheLimitRaisesItsText) {
  std::string xml = "<w>";
  // The panels sit directly in each other with no layout between, so the limit applies to nested
  // controls as well as to layouts.
  for (int level = 0; level < 1000; ++level) xml += "<panel>";
  for (int level = 0; level < 1000; ++level) xml += "</panel>";
  xml += "</w>";
  EXPECT_EQ(ReadError(xml), "The GUI description is nested more than 256 levels deep.");
  LogControl* window = windows.back().get();
  // The 256 panels within the limit were built and kept; the next one raised the text.
  EXPECT_EQ(window->CountDescendants(), 256);
  window->LayoutWindow();
}

}  // namespace
