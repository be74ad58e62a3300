/*
 * Stores a plug-in's state, saving or loading, inside scope objects that put back locks, flags and
 * held parameter values even when a step throws. StoreNested hides a mark on the outermost item
 * and goes on to StoreLock, which builds the scopes, calls StoreLocked and, after a load, brings
 * undo, settings and editor size up to date. Loads count a store depth on the top-level plug-in;
 * names of missing resources gather there and are reported once that depth is back at 0.
 */
#include <algorithm>
#include <cmath>
#include <optional>

#include "foundation/system/Guard.h"
#include "foundation/threads/YLocker.h"
#include "foundation/threads/YTimerService.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/base/YAudioPluginInterface.h"
#include "storage/store/PresetTreeMark.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "values/editing/YDialogService.h"
#include "values/editing/YPluginEditorRoot.h"

namespace {

YXMLItem& OutermostItem(YXMLItem& item) {
  YXMLItem* root = &item;
  while (root->GetParent() != nullptr) root = root->GetParent();
  return *root;
}

// Starts at the parent, not at the plug-in itself: StoreLock has already set the plug-in's own
// StoreRunning flag when it asks.
bool AncestorIsStoring(const YAudioPlugin& plugin) {
  for (const YAudioPlugin* p = plugin.GetParentPlugin(); p != nullptr; p = p->GetParentPlugin()) {
    if ((p->GetFeatures().lifecycleFlags & YAudioPlugin::FeatureSettings::StoreRunning) != 0) return true;
  }
  return false;
}

// What a load of the state must take and give back, in the order it must give it back.
class LoadScope {
 public:
  LoadScope(YAudioPlugin& plugin, YAudioPlugin& top) : top(top) {
    // Only the outermost load starts an empty list. A nested one finds a depth above 0 and adds to
    // what is there.
    if (top.GetStoreDepth() == 0) top.GetMissingResources().Clear();
    top.AdjustStoreDepth(1);
    // The outermost plug-in's table lock first, for every load: the store rebuilds host tables.
    try {
      message.emplace(&MessageThreadLock());
      table.emplace(&top.GetParameterTableLock());
      // A host's read while the load holds the table answers the values before it.
      top.KeepHostValues();
      settings.emplace(top.GetSettingsLock());
      processing.emplace(top.GetProcessingLock());
    } catch (...) {
      // The destructor does not run for a constructor that throws, so the depth and the locks
      // taken so far are given back here.
      Release();
      throw;
    }
    // If the flag was already set, an outer scope owns the deferral, and this one neither clears
    // the flag nor rebuilds.
    deferred = (plugin.GetParameterFlags() & YAudioPluginBase::RebuildsDeferred) != 0;
    plugin.SetParameterFlag(YAudioPluginBase::RebuildsDeferred, true);
    this->plugin = &plugin;
  }
  ~LoadScope() { Release(); }
  LoadScope(const LoadScope&) = delete;
  LoadScope& operator=(const LoadScope&) = delete;

  // The deferred host table rebuild, while the locks are still held.
  void EndDeferral() {
    if (plugin == nullptr) return;
    YAudioPlugin& p = *plugin;
    // Cleared before the rebuild: if that throws, Release no longer touches the flag.
    plugin = nullptr;
    if (deferred) return;
    p.SetParameterFlag(YAudioPluginBase::RebuildsDeferred, false);
    // An outermost table that is built keeps the host's values as it ends, so they are not kept twice.
    const bool buildsOutermost = (p.GetParameterFlags() & YAudioPluginBase::KeepsHostTable) != 0 &&
                                 p.GetRowCount() == 0 && &p.GetOutermostPlugin() == &top;
    p.YAudioPluginBase::UpdateParameterOrder(true);
    if (!buildsOutermost) top.KeepHostValues();
  }

 private:
  // Also runs after a constructor that stopped halfway, so it relies on none of the locks being
  // held.
  void Release() {
    if (plugin != nullptr && !deferred) {
      plugin->SetParameterFlag(YAudioPluginBase::RebuildsDeferred, false);
    }
    plugin = nullptr;
    // The outermost load's name lookups are over.
    if (table.has_value() && top.GetStoreDepth() == 1) top.ReleaseNameIndex();
    // The locks go in the reverse of the order they were taken. The depth falls after them, and
    // ReportMissingResources waits for it to reach 0.
    processing.reset();
    settings.reset();
    table.reset();
    message.reset();
    if (top.GetStoreDepth() > 0) top.AdjustStoreDepth(-1);
  }

