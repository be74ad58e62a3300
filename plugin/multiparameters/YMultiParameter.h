#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/containers/YOwnedPointerArray.h"
#include "foundation/memory/YOwnedObjectSlot.h"
#include "foundation/text/YCaption.h"
#include "foundation/text/YKeywordTable.h"
#include "foundation/text/YString.h"
#include "foundation/threads/RelaxedAccess.h"
#include "plugin/multiparameters/YMultiParameterTarget.h"
#include "plugin/multiparameters/YMultiParameterValueParameter.h"
#include "plugin/multiparameters/YParameterList.h"
#include "plugin/multiparameters/YValueExpressionFormat.h"
#include "plugin/parameters/YBoolParameter.h"
#include "plugin/parameters/YDependantList.h"
#include "plugin/parameters/YOffIntParameter.h"
#include "values/XYBankWeights.h"
#include "values/YCaptionListValue.h"

class YOrderEditorControl;
class YPanelControl;
class YParameterControl;
class YSelectorControl;
class YValueEntryAids;
class YXMLItem;

// A macro control of the plug-in: one host-automatable "Value" that drives any number of the
// plug-in's parameters (its targets) through links, in one of five modes:
//   Normal   the value, glided at Speed, through each target's range and expression;
//   Switch   a ramp of SwitchTime whenever the value crosses 0.5;
//   Trigger  a ramp up and back down; with Randomizer each rise draws new target values;
//   Banks    the value picks, and mixes, one of BankCount stored values per target;
//   Meter    the value shows the first target's value instead of driving it.
// Every plug-in creates its multiparameters once and keeps them, with their index, for life.
//
// Threads: Update runs on the GUI thread (handlers, editor, presets) and, through the block step,
// on the audio thread. Lock order: the processing lock, ListLock, a link's Lock; the dependant
// list is copied under its own lock and the dependants updated after releasing it. The audio
// thread never waits: its block step only tries the locks and, when one is held elsewhere, drives
// nothing, stays owed and catches up in a later block.
class YMultiParameter : public YParameterList {
 public:
  enum ModeKind : std::int32_t { Normal = 0, Switch = 1, Trigger = 2, Banks = 3, Meter = 4 };
  // How the value is shown and typed (ValueMode).
  enum ValueModeKind : std::int32_t {
    ValuePercents = 0,
    ValueBipolarPercents = 1,
    ValueByFirstParameter = 2,
    ValueByBankName = 3,
    ValueByBankNamesWithPercents = 4,
    ValueByBankNameInterpolated = 5,
    ValueByBankNameInterpolatedLog = 6,
    ValueByBankNumber = 7,
    ValueByBankNumberAndName = 8,
    ValueExpression = 9
  };
  // "Mode" and "ValueMode" as stored: the index is the ModeKind and the ValueModeKind (the
  // spelling and the order belong to the stored form).
  static YKeywordTable<5> ModeKeywords;
  static YKeywordTable<10> ValueModeKeywords;
  // "GUIPanelType" and "GUIEditorMode2" (and the old "GUIEditorMode") as stored: the panel around
  // the control and the look of the control.
  static YKeywordTable<19> PanelTypeKeywords;
  static YKeywordTable<33> EditorModeKeywords;
  static constexpr std::uint32_t kGrey = 0x808080;
  static constexpr std::int32_t kTitleEnableEditorMode = 17;
  static constexpr std::int32_t kSpacerEditorMode = 22;
  // The editor modes whose control is a list of items: check-boxes, switchers and selectors.
  static constexpr std::int32_t kFirstListEditorMode = 9;
  static constexpr std::int32_t kLastListEditorMode = 15;
  // The order editors, whose Info begins with their items.
  static constexpr std::int32_t kOrderEditorMode = 31;
  static constexpr std::int32_t kOrderBigEditorMode = 32;

  explicit YMultiParameter(YParameterOwner* plugin, std::int32_t index = 0);
  ~YMultiParameter() override;

  // Every default, the targets deleted; Index stays.
  void Reset() override;
  // "Param " and Index + 1 become the Value parameter's name and short name.
  void SetDefaultName();
  // Four empty banks, not cyclic.
  void ResetBanks();
  // The options of one mode at their defaults: a trigger's randomizing, the banks' XY pad.
  void ResetTriggerOptions();
  void ResetBankOptions();
  // Both bank-name lists get BankCount entries, BankCount first limited to 1..128.
  void ResizeBankNames();
  // Position, the switch position, the drag steps and the step count follow the value; returns
  // the large drag step.
  double ResetSmoothing();

  // Drives the targets from the current position. notify: afterwards the Value parameter is
  // applied and announced; immediate: no glide. False when refused (busy, Meter, switched off)
  // or, with onlyTry, when a lock was held elsewhere.
  bool Update(bool notify, bool immediate, bool onlyTry = false);
  // The handler of the Value parameter's applied event.
  void OnValueChanged(YParameterRecord&);
  void OnActivityChanged(YParameterRecord&);

