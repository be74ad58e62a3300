/*
 * Feeds small XML nodes to ReadDefinition and checks through getters what they did to a control
 * and its children. Nodes are either built in memory with a single attribute or parsed from XML
 * text. The table tests first set properties or flags to values that differ from the expected
 * result, so a read that does nothing is noticed. Other tests cover what depends on order: help
 * attributes, relayout after a first layout, nested elements, and an exception thrown halfway
 * through a tree.
 */
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/description/YGUITypeRegistry.h"
#include "gui/controls/standard/YScrollBar.h"
#include "storage/tree/YXMLItem.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/description/DescriptionCreators.h"
#include "tests/support/StringPrinting.h"
#include "tests/support/Trees.h"

namespace {

// Builds the node directly instead of parsing text, so a row's value reaches ReadDefinition as
// written, the empty string included. With one attribute per node, a changed property can be
// traced to that attribute.
std::unique_ptr<YXMLItem> Node(const char* attribute, const char* text) {
  auto node = std::make_unique<YXMLItem>(YString("control"));
  node->SetAttribute(YString::Literal(attribute), TextValue(YString::Literal(text)));
  return node;
}

// Keeps the order of GetChildren, so comparing the result checks both which children exist and the
// sequence they were built in.
std::vector<std::string> ChildControlNames(const YControl& parent) {
  std::vector<std::string> names;
  for (const YControl* child : parent.GetChildren()) names.push_back(Printable(child->GetName()));
  return names;
}

using ControlDefinition = ControlTest;

// One attribute per row on a control whose property differs from every expected value, so a row
// that reads nothing or the wrong list fails.
TEST_F(ControlDefinition, WordAndNumberAttributesTakeTheirListPositionOrTheFallback) {
  LogControl* window = MakeWindow({200, 100}, false);
  using Getter = std::function<std::int64_t(const YControl&)>;
  const Getter type = [](const YControl& c) { return c.GetControlType(); };
  const Getter font = [](const YControl& c) { return c.GetFontIndex(); };
  const Getter placement = [](const YControl& c) { return c.GetLayoutPlacement(); };
  const Getter caption = [](const YControl& c) { return c.GetCaptionType(); };
  // Widening to 64 bits keeps a colour with its top bit set positive, so 0xFFFF8000 compares equal
  // to the table's number.
  const Getter colour = [](const YControl& c) { return std::int64_t(c.GetColorize()); };
  const Getter ratioX = [](const YControl& c) { return c.GetLayoutRatioX(); };
  const Getter ratioY = [](const YControl& c) { return c.GetLayoutRatioY(); };
  const Getter width = [](const YControl& c) { return c.GetSize().width; };
  // The lower limit for places is -32767, not -32768, while an ordinary negative such as -20
  // passes unchanged. Sizes, borders and ratios stop at 0 instead.
  const Getter x = [](const YControl& c) { return c.GetPosition().x; };
  const Getter border = [](const YControl& c) { return c.GetLayoutBorder().height; };
  // The fallback differs by attribute: unknown text gives control type 2, font 0, placement 7 and
  // caption type 0. The word "empty" is a listed control type, 0, and not the same as empty text,
  // which gives 2. Word order counts in placements: "left,top" is 5 but "top,left" is 0. Six
  // colour digits get FF as the top byte, while with eight the last two become the top byte, so
  // FF800080 reads as 0x80FF8000.
  const struct {
    const char* attribute;
    const char* text;
    Getter get;
    std::int64_t expected;
  } cases[] = {
      {"controltype", "Window", type, 2},        {"controltype", "", type, 2},
      {"controltype", "nonsense", type, 2},      {"controltype", "empty", type, 0},
      {"controltype", "MENUBAR", type, 24},      {"font", "Large2", font, 5},
      {"font", "nonsense", font, 0},             {"font", "", font, 0},
      {"layoutplacement", "right,bottom", placement, 10}, {"layoutplacement", "left,top", placement, 5},
      {"layoutplacement", "top,left", placement, 0},      {"layoutplacement", "xxx", placement, 7},
      {"captiontype", "large", caption, 3},      {"captiontype", "huge", caption, 0},
      {"colorize", "FF8000", colour, 0xFFFF8000}, {"colorize", "FF800080", colour, 0x80FF8000},
      {"layoutratiox", "-1", ratioX, 0},         {"layoutratioy", "-2147483648", ratioY, 0},
      {"layoutratiox", "3", ratioX, 3},          {"layoutratioy", "2147483647", ratioY, 32767},
      // Lengths and places stay in 16 bits, sizes and borders at least 0.
      {"sizex", "2147483647", width, 32767},     {"sizex", "-5", width, 0},
      {"posx", "-2147483648", x, -32767},        {"posx", "-20", x, -20},
      {"layoutbordery", "-3", border, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.attribute) + "=" + c.text);
    // A fresh control per row keeps one row's result from hiding a failure in the next.
    auto* control = new YControl(window, YString("C"));
    control->SetControlType(7);
    control->SetFont(3);
    control->SetLayoutPlacement(6);
    control->SetCaptionType(1);
    control->SetColorize(0x12345678);
    control->SetLayoutRatio(9, 9);
    auto node = Node(c.attribute, c.text);
    control->ReadDefinition(*node);
    EXPECT_EQ(c.get(*control), c.expected);
  }
}

