#include "plugin/base/YAudioPluginBase.h"

#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/system/Guard.h"
#include "foundation/text/YFormatter.h"
#include "foundation/threads/GlobalReferenceLock.h"
#include "foundation/threads/YLocker.h"
#include "platform/PlatformClock.h"
#include "plugin/base/YAudioPluginInterface.h"
#include "plugin/base/YPluginContextTable.h"
#include "plugin/parameters/YBandSetSyncBatch.h"
#include "plugin/parameters/YParameter.h"
#include "plugin/parameters/YSectionHeader.h"
#include "storage/streams/YMD5Stream.h"

namespace {

YString Joined(YString first, const YString& second) {
  first.Append(second);
  return first;
}

}  // namespace

YAudioPluginBase::YAudioPluginBase(const YPluginCreationInfo& info) : YAudioPluginCore(info), YMIDIProcessor(0.0) {
  pluginBase = this;
  SetPluginName(info.moduleName, YString());
  nameTexts[Identifier] = info.pluginName;
  lastBlockTime.store(platform::MillisecondTicks(), std::memory_order_relaxed);
  midiQueue.SetCount(kInitialMIDIQueueCapacity);
  undoSuppression.store(1, std::memory_order_release);
  undoConstructing = 0;
  contextRecord.transport = &transportRecord;
  refreshEvent.AddHandler(this, &YAudioPluginBase::OnRefreshEvent);
  refreshHookEvent.AddHandler(this, &YAudioPluginBase::OnRefreshHookEvent);
  setupUpdateEvent.AddHandler(this, &YAudioPluginBase::OnSetupUpdateEvent);
  controllerEvent.AddHandler(this, &YAudioPluginBase::OnControllerEvent);
  parameterSetEvent.AddHandler(this, &YAudioPluginBase::OnParameterSetChanged);
  parameterChangeEvent.AddHandler(this, &YAudioPluginBase::OnParameterChanged);
}

YAudioPluginBase::~YAudioPluginBase() {
  // No handler may reach the plug-in while its members go.
  NotifyDestroyed();
  ClearParameters();
  FreeAllNoteTables();
}

void YAudioPluginBase::SetPluginName(const YString& name, const YString& identifier) {
  nameTexts[ProductDisplay] = name;
  nameTexts[SpareCopy] = nameTexts[ProductDisplay];
  nameTexts[Family] = nameTexts[SpareCopy];
  nameTexts[Folder] = nameTexts[Family];
  nameTexts[Display] = nameTexts[Folder];
  nameTexts[Identifier] = identifier;
}

void YAudioPluginBase::InitializePlugin() {
  UpdateParameterOrder(true);
  KeepFingerprintedNames();
}

void YAudioPluginBase::ShutdownPlugin() {
  parameterList.Clear();
  ClearParameters();
}

YString YAudioPluginBase::GetInputBusName(std::int32_t bus) const {
  if (inputBusCount == 1) return YString("In");
  if (inputBusCount == 2) return bus == 1 ? YString("Sidechain") : YString("In");
  return Joined(YString("In "), FormatInteger(bus + 1, 10, 0, u' '));
}

YString YAudioPluginBase::GetOutputBusName(std::int32_t bus) const {
  if (outputBusCount < 2) return YString("Out");
  return Joined(YString("Out "), FormatInteger(bus + 1, 10, 0, u' '));
}

void YAudioPluginBase::Setup_Locked() {
  transportRecord.SetUnknown();
  // Without a rate the meters hold still rather than fall by an infinite step.
  const bool hasRate = std::abs(sampleRate) >= 1e-10;
  meterDecay = hasRate ? std::exp(-1.0 / sampleRate) : 0.0;
  meterFallPerSample = hasRate ? 40.0 / sampleRate : 0.0;
  SyncRowsApplied();
  for (YParameterBase* parameter : parameterList) parameter->ResetRamp();
  ResetAutomationLists();
  setupFlags |= SetupPending;
  // A stand-in is set up and freed on a loading thread: a refresh queued for the GUI thread would
  // run on it while it loads, or after it is gone. Its setup is the bound instance's to refresh.
  if (!ShowsUser()) return;
  GlobalReferenceLocker locker;
  if (refreshEvent.GetHandlerCount() > 0 && refreshEvent.GetPendingCount() == 0) {
    EventRecord record;
    record.plugin = this;
    refreshEvent.Post(&GlobalEventQueue(), record);
  }
  if (changeEvent.GetHandlerCount() > 0 && changeEvent.GetPendingCount() == 0) {
    ChangeRecord record;
    changeEvent.Post(&GlobalEventQueue(), record);
  }
}