  // The audio thread's step, once per block of samples: ramps, glide, then the update.
  void ProcessBlock(std::int32_t samples);
  // A block's start (audio thread): the post the marks had no room for, then what the range
  // proxies left waiting, then the changes its links owe.
  void TakeWaitingValues();
  // A glide (Normal, Banks) or a switch ramp in progress ends at once: the targets stand where the
  // blocks would take them. By the holder of the processing lock while no block runs beside it.
  void FinishGlide();
  // Before a block: whether the multiparameter needs its step now (starts Switch and Trigger
  // ramps on a crossing of 0.5).
  bool PrepareBlock();
  // A Switch or Trigger ramp runs.
  bool IsInTransition() const { return RampActive && (Mode == Switch || Mode == Trigger); }
  // Meter mode: the value follows the first enabled target.
  void UpdateMeter();
  // Other multiparameters' expressions read this one's value (a list busy elsewhere may say so):
  // audio then depends on it, whether or not anything shows it.
  bool IsFollowedByOthers() const;
  // A random value (slight: within 0.1 of the current one), then the update.
  void Randomize(bool slight);

  // The text the user and the host read for a value v in 0 to 1, by ValueMode: "Off" at an end or
  // the origin marked so, else a percentage, the first target's text, a bank name or a blend of
  // two, a number interpolated from numeric bank names, a bank number or the user format. A call
  // that comes back here through a target's text (a link on this multiparameter), or meets a
  // call running on another thread, gives the percentage instead.
  YString GetValueText(double v);
  // The value in 0 to 1 for a typed text, by ValueMode; 0 for a re-entered call. Only the bank
  // rules, the first-parameter search and the user expression keep their results within 0 to 1;
  // callers limit the others. Never a value that is not finite.
  double ValueFromText(const YString& text);
  // The bank span S: BankCount with CyclicMode, else BankCount - 1 (0 for a single bank).
  double GetBankSpan() const;
  // The name of bank k modulo BankCount; empty for a negative k.
  YString GetBankName(std::int64_t k) const;

  // What the user and the host are shown of the Value parameter. The help: Info (after the items
  // of an order editor, from its first "<"; empty without one), a "#name" the registered text of
  // that name; mark-up as it stands, a plain text with "<p>" for its line breaks.
  YString GetHelpText() const;
  // Empty without a Name. Long form "Group -> Name"; short form "Name (Group)", empty for a Name
  // that begins with "*"; either is Name alone without a Group.
  YString GetQualifiedName(bool longForm) const;
  // The positions the Value's control and the host offer: 2 for Switch and Trigger, the banks
  // (one more when cyclic) for Banks shown as a list, else StepCount from 3 on and 0 (continuous)
  // below it or while stepless.
  std::int32_t GetStepCount() const;
  // False when the control is a button or a list of banks.
  bool IsContinuous() const;
  // The Value parameter's SetNormalized: nothing within 1e-8 of the bound value; without a switch
  // time the switch position follows at once; then as a continuous parameter.
  bool SetNormalizedValue(double x);
  // The group's title as the editor shows it: Group after its first "#".
  YString GetGroupTitle() const;

  // For a list-type control: fills the empty items with a caption per step or bank and returns a
  // new list value "value" at the current item, with its default, over them. Items that hold
  // anything already are kept, and the value passed in is returned.
  std::unique_ptr<YCaptionListValue> FillSelector(std::vector<YCaptionRef>& items,
                                                  std::unique_ptr<YCaptionListValue> value);
  // Adds to a value editor the controls that suit the unit of the value's text: the tempo-sync
  // control for milliseconds, the note keyboard for kilohertz and for hertz from 20 on.
  void AddUnitControls(YValueEntryAids& editor);

  // The host rows: Value without a group, then, under "MultiParameters - <name>", Enabled and
  // Visible and, when the plug-in exposes details, the first target's range proxies, SwitchTime,
  // Speed, StepCount and the other targets' proxies. The versions follow the plug-in's options.
  void RegisterHostParameters();
  // As the list's; a new block's proxies update the multiparameter when they are applied.
  bool CreateRangeParameters() override;
  // A range proxy's apply updates the multiparameter, as its own value's does.
  void OnRangeProxyApplied(YParameterRecord& record) override { OnValueChanged(record); }

