#pragma once

#include <array>
#include <cstdint>

#include "plugin/container/YAudioPluginModuleHost.h"

// The modular plug-in: a grid of lanes by positions whose cells hold processors, each running a
// module plug-in made from a module kind of the module table. The product's level hands in the
// module kinds (RegisterModule) and the aliases of earlier names; this level knows no module by
// name. The grid does not own its processors: the processors array does, and removing a
// processor from it deletes the processor.
class YAudioPluginModular : public YAudioPluginModuleHost {
 public:
  class Processor;
  using ModuleInfo = YModuleDescriptor;

  static constexpr std::int32_t kLaneCount = 6;
  static constexpr std::int32_t kPositionCount = 16;

  struct GridPosition {
    std::int32_t lane = 0;
    std::int32_t position = 0;
  };

  explicit YAudioPluginModular(const YPluginCreationInfo& info);
  ~YAudioPluginModular() override;

  // The module kind of a stored or typed name: its full name, else its short name or identifier,
  // else through the aliases (FindModuleOrAlias). Null when none.
  const ModuleInfo* FindModuleInfo(const YString& name) const { return FindModuleOrAlias(name); }

  // Replaces the processor of a cell by a new one of the module kind, named from the kind's
  // identifier, and returns it. Holds the outermost plug-in's table, settings and processing locks
  // (in that order) with its host-send depth raised; all are restored on every way out. Builds no
  // routing. A cell outside the grid raises and changes nothing.
  Processor* SetProcessor(GridPosition cell, const ModuleInfo& kind);
  // The processor in a cell, null for an empty cell or one outside the grid.
  Processor* GetCell(GridPosition cell) const;
  // The first processor whose full name is id, case and accents ignored; raises "Module with id
  // {0} has not been found." when there is none.
  Processor* GetModuleById(const YString& id) const;
  // base, a blank and the first number from 1 on that no processor's full name has (case and
  // accents ignored).
  YString MakeProcessorName(const YString& base) const;
  // Deletes every processor and empties every cell.
  void ClearChain();

  // The plug-in's own operations first, then the processors go and the grid is emptied.
  void ShutdownPlugin() override;
  void RefreshEditor() override { YAudioPluginModuleHost::RefreshEditor(); }

  // 1 = the lane's signal at the end of the chain goes to the plug-in's outputs.
  std::array<std::uint8_t, kLaneCount> laneEnabled;

 private:
  void RemoveProcessor(Processor* processor);

  std::array<std::array<Processor*, kPositionCount>, kLaneCount> grid{};
};