  YAudioPlugin& top;
  // Null until the constructor has set the flag, and again once the deferral has ended.
  YAudioPlugin* plugin = nullptr;
  bool deferred = false;
  std::optional<YLocker> message;
  std::optional<YLocker> table;
  std::optional<YLocker> settings;
  std::optional<YLocker> processing;
};

// The parameter locks of the plug-in and of its outermost plug-in hold their values for a store.
class HeldValues {
 public:
  // The outer lock is left null when the plug-in is its own top, so the same lock is not held and
  // restored twice.
  HeldValues(YAudioPlugin& plugin, YAudioPlugin& top)
      : own(plugin.GetParameterLock()), outer(&top != &plugin ? top.GetParameterLock() : nullptr) {
    if (own != nullptr) ownHeld = own->HoldValues();
    try {
      if (outer != nullptr) outerHeld = outer->HoldValues();
    } catch (...) {
      // No destructor follows a throwing constructor, so the first hold is undone here.
      if (own != nullptr) own->RestoreValues(ownHeld);
      throw;
    }
  }
  ~HeldValues() {
    Guarded("YParameterLock::RestoreValues", [&] {
      if (own != nullptr) own->RestoreValues(ownHeld);
    });
    Guarded("YParameterLock::RestoreValues", [&] {
      if (outer != nullptr) outer->RestoreValues(outerHeld);
    });
  }
  HeldValues(const HeldValues&) = delete;
  HeldValues& operator=(const HeldValues&) = delete;

 private:
  YParameterLock* own;
  YParameterLock* outer;
  bool ownHeld = false;
  bool outerHeld = false;
};

}  // namespace

// The scopes end in a fixed order: the held values are restored, the send depth is lowered,
// EndDeferral rebuilds under the load's locks, those locks are released, and Finish runs last.
// Moving a declaration changes that order; with the locks declared before Finish, the report would
// still see this load's depth and stay silent.
void YAudioPlugin::StoreLock(YAudioPlugin& plugin, const YStoreContext& context) {
  const bool loading = !context.IsSaving();
  YAudioPlugin& top = plugin.GetTopLevelPlugin();
  plugin.GetReplacementLog() = YString();
  plugin.features.operationFlags |= FeatureSettings::AutomaticOversamplingDone;
  if (loading) {
    // Presets, undo, A/B and a contained plug-in's load come through here as well as the host's.
    plugin.NoteStateChange();
    if ((plugin.features.lineageFlags & FeatureSettings::KeepsEditorOnLoad) == 0) plugin.OnEditorClosing();
    // A contained plug-in's load leaves the messages alone, as they are emptied only for a plug-in
    // without a parent.
    if (plugin.parent == nullptr) plugin.sharedContext[1]->loadMessages = YString();
  }
  const std::uint8_t wasStoring = plugin.features.lifecycleFlags & FeatureSettings::StoreRunning;
  plugin.features.lifecycleFlags |= FeatureSettings::StoreRunning;
  struct Finish {
    YAudioPlugin& plugin;
    std::uint8_t wasStoring;
    ~Finish() {
      ReportMissingResources(plugin);
      // Only the store that found the flag clear takes it away. One that runs inside another store
      // of the same plug-in leaves it set for the outer one.
      if (wasStoring == 0) plugin.features.lifecycleFlags &= static_cast<std::uint8_t>(~FeatureSettings::StoreRunning);
      LogParameterReplacement(plugin, false);
    }
  } finish{plugin, wasStoring};
  std::optional<LoadScope> locks;
  // A save takes no LoadScope, so it leaves the store depth as it is.
  if (loading) locks.emplace(plugin, top);
  {
    struct SendDepth {
      explicit SendDepth(YAudioPluginBase& owner) : owner(owner) { owner.RaiseHostSendDepth(); }
      ~SendDepth() { owner.LowerHostSendDepth(); }
      YAudioPluginBase& owner;
    } depth(plugin);
    HeldValues held(plugin, top);
    plugin.setupFlags |= SetupPending;
    Guarded("StoreLock", [&] {
      plugin.StoreLocked(context);
      if (!loading) return;
      static_cast<YMIDIProcessorBase&>(plugin).Reset();
      // A state the host restored can never be undone.
      {
        YLocker history(&plugin.undoHistory.lock);
        plugin.undoHistory.Clear();
      }
      plugin.UpdateUndoButtons();
      // A contained plug-in loaded as part of its container's load finds the container's
      // StoreRunning flag and skips this step; the container, with no storing ancestor, does it.
      if ((top.features.lifecycleFlags & FeatureSettings::Initialized) != 0 && !AncestorIsStoring(plugin)) {
        plugin.OnSettingsLoaded();
        plugin.ApplyPendingEditorSize();
      }
    });
  }
  if (locks) locks->EndDeferral();
}

