/*
 * Manages the grid of lanes and positions and the processors placed in it. The grid gives access
 * by cell, while the processors list is what searches by name run over, and both must change
 * together. SetProcessor does so under the edit locks, but leaves the routing cleared, so its
 * caller has to rebuild it.
 */
#include "plugin/modular/YAudioPluginModular.h"

#include "foundation/system/YException.h"
#include "foundation/text/YFormatter.h"
#include "plugin/modular/ChainEditScope.h"
#include "plugin/modular/YModularProcessor.h"

YAudioPluginModular::YAudioPluginModular(const YPluginCreationInfo& info) : YAudioPluginModuleHost(info) {
  laneEnabled.fill(1);
}

// The routing goes first because its steps name processors, and the grid's pointers are emptied
// before the processors they point to are deleted.
YAudioPluginModular::~YAudioPluginModular() {
  DetachAnalysisChannels();
  ClearRouting();
  for (auto& lane : grid) lane.fill(nullptr);
  DeleteProcessors();
}

YAudioPluginModular::Processor* YAudioPluginModular::GetCell(GridPosition cell) const {
  // An outside cell gives null just like an empty one, so callers can pass stored coordinates
  // unchecked.
  if (cell.lane < 0 || cell.lane >= kLaneCount || cell.position < 0 || cell.position >= kPositionCount) return nullptr;
  return grid[cell.lane][cell.position];
}

void YAudioPluginModular::RemoveProcessor(Processor* processor) {
  for (std::int32_t i = 0; i < processors.GetCount(); ++i) {
    if (processors[i] == processor) {
      processors.RemoveAt(i, false, false);
      return;
    }
  }
}

// Checks the cell before taking locks or changing anything. If the constructor throws, the cell
// stays empty and the old processor is not restored, but the rows are still rebuilt.
YAudioPluginModular::Processor* YAudioPluginModular::SetProcessor(GridPosition cell, const ModuleInfo& kind) {
  if (cell.lane < 0 || cell.lane >= kLaneCount || cell.position < 0 || cell.position >= kPositionCount) {
    throw YException(YString("The chain has no such cell."));
  }
  const ChainEditScope locks(GetTopLevelPlugin());
  MarkHostLayoutChanged();
  Processor*& slot = grid[cell.lane][cell.position];
  ChainTables tables{};
  if (slot != nullptr) {
    Processor* old = slot;
    tables = ReleaseChainRows(old);
    ForgetMeterMarks(old);
    // The plan's steps name the old processor: until the caller rebuilds the routing, blocks run
    // no steps and contexts of the old plan are stale.
    ClearRouting();
    slot = nullptr;
    RemoveProcessor(old);
  }
  try {
    // The name is made after the old processor has left the list, so replacing "Foo 1" with the
    // same kind can give "Foo 1" again.
    slot = new Processor(*this, kind, MakeProcessorName(kind.identifier));
  } catch (...) {
    RebuildChainRows(tables);
    throw;
  }
  RebuildChainRows(tables);
  return slot;
}

YAudioPluginModular::Processor* YAudioPluginModular::GetModuleById(const YString& id) const {
  for (YAudioPluginWithFX::Processor* processor : processors) {
    // Every processor of the chain is a chain processor: SetProcessor makes them all.
    if (processor->fullName.CompareNoCase(id) == 0) return static_cast<Processor*>(processor);
  }
  // A missing id throws, so callers need no null check.
  throw YException(StartFormat(YString("Module with id {0} has not been found.")).ArgString(id));
}

// Takes the lowest free number, ignoring case: with "Foo 1" and "foo 3" in the chain, the base
// "Foo" gives "Foo 2".
YString YAudioPluginModular::MakeProcessorName(const YString& base) const {
  for (std::int64_t n = 1;; ++n) {
    YString candidate = base;
    candidate.Append(u' ');
    candidate.Append(FormatInteger(n, 10, 0, u' '));
    bool taken = false;
    for (const YAudioPluginWithFX::Processor* processor : processors) {
      if (processor->fullName.CompareNoCase(candidate) == 0) {
        taken = true;
        break;
      }
    }
    if (!taken) return candidate;
  }
}

void YAudioPluginModular::ShutdownPlugin() {
  YAudioPluginModuleHost::ShutdownPlugin();
  ClearChain();
}
