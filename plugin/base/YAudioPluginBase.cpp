#include "plugin/base/YAudioPluginBase.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "foundation/system/Guard.h"
#include "foundation/text/YFormatter.h"
#include "foundation/threads/YLocker.h"
#include "platform/PlatformClock.h"
#include "plugin/base/YAudioPluginInterface.h"
#include "plugin/base/YDialogService.h"
#include "storage/streams/YMD5Stream.h"
#include "plugin/parameters/YParameter.h"

namespace {

// The flag bits of a parameter that select a host row: bit 3 set and bit 2 clear.
constexpr std::uint32_t kRowSelectBits = (1u << 3) | (1u << 2);
constexpr std::uint32_t kRowSelected = 1u << 3;

YString Joined(YString first, const YString& second) {
  first.Append(second);
  return first;
}

}  // namespace

YAudioPluginBase::YAudioPluginBase(const YPluginCreationInfo& info) : YAudioPluginCore(info) {
  SetPluginName(info.moduleName, YString());
  nameTexts[Identifier] = info.pluginName;
  lastBlockTime = platform::MillisecondTicks();
  midiQueue.SetCapacity(kInitialMIDIQueueCapacity);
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
  for (YStringList* words : rowWords) delete words;
  rowWords.Clear();
}

void YAudioPluginBase::SetPluginName(const YString& name, const YString& identifier) {
  nameTexts[NameSix] = name;
  nameTexts[NameFour] = nameTexts[NameSix];
  nameTexts[NameThree] = nameTexts[NameFour];
  nameTexts[Folder] = nameTexts[NameThree];
  nameTexts[Display] = nameTexts[Folder];
  nameTexts[Identifier] = identifier;
}

void YAudioPluginBase::InitializePlugin() {
  UpdateParameterOrder(true);
  parameterFingerprint = ComputeParameterFingerprint();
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

YAudioPluginBase::Parameter* YAudioPluginBase::AddParameterRow(YParameter* parameter, const YString& prefix) {
  auto row = std::make_unique<Parameter>();
  row->parameter = parameter;
  row->owner = this;
  const YString hostName = parameter->GetName(true);
  const YString name = YString::AppendWithDash(prefix, hostName);
  row->name = parameterNames->Store(name);
  if (parameter->Plugin == nullptr) parameter->Plugin = this;
  Parameter* added = row.get();
  rows.Append(row.release());
  return added;
}

YAudioPluginBase::Parameter* YAudioPluginBase::AddPrefixedRow(const Parameter& source, const YString& prefix) {
  auto row = std::make_unique<Parameter>();
  row->parameter = source.parameter;
  row->owner = this;
  row->name = parameterNames->Store(YString::AppendWithDash(prefix, YString::Literal(source.name)));
  row->prefixed = true;
  Parameter* added = row.get();
  rows.Append(row.release());
  return added;
}

YString YAudioPluginBase::ComputeParameterFingerprint() const {
  if ((kindFlags & Child) != 0 || interface == nullptr) return YString();
  YMD5Stream digest;
  for (std::int32_t i = 0; i < hostVisibleCount && i < rows.GetCount(); ++i) {
    const char* name = rows[i]->name;
    digest.Write(name, static_cast<std::int64_t>(std::strlen(name)));
  }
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

void YAudioPluginBase::UpdateParameterFingerprint(bool force) {
  if (interface == nullptr) return;
  YString fingerprint = ComputeParameterFingerprint();
  if (force || !(fingerprint == parameterFingerprint)) {
    interface->UpdateParameterNames();
    parameterFingerprint = fingerprint;
  }
}

void YAudioPluginBase::UpdateParameterOrder(bool) {
  if ((parameterFlags & KeepsHostTable) == 0 || !rows.IsEmpty()) return;
  YLocker tableLocker(&parameterTableLock);
  for (YParameterBase* entry : parameterList) {
    auto* parameter = dynamic_cast<YParameter*>(entry);
    if (parameter != nullptr && (parameter->Flags & kRowSelectBits) == kRowSelected) {
      AddParameterRow(parameter, YString());
    }
  }
  ExposeOnlyMultiParameters();
  // Host-visible rows first, in their order.
  if ((kindFlags & Child) == 0) {
    std::int32_t j = 0;
    for (std::int32_t i = 0; i < rows.GetCount(); ++i) {
      if (!rows[i]->parameter->HasFlags(YParameterBase::Counted)) continue;
      if (j < i) std::swap(rows[j], rows[i]);
      ++j;
    }
  }
  std::int32_t visible = 0;
  for (std::int32_t i = 0; i < rows.GetCount(); ++i) {
    Parameter& row = *rows[i];
    row.index = i;
    if (row.parameter->Plugin == this) row.parameter->HostIndex = i;
    row.parameter->SetFlags(YParameterBase::HostRegistered, true);
    if (row.parameter->HasFlags(YParameterBase::Counted)) ++visible;
  }
  hostVisibleCount = visible;
  for (Parameter* row : rows) row->sentValue = row->parameter->GetNormalized();
}

void YAudioPluginBase::ClearParameters() {
  Guarded("YAudioPluginBase::ClearParameters", [&] {
    YLocker tableLocker(&parameterTableLock);
    hostVisibleCount = 0;
    for (YStringList* words : rowWords) delete words;
    rowWords.Clear();
    // Each row's destructor removes the handlers it attached to its parameter's events.
    rows.Clear();
    parameterNames.emplace();
  });
}

void YAudioPluginBase::AppendParameter(YParameterBase* parameter) {
  for (YParameterBase* listed : parameterList) {
    if (listed == parameter) return;
  }
  parameterList.Append(parameter);
}

void YAudioPluginBase::MarkSettingsChanged() { setupFlags |= SetupPending; }

YParameterBase* YAudioPluginBase::GetHostRowParameter(std::int32_t row) const {
  return row >= 0 && row < rows.GetCount() ? rows[row]->parameter : nullptr;
}

std::int32_t YAudioPluginBase::TranslateLegacyParameterName(const YString& name, YString* currentName) {
  auto find = [this](const YString& wanted) {
    for (std::int32_t row = 0; row < rows.GetCount(); ++row) {
      const YParameter* parameter = rows[row]->parameter;
      if (parameter != nullptr && parameter->GetName(false) == wanted) return row;
    }
    return -1;
  };
  const std::int32_t row = find(name);
  if (row >= 0) return row;
  YString translated(name);
  if (!TranslateParameterName(translated)) return -1;
  const std::int32_t renamed = find(translated);
  if (renamed >= 0 && currentName != nullptr) *currentName = translated;
  return renamed;
}

void YAudioPluginBase::ShowParameterReplacementLog() {
  if (!parameterReplacementLog.IsEmpty()) GetDialogService().ShowInformation(YString(), parameterReplacementLog);
}

void YAudioPluginBase::LowerHostSendDepth() {
  if (hostSendDepth.fetch_sub(1, std::memory_order_acq_rel) - 1 < 0) {
    hostSendDepth.store(0, std::memory_order_release);
  }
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