void YAudioPluginBase::RefreshAfterChange() {
  for (YParameterBase* entry : parameterList) {
    if (auto* parameter = dynamic_cast<YParameter*>(entry)) parameter->Refresh();
  }
  OnRefresh();
  UpdateParameterFingerprint(false);
}

void YAudioPluginBase::Parameter::OnHostRecord(YParameterHostRecord& record) {
  if (retired.load(std::memory_order_acquire)) return;
  switch (record.kind) {
    case YParameterHostRecord::Send:
      owner->SetParameterFromMIDI(index, parameter->GetNormalized(), HostSetsBeforeRead());
      break;
    case YParameterHostRecord::Edit:
      if (!prefixed) owner->ApplyLiveEdit(index, parameter->GetNormalized());
      break;
    case YParameterHostRecord::UserEdit:
      // A load's pass over the modules' rows comes here with the owner sending: no value is read
      // for an echo that would go nowhere.
      if (hearsUserEdits && !owner->IsSendingOnThisThread()) {
        owner->EchoToHost(index, parameter->GetNormalized(), HostSetsBeforeRead());
      }
      break;
    case YParameterHostRecord::Gesture:
      if (record.gesture->touch != nullptr) {
        TouchAutomation(*owner, index, *record.gesture->touch);
      } else {
        owner->TouchAutomation(index, record.gesture->begin);
      }
      break;
  }
}

std::optional<std::uint32_t> YAudioPluginBase::Parameter::HostSetsBeforeRead() const {
  if (owner->interface == nullptr) return std::nullopt;
  return owner->interface->HostSetsOf(index);
}

void YAudioPluginBase::TouchAutomation(std::int32_t row, bool begin) {
  YParameterTouch touch;
  touch.type = begin ? YParameterTouch::LeftDown : YParameterTouch::LeftUp;
  Parameter::TouchAutomation(*this, row, touch);
}

void* YAudioPluginBase::Parameter::operator new([[maybe_unused]] std::size_t size, YAudioPluginBase& table) {
  assert(size == sizeof(Parameter));
  return table.rowRecords.Allocate();
}

void YAudioPluginBase::Parameter::operator delete(void* row, YAudioPluginBase& table) { table.rowRecords.Free(row); }

void YAudioPluginBase::Parameter::operator delete(Parameter* row, std::destroying_delete_t) {
  YRecordPool& pool = row->owner->rowRecords;
  row->~Parameter();
  pool.Free(row);
}

YAudioPluginBase::Parameter* YAudioPluginBase::AddParameter(YParameter* parameter, const YString& prefix,
                                                            std::int32_t version, std::int32_t visibility,
                                                            bool keepNewer) {
  if (!keepNewer || version >= parameter->Version) parameter->Version = version;
  if (visibility >= 0) parameter->SetFlags(YParameterBase::Counted, visibility != 0);
  return AddParameterRow(parameter, prefix);
}

YAudioPluginBase::Parameter* YAudioPluginBase::AddParameterRow(YParameter* parameter, const YString& prefix) {
  std::unique_ptr<Parameter> row(new (*this) Parameter(*this));
  row->parameter = parameter;
  const YString hostName = parameter->GetName(true);
  const YString name = YString::AppendWithDash(prefix, hostName);
  row->name = parameterNames->Store(name);
  if (parameter->Plugin == nullptr) parameter->Plugin = this;
  Parameter* added = row.get();
  rows.Append(row.release());
  return added;
}

YAudioPluginBase::Parameter* YAudioPluginBase::AddPrefixedRow(const Parameter& source, const YString& prefix) {
  std::unique_ptr<Parameter> row(new (*this) Parameter(*this));
  row->parameter = source.parameter;
  row->name = parameterNames->StoreWithDash(prefix, source.name);
  row->prefixed = true;
  Parameter* added = row.get();
  rows.Append(row.release());
  return added;
}