void YAudioPlugin::StoreNested(YAudioPlugin& plugin, const YStoreContext& context) {
  YXMLItem& root = OutermostItem(*context.item);
  const std::uint8_t marks = root.GetFlags();
  // With this mark on the root, the preset mark stays visible to the nested store.
  if ((marks & kRandomLoadNestedMark) != 0) {
    StoreLock(plugin, context);
    return;
  }
  struct RestoreMark {
    YXMLItem& root;
    std::uint8_t preset;
    ~RestoreMark() {
      // Only the preset bits go back to their earlier state. Other flags that the store changed on
      // the root keep their new values.
      root.SetFlags(static_cast<std::uint8_t>((root.GetFlags() & ~kPresetTreeMark) | preset));
    }
  } restore{root, static_cast<std::uint8_t>(marks & kPresetTreeMark)};
  root.SetFlags(static_cast<std::uint8_t>(marks & ~kPresetTreeMark));
  StoreLock(plugin, context);
}

void YAudioPlugin::ReportMissingResources(YAudioPlugin& plugin) {
  YAudioPlugin& top = plugin.GetTopLevelPlugin();
  // A nested load returns here because the outer one still holds the depth above 0, so the user
  // gets one list for the whole load.
  if (top.storeDepth > 0 || top.missingResources.GetCount() == 0) return;
  if (!top.ShowsUser()) {
    top.missingResources.Clear();
    return;
  }
  Guarded("YAudioPlugin::ReportMissingResources", [&] {
    YString text(
        "Could not find following resources. Please make sure the plugin and resources are properly installed and "
        "paths to samples and other resources are set correctly. The engine will now search for the missing files, "
        "just in case you moved them manually.\n\n");
    text.Append(top.missingResources.Join(YString("\n")));
    // The text already holds the names; emptying the list before the dialog keeps a later report
    // from repeating them.
    top.missingResources.Clear();
    plugin.PrepareEditor();
    GetDialogService().ShowTextDialog(YString("Errors"), text, YString("Find"));
  });
}

void YAudioPlugin::OnSettingsLoaded() {
  if ((GetTopLevelPlugin().features.lifecycleFlags & FeatureSettings::Initialized) == 0) return;
  Setup();
  FinishSettingsLoad();
}

void YAudioPlugin::FinishSettingsLoad() {
  if (refreshEvent.GetPendingCount() > 0) refreshEvent.ExecutePendingEvent();
  if (interface != nullptr) interface->MarkLatencyForReport(2);
  YAudioPluginInterface::SendAllAutomation(*this);
  for (std::int32_t i = 0; i < GetRowCount(); ++i) {
    Parameter& row = *GetRow(i);
    // Comes after SendAllAutomation, so the row records the value its parameter holds once that
    // call is done.
    row.SetSentValue(row.parameter->GetNormalized());
  }
}

void YAudioPlugin::ApplyPendingEditorSize() {
  // Without an open editor the pending flag stays set, and a later call can still apply the size.
  if (!editorRoot || !sharedContext[0]->editorOpen || !editorSizePending) return;
  UpdateEditorSize(*this, false);
  // UpdateEditorSize returns early on a width or height of 0 or less and leaves the flag set; here
  // it is cleared in that case too.
  editorSizePending = false;
}

void YAudioPlugin::UpdateEditorSize(YAudioPlugin& plugin, bool keepMinimum) {
  YPluginEditorRoot* root = plugin.editorRoot.get();
  if (root == nullptr || plugin.editorWidth <= 0 || plugin.editorHeight <= 0) return;
  const double scale = root->GetStyleScale();
  // The plug-in keeps its size unscaled: 800 by 600 at a scale of 1.5 asks for 1200 by 900.
  std::int32_t width = static_cast<std::int32_t>(std::lround(plugin.editorWidth * scale));
  std::int32_t height = static_cast<std::int32_t>(std::lround(plugin.editorHeight * scale));
  if (keepMinimum) {
    width = std::max(width, root->GetMinimumWidth());
    height = std::max(height, root->GetMinimumHeight());
  }
  std::int32_t areaWidth = 0;
  std::int32_t areaHeight = 0;
  // Applied after the minimum, so the work area wins: a minimum width of 900 in an area 800 wide
  // asks for 800. When no area is known, nothing is cut.
  if (root->GetWorkAreaSize(areaWidth, areaHeight)) {
    width = std::min(width, areaWidth);
    height = std::min(height, areaHeight);
  }
  root->RequestSize(width, height);
  plugin.editorSizePending = false;
}
