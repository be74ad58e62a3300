/*
 * Supplies what a parameter modulation needs to run in a test: a list of sources, an owner that
 * records the parameters registered with it, and a fixture that joins both to one parameter. The
 * fixture's constructor sets up the parameter with the owner and then creates the modulation over
 * the sources. FillMatrix can afterwards replace the defaults with a varied, predictable pattern.
 */
#pragma once

#include <string>
#include <vector>

#include "modulation/parameters/YModulationSourceList.h"
#include "modulation/parameters/YParameterModulation.h"
#include "plugin/parameters/YFormattedParameter.h"
#include "plugin/parameters/YParameterOwner.h"
#include "tests/support/StringPrinting.h"

// Sources that give constant values by index; a voice state, when there is one, is a double that
// replaces the constant.
class FakeModulationSources final : public YModulationSourceList {
 public:
  struct Source {
    std::string name;
    double value = 0.0;
    bool off = false;
  };

  explicit FakeModulationSources(std::vector<Source> list) : sources(std::move(list)) {
    // Names are converted once, in the order of the sources, so an index means the same in both
    // vectors; a later change to a source's name does not reach this list.
    for (const Source& source : sources) names.push_back(YString::FromLatin1(source.name.c_str()));
  }

  std::int32_t GetSourceCount() const override { return static_cast<std::int32_t>(sources.size()); }
  YString GetSourceName(std::int32_t index) const override { return names[static_cast<std::size_t>(index)]; }
  // Gives the first match when names repeat, and -1 when none fits.
  std::int32_t LookUpName(const YString& name) const override {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (name == names[i]) return static_cast<std::int32_t>(i);
    }
    return -1;
  }
  double GetValue(std::int32_t index, YModulationVoice&, void* state, YParameterBase&, std::int32_t) override {
    // A non-null state must point to a double. The off flag is not consulted here: "Aftertouch"
    // still yields 1.0, and only IsSwitchedOff reports it.
    return state != nullptr ? *static_cast<double*>(state) : sources[index].value;
  }
  bool IsSwitchedOff(std::int32_t index) const override { return sources[index].off; }
  YAnalogDriftSettings GetAnalogDrift() const override { return drift; }

  std::vector<Source> sources;
  std::vector<YString> names;
  YAnalogDriftSettings drift;
};

// A plug-in stand-in that keeps its parameter list and its host rows with their groups.
class ModulationTestPlugin final : public YParameterOwner {
 public:
  void AppendParameter(YParameterBase* parameter) override { parameters.push_back(parameter); }
  void MarkSettingsChanged() override {}
  std::int32_t GetHostRowCount() const override { return static_cast<std::int32_t>(rows.size()); }
  YParameterBase* GetHostRowParameter(std::int32_t row) const override { return rows[static_cast<std::size_t>(row)]; }
  std::int32_t TranslateLegacyParameterName(const YString&, YString*) override { return -1; }
  std::int32_t GetMultiParameterCount() const override { return 0; }
  double GetMultiParameterValue(std::int32_t) const override { return 0.0; }
  YDependantList* GetMultiParameterDependants(std::int32_t) override { return nullptr; }
  // Adds one entry to each of rows, names and versions, so a row number indexes all three. It
  // accepts duplicates and keeps the bare pointer, so the parameter must outlive its use here.
  bool AddHostParameter(YParameter* parameter, const YString& group, std::int32_t version, std::int32_t, bool) override {
    rows.push_back(parameter);
    names.push_back(Printable(YString::AppendWithDash(group, parameter->GetName(true))));
    versions.push_back(version);
    return true;
  }

  std::vector<YParameterBase*> parameters;
  std::vector<YParameterBase*> rows;
  std::vector<std::string> names;
  std::vector<std::int32_t> versions;
};

// A "Release" time parameter of 0 to 10 s with a modulation over four sources: "Env 1" (1),
// "Velocity" (0.25), "Env 2" (0.5) and "Aftertouch" (switched off).
struct ModulatedParameter {
  ModulatedParameter() {
    // Limits and value are in place before the setup, and the modulation is created last, from the
    // finished parameter.
    parameter.Value.Min = 0.0;
    parameter.Value.Max = 10.0;
    parameter.Value.Default = 1.0;
    parameter.Value.Put(1.0);
    parameter.SetupContinuousParameter(&plugin, YString("Release"), YString(), YString());
    modulation = CreateModulation(parameter, &sources);
  }

  // A value and the applied value the evaluation reads.
  static void Set(YFormattedParameter& p, double value) {
    // Put alone is not enough for a test that evaluates: SyncApplied carries the new value over to
    // the applied one.
    p.Value.Put(value);
    p.SyncApplied();
  }
  YParameterModulation::Slot& SlotAt(std::int32_t row, std::int32_t slot) {
    return modulation->GetMatrix().Slots[row][slot];
  }

  // Every row and slot in use, with curves, operations, inversions and values off their defaults.
  void FillMatrix() {
    modulation->Circular = true;
    modulation->Domain = YParameterModulation::LinearFrequency;
    modulation->RowCount = 4;
    Set(modulation->GetMatrix().Depth, 0.5);
    Set(modulation->GetMatrix().AnalogDrift, 0.25);
    for (int r = 0; r < 4; ++r) {
      modulation->SlotCounts[r] = 4;
      modulation->GetMatrix().UpAndDown[r] = r % 2 == 1;
      for (int s = 0; s < 4; ++s) {
        YParameterModulation::Slot& slot = SlotAt(r, s);
        // Cycles through the first three sources, so the switched-off fourth is never chosen: row
        // 2, slot 2 gives 4 % 3 = 1, "Velocity".
        slot.Source = (r + s) % 3;
        slot.Invert = s == 2;
        slot.Operation = s % 5;
        // Slots 0 to 3 get 0.125, 0.25, 0.375 and 0.5.
        Set(slot.Amount, 0.125 * (s + 1));
        // Has to come before the next line, which dereferences the slot's Transformation.
        slot.EnsureTransformation();
        // Differs for each of the 16 slots, so a mixed-up row or slot shows: row 3, slot 2 gets
        // (0.5, 0.25). Slot 1 gets its line too, though its transformation is left disabled.
        slot.Transformation->SetLine(0.25 * s, 1.0 - 0.25 * r);
        slot.TransformationEnabled = s != 1;
      }
    }
    modulation->TransformationEnabled = true;
    modulation->Transformation.SetLine(-0.5, 0.75);
    // Runs last, once all lines and flags are set.
    modulation->CompileCurves();
  }

  // The owner and the sources are declared before the parameter that is set up with them, so they
  // are destroyed after it.
  ModulationTestPlugin plugin;
  FakeModulationSources sources{{{"Env 1", 1.0}, {"Velocity", 0.25}, {"Env 2", 0.5}, {"Aftertouch", 1.0, true}}};
  YFormattedParameter parameter;
  YParameterModulation* modulation = nullptr;
};