void YAudioPluginBase::AddParameterRows(const YArray<YParameterBase*, 0>& list) {
  YString section;
  YString path;
  for (YParameterBase* entry : list) {
    auto* parameter = dynamic_cast<YParameter*>(entry);
    if (parameter == nullptr) continue;
    if (const auto* header = dynamic_cast<const YSectionHeader*>(parameter)) {
      if (header->IsEndMarker()) {
        if (header->IsTopLevel()) section = path = YString();
      } else if (header->IsTopLevel()) {
        section = path = header->GetName(false);
      } else {
        path = YString::AppendWithDash(section, header->GetName(false));
      }
    }
    if (parameter->HasFlags(YParameterBase::HostRow) && !parameter->HasFlags(YParameterBase::NoHostRow)) {
      AddParameterRow(parameter, path);
    }
  }
}

void YAudioPluginBase::AddProviderRows(const YArray<YHostRowProvider*, 0>& providers) {
  for (YHostRowProvider* provider : providers) provider->AddHostRows(*this);
}

void YAudioPluginBase::CreateParameterGroups() {
  AddParameterRows(parameterList);
  AddProviderRows(rowProviders[0]);
  AddProviderRows(rowProviders[1]);
}

void YAudioPluginBase::SetInterface(YAudioPluginInterface* value) {
  const bool gainsRecords = interface == nullptr && value != nullptr && !rows.IsEmpty();
  interface = value;
  if (!gainsRecords) return;
  // The order of a table build's locks: the drain must not pop from the rings being replaced.
  YLocker tableLocker(&parameterTableLock);
  YLocker processingLocker(processingLock.get());
  YLocker drainLocker(&changeQueue.lock);
  ResizeChangeQueue();
}

void YAudioPluginBase::ResizeChangeQueue() {
  YArray<YParameterBase*, 0> parameters;
  parameters.SetCount(rows.GetCount());
  for (std::int32_t i = 0; i < rows.GetCount(); ++i) parameters[i] = rows[i]->parameter;
  // The audio thread pushes only inside a block, under the processing lock, and only where it has
  // an interface to send to (EchoToHost).
  YLocker processingLocker(processingLock.get());
  changeQueue.Resize(parameters.GetItems(), parameters.GetCount(), interface != nullptr);
}

YAudioPluginBase& YAudioPluginBase::GetOutermostPlugin() {
  YAudioPluginBase* plugin = this;
  while (YAudioPluginBase* container = plugin->GetContainerPlugin()) plugin = container;
  return *plugin;
}

std::shared_ptr<YModuleScratch> YAudioPluginBase::TakeModuleScratch(const YModuleScratch::Size& size) {
  YAudioPluginBase& outermost = GetOutermostPlugin();
  // A module set up before it joined its container lets its own block go.
  if (&outermost != this) moduleScratch.Clear();
  return outermost.moduleScratch.Take(size);
}

bool YAudioPluginBase::ShowsUser() {
  const YAudioPluginInterface* shown = GetOutermostPlugin().GetInterface();
  return shown == nullptr || shown->ShowsUser();
}

void YAudioPluginBase::CreateContextTable() {
  YPluginContextRecord& record = *sharedContext[0];
  if (!record.table) record.table = std::make_unique<YPluginContextTable>();
}

namespace {

// 32 upper-case hex digits of the digest of what was written.
YString HexDigest(YMD5Stream& digest) {
  digest.Finish();
  std::uint8_t bytes[YMD5Stream::kDigestSize];
  digest.GetDigest(bytes);
  static const char kDigits[] = "0123456789ABCDEF";
  YString text;
  for (std::uint8_t byte : bytes) {
    text.Append(static_cast<char16_t>(kDigits[byte >> 4]));
    text.Append(static_cast<char16_t>(kDigits[byte & 15]));
  }
  return text;
}

}  // namespace

YString YAudioPluginBase::ComputeParameterFingerprint() const {
  if ((kindFlags & Child) != 0 || interface == nullptr) return YString();
  YMD5Stream digest;
  for (std::int32_t i = 0; i < hostVisibleCount && i < rows.GetCount(); ++i) {
    const char* name = rows[i]->name;
    digest.Write(name, static_cast<std::int64_t>(std::strlen(name)));
  }
  return HexDigest(digest);
}

