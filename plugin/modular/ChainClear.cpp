/*
 * Empties the processor chain of a modular plug-in, after removing what still points at it:
 * parameter links, feature targets, parameter locks and meter marks. ClearChain drives the work
 * under the edit locks and passes the tables it gets from ReleaseChainRows on to RebuildChainRows,
 * so both announcements reach the same tables. The lookup compares addresses of parameters and
 * plug-ins, so it has to run while the processors are alive. Helpers that take a processor pointer
 * treat null as the whole chain.
 */
#include <algorithm>
#include <array>
#include <vector>

#include "foundation/threads/YLocker.h"
#include "plugin/base/PluginBaseCalls.h"
#include "plugin/base/YParameterLock.h"
#include "plugin/modular/ChainEditScope.h"
#include "plugin/modular/YAudioPluginModular.h"
#include "plugin/modular/YModularProcessor.h"
#include "plugin/multiparameters/YMultiParameter.h"

namespace {

// What a clear takes away, found once: each processor's own parameters and every plug-in inside
// its module.
class ChainOwners {
 public:
  // The processor's own parameters are listed by address, while those inside its module are
  // recognised later through the plug-in that owns them, so they need no entries here.
  void Add(YAudioPluginModular::Processor& processor) {
    using Processor = YAudioPluginModular::Processor;
    parameters.push_back(&processor.enabled);
    parameters.push_back(&processor.bank);
    for (std::int32_t meter = 0; meter < Processor::kMeterCount; ++meter) {
      parameters.push_back(&processor.GetMeter(static_cast<Processor::Meter>(meter)));
    }
    if (YAudioPlugin* module = processor.GetPlugin()) {
      YArray<YAudioPlugin*, 0> inside;
      module->CollectPlugins(inside);
      // Stored as the owner base type, the form in which Owns compares it with a parameter's
      // Plugin.
      for (YAudioPlugin* plugin : inside) plugins.push_back(static_cast<YParameterOwner*>(plugin));
    }
  }

  bool Owns(const YParameterBase* parameter) const {
    if (parameter == nullptr) return false;
    if (std::find(parameters.begin(), parameters.end(), parameter) != parameters.end()) return true;
    return parameter->Plugin != nullptr &&
           std::find(plugins.begin(), plugins.end(), parameter->Plugin) != plugins.end();
  }

 private:
  std::vector<const YParameterBase*> parameters;
  std::vector<const YParameterOwner*> plugins;
};


}  // namespace

// Walks from this plug-in out through every container, because a link or feature of an outer
// plug-in can target a parameter of the chain too.
void YAudioPluginModular::ForgetChainTargets(Processor* only) {
  ChainOwners owners;
  if (only != nullptr) {
    owners.Add(*only);
  } else {
    for (YAudioPluginWithFX::Processor* entry : processors) owners.Add(*static_cast<Processor*>(entry));
  }
  for (YAudioPlugin* holder = this; holder != nullptr; holder = plugin_calls::GetContainer(*holder)) {
    for (std::int32_t m = 0; m < holder->GetMultiParameterCount(); ++m) {
      YMultiParameter* multiParameter = holder->GetMultiParameter(m);
      YLocker listLocker(&multiParameter->ListLock);
      bool dropped = false;
      // Runs backwards so that a removal leaves the indexes still to visit unchanged: after
      // removing entry 2 of 4, entries 1 and 0 are where they were.
      for (std::int32_t i = multiParameter->Links.GetCount() - 1; i >= 0; --i) {
        YParameterLink* link = multiParameter->Links[i];
        if (!owners.Owns(link->GetTarget())) continue;
        if (link->ParameterExpressionEnabled) link->RegisterDependants(multiParameter->Index, false);
        multiParameter->Links.RemoveAt(i, false, false);
        dropped = true;
      }
      // Once per list after all removals, and still under ListLock.
      if (dropped) multiParameter->AttachLinks();
    }
    // The features name their targets only through the host rows; a feature driving a row of the
    // chain loses its targets, as a load would take them.
    std::vector<const YParameterBase*> chainRows;
    for (std::int32_t row = 0; row < holder->GetRowCount(); ++row) {
      const YParameterBase* parameter = holder->GetHostRowParameter(row);
      if (owners.Owns(parameter)) chainRows.push_back(parameter);
    }
    if (chainRows.empty()) continue;
    const auto targetsChain = [&](const YPluginFeature& feature) {
      // One matching row is enough to select the feature.
      return std::any_of(chainRows.begin(), chainRows.end(), [&](const YParameterBase* parameter) {
        return feature.TargetsParameter(*holder, parameter);
      });
    };
    for (YPluginFeature* lfo : plugin_calls::GetModulators(*holder)) {
      if (targetsChain(*lfo)) lfo->ClearLinks();
    }
    for (YPluginFeature* controller : plugin_calls::GetMIDIControllers(*holder)) {
      if (targetsChain(*controller)) controller->Reset();
    }
    for (YPluginFeature* controller : plugin_calls::GetNoteControllers(*holder)) {
      if (targetsChain(*controller)) controller->Reset();
    }
    if (YParameterLock* lock = plugin_calls::GetParameterLock(*holder)) {
      YLocker lockLocker(&lock->ListLock);
      for (std::int32_t i = lock->Links.GetCount() - 1; i >= 0; --i) {
        if (owners.Owns(lock->Links[i]->GetTarget())) lock->Links.RemoveAt(i, false, false);
      }
    }
  }
}

// Has to run before the processors are deleted, since marks are found by the address of the meter.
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

// Answers with the tables to announce again later: this plug-in's, and the outermost one's when
// that is another plug-in. An entry is null when its table has no rows, and an empty chain gives
// no table at all.
YAudioPluginModular::ChainTables YAudioPluginModular::ReleaseChainRows(Processor* only) {
  YAudioPlugin& top = GetTopLevelPlugin();
  ChainTables tables{this, &top != this ? &top : nullptr};
  if (processors.IsEmpty()) return {};
  for (YAudioPlugin*& table : tables) {
    if (table != nullptr && table->GetRowCount() == 0) table = nullptr;
  }
  // Comes before the tables are announced as cleared, because it finds feature targets by reading
  // the host rows.
  ForgetChainTargets(only);
  // The rows hold the processors' parameters and the handlers they attached to them.
  for (YAudioPlugin* table : tables) {
    if (table != nullptr) plugin_calls::AnnounceTableCleared(*table);
  }
  return tables;
}

void YAudioPluginModular::RebuildChainRows(const ChainTables& tables) {
  for (YAudioPlugin* table : tables) {
    if (table != nullptr) plugin_calls::AnnounceTableChanged(*table);
  }
}

void YAudioPluginModular::ClearChain() {
  const ChainEditScope locks(GetTopLevelPlugin());
  MarkHostLayoutChanged();
  // A load or a shutdown has emptied the tables already, and the rebuild is theirs.
  const ChainTables tables = ReleaseChainRows(nullptr);
  ForgetMeterMarks(nullptr);
  ClearRouting();
  // The grid lets go of the processors before they are deleted.
  for (auto& lane : grid) lane.fill(nullptr);
  DeleteProcessors();
  RebuildChainRows(tables);
}