  // Editor bindings, on the GUI thread. The handler of the posted changes of Enabled, Visible and
  // Value: UpdateGUIValue(true).
  void OnControlValueChanged(YParameterRecord&);
  // The bound controls follow Enabled, Visible, the advanced view and the enabling
  // multiparameter; the selector shows the item of the value. With relayout, a change of
  // visibility lays the panel and the editor out again.
  void UpdateGUIValue(bool relayout);
  // The button: a toggle, or a rise in Trigger mode, with its ramp. A one-shot press (a
  // randomizing trigger, or ActLikeRandomizer, without a switch time) instead fires and resets at
  // once holding the plug-in's settings and processing locks, stores an undo step and, still
  // holding both, runs every posted event: those handlers run under the two locks and must never
  // wait for the audio thread.
  void PressButton();
  // The value of the selector's item.
  void OnSelectorChanged();
  // Forgets the controls, the selector and the enabling multiparameter and deletes the owned
  // objects; the panel stays.
  void ClearGUIBindings();
  // Fills an order editor from Info: items "caption#colour*multiparameter" separated by ";",
  // then help mark-up from the first "<". False for an empty Info.
  bool SetupOrderEditor(YOrderEditorControl& editor);

  // The value in a preset tree under the key Index + 1.
  void StoreValue(YXMLItem& item, bool forPresets) const;
  void LoadValue(YXMLItem& item, double* values, bool forPresets);
  // The value a loaded state gives, applied and shown, without driving the targets: the state
  // holds each of them as it was saved, also one the host moved away from what this would give.
  void ApplyLoadedValue(double x);

  // A target's value for bank position P = i + f, rounded to k, through its shape. The shape's
  // segment cache moves, so callers hold ListLock or own the list.
  double BankValue(YMultiParameterTarget& target, std::int32_t i, double f, std::int32_t k) const;
  // A target's value for the position v in 0..1.
  double BankValueAt(YMultiParameterTarget& target, double v) const;
  // What the first link would send for v, without its expression; the caller makes sure there is
  // a first link.
  double FirstLinkValue(double v) const;
  // As the list's, then the Value parameter's stepped flags follow the enabled targets.
  void AttachLinks() override;

  // Everything but the targets, as attributes of the context's item.
  void StoreSettings(const YStoreContext& context);
  // The targets as children named key.
  void StoreTargets(const YStoreContext& context, const YString& key, bool deleteFirst);
  // Loading replaces the targets under ListLock and attaches them.
  void StoreTargetsLocked(const YStoreContext& context);
  // As StoreTargetsLocked; after a load the smoothing follows the loaded value.
  void StoreTargetsAndSync(const YStoreContext& context);
  // A multiparameter preset holds the targets, not the settings (StorePreset and LoadPreset of
  // the list).
  void StorePresetLinks(const YStoreContext& context) override { StoreTargetsLocked(context); }
  // Whether the plug-in stores this multiparameter at all.
  bool IsInUse() const;

  YMultiParameterTarget* GetTarget(std::int32_t index) const {
    return static_cast<YMultiParameterTarget*>(GetLink(index));
  }
  // The value the targets follow, and the one the user and the host see.
  double GetProcessingValue() const { return *Value.Applied; }
  // One atomic read: a host may set the value meanwhile, as a save reads it.
  double GetBoundValue() const { return RelaxedLoad(*Value.Value.Target); }
  // The processing value limited to the range, the bound value following it.
  void SetValue(double x);
  bool IsStepless() const;
  // Whether positions a and b drive the targets apart: a stepped value drives the step it rounds
  // to, so that a load's value a rounding away from the stored one moves no target.
  bool DrivesApart(double a, double b) const;
  // BankCount as the targets can hold it (1 to 128), whatever was written into the field.
  std::int32_t GetBankCount() const { return std::clamp(BankCount, 1, YMultiParameterTarget::kMaxBanks); }
  // Recomputes the plug-in's flag that some multiparameter needs the block step.
  static void UpdateMultiParameterActivity(YParameterOwner& plugin);