// Each on/off attribute drives its own flag both ways, and (but for showing and enabling, which
// have their own consequences) only that flag.
TEST_F(ControlDefinition, OnOffAttributesSetAndClearTheirFlag) {
  LogControl* window = MakeWindow({200, 100}, false);
  const struct {
    const char* attribute;
    flags::Bit bit;
  } cases[] = {
      {"tabstop", flags::kTabStop},
      {"overlaycontrol", flags::kOverlay},
      {"plastic", flags::kPlastic},
      {"plasticadaptsize", flags::kPlasticAdaptsSize},
      {"collapsable", flags::kCollapsable},
      {"layoutsaveratiox", flags::kKeepRatioX},
      {"layoutsaveratioy", flags::kKeepRatioY},
      {"useparenthelp", flags::kUseParentHelp},
      {"closeonescape", flags::kCloseOnEscape},
      {"movetoscreencenter", flags::kMoveToScreenCentre},
      {"autosavestate", flags::kAutoSaveState},
      {"savewindowpos", flags::kSaveWindowPosition},
      {"savewindowsize", flags::kSaveWindowSize},
      {"enablesavestate", flags::kEnableSaveState},
      {"savesubcontrolstate", flags::kSaveSubControlState},
      {"autodetectminimalsize", flags::kDetectMinimalWidth},
      {"autodetectminimalsize", flags::kDetectMinimalHeight},
      {"visible", flags::kVisible},
      {"enabled", flags::kEnabled},
  };
  // One control serves all rows, so flags left by earlier rows are still there. The snapshot taken
  // for each text accounts for them.
  auto* control = new YControl(window, YString("C"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attribute);
    // "7" stands for numbers other than 0 and 1: it has to switch the flag on just as "1" does.
    for (const char* text : {"1", "0", "7"}) {
      const bool on = text[0] != '0';
      // Starting from the opposite state makes a read that ignores the attribute fail. This must
      // come before the snapshot, which is meant to hold the state just before the read.
      control->SetFlag(c.bit, !on);
      std::array<std::uint8_t, flags::kByteCount> before{};
      for (std::int32_t i = 0; i < flags::kByteCount; ++i) before[std::size_t(i)] = control->GetFlagByte(i);
      auto node = Node(c.attribute, text);
      control->ReadDefinition(*node);
      EXPECT_EQ(control->HasFlag(c.bit), on) << text;
      // Turns the snapshot into the expected result by setting or clearing this one bit, so the
      // loop below can compare whole bytes and catch any other flag that moved.
      before[c.bit.byte] = std::uint8_t(on ? before[c.bit.byte] | c.bit.mask : before[c.bit.byte] & ~c.bit.mask);
      const std::string attribute = c.attribute;
      if (attribute == "visible" || attribute == "enabled") continue;
      for (std::int32_t i = 0; i < flags::kByteCount; ++i) {
        // 0xFF compares the full byte. For the minimal-size pair 0x3F leaves out the top two bits,
        // because one attribute writes both while the snapshot was adjusted for only one of them.
        // HasFlag has already checked the bit of this row.
        std::uint8_t mask = 0xFF;
        // The pair of minimal-size bits moves together.
        if (attribute == "autodetectminimalsize" && i == flags::kDetectMinimalWidth.byte) mask = 0x3F;
        EXPECT_EQ(control->GetFlagByte(i) & mask, before[std::size_t(i)] & mask) << text << " byte " << i;
      }
    }
  }
}

