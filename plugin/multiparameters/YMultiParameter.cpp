/*
 * Sets up a multiparameter's defaults and keeps its value, position and drag steps consistent. The
 * constructor hands the plug-in to the member parameters, resets everything and only then attaches
 * the handlers. SetValue writes the applied value, which the targets follow, and the bound value,
 * which the user and host see; ResetSmoothing then brings the position and switch state to the
 * applied value without a glide.
 */
#include "plugin/multiparameters/YMultiParameter.h"

#include <algorithm>
#include <cmath>

#include "foundation/text/YFormatter.h"
#include "plugin/parameters/YParameterOwner.h"

namespace {

// A flag of the parameter base that the multiparameter's own parameters do not keep.
constexpr std::uint32_t kBit7 = 1u << 7;

// The ramp's Speed and Switch time: from 0 to max, 0 by default, named alike in short.
void SetupRampSetting(YFormattedParameter& parameter, const YString& name, double max) {
  parameter.Value.Min = 0.0;
  parameter.Value.Max = max;
  parameter.Value.Default = 0.0;
  *parameter.Value.Target = 0.0;
  parameter.SetupContinuousParameter(nullptr, name, name, YString());
  parameter.SetFlags(kBit7, false);
}

}  // namespace

YMultiParameter::YMultiParameter(YParameterOwner* plugin, std::int32_t index) : YParameterList(plugin), Index(index) {
  for (YParameterBase* parameter :
       std::initializer_list<YParameterBase*>{&Enabled, &Visible, &Value, &Speed, &SwitchTime, &StepCount})
    parameter->Plugin = plugin;
  // The defaults go in before the handlers below are attached, so this first reset reaches none of
  // them; a later Reset runs with them in place.
  Reset();
  Value.AppliedEvent.AddHandler(this, &YMultiParameter::OnValueChanged);
  Enabled.AppliedEvent.AddHandler(this, &YMultiParameter::OnActivityChanged);
  Speed.AppliedEvent.AddHandler(this, &YMultiParameter::OnActivityChanged);
  SwitchTime.AppliedEvent.AddHandler(this, &YMultiParameter::OnActivityChanged);
  for (YParameterBase* parameter : std::initializer_list<YParameterBase*>{&Enabled, &Visible, &Value})
    parameter->ValueChangedEvent.AddHandler(this, &YMultiParameter::OnControlValueChanged);
}

YMultiParameter::~YMultiParameter() = default;

void YMultiParameter::Reset() {
  DeleteAllLinks();
  Enabled.SetupBoolParameter(nullptr, YString("Enabled"), YString("~"), YString(), true, 0, true);
  Enabled.SetFlags(kBit7, false);
  Visible.SetupBoolParameter(nullptr, YString("Visible"), YString("~"), YString(), true, 0, true);
  Visible.SetFlags(YParameterBase::Counted | kBit7, false);
  Position = 0.5;

  Value.Value.Min = 0.0;
  Value.Value.Max = 1.0;
  Value.Value.Default = 0.5;
  if (*Value.Value.Target != 0.5) *Value.Value.Target = 0.5;
  Value.SetupContinuousParameter(nullptr, YString("Value"), YString("Value"), YString());
  Value.Value.Centre = 0.0;
  Value.MultiParameter = this;
  Value.SetFlags(1u, true);
  // Must follow the setup of Value, which names it "Value"; this replaces that with "Param 1" for
  // Index 0.
  SetDefaultName();

  SetupRampSetting(Speed, YString("Speed"), 10.0);
  SetupRampSetting(SwitchTime, YString("Switch time"), 60.0);
  StepCount.Value.Min = 1;
  StepCount.Value.Max = 1000;
  StepCount.Setup(nullptr, YString("Step count"), YString("Step count"), YString(), 1);
  StepCount.Value.OffText = YString("Off");
  // Clears the three lowest flag bits and keeps bits 3 to 7.
  StepCount.IntFlags &= 0xF8;
  StepCount.SetFlags(kBit7, false);

  Mode = Normal;
  ResetTriggerOptions();
  ResetBankOptions();
  RampActive = false;
  RelaxedStore(SwitchPosition, 0.0);
  RampDirection = 0.0;
  TriggerMemory = 0.0;
  ValueMode = 0;
  MinIsOff = false;
  MaxIsOff = false;
  OriginIsOff = false;
  ResetBanks();
  Name = YString();
  Group = YString();
  Info = YString();

  GUIEditorMode = 0;
  GUIPanelType = 0;
  // Owner may be null, and the same-row default is then false.
  GUISameRow = Owner != nullptr && Owner->GetMultiParameterSameRowDefault();
  GUISeparateCollapse = false;
  GUICollapsed = false;
  GUIResizable = true;
  GUIResizableY = false;
  GUIShowName = true;
  GUIAllowSteppedContinous = false;
  GUIFineControl = false;
  GUIAdvanced = false;
  GUIRandomizable = true;
  MachineLearningEnable = true;
  HideWithPluginSwitch = false;
  GUIFuncDisabled = false;
  Storable = true;
  StorableInPresets = true;
  ControlsMPs = false;
  GenerateDoc = true;
  GUIColor = kGrey;
  GUIGroupColor = kGrey;
  GUISelectedTab = 0;

  // With the range 0 to 1 set above, Inc becomes 2.5e-4 and MaxInc 2.5e-3, the same as
  // UpdateDragSteps gives without fine control.
  const double small = Value.Value.Max - Value.Value.Min > 0.0 ? (Value.Value.Max - Value.Value.Min) * 2.5e-4 : 1.0;
  Value.Value.Inc = small;
  Value.Value.MaxInc = 10.0 * small;
  Value.Value.Steps = StepCount.Value.Get();
}

