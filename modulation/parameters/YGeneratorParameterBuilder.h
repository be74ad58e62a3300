#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/events/YTrackedObject.h"
#include "foundation/text/YString.h"
#include "modulation/modulators/YLFOShapeParameters.h"
#include "modulation/parameters/YGeneratorParameterSet.h"
#include "modulation/parameters/YGeneratorShapeParameter.h"
#include "modulation/parameters/YHostRowSink.h"
#include "plugin/base/YShapeAutomation.h"

class YBlockExchanger;
class YParameterOwner;

// Binds parameters to a modulator's signal generator so that automation, links and
// multiparameters move its shape: four that live as long as the builder ("Shape", "Custom morph",
// "Step sequencer", "Smoothness") and an optional set made while the generator is "Assignable" or
// "ACM" is on.
//
// Threads: everything runs on the GUI thread but ApplyPending, which the modulator's block calls.
// The set the blocks see changes only through the plug-in's block exchange (at a block's start,
// or under the blocks' lock), and a set that goes is freed once no block can be in it and the
// host table no longer names its parameters; until then it is kept, bound but unused.
class YGeneratorParameterBuilder : public YLFOShapeParameters, public YTrackedObject {
 public:
  // The mode bits, kept in Flags (a modulator clears those it does not want before Build).
  enum ModeBitValues : std::uint8_t {
    // The harmonics group (and its tables) is built.
    BuildsHarmonics = 1 << 0,
    // The point sets get host rows.
    RegistersGraphSections = 1 << 1,
  };

  YGeneratorParameterBuilder();
  ~YGeneratorParameterBuilder() override;

  // The five automate switches from the plug-in's options, before Setup.
  void CopyAutomateOptions(const YShapeAutomation& options);
  // Once: binds the four own parameters, listens to the generator's element and setting events,
  // then UpdateParameterSet. The automate switches are the product definition's, which its owner
  // copies in before. With register, the plug-in's providers list it (none keeps such a list yet:
  // the modulators register their builders themselves).
  void Setup(YParameterOwner* plugin, YSignalGenerator* generator, const YString& name, bool registers);
  // Makes or deletes the set as "Assignable" and "ACM" ask; true when a set exists afterwards or
  // was just deleted.
  bool UpdateParameterSet();
  // "Assignable" goes off when the root plug-in's modulation sources drive none of the set's
  // parameters; the next UpdateParameterSet deletes the set.
  void ReleaseUnreferencedParameters(YParameterOwner& root);
  // Host rows under section texts ("Step sequencer", "Transformations", ...) after Name, in their
  // fixed order: the own four and "Invert" under Name, then the set's sections. Point sets get
  // rows with RegistersGraphSections only, the generator, post-processor and harmonics sections
  // with the harmonics group only. A set made later gets rows at a later registration.
  void RegisterSections(const YHostRowSink& row);
  // The same rows in the plug-in's host table.
  void RegisterSections(YParameterOwner& plugin);
  // The audio thread at a block's start: the point values that waited for their envelope's lock.
  // No allocation, no wait.
  void ApplyPending() override;
  // The storage step: the point sets' parameter-change events that blocks could not post.
  void PostWaitingChanges() override;

  // An element of one of the generator's arrays changed outside its parameter (the editors): the
  // parameter tells the host. Indexes outside the family change nothing.
  void OnStepValueChanged(std::int32_t index);
  void OnStepTypeChanged(std::int32_t index);
  void OnShapeHarmonicLevelChanged(std::int32_t index);
  void OnShapeHarmonicPhaseChanged(std::int32_t index);
  // Without a set the edited table entry (of 256) is applied and the table rebuilt on the GUI
  // thread.
  void OnHarmonicLevelChanged(std::int32_t index);
  void OnHarmonicPhaseChanged(std::int32_t index);
  // The generator's element event, heard from Setup on for the builder's life: one of the above.
  std::int32_t OnElementChanged(YSignalGeneratorElementChange& change);
  // The generator's setting event, heard as long: the setting's parameter, when it is bound, tells
  // the host.
  std::int32_t OnSettingChanged(YSignalGeneratorSettingChange& change);

  // YLFOShapeParameters, for a modulator.
  void Build(YParameterOwner& plugin, YSignalGenerator& generator, const char* prefix) override;
  // True when the set came or went: the modulator's rows change.
  bool UpdateParameters() override;
  void PruneParameters(YParameterOwner& root) override { ReleaseUnreferencedParameters(root); }

  // Sets that went but still wait to be freed.
  std::int32_t GetReleasedSetCount() const { return static_cast<std::int32_t>(released.size()); }

  YParameterOwner* Plugin = nullptr;
  YSignalGenerator* Generator = nullptr;
  // What exchanges the blocks' set; null: the plug-in's processing lock is taken around it.
  YBlockExchanger* Exchanger = nullptr;
  bool AutomateStepSequencer = false;
  bool AutomateCustomShape = false;
  bool AutomateTransformations = false;
  bool AutomateShapeHarmonics = false;
  bool AutomateHarmonics = false;
  YString Name;
  YGeneratorShapeParameter Shape;
  YGeneratorPercentParameter CustomMorph;
  YGeneratorPercentParameter StepSequencer;
  YGeneratorPercentParameter Smoothness;
  std::unique_ptr<YGeneratorParameterSet> ParameterSet;

 private:
  void BindSet(YGeneratorParameterSet& set);
  using Group = YSignalGenerator::RefreshGroup;
  // Every change of the parameter is passed on to the generator's refresh event of group.
  template <class P>
  void ForwardToRefresh(P& parameter, Group group);
  void BindShapePositionParameter(YGeneratorShapeParameter& parameter, const YString& name, double& stored,
                                  double& live, Group group);
  void BindPercentParameter(YGeneratorPercentParameter& parameter, const YString& name, double& stored, double& live,
                            Group group);
  void BindRangedPercentParameter(YGeneratorPercentParameter& parameter, const YString& name, double minimum,
                                  double maximum, double& stored, double& live, Group group);
  void BindSwitchParameter(YGeneratorInvertParameter& parameter, const YString& name, bool& value, Group group);
  void BindStepTypeParameter(YGeneratorStepTypeParameter& parameter, const YString& name, std::int32_t& value);
  void BindHarmonicTableParameter(YGeneratorHarmonicTableParameter& parameter, const YString& name, float& stored,
                                  float& live);
  void BindPointSet(YGraphPointParameterSet& set);
  // The set the blocks see becomes set, where no block sees it half done.
  void ExchangeBlockSet(YGeneratorParameterSet* set);
  // Frees the released sets whose parameters no host row names.
  void FreeReleasedSets();
  void OnHarmonicTableChanged(std::int32_t index, bool phases);
  // The parameter bound to the setting; null while it has none.
  YParameter* FindSettingParameter(YSignalGeneratorSettingChange::Setting setting);

  // Read and written only by blocks, or where no block runs (the block exchange).
  YGeneratorParameterSet* blockSet = nullptr;
  std::vector<std::unique_ptr<YGeneratorParameterSet>> released;
};
