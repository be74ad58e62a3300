#include <algorithm>
#include <array>
#include <vector>

#include "foundation/threads/YLocker.h"
#include "plugin/base/HostSendScope.h"
#include "plugin/features/YParameterLock.h"
#include "plugin/modular/YAudioPluginModular.h"
#include "plugin/modular/YModularProcessor.h"
#include "plugin/multiparameters/YMultiParameter.h"

bool YAudioPluginModular::ChainOwnsParameter(const YParameterBase* parameter) const {
  if (parameter == nullptr) return false;
  for (YAudioPluginWithFX::Processor* entry : processors) {
    auto* processor = static_cast<Processor*>(entry);
    if (parameter == &processor->enabled || parameter == &processor->bank) return true;
    for (std::int32_t meter = 0; meter < Processor::kMeterCount; ++meter) {
      if (parameter == &processor->GetMeter(static_cast<Processor::Meter>(meter))) return true;
    }
    YAudioPlugin* module = processor->GetPlugin();
    if (module == nullptr || parameter->Plugin == nullptr) continue;
    YArray<YAudioPlugin*, 0> inside;
    module->CollectPlugins(inside);
    for (YAudioPlugin* plugin : inside) {
      if (parameter->Plugin == static_cast<YParameterOwner*>(plugin)) return true;
    }
  }
  return false;
}

void YAudioPluginModular::ForgetChainTargets() {
  for (YAudioPlugin* holder = this; holder != nullptr; holder = holder->parent) {
    for (YMultiParameter* multiParameter : holder->multiParameters) {
      YLocker listLocker(&multiParameter->ListLock);
      bool dropped = false;
      for (std::int32_t i = multiParameter->Links.GetCount() - 1; i >= 0; --i) {
        YParameterLink* link = multiParameter->Links[i];
        if (!ChainOwnsParameter(link->GetTarget())) continue;
        if (link->ParameterExpressionEnabled) link->RegisterDependants(multiParameter->Index, false);
        multiParameter->Links.RemoveAt(i, false, false);
        dropped = true;
      }
      if (dropped) multiParameter->AttachLinks();
    }
    // The features name their targets only through the host rows; a feature driving a row of the
    // chain loses its targets, as a load would take them.
    std::vector<const YParameterBase*> chainRows;
    for (std::int32_t row = 0; row < holder->GetRowCount(); ++row) {
      const YParameterBase* parameter = holder->GetHostRowParameter(row);
      if (ChainOwnsParameter(parameter)) chainRows.push_back(parameter);
    }
    if (chainRows.empty()) continue;
    const auto targetsChain = [&](const YPluginFeature& feature) {
      return std::any_of(chainRows.begin(), chainRows.end(), [&](const YParameterBase* parameter) {
        return feature.TargetsParameter(*holder, parameter);
      });
    };
    for (YPluginFeature* lfo : holder->lfos) {
      if (targetsChain(*lfo)) lfo->ClearLinks();
    }
    for (YPluginFeature* controller : holder->midiControllers) {
      if (targetsChain(*controller)) controller->Reset();
    }
    for (YPluginFeature* controller : holder->noteControllers) {
      if (targetsChain(*controller)) controller->Reset();
    }
    if (YParameterLock* lock = holder->parameterLock.get()) {
      YLocker lockLocker(&lock->lock);
      for (std::int32_t i = lock->items.GetCount() - 1; i >= 0; --i) {
        if (ChainOwnsParameter(holder->GetHostRowParameter(lock->items[i]->row))) lock->items.RemoveAt(i, false, false);
      }
    }
  }
}

namespace {

void FireTableEvent(YAudioPlugin& plugin, YAudioPluginBase::Event& event) {
  YAudioPluginBase::EventRecord record;
  record.plugin = &plugin;
  event.ExecuteImmediately(record);
}

}  // namespace

void YAudioPluginModular::ClearChain() {
  YAudioPlugin& top = GetTopLevelPlugin();
  const HostSendScope depth(top);
  const YLocker tableLocker(&top.parameterTableLock);
  const YLocker settingsLocker(top.settingsLock.get());
  const YLocker processingLocker(top.processingLock.get());
  // The tables whose rows may hold the processors' parameters, with the handlers those rows
  // attached to them: they are emptied before the processors go and rebuilt after. A load or a
  // shutdown has emptied them already, and the rebuild is theirs.
  std::array<YAudioPlugin*, 2> tables{this, &top != this ? &top : nullptr};
  for (YAudioPlugin*& table : tables) {
    if (table != nullptr && (processors.IsEmpty() || table->GetRowCount() == 0)) table = nullptr;
  }
  if (!processors.IsEmpty()) ForgetChainTargets();
  for (YAudioPlugin* table : tables) {
    if (table != nullptr) FireTableEvent(*table, table->parameterSetEvent);
  }
  ClearRouting();
  for (auto& lane : grid) lane.fill(nullptr);
  DeleteProcessors();
  for (YAudioPlugin* table : tables) {
    if (table != nullptr) FireTableEvent(*table, table->parameterChangeEvent);
  }
}
