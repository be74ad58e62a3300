#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/graphics/YColor.h"
#include "foundation/text/YFormatter.h"
#include "foundation/text/YKeywordTable.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "plugin/parameters/StoreText.h"
#include "plugin/parameters/YParameterOwner.h"
#include "storage/store/StoreKeyword.h"
#include "storage/store/StoreSettings.h"
#include "storage/store/StoredFields.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

constexpr const char* kMultiParameterPanelType[] = {
    "Panel 1",   "Panel 2",   "Panel 3",   "Panel no title",   "Control 1", "Control 2", "Control 3",
    "Control no title", "Display 1", "Display 2", "Display 3", "Display no title", "Edit 1", "Edit 2",
    "Edit 3",    "Edit no title", "Color",  "Rectangle", "None"};

constexpr const char* kMultiParameterEditorMode[] = {"Normal",
                                                   "Big",
                                                   "Button",
                                                   "Button (label next to it)",
                                                   "Button (label aligned)",
                                                   "Slider",
                                                   "Slider (label next to it)",
                                                   "Slider (label aligned)",
                                                   "Check-box",
                                                   "Check-boxes",
                                                   "Check-boxes horiz",
                                                   "Check-boxes horiz below",
                                                   "Switcher",
                                                   "Switcher (no arrows)",
                                                   "Selector",
                                                   "Selector (big)",
                                                   "Title button",
                                                   "Title enable button",
                                                   "XY-pad 1",
                                                   "XY-pad 2",
                                                   "XY-pad 3",
                                                   "XY-pad 4",
                                                   "Spacer",
                                                   "Delimiter",
                                                   "Meter up horizontal",
                                                   "Meter down horizontal",
                                                   "Meter up",
                                                   "Meter down",
                                                   "Bars start",
                                                   "Bars start horizontal",
                                                   "Bars end",
                                                   "Order",
                                                   "Order big"};

constexpr const char* kModes[] = {"Normal", "Switch", "Trigger", "Banks", "Meter"};
constexpr const char* kValueModes[] = {"Percents",
                                        "Percents (-100% to 100%)",
                                        "By first parameter",
                                        "By bank name",
                                        "By bank names with percents",
                                        "By bank name interpolated",
                                        "By bank name interpolated log",
                                        "By bank number",
                                        "By bank number and name",
                                        "Expression"};

// An empty text, or one that names no entry, gives 0.
template <int N>
std::int32_t LookUp(YKeywordTable<N>& table, const YString& text) {
  if (text.IsEmpty()) return 0;
  return std::max(table.Lookup(text), 0);
}

// An enumeration by name; loading gives 0 to an absent, empty or unknown name. With always, saving
// writes it at its first entry too.
template <int N>
void StoreName(const YStoreContext& context, YAttributeKey key, YKeywordTable<N>& table, std::int32_t& index,
               bool always) {
  if (context.IsSaving() && always) {
    YString text = YString::Literal(table.GetKeyword(index));
    StoreText(context, key, text, true, YString());
    return;
  }
  StoreKeyword(context, key, index, table, 0, 0);
}

// Flags of the multiparameter's own switches under their stored keys.
void StoreSwitch(const YStoreContext& context, YAttributeKey key, YBoolParameter& parameter) {
  bool on = parameter.Get();
  StoreBool(context, key, on, true);
  if (!context.IsSaving()) {
    *parameter.Target = on;
    parameter.Changed = true;
  }
}

void StoreTrimmed(const YStoreContext& context, YAttributeKey key, YTinyString& text) {
  StoreText(context, key, text, !text.IsEmpty(), YString());
  // Trimming detaches the text even when it keeps every unit, and most have nothing to trim.
  if (text.IsEmpty() || (text[0] > 32 && text[text.GetLength() - 1] > 32)) return;
  text.TrimLeft();
  text.TrimRight();
}

void StoreColor(const YStoreContext& context, YAttributeKey key, std::uint32_t& color) {
  if (context.IsSaving()) {
    // A colour without alpha was never chosen.
    if ((color >> 24) == 0) color = YMultiParameter::kGrey;
    if (color == YMultiParameter::kGrey) return;
    YString text = ColorToHex(YColor::FromARGB(color));
    StoreText(context, key, text, true, YString());
    return;
  }
  YString text;
  color = StoreText(context, key, text, false, YString()) ? HexToColor(text).ToARGB() : YMultiParameter::kGrey;
}