void YMultiParameter::SetDefaultName() {
  YString name("Param ");
  name.Append(FormatInteger(static_cast<std::int64_t>(Index) + 1, 10, 0, u' '));
  Value.Name = name;
  Value.ShortName = name;
}

void YMultiParameter::ResetBanks() {
  // Emptying the lists first matters: ResizeBankNames alone would keep the names of the first four
  // banks.
  BankNames.clear();
  BankNameChecks.clear();
  BankNames.shrink_to_fit();
  BankNameChecks.shrink_to_fit();
  BankCount = 4;
  ResizeBankNames();
  CyclicMode = false;
}

void YMultiParameter::ResetTriggerOptions() {
  Randomizer = false;
  ActLikeRandomizer = false;
}

void YMultiParameter::ResetBankOptions() {
  XYPad4Banks = false;
  XYRatioPower = 3.0;
  BankValuePower = 1.0;
}

void YMultiParameter::ResizeBankNames() {
  // Targets keep 128 banks, and a count below 1 would leave no bank to pick.
  BankCount = GetBankCount();
  // BankCount is 1 to 128 by now, so the cast cannot turn a negative count into a huge size. Names
  // below the count survive a resize; added entries are empty.
  BankNames.resize(static_cast<std::size_t>(BankCount));
  BankNameChecks.resize(static_cast<std::size_t>(BankCount));
}

// Needs both this multiparameter's own option and the owner's agreement; without an owner it is
// stepped.
bool YMultiParameter::IsStepless() const {
  return GUIAllowSteppedContinous && Owner != nullptr && Owner->IsMultiParameterStepless();
}

void YMultiParameter::UpdateDragSteps() {
  const double span = Value.Value.Max - Value.Value.Min;
  double small = span * (GUIFineControl ? 2.5e-5 : 2.5e-4);
  // The negated test also catches a span that is not a number, besides an empty or reversed range,
  // so the drag step stays positive.
  if (!(small > 0.0)) small = 1.0;
  Value.Value.Inc = small;
  Value.Value.MaxInc = 10.0 * small;
  // Steps of 0 means continuous, so a stepless control ignores StepCount.
  Value.Value.Steps = IsStepless() ? 0 : StepCount.Value.Get();
}

double YMultiParameter::ResetSmoothing() {
  Position = GetProcessingValue();
  RampActive = false;
  // A value of exactly 0.5 counts as on. A value of 0.7 gives Position 0.7 and switch position 1,
  // with any running ramp stopped.
  RelaxedStore(SwitchPosition, GetProcessingValue() >= 0.5 ? 1.0 : 0.0);
  UpdateDragSteps();
  return Value.Value.MaxInc;
}

// Limits and stores the value but does not call Update itself. In a range of 0 to 1, 1.4 is stored
// as 1 and -0.2 as 0.
void YMultiParameter::SetValue(double x) {
  // A value that is not a number gives the minimum.
  const double limited = x > Value.Value.Max ? Value.Value.Max : (x >= Value.Value.Min ? x : Value.Value.Min);
  // A host's set reads and writes these from its own thread while blocks run: each access is a
  // relaxed one, as the parameter's own are.
  RelaxedStore(*Value.Applied, limited);
  RelaxedStore(Value.AppliedChanged, true);
  Value.Value.MarkChanged();
  // The bound value is written only when it differs from the limited one.
  if (Value.Value.Get() != limited) Value.Value.Put(limited);
}

// Any one reason is enough: a spacer, a meter, a name, a dependant, an enabled link or, if
// Storable, a value off its default. Disabled links alone do not count, so an unnamed Normal
// multiparameter with only those, still at 0.5, is not in use.
bool YMultiParameter::IsInUse() const {
  if (GUIEditorMode == kSpacerEditorMode || Mode == Meter || !Name.IsEmpty() || Dependants.GetCount() > 0) return true;
  for (const YParameterLink* link : Links)
    if (link->ParameterEnabled) return true;
  // A host row with no targets still holds what the host set it to.
  return Storable && std::fabs(Value.GetNormalized() - Value.GetDefaultNormalized()) >= 1e-10;
}
