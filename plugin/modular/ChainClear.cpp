#include <algorithm>
#include <array>
#include <vector>

#include "foundation/threads/YLocker.h"
#include "plugin/features/YParameterLock.h"
#include "plugin/modular/ChainEditScope.h"
#include "plugin/modular/YAudioPluginModular.h"
#include "plugin/modular/YModularProcessor.h"
#include "plugin/multiparameters/YMultiParameter.h"

namespace {

bool ProcessorOwns(YAudioPluginModular::Processor& processor, const YParameterBase* parameter) {
  using Processor = YAudioPluginModular::Processor;
  if (parameter == &processor.enabled || parameter == &processor.bank) return true;
  for (std::int32_t meter = 0; meter < Processor::kMeterCount; ++meter) {
    if (parameter == &processor.GetMeter(static_cast<Processor::Meter>(meter))) return true;
  }
  YAudioPlugin* module = processor.GetPlugin();
  if (module == nullptr || parameter->Plugin == nullptr) return false;
  YArray<YAudioPlugin*, 0> inside;
  module->CollectPlugins(inside);
  for (YAudioPlugin* plugin : inside) {
    if (parameter->Plugin == static_cast<YParameterOwner*>(plugin)) return true;
  }
  return false;
}

void FireTableEvent(YAudioPlugin& plugin, YAudioPluginBase::Event& event) {
  YAudioPluginBase::EventRecord record;
  record.plugin = &plugin;
  event.ExecuteImmediately(record);
}

}  // namespace

bool YAudioPluginModular::ChainOwnsParameter(const YParameterBase* parameter, Processor* only) const {
  if (parameter == nullptr) return false;
  if (only != nullptr) return ProcessorOwns(*only, parameter);
  for (YAudioPluginWithFX::Processor* entry : processors) {
    if (ProcessorOwns(*static_cast<Processor*>(entry), parameter)) return true;
  }
  return false;
}

void YAudioPluginModular::ForgetChainTargets(Processor* only) {
  for (YAudioPlugin* holder = this; holder != nullptr; holder = holder->parent) {
    for (YMultiParameter* multiParameter : holder->multiParameters) {
      YLocker listLocker(&multiParameter->ListLock);
      bool dropped = false;
      for (std::int32_t i = multiParameter->Links.GetCount() - 1; i >= 0; --i) {
        YParameterLink* link = multiParameter->Links[i];
        if (!ChainOwnsParameter(link->GetTarget(), only)) continue;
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
      if (ChainOwnsParameter(parameter, only)) chainRows.push_back(parameter);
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
        if (ChainOwnsParameter(holder->GetHostRowParameter(lock->items[i]->row), only)) {
          lock->items.RemoveAt(i, false, false);
        }
      }
    }
  }
}

void YAudioPluginModular::ForgetMeterMarks(Processor* only) {
  // The interface timer drains the marks under the queue's lock; the audio thread, which marks
  // them, is held off by the caller's processing lock.
  const YLocker drainLocker(&changeQueue.lock);
  for (YAudioPluginWithFX::Processor* processor : processors) {
    if (only != nullptr && processor != only) continue;
    for (std::int32_t meter = 0; meter < Processor::kMeterCount; ++meter) {
      meterMarks.Forget(&processor->GetMeter(static_cast<Processor::Meter>(meter)));
    }
  }
}

YAudioPluginModular::ChainTables YAudioPluginModular::ReleaseChainRows(Processor* only) {
  YAudioPlugin& top = GetTopLevelPlugin();
  ChainTables tables{this, &top != this ? &top : nullptr};
  if (processors.IsEmpty()) return {};
  for (YAudioPlugin*& table : tables) {
    if (table != nullptr && table->GetRowCount() == 0) table = nullptr;
  }
  ForgetChainTargets(only);
  // The rows hold the processors' parameters and the handlers they attached to them.
  for (YAudioPlugin* table : tables) {
    if (table != nullptr) FireTableEvent(*table, table->parameterSetEvent);
  }
  return tables;
}

void YAudioPluginModular::RebuildChainRows(const ChainTables& tables) {
  for (YAudioPlugin* table : tables) {
    if (table != nullptr) FireTableEvent(*table, table->parameterChangeEvent);
  }
}

void YAudioPluginModular::ClearChain() {
  const ChainEditScope locks(GetTopLevelPlugin());
  // A load or a shutdown has emptied the tables already, and the rebuild is theirs.
  const ChainTables tables = ReleaseChainRows(nullptr);
  ForgetMeterMarks(nullptr);
  ClearRouting();
  for (auto& lane : grid) lane.fill(nullptr);
  DeleteProcessors();
  RebuildChainRows(tables);
}
