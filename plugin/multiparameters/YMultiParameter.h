#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

#include "foundation/text/YString.h"
#include "plugin/multiparameters/YMultiParameterTarget.h"
#include "plugin/multiparameters/YMultiParameterValueParameter.h"
#include "plugin/multiparameters/YParameterList.h"
#include "plugin/parameters/YBoolParameter.h"
#include "plugin/parameters/YDependantList.h"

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
  static constexpr std::uint32_t kGrey = 0x808080;
  static constexpr std::int32_t kSpacerEditorMode = 22;

  explicit YMultiParameter(YParameterOwner* plugin, std::int32_t index = 0);
  ~YMultiParameter() override;

  // Every default, the targets deleted; Index stays.
  void Reset() override;
  // "Param " and Index + 1 become the Value parameter's name and short name.
  void SetDefaultName();
  // Four empty banks, not cyclic.
  void ResetBanks();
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
  // Before a block: whether the multiparameter needs its step now (starts Switch and Trigger
  // ramps on a crossing of 0.5).
  bool PrepareBlock();
  // A Switch or Trigger ramp runs.
  bool IsInTransition() const { return RampActive && (Mode == Switch || Mode == Trigger); }
  // Meter mode: the value follows the first enabled target.
  void UpdateMeter();
  // A random value (slight: within 0.1 of the current one), then the update.
  void Randomize(bool slight);

  // The value in a preset tree under the key Index + 1.
  void StoreValue(YXMLItem& item, bool forPresets) const;
  void LoadValue(YXMLItem& item, double* values, bool forPresets);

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
  // A multiparameter preset: the preset header and the targets, not the settings. False when the
  // header was cancelled.
  bool StorePreset(YXMLItem& item, bool quiet);
  // Replaces the targets from a preset under the processing lock; a failure stops at the guard and
  // leaves the targets read before it. Afterwards the plug-in shows the names it replaced.
  bool LoadPreset(YXMLItem& item);
  YString ReadPresetName(const YXMLItem& item) const;
  // Whether the plug-in stores this multiparameter at all.
  bool IsInUse() const;

  YMultiParameterTarget* GetTarget(std::int32_t index) const {
    return static_cast<YMultiParameterTarget*>(GetLink(index));
  }
  // The value the targets follow, and the one the user and the host see.
  double GetProcessingValue() const { return *Value.Applied; }
  double GetBoundValue() const { return *Value.Value.Target; }
  // The processing value limited to the range, the bound value following it.
  void SetValue(double x);
  bool IsStepless() const;
  // BankCount as the targets can hold it (1 to 128), whatever was written into the field.
  std::int32_t GetBankCount() const { return std::clamp(BankCount, 1, YMultiParameterTarget::kMaxBanks); }
  // Recomputes the plug-in's flag that some multiparameter needs the block step.
  static void UpdateMultiParameterActivity(YParameterOwner& plugin);

  YString Name;
  YString Group;
  YString Info;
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
  // The editor's lock control: while it points at true, preset loads keep the value.
  const bool* PresetLock = nullptr;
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
  double Position = 0.5;
  YBoolParameter Enabled;
  YBoolParameter Visible;
  YMultiParameterValueParameter Value;
  std::int32_t ValueMode = 0;
  bool MinIsOff = false;
  bool MaxIsOff = false;
  bool OriginIsOff = false;
  YString VMExpression;
  YString VMExpressionToValue;
  std::int32_t Mode = Normal;
  bool Randomizer = false;
  bool ActLikeRandomizer = false;
  bool XYPad4Banks = false;
  double XYRatioPower = 3.0;
  double BankValuePower = 1.0;
  bool RampActive = false;
  double SwitchPosition = 0.0;
  double RampDirection = 0.0;
  double TriggerMemory = 0.0;
  YFormattedParameter Speed;
  YFormattedParameter SwitchTime;
  YOffIntParameter StepCount;
  std::int32_t Index;
  bool CyclicMode = false;
  std::int32_t BankCount = 4;
  std::vector<YString> BankNames;
  std::vector<YString> BankNameChecks;
  YDependantList Dependants;

 private:
  // A block step whose update could not run drives again in the next block. Set by whichever
  // thread's update was refused a lock.
  std::atomic<bool> owed{false};
  std::atomic<std::int32_t> updateBusy{0};

  // Steps 5 to 9 of the update, under the locks; false when onlyTry found one held.
  bool DriveTargets(double s, bool onlyTry);
  bool DriveBanksXY(bool onlyTry);
  // Posts the Value parameter's change, as the block step does when it did not update; without
  // wait the post is skipped while the global reference lock is held.
  void PostValue(bool wait);
  void UpdateDragSteps();
};

// The weights of the four banks of an XY pad at (x, y), each in 0..1: (1-y)(1-x), (1-y)x,
// (1-x)y and xy.
void XYPadWeights4(double x, double y, double weights[4]);
