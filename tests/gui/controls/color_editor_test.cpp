/*
 * Drives a YColorEditor through typed hex, trackers, swatches, the field, random buttons, saved
 * state, presets and element descriptions, and checks that the colour and the views showing it
 * agree. The fixture builds one editor in a window and records who sends its Changed event. That
 * event goes through the GUI queue, so tests drain the queue before looking at the senders. Hex
 * text is written red, green, blue, alpha, while colour numbers carry alpha in the top byte:
 * "10203040" is 0x40102030. Tests of random colours set the global SharedRandomState first, so the
 * expected draws can be computed alongside.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/graphics/YColor.h"
#include "foundation/math/SharedRandomState.h"
#include "gui/controls/base/YButtonInfo.h"
#include "gui/controls/colors/ColorElements.h"
#include "gui/controls/colors/YColorButton.h"
#include "gui/controls/colors/YColorEditor.h"
#include "gui/controls/colors/YColorField.h"
#include "gui/controls/colors/YColorSelectButton.h"
#include "gui/controls/colors/YVector2DEditor.h"
#include "gui/controls/layouts/YGridLayout.h"
#include "gui/controls/standard/YCheckBox.h"
#include "gui/controls/standard/YColorBox.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/controls/standard/YTracker.h"
#include "gui/drawing/images/YBitmap.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"
#include "tests/gui/controls/ColorFixtures.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/OneShot.h"
#include "tests/gui/controls/description/DescriptionCreators.h"
#include "tests/support/StringPrinting.h"
#include "values/YValue.h"

namespace {

using C = YColorEditor::Component;

// Alpha starts at 255, and a caller that expects another alpha overwrites it afterwards. Hue uses
// the byte range like the other two, so pure green is 85, not 120.
std::uint32_t FromHSV(std::uint8_t h, std::uint8_t s, std::uint8_t v) {
  YColor color{0, 0, 0, 255};
  HSVToRGB(color, h, s, v);
  return color.ToARGB();
}

// Gives eight digits with alpha first. The hex edit shows alpha last, so a comparison with its
// text has to move the first two digits to the end.
std::string Hex(std::uint32_t color) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", color);
  return text;
}

struct ColorEditorTest : ControlTest {
  void SetUp() override {
    ControlTest::SetUp();
    window = MakeWindow({700, 500});
    editor = new YColorEditor(window, YString("Editor"));
    window->LayoutWindow();
    changes.Watch(editor->Events().Changed);
  }
  // Puts the text in and then sends Enter, the key-down with code 13, through the edit's own event
  // handler. A result of 1 shows that the edit took the key.
  void TypeHex(const char* text) {
    editor->GetHexEdit()->SetText(YString::FromLatin1(text));
    YInputEvent enter = MakeInput(YInputEvent::kKeyDown, 0, 0, 0, 13);
    EXPECT_EQ(editor->GetHexEdit()->OnEvent(&enter), 1);
  }
  // Uses the same format as TrackerTexts, so one expected string checks both the stored numbers
  // and what the trackers display.
  std::string Components() const {
    std::string text;
    for (std::int32_t i = 0; i < C::kComponentCount; ++i)
      text += (i == 0 ? "" : " ") + std::to_string(editor->GetComponent(C(i)));
    return text;
  }
  std::string TrackerTexts() const {
    std::string text;
    for (std::int32_t i = 0; i < C::kComponentCount; ++i)
      text += (i == 0 ? "" : " ") + Printable(editor->GetTracker(C(i))->GetValue()->GetText());
    return text;
  }
  std::string Field() const {
    const YColorField* field = editor->GetField();
    return std::to_string(field->GetHue()) + "/" + std::to_string(field->GetSaturation()) + "/" +
           std::to_string(field->GetValue());
  }

  LogControl* window = nullptr;
  YColorEditor* editor = nullptr;
  ChangeSenders changes;
};

// Black has no hue or saturation and a grey has no hue, so the editor keeps the ones it had. After
// 3366CC (hue 156, saturation 191), 000000 only takes the value to 0; 808080 then sets the
// saturation to 0 but leaves hue 156, and the last row is black with 156 and 0.
TEST_F(ColorEditorTest, HexEntriesRewriteEveryViewAndBlackAndGreysKeepWhatTheyCannotSay) {
  // Four or six typed digits leave alpha at 255, and FF00 is read as the number 0x00FF00, which is
  // green. Eight digits end with the alpha. Text without hex digits, such as zz, gives opaque
  // black and is not refused.
  struct Case {
    const char* typed;
    std::uint32_t color;
    const char* components;  // red green blue alpha hue saturation value
    const char* field;
  };
  // In this order: each row starts where the one before left the components.
  const Case cases[] = {
      {"FF000080", 0x80FF0000u, "255 0 0 128 0 255 255", "0/255/255"},
      {"FF0000", 0xFFFF0000u, "255 0 0 255 0 255 255", "0/255/255"},
      {"FF00", 0xFF00FF00u, "0 255 0 255 85 255 255", "85/255/255"},
      {"3366CC", 0xFF3366CCu, "51 102 204 255 156 191 204", "156/191/204"},
      {"000000", 0xFF000000u, "0 0 0 255 156 191 0", "156/191/0"},
      {"808080", 0xFF808080u, "128 128 128 255 156 0 128", "156/0/128"},
      {"zz", 0xFF000000u, "0 0 0 255 156 0 0", "156/0/0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    changes.senders.clear();
    TypeHex(c.typed);
    EXPECT_EQ(editor->GetColor(), c.color);
    EXPECT_EQ(Components(), c.components);
    EXPECT_EQ(TrackerTexts(), c.components);
    EXPECT_EQ(Field(), c.field);
    // The edit is rewritten with all eight digits, so typing FF0000 leaves FF0000FF in it.
    EXPECT_EQ(Printable(editor->GetHexEdit()->GetText()), Hex(c.color).substr(2) + Hex(c.color).substr(0, 2));
    EXPECT_EQ(editor->GetColorBox()->GetColor(), c.color);
    EXPECT_EQ(editor->GetPreviousColorBox()->GetColor(), 0xFFFFFFFFu) << "the starting colour stays";
    DrainGuiQueue();
    // One entry rewrites many views, yet just one Changed arrives, sent by the editor itself.
    EXPECT_EQ(changes.senders, std::vector<YControl*>{editor});
  }
}

TEST_F(ColorEditorTest, RandomColoursAreFourDrawsAlphaBlueGreenRedAndPlainRandomKeepsAlpha) {
  TypeHex("10203040");
  for (const bool withAlpha : {true, false}) {
    SCOPED_TRACE(withAlpha ? "with alpha" : "without");
    const std::uint64_t seed = withAlpha ? 0x123456789ABCull : 0xFEDCBA987654ull;
    SharedRandomState = seed;
    std::uint64_t state = seed;
    std::uint8_t draws[4];
    // Repeats the generator's steps on a local copy of the seed and keeps the low byte of each.
    // The first byte is alpha, then come blue, green and red. Without alpha the first draw is
    // still used up, so the other three stay the same.
    for (std::uint8_t& draw : draws) draw = std::uint8_t(NextRandom48(state));
    // Read again in each round: the second round starts from the random alpha that the first one
    // left, not from the typed 0x40.
    const std::uint8_t alpha = std::uint8_t(editor->GetComponent(C::kAlpha));
    editor->Randomize(withAlpha);
    EXPECT_EQ(editor->GetColor(), YColor::FromRGB(draws[3], draws[2], draws[1], withAlpha ? draws[0] : alpha).ToARGB());
    EXPECT_EQ(SharedRandomState.load(), state) << "four draws either way";
  }
  EXPECT_NE(editor->GetComponent(C::kAlpha), 0x40) << "with alpha it changed";
}

TEST_F(ColorEditorTest, TheRandomButtonsAreAttachedDescriptionsThatRandomise) {
  const auto find = [&](const char* id) { return FindButtonInfo(*editor, YString::FromLatin1(id)); };
  YButtonInfo* random = find("Random");
  YButtonInfo* withAlpha = find("RandomizeWithAlpha");
  ASSERT_NE(random, nullptr);
  ASSERT_NE(withAlpha, nullptr);
  EXPECT_EQ(withAlpha->GetCaption().GetText(), YString("Random with alpha"));
  EXPECT_NE(Printable(random->helpText).find("does not change the alpha channel"), std::string::npos);

  TypeHex("10203040");
  SharedRandomState = 99;
  YControlEventArgs args;
  // Runs the handlers at once, so the colour can be checked without draining the queue.
  random->Used.ExecuteImmediately(args);
  EXPECT_EQ(editor->GetComponent(C::kAlpha), 0x40);
  EXPECT_NE(editor->GetColor(), 0x40102030u);
  SharedRandomState = 99;
  withAlpha->Used.ExecuteImmediately(args);
  // Alpha is the first of the four draws, so a single step from the same seed predicts it.
  std::uint64_t state = 99;
  EXPECT_EQ(editor->GetComponent(C::kAlpha), std::uint8_t(NextRandom48(state)));
}

TEST_F(ColorEditorTest, BothRandomButtonsDrawTheSameColourFromOneStateAndHaveTheirHelp) {
  // An id that is not found gives an empty text, so the comparison fails cleanly with no null
  // pointer to follow.
  const auto help = [&](const char* id) -> YString {
    for (const auto& object : editor->GetAttachedObjects())
      if (auto* info = dynamic_cast<YButtonInfo*>(object.get()); info != nullptr && info->name == YString::FromLatin1(id)) return info->helpText;
    return {};
  };
  EXPECT_EQ(help("Random"), YString("<name><img icon=randomize> Random</name> button generates a random color, it does not "
                                    "change the alpha channel."));
  EXPECT_EQ(help("RandomizeWithAlpha"),
            YString("<name><img icon=randomize> Random</name> button generates a random color, it modifies alpha "
                    "channel as well as all color components."));
  TypeHex("10203040");
  std::uint32_t colours[2] = {};
  std::uint64_t after[2] = {};
  // The round without alpha has to come first, because the one with alpha overwrites the typed
  // 0x40 that is checked below. The bool also serves as the index: 0 without alpha, 1 with it.
  for (const bool withAlpha : {false, true}) {
    SharedRandomState = 0xABCDEF012345ull;
    editor->Randomize(withAlpha);
    colours[withAlpha] = editor->GetColor();
    after[withAlpha] = SharedRandomState.load();
  }
  EXPECT_EQ(colours[0] & 0xFFFFFFu, colours[1] & 0xFFFFFFu) << "the same red, green and blue";
  EXPECT_EQ(colours[0] >> 24, 0x40u) << "Random keeps the alpha";
  EXPECT_EQ(after[0], after[1]) << "the same generator state afterwards";
}

TEST_F(ColorEditorTest, TheGreysAndThePaletteHoldTheirColoursInOrderWithASpacerInEachRow) {
  // Nine greys come first, then 4 values x 2 saturations x 10 hues = 80 palette colours. The test
  // that clicks swatch 9 + 3 relies on this order to get hue 76 at full saturation and value.
  const std::vector<YColorButton*>& swatches = editor->GetSwatches();
  ASSERT_EQ(swatches.size(), 9u + 80u);
  // The steps are equal parts of 255, rounded down: eighths for the greys (255 * 3 / 8 = 95),
  // tenths for the hues (255 * 3 / 10 = 76) and quarters for the values (255 * 3 / 4 = 191).
  const std::uint8_t greys[] = {0, 31, 63, 95, 127, 159, 191, 223, 255};
  for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(swatches[i]->GetColor(), YColor::FromRGB(greys[i], greys[i], greys[i]).ToARGB());
  const std::uint8_t hues[] = {0, 25, 51, 76, 102, 127, 153, 178, 204, 229};
  const std::uint8_t values[] = {255, 191, 127, 63};
  std::size_t next = 9;
  // The loops nest as the swatches are stored: hue runs fastest, then saturation, then value.
  for (const std::uint8_t v : values)
    for (const std::uint8_t s : {std::uint8_t(255), std::uint8_t(127)})
      for (const std::uint8_t h : hues) EXPECT_EQ(swatches[next++]->GetColor(), FromHSV(h, s, v)) << int(h) << " " << int(s);

  // The palette's grid is recognised by its number of cells: four rows of ten swatches, a spacer
  // and ten more make 4 * 21 = 84.
  const YGridLayout* palette = nullptr;
  for (YLayout* layout : editor->GetLayouts())
    if (auto* grid = dynamic_cast<YGridLayout*>(layout); grid != nullptr && grid->GetControls().size() == 84) palette = grid;
  ASSERT_NE(palette, nullptr);
  const std::vector<YControl*>& cells = palette->GetControls();
  for (std::size_t row = 0; row < 4; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    // The spacer parts the ten saturated colours from the ten paler ones. It takes a cell but is
    // no swatch, so cells advance by 21 a row and swatches by 20: row 2 starts at cell 42 and
    // swatch 9 + 40 = 49.
    const YControl* spacer = cells[row * 21 + 10];
    EXPECT_EQ(spacer->GetControlType(), 0);
    EXPECT_EQ(spacer->GetMinimalClientSize(), (YSize{20, 1}));
    EXPECT_EQ(spacer->GetLayoutRatioX(), 0);
    EXPECT_EQ(dynamic_cast<const YColorButton*>(cells[row * 21]), swatches[9 + row * 20]);
  }
  EXPECT_EQ(static_cast<const YColorButton*>(cells[2 * 21])->GetColor(), FromHSV(0, 255, 127));
}

TEST_F(ColorEditorTest, SwatchesTrackersFieldAndThePreviousBoxEachSetTheColourAndPost) {
  // Typing would leave the previous box as it was. This call sets that box too, and the last case
  // clicks it and expects 0x80336699 back.
  editor->NotifyChange(YValueLink<std::uint32_t>(0x80336699u), true, true);
  // Each colour is worked out from the components just before the action.
  const auto hsvWith = [&](std::int32_t value) {
    // Only the value is replaced; for the tracker set to 0.5 that is 127.5, rounded to 128.
    YColor color = YColor::FromARGB(FromHSV(std::uint8_t(editor->GetComponent(C::kHue)),
                                            std::uint8_t(editor->GetComponent(C::kSaturation)), std::uint8_t(value)));
    color.a = std::uint8_t(editor->GetComponent(C::kAlpha));
    return color.ToARGB();
  };
  // The expected colour is a function because each row starts from the colour the row before left.
  // The swatch makes alpha 255, the alpha tracker takes it to 0, and the value tracker's row then
  // expects that 0.
  struct Case {
    const char* name;
    std::function<void()> act;
    std::function<std::uint32_t()> color;
  };
  const Case cases[] = {
      {"a palette swatch", [&] { editor->GetSwatches()[9 + 3]->Click({}); }, [] { return FromHSV(76, 255, 255); }},
      {"the red tracker", [&] { editor->GetTracker(C::kRed)->SetNormalized(0.0, false); },
       [&] { return editor->GetColor() & 0xFF00FFFFu; }},
      {"the alpha tracker", [&] { editor->GetTracker(C::kAlpha)->SetNormalized(0.0, false); },
       [&] { return editor->GetColor() & 0x00FFFFFFu; }},
      {"the value tracker", [&] { editor->GetTracker(C::kValue)->SetNormalized(0.5, false); },
       [&] { return hsvWith(128); }},
      {"the previous box",
       [&] { editor->GetPreviousColorBox()->Events().Click.Fire(*std::make_unique<YControlEventArgs>()); },
       [] { return 0x80336699u; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    changes.senders.clear();
    // Has to be worked out before the action. Afterwards the masks would be applied to the new
    // colour, and a wrong change in another channel would pass unnoticed.
    const std::uint32_t expected = c.color();
    c.act();
    // A swatch's click runs from the queue and posts the editor's change on it.
    DrainGuiQueue();
    DrainGuiQueue();
    EXPECT_EQ(Hex(editor->GetColor()), Hex(expected));
    EXPECT_EQ(changes.senders, std::vector<YControl*>{editor});
  }
}

TEST_F(ColorEditorTest, TheFieldSetsHueSaturationAndValueWithTheCurrentAlphaAndTheModeBoxesPickTheStrip) {
  // Starts from an alpha other than 255, so a field change that reset the alpha would show.
  TypeHex("00000040");
  YColorField* field = editor->GetField();
  field->SetComponents(10, 200, 150);
  field->Events().Changed.Fire(*std::make_unique<YControlEventArgs>());
  YColor expected = YColor::FromARGB(FromHSV(10, 200, 150));
  expected.a = 0x40;
  EXPECT_EQ(editor->GetColor(), expected.ToARGB());
  // Going back from the colour would not be exact: red 150 and blue 32 give a saturation of about
  // 200.6, which could come out as 201.
  EXPECT_EQ(Field(), "10/200/150") << "the field keeps its own components";

  // The number of the box is the mode it selects, and turning on box 2 clears box 0.
  editor->GetModeBox(2)->Toggle();
  EXPECT_EQ(field->GetMode(), 2);
  EXPECT_EQ(editor->GetModeBox(0)->GetCheck(), 0);
  editor->GetModeBox(1)->Toggle();
  EXPECT_EQ(field->GetMode(), 1);
}

TEST_F(ColorEditorTest, StateAlwaysSavesTheColourAndLoadsItOnlyWithSubControlState) {
  TypeHex("11223344");
  YXMLItem state;
  // The flag is still off here, so saving does not depend on it as loading does.
  editor->SaveState(state);
  EXPECT_EQ(state.GetAttributeString("color", YString()), YString("11223344"));

  TypeHex("AABBCCDD");
  editor->LoadState(state);
  EXPECT_EQ(editor->GetColor(), 0xDDAABBCCu) << "ignored while \"savesubcontrolstate\" is off";
  editor->SetFlag(flags::kSaveSubControlState, true);
  editor->LoadState(state);
  EXPECT_EQ(editor->GetColor(), 0x44112233u);
  // Loading a state also sets the previous box, unlike typing a colour or restoring a preset.
  EXPECT_EQ(editor->GetPreviousColorBox()->GetColor(), 0x44112233u);
}

TEST_F(ColorEditorTest, PresetsStoreTheColourAsValueAndListWithASwatchIcon) {
  TypeHex("FF8000C0");
  YXMLItem preset;
  EXPECT_EQ(editor->StorePreset(preset), 1);
  EXPECT_EQ(preset.GetAttributeString("value", YString()), YString("FF8000C0"));

  TypeHex("000000");
  EXPECT_TRUE(editor->RestorePreset(preset));
  EXPECT_EQ(editor->GetColor(), 0xC0FF8000u);
  EXPECT_EQ(editor->GetPreviousColorBox()->GetColor(), 0xFFFFFFFFu);

  YCaptionRef caption;
  editor->ReadPresetName(preset, caption);
  EXPECT_TRUE(YCaption::GetText(caption).IsEmpty());
  const auto* icon = dynamic_cast<const YBitmap*>(caption.Get().Icon.get());
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->GetWidth(), 48);
  EXPECT_EQ(icon->GetHeight(), 24);
  // The far corner shows that the fill covers the whole icon and that the swatch keeps the
  // colour's alpha.
  EXPECT_EQ(icon->GetPixel(47, 23), 0xC0FF8000u);
}

// A presets service that records what the editor asked for and can say a preset was loaded.
struct RecordingPresets : YPresetsBarService {
  // The service is registered for as long as this object lives, so it has to exist before the
  // editor whose request it is to record.
  RecordingPresets() { SetPresetsBarService(this); }
  ~RecordingPresets() { SetPresetsBarService(nullptr); }
  // Both lists grow together, so owners[i] is the control that made requests[i]. The caller
  // receives a plain bar to own.
  std::unique_ptr<YPresetsBar> Attach(YControl& owner, YPresetNameSource&, YPresetsBarRequest request) override {
    owners.push_back(&owner);
    requests.push_back(request);
    return std::make_unique<YPresetsBar>();
  }
  std::vector<YControl*> owners;
  std::vector<YPresetsBarRequest> requests;
};

TEST_F(ColorEditorTest, AttachesColourPresetsAndPostsItsChangeWhenOneWasLoaded) {
  RecordingPresets presets;
  auto* withPresets = new YColorEditor(window, YString("WithPresets"));
  // The editor asks for its presets while it is being constructed. The fixture's own editor was
  // built before this service was registered, so it is not in the list.
  ASSERT_EQ(presets.owners, std::vector<YControl*>{withPresets});
  const YPresetsBarRequest& request = presets.requests.front();
  EXPECT_EQ(request.kind, YString("ycolor"));
  EXPECT_EQ(std::vector<std::int32_t>(request.options, request.options + 4), (std::vector<std::int32_t>{1, 0, 1, 1}));
  EXPECT_TRUE(request.copyPaste);
  ChangeSenders loaded;
  loaded.Watch(withPresets->Events().Changed);
  // Calls the editor's callback as a presets service would after a load. The test changes no
  // colour itself, so the event comes from the callback alone.
  request.loaded();
  DrainGuiQueue();
  EXPECT_EQ(loaded.senders, std::vector<YControl*>{withPresets});
}

TEST_F(ColorEditorTest, ChangesStillQueuedWhenTheEditorGoesAreDropped) {
  auto* doomed = new YColorEditor(window, YString("Doomed"));
  ChangeSenders counter;
  counter.Watch(doomed->Events().Changed);
  doomed->Randomize(true);
  // Deleting between the post and the drain is the point here: the queued change must neither
  // reach the listener nor use the deleted editor.
  delete doomed;
  DrainGuiQueue();
  EXPECT_EQ(counter.Count(), 0);
}

TEST_F(ColorEditorTest, ElementsBuildTheControlsFromTheirAttributes) {
  InstalledElementCreators creators;
  ColorElements::Install();
  auto description = Description(
      "<panel><left>"
      "<coloreditor id='Picker' color='336699FF'/>"
      "<colorselectbutton id='Pick' color='FF000080'/>"
      "<vector2deditor id='Direction' value='0;2'/>"
      "</left></panel>");
  auto* panel = new YControl(window, YString("Host"));
  panel->ReadDefinition(*description);
  // Removed before the first ASSERT, so a failure that returns early cannot leave the creators
  // installed for later tests.
  ColorElements::Uninstall();
  // The left layout of the panel holds the three.
  const YControl* host = panel;
  ASSERT_EQ(host->GetChildren().size(), 3u);
  auto* picker = dynamic_cast<YColorEditor*>(host->GetChildren()[0]);
  auto* pick = dynamic_cast<YColorSelectButton*>(host->GetChildren()[1]);
  auto* direction = dynamic_cast<YVector2DEditor*>(host->GetChildren()[2]);
  ASSERT_NE(picker, nullptr);
  ASSERT_NE(pick, nullptr);
  ASSERT_NE(direction, nullptr);
  EXPECT_EQ(picker->GetName(), YString("Picker"));
  EXPECT_EQ(picker->GetColor(), 0xFF336699u);
  // A colour from the definition counts as the starting colour, so the previous box takes it as
  // well.
  EXPECT_EQ(picker->GetPreviousColorBox()->GetColor(), 0xFF336699u);
  EXPECT_EQ(pick->GetColor(), 0x80FF0000u);
  // The attribute gives a vector of length 2, and it comes back with length 1.
  EXPECT_EQ(direction->GetVector(), (YVector2D{0.0, 1.0}));
  EXPECT_EQ(host->GetLayouts().back()->GetControls().size(), 3u);
}

}  // namespace
