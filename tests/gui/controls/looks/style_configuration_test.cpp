/*
 * Checks the style configuration window from its tables and child controls to the way a change
 * reaches the style. A change made in a selector runs through the GUI queue, so the tests drain
 * the queue before they read results; a direct call of OnSettingChanged acts at once. Results are
 * read from the settings that the configured style would store, and from the window's own colour
 * copies and flags, which have to agree. The apply tests use fake scheme sources and preset bars,
 * so colour schemes come from short strings in the test.
 */
#include <cmath>
#include <string>
#include <vector>

#include "gui/controls/base/YButtonInfo.h"
#include "gui/controls/base/YLayout.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YPanel.h"
#include "gui/controls/standard/YTextControl.h"
#include "tests/gui/controls/looks/StyleConfigurationFixture.h"

namespace {

std::string Name(const YControl* control) { return Printable(control->GetName()); }

std::string CaptionOf(const YControl* control) { return Printable(control->GetCaptionText()); }

// The caption a label or a button shows.
std::string TextOf(const YControl* control) {
  auto* text = dynamic_cast<YTextControl*>(const_cast<YControl*>(control));
  return text != nullptr && text->GetCaptionRef() != nullptr ? Printable(YCaption::GetText(*text->GetCaptionRef()))
                                                              : std::string("(none)");
}

// "name" of each child in creation order.
std::vector<std::string> ChildNames(const YControl* parent) {
  std::vector<std::string> names;
  for (const YControl* child : parent->GetChildren()) names.push_back(Name(child));
  return names;
}

// Looks at direct children only and returns the first match, or null. A control inside a panel has
// to be looked up from that panel.
const YControl* Child(const YControl* parent, const char* name) {
  for (const YControl* child : parent->GetChildren())
    if (child->GetName() == YString::FromLatin1(name)) return child;
  return nullptr;
}

// The toggles are button infos attached to the panel and not child controls, so Child would not
// find them.
YButtonInfo* Toggle(YControl* panel, const char* name) {
  for (const auto& object : panel->GetAttachedObjects()) {
    auto* info = dynamic_cast<YButtonInfo*>(object.get());
    if (info != nullptr && info->name == YString::FromLatin1(name)) return info;
  }
  return nullptr;
}

// Both functions are static and need no window, so the limits are checked here on plain numbers.
TEST(StyleConfigurationTables, SizeIndexAndStyleColumns) {
  struct SizeRow {
    double factor;
    std::int32_t index;
  };
  // A factor takes the first size that is not below it: 0.61 is past 60% and gives index 1, and
  // 2.2 gives index 9. A tiny excess over the last size is forgiven, so 3.004 still gives 10, but
  // 3.01 falls back to index 2, and so does NaN. Zero and negative factors end at index 0.
  const SizeRow sizes[] = {{3.5, 2},  {1.0, 3},  {0.55, 0}, {2.2, 9},  {0.6, 0},   {0.61, 1},     {0.9, 2},
                           {0.905, 3}, {3.0, 10}, {3.004, 10}, {3.01, 2}, {0.0, 0}, {-1.0, 0}, {std::nan(""), 2}};
  for (const SizeRow& row : sizes)
    EXPECT_EQ(YTexturedStyleConfiguration::SizeIndexFor(row.factor), row.index) << row.factor;
  // The column count is the whole part of the square root, held between 1 and 4: 8 styles give 2,
  // 9 give 3, and 99 still give 4. No styles at all give 1.
  const std::int32_t columns[][2] = {{0, 1}, {1, 1}, {3, 1}, {4, 2}, {8, 2}, {9, 3}, {15, 3}, {16, 4}, {99, 4}};
  for (const auto& row : columns) EXPECT_EQ(YTexturedStyleConfiguration::StyleColumnsFor(row[0]), row[1]) << row[0];
}

TEST_F(StyleConfigurationTest, TheWindowsControlsInTheirOrderWithCaptionsSizesAndHelpTexts) {
  // Has to exist before Open, because the window asks for its preset bar while it is being opened.
  FakeSchemeBars bars;
  YTexturedStyleConfiguration& window = Open();
  EXPECT_EQ(Name(&window), "YBaseStyleConfiguration");
  EXPECT_EQ(CaptionOf(&window), "Style configuration");
  EXPECT_TRUE(window.IsWindow());
  EXPECT_TRUE(window.HasNativeWindow());
  EXPECT_EQ(window.GetOwnerWindow(), opener);
  EXPECT_FALSE(window.HasFlag(flags::kEndOnDeactivation));
  EXPECT_EQ(ChildNames(&window), (std::vector<std::string>{"Styles", "size", "colors", "ok", "cancel"}));
  // The bottom side layout first, then the vertical line layout.
  ASSERT_EQ(window.GetLayouts().size(), 2u);

  YSelector* stylesSelector = window.GetStylesSelector();
  ASSERT_EQ(stylesSelector->GetItemCount(), 2);
  EXPECT_EQ(Printable(YCaption::GetText(stylesSelector->GetItem(1).caption)), "Beta");
  EXPECT_EQ(stylesSelector->GetSelectedIndex(), 0);
  EXPECT_EQ(stylesSelector->GetColumns(), 1);
  EXPECT_EQ(stylesSelector->GetFontIndex(), 5);
  EXPECT_EQ(stylesSelector->GetMinimalClientSize(), (YSize{300, 200}));

  const YControl* size = Child(&window, "size");
  EXPECT_EQ(CaptionOf(size), "Size");
  EXPECT_EQ(size->GetCaptionType(), 2);
  EXPECT_EQ(ChildNames(size), (std::vector<std::string>{"Resize", "ResizeLabel"}));
  YSelector* resize = window.GetSizeSelector();
  // The checks below index the items directly, so the count is asserted and not just expected.
  ASSERT_EQ(resize->GetItemCount(), 11);
  EXPECT_EQ(Printable(YCaption::GetText(resize->GetItem(0).caption)), "60%");
  EXPECT_EQ(Printable(YCaption::GetText(resize->GetItem(10).caption)), "300%");
  EXPECT_EQ(resize->GetSelectedIndex(), 3);  // the style's factor is 1

  YControl* colors = window.GetColorsPanel();
  EXPECT_EQ(CaptionOf(colors), "Color settings");
  EXPECT_EQ(colors->GetCaptionType(), 2);
  EXPECT_EQ(
      Printable(colors->GetHelpText()),
      "<name>Color settings panel</name> contains additional visual settings for the selected style, mainly colors. "
      "This way you can alter the appearance of the selected style. The presets available here are the color "
      "schemes (palettes) available for the style. You can organise them into folders, manage them, export and "
      "import them. <p>When you first look at the schemes for a particular style you will see 8 color schemes "
      "contained in the Root folder. There may be more or there may be some in sub-folders. These first 8 "
      "(remember that they run across, then down) have a special use. When the default style is selected for a "
      "plugin then the color scheme to be used is chosen from these 8 presets, depending on the category into "
      "which the software falls (with one or two exceptions).The recommended conventions for the color schemes "
      "are:<p>Blue - dynamics<p>Green - equalization, filtering<p>Brown - reverb, delay<p>Grey/blue - "
      "modulation<p>Red - limiting, saturation, distortion<p>Cyan/yellow - stereo<p>Purple/pink - time, pitch, "
      "unison...<p>Grey - utilities, tools<p>in that order. For some styles (e.g. Tarrovel) the distinguishing "
      "color is the Background color (the first of the 4 or 5); for others (e.g. Quillane) it is the Highlights "
      "color (the fourth of the 4 or 5) and for others (e.g. Vessik) both are used.");
  const char* labels[] = {"Background", "Title & border", "Text & shapes", "Highlights", "Inactive window overlay"};
  // The buttons are named by number, maincoloreditor0 to maincoloreditor4, and each has a label of
  // the same name plus "Label". The index is also the number of the colour in GetColorButton.
  for (std::int32_t i = 0; i < 5; ++i) {
    const std::string name = "maincoloreditor" + std::to_string(i);
    const YControl* button = Child(colors, name.c_str());
    ASSERT_NE(button, nullptr) << name;
    EXPECT_EQ(button, window.GetColorButton(i));
    EXPECT_EQ(button->GetMinimalClientSize().height, 32) << name;
    EXPECT_EQ(Printable(button->GetHelpText()),
              "<name>Color</name> button shows a color editor to configure particular color.");
    const YControl* label = Child(colors, (name + "Label").c_str());
    ASSERT_NE(label, nullptr) << name;
    EXPECT_EQ(TextOf(label), labels[i]);
  }
  YButtonInfo* invert = Toggle(colors, "InvertColors");
  YButtonInfo* upper = Toggle(colors, "EnableUpperCase");
  ASSERT_NE(invert, nullptr);
  ASSERT_NE(upper, nullptr);
  EXPECT_EQ(Printable(YCaption::GetText(invert->GetCaption())), "Invert");
  EXPECT_EQ(Printable(YCaption::GetText(upper->GetCaption())), "Upper-case");
  EXPECT_EQ(Printable(invert->helpText),
            "<name>Invert</name> button toggles between the normal and inverted state, where bright colors become "
            "dark and vice versa.");
  EXPECT_EQ(Printable(upper->helpText),
            "<name>Upper-case</name> button enables the upper-case transformation, which makes most labels "
            "displayed in upper-case.");
  // The toggle works on the window's own flag through this pointer. Writing the flag and switching
  // the toggle are thus the same change, which later tests rely on.
  EXPECT_EQ(invert->GetSwitchedState(), window.InvertFlag());
  EXPECT_TRUE(upper->IsSwitched());
  EXPECT_FALSE(invert->IsSwitched());

  auto* ok = dynamic_cast<const YButton*>(Child(&window, "ok"));
  auto* cancel = dynamic_cast<const YButton*>(Child(&window, "cancel"));
  ASSERT_NE(ok, nullptr);
  ASSERT_NE(cancel, nullptr);
  // These are the buttons' own values. The cancel handler sets a modal result of its own, which
  // the cancel test below reads as 2.
  EXPECT_EQ(ok->GetModalValue(), 1);
  EXPECT_EQ(cancel->GetModalValue(), 0);
  EXPECT_EQ(TextOf(ok), "Ok");
  EXPECT_EQ(TextOf(cancel), "Cancel");
  EXPECT_EQ(ok->GetMinimalClientSize().height, 24);
  EXPECT_EQ(cancel->GetMinimalClientSize().height, 24);
  EXPECT_EQ(Printable(ok->GetHelpText()), "<name><img icon=ok> Ok</name> button accepts the settings and closes the window.");
  EXPECT_EQ(Printable(cancel->GetHelpText()), "<name><img icon=cancel> Cancel</name> button cancels any changes.");

  // The colour copies and switches start as the style has them; the presets follow its name.
  EXPECT_EQ(window.GetColorCopy(1), 0xFF123456u);
  EXPECT_TRUE(window.GetUpperCaseFlag());
  // The preset kind carries the style's name, so each style has its own collection of schemes.
  EXPECT_EQ(bars.kinds.back(), "StyleSettings_Alpha");
  EXPECT_EQ(bars.owner, colors);
  EXPECT_EQ(window.GetSnapshot().GetAttributeString("Style", YString()), YString("Alpha"));
}

TEST_F(StyleConfigurationTest, TheStylesSelectorTakesColumnsByTheNumberOfStyles) {
  const std::string library = StyleLibrary(DefinitionXML(""));
  // Each count is the smallest that reaches its number of columns, so a limit that is off by one
  // shows up here.
  const std::int32_t rows[][2] = {{1, 1}, {4, 2}, {9, 3}, {16, 4}};
  for (const auto& row : rows) {
    const std::string folderName = "Set" + std::to_string(row[0]);
    styles.MakeFolder(folderName);
    // Numbering from 10 keeps two digits in every file name, S10 to S25 at most.
    for (std::int32_t i = 0; i < row[0]; ++i)
      styles.Write(folderName + "/S" + std::to_string(10 + i) + ".ystyle", library);
    // The folder is set before Open, which lists the styles it finds there.
    textured->SetStylesFolder(styles.Path(folderName));
    YTexturedStyleConfiguration& window = Open();
    EXPECT_EQ(window.GetStylesSelector()->GetItemCount(), row[0]);
    EXPECT_EQ(window.GetStylesSelector()->GetColumns(), row[1]) << row[0];
  }
}

// Alpha with colour scheme 1; Beta's collection has three schemes.
class StyleConfigurationApply : public StyleConfigurationTest {
 protected:
  void SetUp() override {
    StyleConfigurationTest::SetUp();
    // The position in the list is the scheme number. Colours are written as RRGGBBAA while the
    // window holds them as AARRGGBB, so 0A0B0CFF becomes 0xFF0A0B0C. Scheme 2 leaves out
    // InvertColors on purpose of the restore test, which expects inversion to be off afterwards.
    schemes.collections["StyleSettings_Beta"] = {
        "<p MainColor0=\"010101FF\"/>",
        "<p MainColor0=\"0A0B0CFF\" MainColor3=\"CCDDEEFF\" InvertColors=\"1\" EnableUpperCase=\"0\"/>",
        "<p MainColor0=\"F0F0F0FF\" MainColor4=\"00000080\" EnableUpperCase=\"1\"/>"};
  }
  // Asks the window for the style each time, because the configured style can be replaced by
  // another object while the window is open.
  std::string Stored() { return StyleConfigurationTest::Stored(*configuration->GetConfiguredStyle()); }
  // Reads one attribute from what the style would store now. A missing attribute gives "absent",
  // which cannot be confused with a stored value.
  std::string Setting(const char* key) {
    YXMLItem stored;
    configuration->GetConfiguredStyle()->StoreSettings(stored);
    return Printable(stored.GetAttributeString(YHashedName(YString::FromLatin1(key)), YString("absent")));
  }

