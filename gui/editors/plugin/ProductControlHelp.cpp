/*
 * Builds help texts as marked-up strings along two paths. A command word is looked up in a fixed
 * table. For a multiparameter the text starts from its own help, then gains a paragraph of values
 * and, unless it is a meter, the lines on the control's use. The "<name>" tag decides whether a
 * text is complete enough to be extended. Both paths return the text and leave it to the caller to
 * set it on the control.
 */
#include "gui/editors/plugin/ProductControlHelp.h"

#include "gui/binding/skinned/YSkinnedSwitch.h"
#include "gui/controls/base/ControlHelpExport.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/base/YControlFlags.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "storage/tree/YXMLItem.h"

namespace {

// Both pointers refer to string literals, which live as long as the program, so a string made over
// them with Literal can't outlast its text.
struct CommandHelp {
  const char* word;
  const char* text;
};

// The words of the product definition's command targets; a click runs each one.
constexpr CommandHelp kCommandHelp[] = {
    {"a", "<name>A</name> lights while comparison slot A is in use. The editor keeps two whole sets of settings, A "
          "and B, to compare two versions of the sound: <control>click</control> A or B to switch to the other set."},
    {"b", "<name>B</name> lights while comparison slot B is in use. The editor keeps two whole sets of settings, A "
          "and B, to compare two versions of the sound: <control>click</control> A or B to switch to the other set."},
    {"copyab", "<name>Copy</name> copies the settings of the slot in use, A or B, over the other one. "
               "<control>Ctrl + click</control> saves all settings to a file instead, <control>Alt + click</control> "
               "loads them from a file."},
    {"undo", "<name>Undo</name> takes back the last change of the settings. <control>Click</control> again to go "
             "further back."},
    {"redo", "<name>Redo</name>: <control>click</control> to bring back the change that <reference>Undo</reference> "
             "took back."},
    {"www", "<name>Website</name>: <control>click</control> to open the product's web site in the browser."},
    {"help", "<name>Documentation</name>: <control>click</control> to open the product's documentation in the "
             "browser."},
    {"email", "<name>Support</name>: <control>click</control> to write a mail to the product's support."},
    {"random", "<name>Random</name> gives the parameters random values. Hold <control>Ctrl</control> while you "
               "click to change them only a little."},
    {"presets", "<name>Presets</name> shows the name of the current preset. <control>Click</control> opens the "
                "preset browser, a second click closes it."},
    {"presetprev", "<name>Previous preset</name>: <control>click</control> to load the preset before the current "
                   "one."},
    {"presetnext", "<name>Next preset</name>: <control>click</control> to load the preset after the current one."},
    {"panic", "<name>Panic</name>: <control>click</control> to reset the processing at once, as when the host "
              "starts playing anew."},
    {"menu", "<name>Menu</name>: <control>click</control> to open the main menu."},
    {"bypass", "<name>Bypass</name>: <control>click</control> to switch the processing off and on again. While it "
               "is off the sound passes unchanged; the host is told each change."},
    {"oversampling", "<name>Oversampling</name> runs the processing at a multiple of the sample rate, which keeps "
                     "filters near the top of the spectrum exact but costs processing time. "
                     "<control>Click</control> to choose the next factor."},
    {"gui", "<name>Layout</name>: <control>click</control> to switch the editor to its next layout."},
    {"graph", "<name>Graph</name>: <control>click</control> to hide the graph below the controls or to show it "
              "again."},
};

// Opens a paragraph of its own, because it is appended right behind the one from ValueTexts.
constexpr const char* kSwitchUse = "<p><control>Click</control> switches it on or off.";

// One paragraph on the values, worded by mode. Positions are normalized, 0 to 1, and GetValueText
// turns each into what the user reads. A trigger gives an empty string, so the caller can append
// the result without asking for the mode.
YString ValueTexts(YMultiParameter& multiParameter) {
  YString text(YString::Literal("<p>"));
  const auto add = [&](double v) {
    text.Append(YString::Literal("<range>"));
    text.Append(multiParameter.GetValueText(v));
    text.Append(YString::Literal("</range>"));
  };
  // The span divides the bank index below, so it must be above 0. Banks without a span fall
  // through to the plain range at the end.
  const double span = multiParameter.GetBankSpan();
  if (multiParameter.Mode == YMultiParameter::Banks && span > 0.0) {
    text.Append(YString::Literal("Values: "));
    const std::int32_t banks = multiParameter.GetBankCount();
    for (std::int32_t k = 0; k < banks; ++k) {
      if (k > 0) text.Append(YString::Literal(", "));
      // Bank k sits at k / span: with four banks and a span of 3 the positions are 0, 1/3, 2/3 and
      // 1.
      add(k / span);
    }
  } else if (multiParameter.Mode == YMultiParameter::Switch) {
    // The host reads a switch's two ends by its value texts; the user sees it off or on.
    text.Append(YString::Literal("Values: <range>Off</range> and <range>On</range>"));
  } else if (multiParameter.Mode == YMultiParameter::Trigger) {
    // A trigger holds no value: it acts when pressed.
    return YString();
  } else {
    // The remaining modes, meters among them, are described by the texts of their two ends.
    text.Append(YString::Literal("Range: "));
    add(0.0);
    text.Append(YString::Literal(" to "));
    add(1.0);
  }
  // Meters follow the sound: what they start at is no setting.
  if (multiParameter.Mode != YMultiParameter::Meter && multiParameter.Mode != YMultiParameter::Switch) {
    text.Append(YString::Literal(", default "));
    // The default is normalized as well, so it is worded just like the values before it.
    add(multiParameter.Value.GetDefaultNormalized());
  }
  text.Append(YString::Literal("."));
  return text;
}

// How the control is used: a switch is clicked, every other value control tells its own ways.
YString ControlUse(YControl& control) {
  if (dynamic_cast<YSkinnedSwitch*>(&control) != nullptr) return YString::Literal(kSwitchUse);
  // The control writes its help into a temporary node, which is then turned into the list of its
  // lines; nothing of the node is kept.
  YXMLItem node(YString::Literal("help"));
  control.ExportHelp(node);
  return ControlHelpItemList(node);
}

// A tag at the very start is found at 0, so the test must include 0; -1 alone would mean absent.
bool HasNameTag(const YString& text) { return text.FindNoCase(YString::Literal("<name>"), 0) >= 0; }

}  // namespace

