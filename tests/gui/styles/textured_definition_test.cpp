/*
 * Reads whole style definitions and checks the looks they leave behind. Reading fills the records
 * of the control types, adds absent standard elements to the XML tree, points optional looks at a
 * fallback, and at the end builds the table that maps a look kind to its image set and borders.
 * Because the table comes last, a read that throws leaves it as it was, while records read before
 * the failure already hold new values.
 */
#include "StateImageFixtures.h"
#include "support/ExpectException.h"

namespace {

class TexturedDefinition : public StyleFonts {};

TEST_F(TexturedDefinition, ARootWithoutLookElementsStopsAtTheCheckIconsWithTheLookTableUntouched) {
  auto style = std::make_unique<YTexturedStyle>();
  LoadLibrary(*style, StyleLibrary(std::string("<style>") + kPlainFonts + "</style>"));
  ExpectYException([&] { style->ReadDefinition(nullptr); }, "Could not find required attribute (iconon).");
  YXMLItem& root = style->GetResources().GetDefinition();
  // Reading adds these elements to the tree when the definition lacks them; the optional ones
  // further down are left absent.
  for (const char* always : {"window", "panel", "control", "edit", "menu", "button", "captionbutton", "radiobutton",
                             "checkbox", "tracker", "progressbar", "knob", "rotator", "hscrollbar", "vscrollbar",
                             "tabset", "menubar", "controlcheckbox"})
    EXPECT_NE(root.FindSubItem(YString::FromLatin1(always)), nullptr) << always;
  for (const char* whenPresent : {"display", "editor", "value", "selector", "vtracker", "knobindisplay", "listcontrol"})
    EXPECT_EQ(root.FindSubItem(YString::FromLatin1(whenPresent)), nullptr) << whenPresent;
  const YTexturedLooks& looks = style->GetLooks();
  // A look without an element of its own shares another record by pointer, so addresses are
  // compared, not contents.
  EXPECT_EQ(looks.displayLook, &looks.control);
  EXPECT_EQ(looks.editorLook, &looks.control);
  EXPECT_EQ(looks.valueSet, &looks.edit.image);
  EXPECT_EQ(looks.selectorSet, &looks.edit.image);
  for (std::int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(looks.knobLooks[i], &looks.knob);
    EXPECT_EQ(looks.rotatorLooks[i], &looks.rotator);
  }
  for (const YLookEntry& entry : looks.table) EXPECT_EQ(entry.set, nullptr);
}

TEST_F(TexturedDefinition, AFailedSecondReadKeepsTheLookTableOfTheFirst) {
  auto style = StyleWithImages("", {}, "<button><image borderx='6'/></button>");
  // This has to be a copy: a reference would follow the table and compare it with itself.
  const YLookEntry before = style->GetLooks().table[style::kLookButton];
  EXPECT_EQ(before.borderx, 6);
  YXMLItem& root = style->GetResources().GetDefinition();
  // The button is read before controlcheckbox, so without iconoff the new button record still gets
  // through before the read stops.
  root.FindSubItem("controlcheckbox")->RemoveAttribute("iconoff");
  root.FindSubItem("button")->FindSubItem("image")->RemoveAttribute("borderx");
  ExpectYException([&] { style->ReadDefinition(nullptr); }, "Could not find required attribute (iconoff).");
  const YLookEntry& after = style->GetLooks().table[style::kLookButton];
  EXPECT_EQ(after.borderx, 6);
  // The pointer is unchanged but leads to the record read anew, so the entry's own 6 and the
  // record's border can differ.
  EXPECT_EQ(after.set, before.set);
  // The records read before the failure hold the new definition.
  EXPECT_EQ(style->GetLooks().button.image.borderx, 2);
}

TEST_F(TexturedDefinition, TheLookTableTakesEachKindsSetBordersAndAdjustments) {
  const std::string elements =
      "<Window><image borderx='7' deflayoutborderx='4'/></Window><window><image borderx='9'/></window>"
      "<panel><image borderx='3' bordery='1' deflayoutborderx='5' deflayoutbordery='6'/></panel>"
      "<display/>"
      "<checkbox contentspace='2'><image borderx='1' contentoffsetx='1'/><on><normal width='13'/></on></checkbox>"
      "<tracker enablevaluebutton='1'><valuebutton borderx='4'/></tracker>"
      "<tabset><image borderx='5' invertclicked='1'/></tabset>"
      "<menu><image deflayoutborderx='8'/></menu>";
  auto style = StyleWithImages("", {}, elements);
  const YTexturedLooks& looks = style->GetLooks();
  const auto& table = looks.table;
  for (std::int32_t kind : {style::kLookEmpty, style::kLookNoBackground, style::kLookStatic}) {
    EXPECT_EQ(table[kind].set, nullptr) << kind;
    EXPECT_EQ(table[kind].borderx, 0);
  }
  // Names match without regard to case; a second element of a name is not read.
  EXPECT_EQ(table[style::kLookWindow].borderx, 7);
  EXPECT_EQ(table[style::kLookPanel].set, &looks.panel.image);
  EXPECT_EQ(table[style::kLookPanel].borderx, 3);
  EXPECT_EQ(table[style::kLookDisplay].set, &looks.display.image);
  EXPECT_EQ(looks.editorLook, &looks.control);
  // The checkbox widens by (13 + 2 + 1) / 2.
  EXPECT_EQ(table[style::kLookCheckBox].borderx, 9);
  EXPECT_EQ(table[style::kLookCheckBox].contentoffsetx, 9);
  EXPECT_EQ(table[style::kLookTracker].set, &looks.tracker.valuebutton);
  // The set is the value button's, yet the border is the default 2 and not the 4 written on
  // valuebutton. The tab set likewise pairs the set of selecteditem with the border 5 written on
  // image.
  EXPECT_EQ(table[style::kLookTracker].borderx, 2);
  EXPECT_EQ(table[style::kLookTabSet].set, &looks.tabSet.selecteditem);
  EXPECT_EQ(table[style::kLookTabSet].borderx, 5);
  EXPECT_TRUE(table[style::kLookTabSet].invertclicked);
  EXPECT_EQ(table[style::kLookValue].set, &looks.edit.image);

  FakeStyledControl control;
  const auto layoutBorder = [&](std::int32_t kind) {
    control.lookKind = kind;
    return style->GetDefaultLayoutBorder(control);
  };
  EXPECT_EQ(layoutBorder(style::kLookPanel).width, 5);
  EXPECT_EQ(layoutBorder(style::kLookPanel).height, 6);
  // Window and menu write deflayoutborderx 4 and 8, but these kinds report no layout border.
  EXPECT_EQ(layoutBorder(style::kLookWindow).width, 0);
  EXPECT_EQ(layoutBorder(style::kLookMenu).width, 0);
  EXPECT_EQ(layoutBorder(25).width, 0);

  auto larger = StyleWithImages(ResizeAttribute(1.25), {}, elements);
  // At this scale the panel's entry is 2 above the written values, 3 + 2 and 1 + 2, while the
  // button keeps its 2.
  EXPECT_EQ(larger->GetLooks().table[style::kLookPanel].borderx, 5);
  EXPECT_EQ(larger->GetLooks().table[style::kLookPanel].bordery, 3);
  EXPECT_EQ(larger->GetLooks().table[style::kLookButton].borderx, 2);
}

TEST_F(TexturedDefinition, AnEmptyVerticalTrackerIsTheTrackerTurnedAndVariantsNeedEnabled) {
  auto style = StyleWithImages("", {},
                               "<tracker><image><normal width='30' height='10'/></image></tracker><vtracker/>"
                               "<knobindisplay baseangle='1'/><knobineditor enabled='1' baseangle='1'/>"
                               "<rotatorincontrol enabled='0'/>");
  const YTexturedLooks& looks = style->GetLooks();
  EXPECT_TRUE(looks.vtracker.vertical);
  EXPECT_FALSE(looks.tracker.vertical);
  // The empty vtracker takes the tracker's states turned, so 30 by 10 becomes 10 by 30.
  EXPECT_EQ(looks.vtracker.image.states[0].width, 10);
  EXPECT_EQ(looks.vtracker.image.states[0].height, 30);
  EXPECT_EQ(looks.knobLooks[0], &looks.knob);
  // knobindisplay writes a baseangle but not enabled, so index 1 stays on the shared knob.
  // knobineditor has enabled='1' and gets its own record at index 2.
  EXPECT_EQ(looks.knobLooks[1], &looks.knob);
  EXPECT_EQ(looks.knobLooks[2], &looks.knobVariants[2]);
  EXPECT_EQ(looks.knobVariants[2].baseangle, 1.0);
  EXPECT_EQ(looks.rotatorLooks[0], &looks.rotator);
  EXPECT_EQ(looks.rotator.fontlabel, 4);
  EXPECT_EQ(looks.knob.fontlabel, 1);

  auto own = StyleWithImages("", {}, "<tracker><image><normal width='30'/></image></tracker>"
                                     "<vtracker bordersize='3'><image><normal width='5'/></image></vtracker>");
  // A vtracker with content of its own is read as written and not turned, so the width stays 5.
  EXPECT_EQ(own->GetLooks().vtracker.image.states[0].width, 5);
  EXPECT_EQ(own->GetLooks().vtracker.bordersize, 3);
}

TEST_F(TexturedDefinition, AVariantReadAgainKeepsNoImagesOfTheFirstRead) {
  auto style = StyleWithImages("", {{"img", TGABytes(4, 4, 0xFF808080), false}},
                               "<knobincontrol enabled='1'><image><normal><image id='img'/></normal></image></knobincontrol>");
  EXPECT_EQ(style->GetLooks().knobVariants[0].image.states[0].images.GetCount(), 1);
  YXMLItem& variant = *style->GetResources().GetDefinition().FindSubItem("knobincontrol");
  // Only the children go. The attribute enabled='1' remains, so the variant is still in use and
  // its old image would show if the second read did not clear the record.
  variant.RemoveSubItems();
  style->ReadDefinition(nullptr);
  EXPECT_EQ(style->GetLooks().knobLooks[0], &style->GetLooks().knobVariants[0]);
  EXPECT_TRUE(style->GetLooks().knobVariants[0].image.states[0].images.IsEmpty());
}

}  // namespace