TEST_F(ControlDefinition, NumbersTextsAndCollapsingReachTheirProperties) {
  LogControl* window = MakeWindow({200, 100}, false);
  auto* control = new YControl(window, YString("Old"));
  // The eight numbers all differ, so a mix-up of x with y, or of size with minimal size or border,
  // shows up in the checks.
  auto node = Description(
      "<control id='Knob1' posx='3' posy='-4' sizex='50' sizey='20' minclientsizex='7' minclientsizey='8' "
      "layoutborderx='2' layoutbordery='5' caption='Gain' collapsed='1'/>");
  control->ReadDefinition(*node);
  EXPECT_EQ(Printable(control->GetName()), "Knob1");
  EXPECT_EQ(control->GetPosition().x, 3);
  EXPECT_EQ(control->GetPosition().y, -4);
  EXPECT_EQ(control->GetSize().width, 50);
  EXPECT_EQ(control->GetSize().height, 20);
  EXPECT_EQ(control->GetMinimalClientSize().width, 7);
  EXPECT_EQ(control->GetMinimalClientSize().height, 8);
  EXPECT_EQ(control->GetLayoutBorder().width, 2);
  EXPECT_EQ(control->GetLayoutBorder().height, 5);
  EXPECT_EQ(Printable(control->GetCaptionText()), "Gain");
  // The node names no caption type, yet with a caption given the control ends up with type 2.
  EXPECT_EQ(control->GetCaptionType(), 2);
  EXPECT_TRUE(control->IsCollapsed());
  // The collapsed state lands in the control's own byte, not in one shared with a group.
  EXPECT_EQ(*control->GetOwnCollapsedByte(), 1);
}

// A node without attributes changes nothing but the help button, which "showhelp" asks for
// unless it is 0.
TEST_F(ControlDefinition, AnEmptyNodeOnlySetsTheHelpButton) {
  LogControl* window = MakeWindow({200, 100}, false);
  auto* control = new YControl(window, YString("Keep"));
  control->SetControlType(11);
  control->SetFont(6);
  control->SetColorize(0x11223344);
  control->SetPosition({5, 6});
  control->SetSize({70, 80});
  control->SetLayoutRatio(4, 5);
  control->SetLayoutBorder({1, 2});
  control->SetLayoutPlacement(9);
  control->SetFlag(flags::kPlastic, true);
  control->SetFlag(flags::kTabStop, false);
  control->SetCaption(YString("Text"), 3);
  control->SetHelpText(YString("Help"));
  control->SetCaptionBarButtons(0x01);
  // Taken after all the setters, since these may change flags themselves; only the read may be
  // measured here.
  std::array<std::uint8_t, flags::kByteCount> before{};
  for (std::int32_t i = 0; i < flags::kByteCount; ++i) before[std::size_t(i)] = control->GetFlagByte(i);

  YXMLItem empty("control");
  control->ReadDefinition(empty);
  // The help button's bit 0x08 is added to the buttons already there: 0x01 becomes 0x09.
  EXPECT_EQ(control->GetCaptionBarButtons(), 0x01 | 0x08);
  for (std::int32_t i = 0; i < flags::kByteCount; ++i) EXPECT_EQ(control->GetFlagByte(i), before[std::size_t(i)]) << i;
  EXPECT_EQ(Printable(control->GetName()), "Keep");
  EXPECT_EQ(control->GetControlType(), 11);
  EXPECT_EQ(control->GetFontIndex(), 6);
  EXPECT_EQ(control->GetColorize(), 0x11223344u);
  EXPECT_EQ(PlacedRect(control), "5,6 70x80");
  EXPECT_EQ(control->GetLayoutRatioX(), 4);
  EXPECT_EQ(control->GetLayoutRatioY(), 5);
  EXPECT_EQ(control->GetLayoutBorder().height, 2);
  EXPECT_EQ(control->GetLayoutPlacement(), 9);
  EXPECT_EQ(Printable(control->GetCaptionText()), "Text");
  EXPECT_EQ(control->GetCaptionType(), 3);
  EXPECT_EQ(Printable(control->GetHelpText()), "Help");
  EXPECT_TRUE(control->GetChildren().empty());
}