  // The texts are empty or short in nearly every multiparameter, and an instance makes dozens:
  // a short text lives inline, a longer one in a shared block.
  YTinyString Name;
  YTinyString Group;
  YTinyString Info;
  std::int32_t GUIEditorMode = 0;
  std::int32_t GUIPanelType = 0;
  bool GUISameRow = false;
  bool GUISeparateCollapse = false;
  bool GUICollapsed = false;
  bool GUIResizable = true;
  bool GUIResizableY = false;
  bool GUIShowName = true;
  bool GUIAllowSteppedContinous = false;
  bool GUIFineControl = false;
  bool GUIAdvanced = false;
  // The editor's lock control: while it points at a byte that is not 0, preset loads keep the
  // value. The lock switch edits PresetLockFlag of the first multiparameter it lists, and points
  // the PresetLock of every one it lists there.
  const std::uint8_t* PresetLock = nullptr;
  std::uint8_t PresetLockFlag = 0;
  bool GUIRandomizable = true;
  bool MachineLearningEnable = true;
  bool HideWithPluginSwitch = false;
  bool GUIFuncDisabled = false;
  bool Storable = true;
  bool StorableInPresets = true;
  bool ControlsMPs = false;
  bool GenerateDoc = true;
  std::uint32_t GUIColor = kGrey;
  std::uint32_t GUIGroupColor = kGrey;
  std::int32_t GUISelectedTab = 0;
  YBoolParameter Enabled;
  YBoolParameter Visible;
  YMultiParameterValueParameter Value;
  std::int32_t ValueMode = 0;
  bool MinIsOff = false;
  bool MaxIsOff = false;
  bool OriginIsOff = false;
  YTinyString VMExpression;
  YTinyString VMExpressionToValue;
  bool Randomizer = false;
  bool ActLikeRandomizer = false;
  bool XYPad4Banks = false;
  // The Value of the other multiparameter of the XY pad this one drives, set by the editor's build
  // (null without a pad).
  YParameter* XYPartner = nullptr;
  double XYRatioPower = 3.0;
  double BankValuePower = 1.0;
  double TriggerMemory = 0.0;
  YFormattedParameter Speed;
  YFormattedParameter SwitchTime;
  YOffIntParameter StepCount;
  std::int32_t Index;
  bool CyclicMode = false;
  std::int32_t BankCount = 4;
  std::vector<YTinyString> BankNames;
  std::vector<YTinyString> BankNameChecks;
  YDependantList Dependants;
  // Filled by the editor's construction while it is open.
  YPanelControl* GUIPanel = nullptr;
  std::vector<YParameterControl*> GUIControls;
  // Their count is the number of the selector's items.
  YOwnedPointerArray<YOwnedObjectSlot::Object> GUIObjects;
  YSelectorControl* GUISelector = nullptr;
  YMultiParameter* GUIEnablingMultiParameter = nullptr;
  // The user format of ValueExpression, made on first use by either direction.
  std::unique_ptr<YValueExpressionFormat> ValueFormat;
  // The mode, read as a ModeKind; every assignment, on whichever thread, counts in ModeWrites.
  class ModeField {
   public:
    constexpr ModeField(std::int32_t mode) : mode(mode) {}
    ModeField(const ModeField&) = delete;
    ModeField& operator=(const ModeField& other) { return *this = other.mode; }
    ModeField& operator=(std::int32_t changed) {
      mode = changed;
      ModeWrites.fetch_add(1, std::memory_order_release);
      return *this;
    }
    operator std::int32_t() const { return mode; }

   private:
    std::int32_t mode;
  };
  // Assignments to the Mode of any multiparameter so far: a block that saw the same count finds
  // every mode as it last looked (only Switch, Trigger and Meter ask for its sub-block look).
  static inline std::atomic<std::uint32_t> ModeWrites{0};
  // What every block reads of each multiparameter, with owed, in 16 aligned bytes: a block's
  // look at one at rest reads one cache line of it.
  alignas(16) ModeField Mode = Normal;
  bool RampActive = false;

 private:
  // A block step whose update could not run drives again in the next block. Set by whichever
  // thread's update was refused a lock.
  std::atomic<bool> owed{false};
  // Owed, and the owner's next block told to look at every multiparameter.
  void Owe();

 public:
  double Position = 0.5;
  // Written by a host's set on its own thread while blocks ramp it: every access is relaxed.
  double SwitchPosition = 0.0;
  double RampDirection = 0.0;

 private:
  std::atomic<std::int32_t> textBusy{0};
  std::atomic<std::int32_t> parseBusy{0};
  // Texts are asked for by the GUI and by the host's threads; the two directions share the
  // format's variables.
  YCriticalSection formatLock;
  // A block's post of Value found no room in the owner's marks (audio thread only).
  std::atomic<bool> postOwed{false};
  std::atomic<std::int32_t> updateBusy{0};

  // Steps 5 to 9 of the update, under the locks; false when onlyTry found one held.
  bool DriveTargets(double s, bool onlyTry);
  bool DriveBanksXY(bool onlyTry);
  // Posts the Value parameter's change, as the block step does when it did not update; without
  // wait the post is skipped while the global reference lock is held. Inside a block it is marked
  // for the owner's timer, or owed to the next block when the marks have no room.
  void PostValue(bool wait);
  void UpdateDragSteps();
  // The selector's index for the value 1: the banks, else the items, less one.
  std::int32_t GetSelectorSpan() const;
  // The text of the parameter of a host row for a normalised value; empty outside the table.
  YString GetHostRowText(std::int32_t row, double u) const;
  // The first target's normalised value for a text; 0 without a target in the table.
  double ParseFirstTarget(const YString& text);
  // The bank rule of ValueMode in Banks mode; false passes to the general rules.
  bool BankValueFromText(const YString& text, double& result);
  // Bisection over the first link's mapping for the value whose target value the text gives.
  double FirstParameterFromText(const YString& text);
};