YString CommandControlHelp(const YString& word) {
  // The comparison ignores case and the first match wins, so a second entry for the same word
  // would never be reached.
  for (const CommandHelp& entry : kCommandHelp)
    if (word.CompareNoCase(YString::Literal(entry.word)) == 0) return YString::Literal(entry.text);
  return YString();
}

// The order of the tests matters: meters are settled first, since they get a text even without
// help of their own, while other modes need a "<name>" tag before values and use are added.
YString MultiParameterControlHelp(YMultiParameter& multiParameter, YControl& control) {
  YString help = multiParameter.GetHelpText();
  if (multiParameter.Mode == YMultiParameter::Meter) {
    // A meter's value follows what it measures; the definition gives meters no text of their own.
    // A picture that lets the pointer through (an animation over the level) is no control to ask.
    if (control.HasFlag(flags::kMouseTransparent)) return help;
    // A meter's text without the tag is replaced as a whole, not extended.
    if (!HasNameTag(help)) {
      help = YString::Literal("<name>");
      help.Append(multiParameter.Name);
      help.Append(YString::Literal("</name> shows the level it measures as the sound plays; nothing can change it."));
    }
    // ControlUse is left out here, since a meter can't be operated.
    help.Append(ValueTexts(multiParameter));
    return help;
  }
  // Without the tag the text goes back as it stands, so an empty help stays empty instead of
  // becoming a list of values with no name before it.
  if (!HasNameTag(help)) return help;
  help.Append(ValueTexts(multiParameter));
  help.Append(ControlUse(control));
  return help;
}