  FakeSchemeSource schemes;
  FakeSchemeBars bars;
};

TEST_F(StyleConfigurationApply, ChangesApplyAtOnceAndCancelBringsBackTheSnapshot) {
  // Loaded before Open, since the state at opening is what Cancel has to bring back.
  Load(*textured, "<s Style=\"Alpha\" MainColor1=\"123456FF\" EnableUpperCase=\"1\" ColorScheme=\"1\"/>");
  YTexturedStyleConfiguration& window = Open();
  const std::string snapshot = Stored();

  // Another style: its scheme 1 brings colours, inversion and upper case; the buttons follow.
  window.GetStylesSelector()->Select(1, true);
  // The selection is handled from the queue, so the style has not been rebuilt until this returns.
  DrainGuiQueue();
  EXPECT_EQ(Setting("Style"), "Beta");
  EXPECT_EQ(Setting("MainColor0"), "0A0B0CFF");
  EXPECT_EQ(Setting("InvertColors"), "1");
  EXPECT_EQ(Setting("EnableUpperCase"), "0");
  EXPECT_EQ(window.GetColorCopy(0), 0xFF0A0B0Cu);
  EXPECT_EQ(window.GetColorCopy(3), 0xFFCCDDEEu);
  EXPECT_TRUE(window.GetInvertFlag());
  EXPECT_FALSE(window.GetUpperCaseFlag());
  EXPECT_EQ(bars.kinds.back(), "StyleSettings_Beta");

  // A size keeps the colours.
  window.GetSizeSelector()->Select(4, true);
  DrainGuiQueue();
  EXPECT_EQ(Setting("Resize"), "1.2");
  EXPECT_EQ(Setting("MainColor0"), "0A0B0CFF");
  EXPECT_DOUBLE_EQ(window.GetConfiguredStyle()->GetResize(), 1.2);

  // An edited colour copy is applied when its button says it changed.
  window.ColorCopy(2) = 0xFF778899u;
  YControlEventArgs args;
  args.control = window.GetColorButton(2);
  window.OnSettingChanged(args);
  EXPECT_EQ(Setting("MainColor2"), "778899FF");

  // A restored scheme: its colours and switches, the style and size as they were, the selectors
  // not read (the size selector now says 60% without an event).
  window.GetSizeSelector()->Select(0, false);
  bars.Restore(schemes, 2);
  DrainGuiQueue();
  EXPECT_EQ(Setting("MainColor0"), "F0F0F0FF");
  EXPECT_EQ(Setting("MainColor4"), "00000080");
  // Scheme 1 had switched inversion on and scheme 2 does not mention it, so a missing switch means
  // off and not unchanged.
  EXPECT_EQ(Setting("InvertColors"), "0");
  EXPECT_EQ(Setting("EnableUpperCase"), "1");
  EXPECT_EQ(Setting("Style"), "Beta");
  EXPECT_EQ(Setting("Resize"), "1.2");
  EXPECT_EQ(window.GetColorCopy(0), 0xFFF0F0F0u);
  EXPECT_TRUE(window.GetUpperCaseFlag());

  // Inversion through its toggle.
  *window.InvertFlag() = 1;
  window.OnSettingChanged(args);
  EXPECT_TRUE(window.GetConfiguredStyle()->GetInvertColors());

  YControlEventArgs cancel;
  window.OnCancel(cancel);
  // Comparing the whole stored text covers the style name, size, colours and switches together,
  // after all five changes above.
  EXPECT_EQ(Stored(), snapshot);
  EXPECT_EQ(window.GetModalResult(), 2);
}

TEST_F(StyleConfigurationApply, OkEndsWithOneAndKeepsTheAppliedStyle) {
  YTexturedStyleConfiguration& window = Open();
  window.GetStylesSelector()->Select(1, true);
  DrainGuiQueue();
  // Scheme 0, the one an unset scheme number reads as, gives its background.
  EXPECT_EQ(Setting("Style"), "Beta");
  EXPECT_EQ(Setting("MainColor0"), "010101FF");
  EXPECT_EQ(window.GetColorCopy(0), 0xFF010101u);
  // Child hands out const pointers, and a click needs a control that can change.
  auto* ok = dynamic_cast<YButton*>(const_cast<YControl*>(Child(&window, "ok")));
  ASSERT_NE(ok, nullptr);
  window.Show();
  ok->Click({2, 2});
  DrainGuiQueue();
  EXPECT_EQ(window.GetModalResult(), 1);
  EXPECT_EQ(Setting("Style"), "Beta");
  // No other context uses the style here, so it was changed in place and the desktop still holds
  // the same object. The test with a second context below shows the other case.
  EXPECT_EQ(desktop->GetDefaultStyle(), textured);
}

TEST_F(StyleConfigurationApply, AFactorAboveTheTableOpensAtNinetyAndTheNextChangeWritesIt) {
  struct Row {
    const char* resize;
    std::int32_t index;
    const char* written;
  };
  // Opening only picks the nearest entry by the table's rule; the next change then writes that
  // entry's factor. A factor of 2.2 opens at index 9 and is written as 2.5, and 3.5 opens at index
  // 2 and is written as 0.9.
  const Row rows[] = {{"3.5", 2, "0.9"}, {"1.0", 3, "1"}, {"0.55", 0, "0.6"}, {"2.2", 9, "2.5"}};
  for (const Row& row : rows) {
    Load(*textured, std::string("<s Style=\"Alpha\" Resize=\"") + row.resize + "\"/>");
    YTexturedStyleConfiguration& window = Open();
    EXPECT_EQ(window.GetSizeSelector()->GetSelectedIndex(), row.index) << row.resize;
    // No control is named and nothing was selected, so the written factor comes from the size
    // selector as it stood after opening.
    YControlEventArgs args;
    window.OnSettingChanged(args);
    EXPECT_EQ(Setting("Resize"), row.written) << row.resize;
  }
}

TEST_F(StyleConfigurationApply, AnotherContextSharingTheStyleNeverSeesAChange) {
  YWindows* manager = YWindows::Get();
  // Ownership passes to the manager, which has to know the style for it to be shared; textured
  // stays as a borrowed pointer.
  manager->RegisterStyle(owned.release());
  auto moduleB = std::make_unique<YWindowsModule>();
  // The window system is installed already: B's is not taken.
  moduleB->InitializeGUI(std::make_unique<YWindowSystem>(std::make_unique<platform::HeadlessWindowBackend>()));
  YDesktopControl* desktopB = YDesktopControl::Of(moduleB.get());
  YXMLItem settings;
  textured->StoreSettings(settings);
  // Without this the rest would prove nothing: the style must be found by its settings before a
  // second desktop can be said to share it.
  ASSERT_EQ(manager->FindSharedStyle(settings), textured);
  desktopB->SetDefaultStyle(textured);
  const std::string before = StyleConfigurationTest::Stored(*textured);

  YTexturedStyleConfiguration& window = Open();
  window.ColorCopy(0) = 0xFF445566u;
  YControlEventArgs args;
  window.OnSettingChanged(args);
  // With a second user the change goes to a new style, which becomes the default of this desktop
  // alone.
  YStyle* own = desktop->GetDefaultStyle();
  EXPECT_NE(own, textured);
  EXPECT_EQ(window.GetConfiguredStyle(), own);
  // The presets must move to the new style as well, or a restored scheme would still be applied to
  // the shared one.
  EXPECT_EQ(window.GetPresets().GetStyle(), own);
  EXPECT_EQ(Setting("MainColor0"), "445566FF");
  EXPECT_EQ(StyleConfigurationTest::Stored(*textured), before);

  // B lets the shared style go; A's window works on with its own, presets included.
  desktopB->SetDefaultStyle(nullptr);
  manager->ReleaseStyle(textured);
  // The pointer is cleared along with the release so that nothing later, teardown included, can
  // use it.
  textured = nullptr;
  schemes.collections["StyleSettings_Alpha"] = {"<p MainColor0=\"0C0C0CFF\"/>"};
  bars.Restore(schemes, 0);
  window.GetSizeSelector()->Select(5, true);
  DrainGuiQueue();
  EXPECT_EQ(Setting("MainColor0"), "0C0C0CFF");
  EXPECT_EQ(Setting("Resize"), "1.4");
  YControlEventArgs cancel;
  window.OnCancel(cancel);
  // The snapshot was taken from the shared style, and Cancel writes it into this desktop's own
  // one, so the text matches although the object is another.
  EXPECT_EQ(StyleConfigurationTest::Stored(*own), before);
  // The window goes first, and then the desktop and the opener return to the plain style. After
  // that nothing here refers to the own style and it can be released.
  configuration.reset();
  desktop->SetDefaultStyle(&style);
  opener->SetStyle(&style);
  manager->ReleaseStyle(own);
  moduleB.reset();
}

TEST_F(StyleConfigurationApply, WithoutStyleFilesTheDefaultLoadsAndTheWindowLivesOn) {
  styles.MakeFolder("None");
  textured->SetStylesFolder(styles.Path("None"));
  YTexturedStyleConfiguration& window = Open();
  EXPECT_EQ(window.GetStylesSelector()->GetItemCount(), 0);
  // Without a style there is no name to add, so the preset kind is the bare prefix.
  EXPECT_EQ(bars.kinds.back(), "StyleSettings_");
  // Any change makes the handler apply a style, here with no name to load by; it has to fall back
  // to the default and leave the window usable.
  window.GetSizeSelector()->Select(3, true);
  DrainGuiQueue();
  EXPECT_EQ(window.GetStyleNames().GetCount(), 0);
  EXPECT_NE(window.GetStyle(), nullptr);
}

TEST_F(StyleConfigurationApply, ACorruptStyleFileEndsOnlyTheHandler) {
  styles.Write("Styles/Broken.ystyle", "not a style library at all");
  YTexturedStyleConfiguration& window = Open();
  ASSERT_EQ(window.GetStylesSelector()->GetItemCount(), 3);
  // The list is sorted by name, so the broken file comes after Alpha and Beta and has index 2.
  EXPECT_EQ(Printable(window.GetStyleNames()[2]), "Broken");
  window.GetStylesSelector()->Select(2, true);
  // The handler runs inside the drain, so an error it does not catch would come out here.
  EXPECT_NO_THROW(DrainGuiQueue());
  // The window and the style are still there and still answer; the next change goes through.
  ASSERT_NE(window.GetConfiguredStyle(), nullptr);
  // The failed load must not leave a half-changed style behind: the resources from before are
  // still in place.
  EXPECT_TRUE(window.GetConfiguredStyle()->HasResources());
  window.GetStylesSelector()->Select(1, true);
  DrainGuiQueue();
  EXPECT_EQ(Setting("Style"), "Beta");
}

TEST_F(StyleConfigurationApply, ASchemeNumberPastTheCollectionGivesTheStylesOwnColours) {
  // Beta has schemes 0 to 2, so number 7 finds nothing there. Inversion is switched on first to
  // show that it is reset too and not carried over from Alpha.
  Load(*textured, "<s Style=\"Alpha\" ColorScheme=\"7\" InvertColors=\"1\"/>");
  YTexturedStyleConfiguration& window = Open();
  window.GetStylesSelector()->Select(1, true);
  DrainGuiQueue();
  EXPECT_EQ(Setting("Style"), "Beta");
  EXPECT_EQ(Setting("MainColor0"), "202020FF");
  EXPECT_EQ(Setting("InvertColors"), "0");
  EXPECT_FALSE(window.GetInvertFlag());
}

}  // namespace