YString YAudioPluginBase::GetParameterFingerprint() const {
  if (!namesFingerprinted) return YString();
  YMD5Stream digest;
  digest.Write(fingerprintedNames.data(), static_cast<std::int64_t>(fingerprintedNames.size()));
  return HexDigest(digest);
}

bool YAudioPluginBase::FingerprintedNamesUnchanged() const {
  std::size_t at = 0;
  const bool covered = (kindFlags & Child) == 0 && interface != nullptr;
  // A covered table always has a digest: none kept yet means none was made.
  if (namesFingerprinted != covered) return false;
  for (std::int32_t i = 0; covered && i < hostVisibleCount && i < rows.GetCount(); ++i) {
    const char* name = rows[i]->name;
    const std::size_t length = std::strlen(name);
    if (length > fingerprintedNames.size() - at || std::memcmp(fingerprintedNames.data() + at, name, length) != 0) {
      return false;
    }
    at += length;
  }
  return at == fingerprintedNames.size();
}

void YAudioPluginBase::KeepFingerprintedNames() {
  fingerprintedNames.clear();
  namesFingerprinted = (kindFlags & Child) == 0 && interface != nullptr;
  if (!namesFingerprinted) return;
  for (std::int32_t i = 0; i < hostVisibleCount && i < rows.GetCount(); ++i) {
    const char* name = rows[i]->name;
    fingerprintedNames.insert(fingerprintedNames.end(), name, name + std::strlen(name));
  }
}

void YAudioPluginBase::UpdateParameterFingerprint(bool force) {
  if (interface == nullptr) return;
  // The digest is of the names' bytes alone: the same bytes make the same digest, other bytes
  // another, so the bytes are compared and nothing is hashed.
  const bool unchanged = FingerprintedNamesUnchanged();
  if (force || !unchanged) interface->UpdateParameterNames();
  if (!unchanged) KeepFingerprintedNames();
}

void YAudioPluginBase::UpdateParameterOrder(bool runHook) {
  if ((parameterFlags & KeepsHostTable) == 0 || !rows.IsEmpty()) return;
  GetReplacementLog() = YString();
  // Table, processing, then the change queue: the order of a refresh under the top-level locks.
  YLocker tableLocker(&parameterTableLock);
  YLocker processingLocker(processingLock.get());
  YLocker drainLocker(&changeQueue.lock);
  if (tableParked && builtLayoutGeneration == hostLayoutGeneration.load(std::memory_order_relaxed)) {
    TakeBackParkedRows();
    ReserveAutomationNodes(std::min(rows.GetCount(), kFirstAutomationNodes));
    ResetAutomationLists();
    changeQueue.Resume();
    FinishTableBuild(runHook);
    return;
  }
  // What the parked rows were built from changed: they go as a clear's do.
  if (tableParked) ClearParameters();
  builtLayoutGeneration = hostLayoutGeneration.load(std::memory_order_relaxed);
  CreateParameterGroups();
  ExposeOnlyMultiParameters();
  // Host-visible rows first, in their order. No handler is attached yet, so moving the row
  // pointers moves nothing that an event refers to.
  if ((kindFlags & Child) == 0) {
    std::int32_t j = 0;
    for (std::int32_t i = 0; i < rows.GetCount(); ++i) {
      if (!rows[i]->parameter->HasFlags(YParameterBase::Counted)) continue;
      if (j < i) std::swap(rows[j], rows[i]);
      ++j;
    }
  }
  ReserveAutomationNodes(std::min(rows.GetCount(), kFirstAutomationNodes));
  ResetAutomationLists();
  // A row that keeps its place and its parameter keeps what the host was last told of it: the
  // host knows nothing of the rebuild, and a value the rebuild's load changed is still to be sent.
  std::vector<double> told(static_cast<std::size_t>(rows.GetCount()), std::numeric_limits<double>::quiet_NaN());
  for (std::int32_t i = 0; i < rows.GetCount() && i < retiredRows.GetCount(); ++i) {
    const Parameter* old = retiredRows[i];
    if (old != nullptr && old->parameter == rows[i]->parameter) told[static_cast<std::size_t>(i)] = old->GetSentValue();
  }
  std::int32_t visible = 0;
  {
    // Every row linked, and every one left over unlinked, under one hold of the global reference
    // lock instead of one each; nothing here waits for another lock.
    GlobalReferenceLocker links;
    for (std::int32_t i = 0; i < rows.GetCount(); ++i) {
      Parameter& row = *rows[i];
      YParameter& parameter = *row.parameter;
      if (parameter.Plugin == this) parameter.HostIndex = i;
      parameter.SetFlags(YParameterBase::HostRegistered, true);
      if (TakeBackRetiredRow(i)) continue;
      row.index = i;
      row.hearsUserEdits = interface != nullptr;
      parameter.HostRows.Link(row);
    }
    retiredRows.Clear();
  }
  for (Parameter* row : rows) {
    if (row->parameter->HasFlags(YParameterBase::Counted)) ++visible;
  }
  hostVisibleCount = visible;
  for (std::int32_t i = 0; i < rows.GetCount(); ++i) {
    const double kept = told[static_cast<std::size_t>(i)];
    rows[i]->SetSentValue(std::isnan(kept) ? rows[i]->parameter->GetNormalized() : kept);
  }
  ResizeChangeQueue();
  FinishTableBuild(runHook);
}

