#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

class YAudioPluginBase;
class YDependantList;
class YLockable;
class YMultiParameter;
class YParameter;
class YParameterBase;

// How a plug-in's multiparameters number the versions of their host rows; set by the product.
struct YMultiParameterHostOptions {
  // A base version for the multiparameters from tagBaseIndex on; 0 or less for none.
  std::int32_t tagBase = 0;
  std::int32_t tagBaseIndex = 0;
  // The multiparameters below it get no version of their own for their Value row.
  std::int32_t firstTaggedIndex = 0;
  // Raises the versions of the Value and detail rows to 30 at least.
  bool raisedTags = false;
  // Speed, switch time, step count and the range proxies get host rows too.
  bool exposeDetails = false;
  // The plug-in runs inside another one (a modular chain).
  bool contained = false;
};

// What a parameter, a link or a link owner needs of the plug-in that owns it; the plug-in base
// implements it.
class YParameterOwner {
 public:
  // Appends the parameter to the plug-in's list of all its parameters, once per naming.
  virtual void AppendParameter(YParameterBase* parameter) = 0;
  // Marks the plug-in's settings as changed since they were last stored.
  virtual void MarkSettingsChanged() = 0;
  // Any thread, the audio thread too (no lock, no allocation): a value of the owner was set or
  // applied, so no earlier load or save stands for the state in force any more.
  virtual void NoteStateChange() {}

  // The rows of the host parameter table, in index order.
  virtual std::int32_t GetHostRowCount() const = 0;
  // The parameter of a row; null when the row is outside the table.
  virtual YParameterBase* GetHostRowParameter(std::int32_t row) const = 0;
  // The row whose parameter has this name; when none has, the row found through the plug-in's
  // translations of old parameter names, whose current name then goes to currentName when given.
  // Negative when nothing matches.
  virtual std::int32_t TranslateLegacyParameterName(const YString& name, YString* currentName) = 0;

  virtual std::int32_t GetMultiParameterCount() const = 0;
  // The bound value of the "Value" parameter of a multiparameter; 0 outside the list.
  virtual double GetMultiParameterValue(std::int32_t index) const = 0;
  // The multiparameters to update after this one; null outside the list.
  virtual YDependantList* GetMultiParameterDependants(std::int32_t index) = 0;

  // What multiparameters read of the plug-in; a plug-in without multiparameters keeps these.
  virtual YMultiParameter* GetMultiParameter(std::int32_t) { return nullptr; }
  // Held by the audio thread while it processes, re-entrant; null for none.
  virtual YLockable* GetProcessingLock() { return nullptr; }
  // Audio thread: marks the parameter's value changed for the owner's timer, which posts its
  // change event on its own thread, without a lock or an allocation; false when the owner keeps no
  // marks (or has no room): the caller marks again in a later block (see PostValueChanged).
  virtual bool MarkValueChanged(YParameterBase&) { return false; }
  // Any thread, the audio thread too (no lock, no allocation): a link moved a row it drives, which
  // the host has not heard of; the owner's timer tells the host.
  virtual void MarkDrivenRowsMoved() {}
  // Off the audio thread: what the owner's host rows are built from changed (rows came or went,
  // or their names), so a table built before is no longer the one a build would make.
  virtual void MarkHostLayoutChanged() {}
  // Audio thread, no lock or allocation: a list's proxy row left a value waiting for the list's
  // lock, or a list's post found no room in the marks; the owner's next block has its lists make
  // it (YMultiParameter::TakeWaitingValues, YParameterList::TakeWaitingProxyValues).
  virtual void MarkListValuesWaiting() {}
  virtual double GetSampleRate() const { return 44100.0; }
  // While on, a multiparameter that allows stepped continuous values runs without steps.
  virtual bool IsMultiParameterStepless() const { return true; }
  // The "GUISameRow" of a stored multiparameter that lacks it.
  virtual bool GetMultiParameterSameRowDefault() const { return false; }
  // Whether some multiparameter needs the per-block step.
  virtual void SetMultiParametersNeedBlocks(bool) {}
  // Any thread, no lock or allocation: a multiparameter owes its targets an update, or holds a
  // position its value has left; the owner's next block looks at every multiparameter.
  virtual void MarkMultiParameterLookDue() {}
  // The log of old parameter names that a load replaced by current ones: emptied before a
  // multiparameter preset loads, shown after it when it holds lines.
  virtual void ClearParameterReplacementLog() {}
  virtual void ShowParameterReplacementLog() {}

  // Host registration: sets the parameter's version (keepNewer keeps a higher one) and, with hide
  // 0 or more, its Counted flag (hide != 0), then appends a host row under the group; false for a
  // plug-in without a host table.
  virtual bool AddHostParameter(YParameter*, const YString&, std::int32_t, std::int32_t, bool) { return false; }
  virtual YMultiParameterHostOptions GetMultiParameterHostOptions() const { return {}; }
  // Whether a modulation source of the top-level plug-in drives the parameter.
  virtual bool IsParameterTargeted(const YParameterBase*) { return false; }

  // What the editor bindings of multiparameters read and ask of the plug-in. The two editor
  // operations carry the plug-in base's names, whose operations answer them.
  virtual bool IsAdvancedView() const { return true; }
  // The plug-in-wide switch that hides multiparameters with HideWithPluginSwitch.
  virtual bool IsMultiParameterHideSwitchOn() const { return false; }
  virtual YLockable* GetSettingsLock() { return nullptr; }
  // One undo step of the whole settings.
  virtual void StoreSettingsUndoStep() {}
  // Raised around a one-shot multiparameter press, which sends nothing to the host meanwhile.
  virtual void RaiseHostSendDepth() {}
  virtual void LowerHostSendDepth() {}
  // After a button press: the editor's refresh.
  virtual void RelayoutEditor() {}
  // After visibility changes: minimal sizes, then the editor's layout.
  virtual void UpdateEditorLayout() {}

  // The plug-in base that is this owner, null for any other owner: a host's set of a contained
  // module's row reaches the module through it, without a cast on every set.
  YAudioPluginBase* GetPluginBase() const { return pluginBase; }

 protected:
  ~YParameterOwner() = default;
  // Set by the plug-in base's constructor.
  YAudioPluginBase* pluginBase = nullptr;
};