TEST_F(ControlDefinition, HelpAttributesAreReadShowHelpThenHelpThenUseParentHelp) {
  LogControl* window = MakeWindow({200, 100}, false);
  // The first two rows show that showhelp 0 adds no button but does not remove one either. A
  // non-empty help text adds the button even after showhelp 0 and clears the parent-help flag; an
  // empty one replaces the old text and leaves button and flag alone. In the sixth row help clears
  // that flag and useparenthelp then sets it again, so reading them the other way round would give
  // false. The last row gets its button because showhelp is absent.
  const struct {
    const char* xml;
    std::uint8_t buttonsBefore;
    bool parentHelpBefore;
    bool helpButton;
    bool parentHelp;
    const char* helpText;
  } cases[] = {
      {"<c showhelp='0'/>", 0x08, false, true, false, "old"},
      {"<c showhelp='0'/>", 0x00, false, false, false, "old"},
      {"<c showhelp='2'/>", 0x00, false, true, false, "old"},
      {"<c showhelp='0' help='Read me'/>", 0x00, true, true, false, "Read me"},
      {"<c showhelp='0' help=''/>", 0x00, true, false, true, ""},
      {"<c help='Read me' useparenthelp='1'/>", 0x00, true, true, true, "Read me"},
      {"<c useparenthelp='0'/>", 0x00, true, true, false, "old"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    auto* control = new YControl(window, YString("C"));
    control->SetHelpText(YString("old"));
    control->SetCaptionBarButtons(c.buttonsBefore);
    control->SetFlag(flags::kUseParentHelp, c.parentHelpBefore);
    control->ReadDefinition(*Description(c.xml));
    EXPECT_EQ((control->GetCaptionBarButtons() & 0x08) != 0, c.helpButton);
    EXPECT_EQ(control->HasFlag(flags::kUseParentHelp), c.parentHelp);
    EXPECT_EQ(Printable(control->GetHelpText()), c.helpText);
  }
}

// Laid out, a new caption type relays the control out at once (its caption height changes its
// place); before the first layout the number is only stored.
TEST_F(ControlDefinition, ACaptionTypeRelaysOutOnlyALaidOutWindow) {
  // A caption height above 0 is needed, or a new caption type would not move anything.
  style.captionHeight = 12;
  LogControl* window = MakeWindow({200, 100}, false);
  auto* child = new YControl(window, YString("C"));
  child->Place({10, 10}, {40, 20});
  // Place puts the control in position, and clearing kPlaced afterwards turns the flag into a
  // detector: if it is set again after a read, a relayout took place.
  child->SetFlag(flags::kPlaced, false);
  window->SetFlag(flags::kLaidOut, false);
  auto large = Node("captiontype", "large");
  child->ReadDefinition(*large);
  EXPECT_EQ(child->GetCaptionType(), 3);
  EXPECT_FALSE(child->HasFlag(flags::kPlaced));

  window->LayoutWindow();
  // The rest of the test means something only in a window that counts as laid out, so a failure
  // here ends it.
  ASSERT_TRUE(window->HasFlag(flags::kLaidOut));
  // The layout just run may have set kPlaced, so it is cleared again to make the next read the
  // only possible cause.
  child->SetFlag(flags::kPlaced, false);
  auto none = Node("captiontype", "none");
  child->ReadDefinition(*none);
  EXPECT_EQ(child->GetCaptionType(), 0);
  EXPECT_TRUE(child->HasFlag(flags::kPlaced));
}

// Elements in document order; other names with all they hold, text and comments add nothing.
TEST_F(ControlDefinition, ChildElementsAreBuiltInOrderAndTheLastClientLayoutWins) {
  LogControl* window = MakeWindow({200, 100}, false);
  auto node = Description(
      "<window caption='Main'>"
      "<control id='A' clientlayout='1'/>"
      "<unknownthing><control id='Hidden'/></unknownthing>"
      "some text<!-- a comment -->"
      "<Panel id='B' clientlayout='1'><knob id='K'/></Panel>"
      "<control id='C' clientlayout='0'/>"
      "</window>");
  window->ReadDefinition(*node);
  // An ASSERT, because the lines below index into the children. Neither the unknown element nor
  // the control inside it appears.
  ASSERT_EQ(ChildControlNames(*window), (std::vector<std::string>{"A", "B", "C"}));
  YControl* a = window->GetChildren()[0];
  YControl* b = window->GetChildren()[1];
  // A and B both ask to be the client control and B, read later, takes over, leaving A without
  // kPlacedByLayout. C says 0, which does not take the role away from B.
  EXPECT_EQ(window->GetClientControl(), b);
  EXPECT_FALSE(a->HasFlag(flags::kPlacedByLayout));
  EXPECT_TRUE(b->HasFlag(flags::kPlacedByLayout));
  // The type comes from the element's name, since no controltype is given. "Panel" with a capital
  // is recognised and gives 3; the knob inside it gives 14.
  EXPECT_EQ(b->GetControlType(), 3);
  ASSERT_EQ(ChildControlNames(*b), (std::vector<std::string>{"K"}));
  EXPECT_EQ(b->GetChildren()[0]->GetControlType(), 14);

  // A window has no parent to be the client control of.
  auto client = Node("clientlayout", "1");
  // The second read on the same window carries only this attribute. It is ignored without an
  // error, and B keeps its role.
  window->ReadDefinition(*client);
  EXPECT_EQ(window->GetParent(), nullptr);
  EXPECT_EQ(window->GetClientControl(), b);
}

// Creates and reads the control before throwing, so the failing element is already attached to its
// parent when the exception leaves. The mere presence of "fail" triggers it, whatever its value.
void FailingButton(YControl* parent, YXMLItem& node, bool) {
  auto* control = new YControl(parent, YString("Built"));
  control->ReadDefinition(node);
  if (node.HasAttribute("fail")) throw YException(YString("Invalid side-layout direction."));
}

// The registry is shared by the whole process. The destructor removes the creator on each way out
// of the test, including the early return of a failed ASSERT.
struct InstalledButton {
  InstalledButton() { YGUITypeRegistry::InstallElementCreator("button", &FailingButton); }
  ~InstalledButton() { YGUITypeRegistry::InstallElementCreator("button", nullptr); }
};

// The failure reaches the outermost reader; what was built before it, the failing element
// included, stays in the tree and goes with the window.
TEST_F(ControlDefinition, AFailingElementPassesItsErrorOnAndKeepsWhatWasBuilt) {
  InstalledButton installed;
  LogControl* window = MakeWindow({200, 100}, false);
  auto node = Description(
      "<window><button id='First'/><panel id='P'><button id='Second' fail='1'/><button id='Never'/></panel>"
      "<button id='After'/></window>");
  try {
    window->ReadDefinition(*node);
    // FAIL returns from the test, so the checks of the partly built tree run only if the exception
    // was thrown.
    FAIL() << "no exception";
  } catch (const YException& e) {
    EXPECT_EQ(Printable(e.GetMessage()), "Invalid side-layout direction.");
  }
  // Reading stops at the throw: "Never", next to the failing element, and "After", one level
  // further out, are both missing. The panel was attached before its children were read and
  // therefore stays.
  ASSERT_EQ(ChildControlNames(*window), (std::vector<std::string>{"First", "P"}));
  EXPECT_EQ(ChildControlNames(*window->GetChildren()[1]), (std::vector<std::string>{"Second"}));
}

// The scroll bar reads the common attributes and the elements before its own numbers.
TEST_F(ControlDefinition, AScrollBarReadsTheCommonAttributesFirst) {
  LogControl* window = MakeWindow({200, 100}, false);
  auto* bar = new YScrollBar(window, YString("Bar"));
  auto node = Description(
      "<scrollbar id='Lines' controltype='knob' enabled='0' vertical='0' mmax='50'><control id='Inner'/></scrollbar>");
  bar->ReadDefinition(*node);
  EXPECT_EQ(Printable(bar->GetName()), "Lines");
  EXPECT_FALSE(bar->HasFlag(flags::kEnabled));
  // Here the type comes from the controltype attribute, where the word "knob" gives 15; an element
  // named knob gives 14 in the test of child elements.
  EXPECT_EQ(bar->GetControlType(), 15);
  EXPECT_EQ(bar->GetMaximum(), 50);
  EXPECT_EQ(ChildControlNames(*bar), (std::vector<std::string>{"Inner"}));
}

}  // namespace