void YAudioPluginBase::SyncRowsApplied() {
  // Each band set takes over its bands' values once, not once per band row.
  YBandSetSyncBatch bandSets;
  for (Parameter* row : rows) row->parameter->SyncApplied();
  bandSets.TellBandSets();
}

void YAudioPluginBase::FinishTableBuild(bool runHook) {
  if (runHook) ResolveControllerTargets();
  SyncRowsApplied();
  // The copy a host's read answers from while a load holds the table exists from the table's
  // first build on, so no read ever finds the table busy and nothing kept.
  if (&GetOutermostPlugin() == this) KeepHostValues();
}

bool YAudioPluginBase::IsHostTableCurrent() const {
  return !tableParked && !rows.IsEmpty() &&
         builtLayoutGeneration == hostLayoutGeneration.load(std::memory_order_relaxed);
}

void YAudioPluginBase::MarkHostLayoutChanged() {
  // A container's table holds rows of this one.
  for (YAudioPluginBase* table = this; table != nullptr; table = table->GetContainerPlugin()) {
    table->hostLayoutGeneration.fetch_add(1, std::memory_order_relaxed);
  }
}

void YAudioPluginBase::ParkHostTable() {
  YLocker tableLocker(&parameterTableLock);
  YLocker settingsLocker(settingsLock.get());
  YLocker processingLocker(processingLock.get());
  if ((parameterFlags & KeepsHostTable) == 0 || !IsHostTableCurrent()) {
    ClearParameters();
  } else {
    YLocker drainLocker(&changeQueue.lock);
    hostVisibleCount = 0;
    ResetAutomationLists();
    changeQueue.Suspend();
    RetireRows();
    tableParked = true;
  }
  ResetPlayState();
}

void YAudioPluginBase::TakeBackParkedRows() {
  rows.Swap(retiredRows);
  tableParked = false;
  std::int32_t visible = 0;
  for (Parameter* row : rows) {
    row->retired.store(false, std::memory_order_release);
    if (row->parameter->HasFlags(YParameterBase::Counted)) ++visible;
  }
  hostVisibleCount = visible;
}

void YAudioPluginBase::ClearParameters() {
  Guarded("YAudioPluginBase::ClearParameters", [&] {
    YLocker tableLocker(&parameterTableLock);
    YLocker processingLocker(processingLock.get());
    YLocker drainLocker(&changeQueue.lock);
    MarkHostLayoutChanged();
    hostVisibleCount = 0;
    ResetAutomationLists();
    changeQueue.Clear();
    nameIndex.Clear(false, true);
    parameterIndex.Clear(false, true);
    rowWords.Clear();
    // Each row's destructor unlinks it from its parameter; a table that is built again keeps them
    // linked until then. A parked table's rows wait there already. The unlinks share one hold of
    // the global reference lock.
    if (tableParked) {
      tableParked = false;
    } else {
      GlobalReferenceLocker links;
      if ((parameterFlags & KeepsHostTable) != 0) {
        RetireRows();
      } else {
        rows.Clear();
      }
    }
    // The texts the last fill hashed stay for the next fill to compare with.
    if (hashedNamesInCurrentSet) {
      hashedNameTexts = std::move(parameterNames);
      hashedNamesInCurrentSet = false;
    }
    parameterNames = std::make_unique<YStringSet>(kFirstNamePageSize);
  });
}