// The editor mode of items stored before "GUIEditorMode2".
std::int32_t LegacyEditorMode(const YStoreContext& context, bool sameRowDefault) {
  YXMLItem& item = *context.item;
  if (item.HasAttribute("GUIEditorMode")) {
    const YString text = item.GetAttribute().AsString();
    if (text.IsEmpty()) return 0;
    if (text.GetLength() >= 2 && text[0] == u'X' && text[1] == u'Y') {
      const std::int32_t compared = std::min(text.GetLength(), 10);
      return text.CompareNoCaseAt(0, YString("XY-pad big"), 0, compared) == 0 ? 20 : 18;
    }
    return LookUp(YMultiParameter::EditorModeKeywords, text);
  }
  bool size = !sameRowDefault;
  bool checkBoxes = false;
  StoreBool(context, "GUISize", size, !sameRowDefault);
  StoreBool(context, "GUICheckBoxes", checkBoxes, false);
  if (checkBoxes) return 9;
  return size ? 1 : 0;
}

}  // namespace

constinit YKeywordTable<5> YMultiParameter::ModeKeywords{kModes};
constinit YKeywordTable<10> YMultiParameter::ValueModeKeywords{kValueModes};
constinit YKeywordTable<19> YMultiParameter::PanelTypeKeywords{kMultiParameterPanelType};
constinit YKeywordTable<33> YMultiParameter::EditorModeKeywords{kMultiParameterEditorMode};