void YAudioPluginBase::RetireRows() {
  // Rows retired before and not taken back go now: their places are the new rows'.
  retiredRows.Clear();
  for (Parameter* row : rows) row->retired.store(true, std::memory_order_release);
  retiredRows.Swap(rows);
}

bool YAudioPluginBase::TakeBackRetiredRow(std::int32_t i) {
  if (i >= retiredRows.GetCount()) return false;
  Parameter* old = retiredRows[i];
  const Parameter& fresh = *rows[i];
  if (old == nullptr || old->parameter != fresh.parameter || old->prefixed != fresh.prefixed || old->index != i) {
    return false;
  }
  // A destroyed parameter unlinked the row, so a new parameter at the old address never finds a
  // row it does not list.
  if (!old->IsLinked()) return false;
  old->hearsUserEdits = interface != nullptr;
  old->name = fresh.name;
  old->owner = fresh.owner;
  old->SetSentValue(fresh.GetSentValue());
  retiredRows.GetItems()[i] = nullptr;
  delete rows[i];
  rows.GetItems()[i] = old;
  old->retired.store(false, std::memory_order_release);
  return true;
}

void YAudioPluginBase::AppendParameter(YParameterBase* parameter) {
  for (YParameterBase* listed : parameterList) {
    if (listed == parameter) return;
  }
  parameterList.Append(parameter);
}

void YAudioPluginBase::MarkSettingsChanged() {
  // Applying a value marks it, on the audio thread as well as on the others.
  setupFlags.fetch_or(SetupPending, std::memory_order_relaxed);
}

YParameterBase* YAudioPluginBase::GetHostRowParameter(std::int32_t row) const {
  return row >= 0 && row < rows.GetCount() ? rows[row]->parameter : nullptr;
}

namespace {

// The plug-ins this thread is sending for, with their depths; nesting beyond the slots goes
// unrecorded, which only lets an echo through.
struct ThreadSend {
  const YAudioPluginBase* plugin;
  std::int32_t depth;
};
constexpr int kThreadSendSlots = 8;
thread_local ThreadSend threadSends[kThreadSendSlots] = {};

ThreadSend* FindThreadSend(const YAudioPluginBase* plugin) {
  for (ThreadSend& send : threadSends) {
    if (send.plugin == plugin) return &send;
  }
  return nullptr;
}

}  // namespace

void YAudioPluginBase::RaiseHostSendDepth() {
  hostSendDepth.fetch_add(1, std::memory_order_acq_rel);
  if (ThreadSend* send = FindThreadSend(this)) {
    ++send->depth;
  } else if (ThreadSend* free = FindThreadSend(nullptr)) {
    *free = {this, 1};
  }
}

void YAudioPluginBase::LowerHostSendDepth() {
  if (hostSendDepth.fetch_sub(1, std::memory_order_acq_rel) - 1 < 0) {
    hostSendDepth.store(0, std::memory_order_release);
  }
  if (ThreadSend* send = FindThreadSend(this); send != nullptr && --send->depth <= 0) *send = {};
}

bool YAudioPluginBase::IsSendingOnThisThread() const {
  const ThreadSend* send = FindThreadSend(this);
  return send != nullptr && hostSendDepth.load(std::memory_order_acquire) > 0;
}

void YAudioPluginBase::OnParameterSetChanged(EventRecord&) {
  YLocker tableLocker(&parameterTableLock);
  YLocker settingsLocker(settingsLock.get());
  YLocker processingLocker(processingLock.get());
  ClearParameters();
  ResetPlayState();
}

void YAudioPluginBase::OnParameterChanged(EventRecord&) {
  if ((parameterFlags & RebuildsDeferred) != 0) return;
  YLocker tableLocker(&parameterTableLock);
  YLocker settingsLocker(settingsLock.get());
  YLocker processingLocker(processingLock.get());
  UpdateParameterOrder();
}