void YMultiParameter::StoreSettings(const YStoreContext& context) {
  using M = YMultiParameter;
  static constexpr YStoredField<M> kControlFields[] = {
      {"GUICollapsed", &M::GUICollapsed, false},
      {"GUIResizable", &M::GUIResizable, true},
      {"GUIResizableY", &M::GUIResizableY, false},
      {"GUIShowName", &M::GUIShowName, true},
      {"GUIAllowSteppedContinous", &M::GUIAllowSteppedContinous, false},
      {"GUIFineControl", &M::GUIFineControl, false},
      {"GUIAdvanced", &M::GUIAdvanced, false},
  };
  static constexpr YStoredField<M> kRoleFields[] = {
      {"GUIRandomizable", &M::GUIRandomizable, true},
      {"GUIFuncDisabled", &M::GUIFuncDisabled, false},
      {"MachineLearningEnable", &M::MachineLearningEnable, true},
      {"Storable", &M::Storable, true},
      {"StorableInPresets", &M::StorableInPresets, true},
      {"ControlsMPs", &M::ControlsMPs, false},
      {"GenerateDoc", &M::GenerateDoc, true},
  };
  const bool saving = context.IsSaving();
  YXMLItem& item = *context.item;
  StoreTrimmed(context, "Name", Name);
  StoreSwitch(context, "GUIEnabled", Enabled);
  StoreTrimmed(context, "Group", Group);
  StoreTrimmed(context, "Info", Info);
  std::int32_t mode = Mode;
  StoreName(context, "Mode", YMultiParameter::ModeKeywords, mode, true);
  if (mode != Mode) Mode = mode;

  // Only the mode's own options are stored; the others go back to their defaults.
  if (Mode == Trigger) {
    StoreBool(context, "Randomizer", Randomizer, false);
    StoreBool(context, "ActLikeRandomizer", ActLikeRandomizer, false);
  } else {
    ResetTriggerOptions();
  }
  if (Mode == Banks) {
    StoreBool(context, "XYPad4Banks", XYPad4Banks, false);
    StoreDouble(context, "BankValuePower", BankValuePower, 1.0);
    StoreDouble(context, "XYRatioPower", XYRatioPower, 3.0);
  } else {
    ResetBankOptions();
  }

  StoreName(context, "ValueMode", YMultiParameter::ValueModeKeywords, ValueMode, true);
  StoreBool(context, "MinIsOff", MinIsOff, false);
  StoreBool(context, "MaxIsOff", MaxIsOff, false);
  StoreBool(context, "OriginIsOff", OriginIsOff, false);
  if (ValueMode == 9) {
    StoreText(context, "VMExpression", VMExpression, !VMExpression.IsEmpty(), YString());
    StoreText(context, "VMExpressionToValue", VMExpressionToValue, !VMExpressionToValue.IsEmpty(), YString());
  } else {
    VMExpression = YString();
    VMExpressionToValue = YString();
  }

  SwitchTime.StoreUnderKey(context, "SwitchTime", 0.0);
  std::int32_t steps = StepCount.Value.Get();
  StoreInt32(context, "StepCount", steps, 1);
  // A stored count beyond the range would size the step captions without bound.
  if (!saving) StepCount.Value.Assign(std::clamp(steps, 1, 1000));
  // The stored default differs from the reset one; files rely on both.
  Speed.StoreUnderKey(context, "Speed", 0.2);
  StoreDouble(context, "DefaultValue", Value.Value.Default, 0.5);
  Value.Value.Default = std::clamp(Value.Value.Default, Value.Value.Min, Value.Value.Max);
  StoreDouble(context, "Origin", Value.Value.Centre, 0.0);
  // A multiparameter kept out of stored states neither writes its value nor takes one; nor does a
  // meter, whose value is the signal's, so that two saves of one state match during playback.
  if (Storable && Mode != Meter) Value.StoreUnderKey(context, "Value", Value.Value.Default);
  // A loaded meter has measured nothing yet: it reads its floor until a block shows the signal.
  if (!saving && Mode == Meter) SetValue(Value.Value.Min);

  const bool sameRowDefault = Owner != nullptr && Owner->GetMultiParameterSameRowDefault();
  if (saving || item.HasAttribute("GUIEditorMode2")) {
    StoreName(context, "GUIEditorMode2", EditorModeKeywords, GUIEditorMode, true);
  } else {
    GUIEditorMode = LegacyEditorMode(context, sameRowDefault);
  }
  if (saving) {
    YVariant flag;
    flag.SetBool(GUISameRow);
    item.SetAttribute("GUISameRow", std::move(flag));
  } else {
    StoreBool(context, "GUISameRow", GUISameRow, sameRowDefault);
  }
  StoreBool(context, "GUISeparateCollapse", GUISeparateCollapse, false);
  StoreSwitch(context, "GUIVisible", Visible);
  StoreFields(context, *this, kControlFields);
  // The steps follow what a load set; a save beside the host's sets only reads.
  if (!saving) UpdateDragSteps();

  StoreFields(context, *this, kRoleFields);
  StoreColor(context, "GUIColor", GUIColor);
  StoreColor(context, "GUIGroupColor", GUIGroupColor);

  const std::int32_t hash = Group.Find(YString("#"));
  if (hash > 0) StoreInt32(context, "GUISelectedTab", GUISelectedTab, 0);
  StoreName(context, "GUIPanelType", PanelTypeKeywords, GUIPanelType, false);

  if (Mode == Banks || Mode == Meter) {
    StoreInt32(context, "BankCount", BankCount, 4);
    // A save runs beside the blocks, which read the count, and only reads: the names are sized
    // when the count changes and on a load. Names it has no room for are empty, which saves none.
    if (!saving) ResizeBankNames();
    StoreBool(context, "CyclicMode", CyclicMode, false);
    const auto named = static_cast<std::int32_t>(std::min(BankNames.size(), BankNameChecks.size()));
    const std::int32_t stored = saving ? std::min(GetBankCount(), named) : BankCount;
    // A save spells the key of a name only when it writes the name.
    const auto storeBankText = [&](const YString& prefix, std::int32_t b, YTinyString& text) {
      if (!saving || !text.IsEmpty()) StoreText(context, NumberedText(prefix, b), text, !text.IsEmpty(), YString());
    };
    for (std::int32_t b = 0; b < stored; ++b) {
      storeBankText("BankName", b, BankNames[static_cast<std::size_t>(b)]);
      storeBankText("BankNameCheck", b, BankNameChecks[static_cast<std::size_t>(b)]);
    }
  } else if (!saving) {
    ResetBanks();
  }

  StoreBool(context, "ParameterRangesEnabled", ParameterRangesEnabled, true);
  if (!saving && ParameterRangesEnabled && !item.HasSubItem(YString("Parameter"))) ParameterRangesEnabled = false;
  if (!saving) CreateRangeParameters();
}
