/*
 * Binds a signal generator's settings to parameters in two tiers: four members bound once by
 * Setup, and an optional set that UpdateParameterSet makes and retires. A new set is fully bound
 * before ExchangeBlockSet shows it to the blocks; a retired one is withdrawn from them first and
 * then waits in released until no host row names its parameters. Edits made elsewhere arrive
 * through the generator's two events and are announced by the matching parameter, while parameter
 * changes go out through the generator's refresh events. BindSet records in Bound which optional
 * families it filled, and lookup and registration rely on those bits.
 */
#include "modulation/parameters/YGeneratorParameterBuilder.h"

#include <algorithm>
#include <initializer_list>

#include "modulation/generator/ShapeCatalogue.h"
#include "modulation/generator/YSignalGenerator.h"
#include "modulation/parameters/IsACMOn.h"
#include "plugin/base/YBlockHandoff.h"
#include "plugin/parameters/YParameterOwner.h"

namespace {

// Bounds the edits that are applied without a set, which may reach the whole table; with a set,
// the size of the parameter family is the limit.
constexpr std::int32_t kTableLength = YSignalGenerator::kMaxHarmonics;

// "Value 1" to "Value 64" and the like, written once at compile time: a parameter borrows its name,
// so a set made again formats and copies none.
class NumberedNames {
 public:
  // The constructor writes at most two digits, so this count has to stay below 100.
  static constexpr std::int32_t kCount = 64;
  // For number 7 the tens digit is skipped, giving "Value 7"; for 12 the digits are '0' + 1 and
  // '0' + 2, giving "Value 12".
  explicit constexpr NumberedNames(const char* word) {
    for (std::int32_t n = 1; n <= kCount; ++n) {
      char* text = texts[n - 1];
      std::int32_t i = 0;
      for (const char* w = word; *w != 0; ++w) text[i++] = *w;
      if (n >= 10) text[i++] = static_cast<char>('0' + n / 10);
      text[i] = static_cast<char>('0' + n % 10);
    }
  }
  // Number 1 to kCount.
  YString operator()(std::int32_t number) const { return YString::Literal(texts[number - 1]); }

 private:
  // The words below have six characters with their space, so two digits and the terminator make 9
  // of the 12. The zero fill supplies the terminator, which the constructor does not write.
  char texts[kCount][12] = {};
};

// These have static storage, so the text that parameters borrow stays valid after a set is freed
// and another one is made.
constexpr NumberedNames kValueNames("Value ");
constexpr NumberedNames kShapeNames("Shape ");
constexpr NumberedNames kLevelNames("Level ");
constexpr NumberedNames kPhaseNames("Phase ");
// BindSet asks for names up to these counts with no check of its own, and a higher number would
// read past the text array.
static_assert(YSignalGenerator::kMaxSteps <= NumberedNames::kCount &&
              YGeneratorParameterSet::kHarmonicTableParameters <= NumberedNames::kCount);

// The parameter's names for no plug-in, without a key of its own: the generator stores the value.
template <class P>
void NameWithoutKey(P& parameter, const YString& name) {
  parameter.SetNames(nullptr, name, YString("~"), YString());
  parameter.SetFlags(YParameterBase::Counted, false);
}

// The increments follow the range's width.
void SetRange(YPercentValue& value, double minimum, double maximum) {
  // The bounds may come in either order; the smaller one becomes the minimum, which keeps the
  // width and both increments from being negative.
  value.Min = std::min(minimum, maximum);
  value.Max = std::max(minimum, maximum);
  // From -1 to 1 the width is 2, so Inc is 0.0005 and MaxInc 0.005; from 0 to 10 they are 0.0025
  // and 0.025.
  value.Inc = 0.00025 * (value.Max - value.Min);
  value.MaxInc = 0.0025 * (value.Max - value.Min);
}

// An editor change of element index of a bound family: the host hears of its parameter's value.
// Other indexes change nothing.
template <class Parameters>
void AnnounceElement(YGeneratorParameterSet& set, YGeneratorParameterSet::FamilyBits family, Parameters& parameters,
                     std::int32_t index) {
  // The family bit is needed because the arrays are members of the set even when BindSet left them
  // unbound; the size check alone would let an unbound parameter speak to the host.
  if (set.Has(family) && index >= 0 && static_cast<std::size_t>(index) < parameters.size()) {
    parameters[static_cast<std::size_t>(index)].SetValueAndNotify(true, false, true);
  }
}

}  // namespace

// BuildsHarmonics and RegistersGraphSections are both among these bits, so both parts are on
// unless a modulator clears them.
YGeneratorParameterBuilder::YGeneratorParameterBuilder() { Flags = 0x0F; }

// The owner runs no more blocks when it destroys its modulators.
YGeneratorParameterBuilder::~YGeneratorParameterBuilder() { NotifyDestroyed(); }

// The parameters keep references into the generator's edited and applied settings, so the
// generator has to stay alive while they are in use.
void YGeneratorParameterBuilder::Setup(YParameterOwner* plugin, YSignalGenerator* generator, const YString& name,
                                       bool /*registers*/) {
  Plugin = plugin;
  Generator = generator;
  Name = name;
  // Without a generator only the three fields are stored: nothing is bound or listened to, and
  // UpdateParameterSet will not make a set.
  if (Generator == nullptr) return;
  YSignalGenerator::ShapeSettings& edited = Generator->Edited;
  YSignalGenerator::ShapeSettings& applied = Generator->Applied;
  const Group basic = YSignalGenerator::BasicSettings;
  BindShapePositionParameter(Shape, YString("Shape"), edited.Shape, applied.Shape, basic);
  // The names differ from the fields here: "Custom morph" drives EnvelopeDepth and "Step
  // sequencer" drives StepDepth. FindSettingParameter repeats this pairing, so both places must
  // change together.
  BindPercentParameter(CustomMorph, YString("Custom morph"), edited.EnvelopeDepth, applied.EnvelopeDepth, basic);
  BindPercentParameter(StepSequencer, YString("Step sequencer"), edited.StepDepth, applied.StepDepth, basic);
  BindPercentParameter(Smoothness, YString("Smoothness"), edited.Smoothness, applied.Smoothness, basic);
  // The handlers are added once the four own parameters are bound, so an event finds them ready. A
  // set that does not exist yet is tolerated by the handlers.
  Generator->ElementChangedEvent.AddMethodHandler(this, &YGeneratorParameterBuilder::OnElementChanged);
  Generator->SettingChangedEvent.AddMethodHandler(this, &YGeneratorParameterBuilder::OnSettingChanged);
  UpdateParameterSet();
}

// The prefix becomes Name, from which RegisterSections builds its section titles.
void YGeneratorParameterBuilder::Build(YParameterOwner& plugin, YSignalGenerator& generator, const char* prefix) {
  Setup(&plugin, &generator, YString::FromLatin1(prefix), false);
}

// BindSet reads these switches while it binds, so a change made later affects the next set and
// leaves an existing one as it is.
void YGeneratorParameterBuilder::CopyAutomateOptions(const YShapeAutomation& options) {
  AutomateStepSequencer = options.stepSequencer != 0;
  AutomateCustomShape = options.customShape != 0;
  AutomateTransformations = options.transform != 0;
  AutomateShapeHarmonics = options.shapeHarmonics != 0;
  AutomateHarmonics = options.harmonics != 0;
}

// Compares whether a set exists before and after. The result of UpdateParameterSet would not do,
// since it is also true when an existing set simply stays.
bool YGeneratorParameterBuilder::UpdateParameters() {
  const bool had = ParameterSet != nullptr;
  UpdateParameterSet();
  return had != (ParameterSet != nullptr);
}

bool YGeneratorParameterBuilder::UpdateParameterSet() {
  // Sets retired earlier get another chance here, as the host table may have dropped their rows
  // since.
  FreeReleasedSets();
  // Either condition is enough, so with ACM on a set exists even for a generator that is not
  // assignable.
  const bool wanted = Generator != nullptr && (Generator->Assignable || IsACMOn());
  if (!wanted) {
    if (!ParameterSet) return false;
    // The blocks must lose sight of the set before it is retired, because FreeReleasedSets may
    // destroy it two lines further on.
    ExchangeBlockSet(nullptr);
    released.push_back(std::move(ParameterSet));
    FreeReleasedSets();
    return true;
  }
  // An existing set is kept as it was bound, even if the automate switches have changed meanwhile.
  if (ParameterSet) return true;
  auto set = std::make_unique<YGeneratorParameterSet>(*Generator);
  // Binding is finished before the exchange, so a block that calls ApplyPending meets either no
  // set or a complete one.
  BindSet(*set);
  ParameterSet = std::move(set);
  ExchangeBlockSet(ParameterSet.get());
  return true;
}

// Each optional family sets its bit in Bound after its parameters are bound. The members exist in
// the set either way, so other methods must test the bit before they use a family.
void YGeneratorParameterBuilder::BindSet(YGeneratorParameterSet& set) {
  YSignalGenerator& g = *Generator;
  YSignalGenerator::ShapeSettings& edited = g.Edited;
  YSignalGenerator::ShapeSettings& applied = g.Applied;
  const Group operations = YSignalGenerator::ShapeOperations;
  const Group harmonics = YSignalGenerator::HarmonicsSettings;
  if (AutomateStepSequencer) {
    for (std::int32_t i = 0; i < YSignalGenerator::kMaxSteps; ++i) {
      YGeneratorPercentParameter& value = set.StepValues[static_cast<std::size_t>(i)];
      // Only the range is set here. The default stays the parameter's own, whereas
      // BindRangedPercentParameter would take the current step value as the default.
      SetRange(value.Value, -1.0, 1.0);
      BindPercentParameter(value, kValueNames(i + 1), edited.StepValues[i], applied.StepValues[i],
                           YSignalGenerator::StepSequence);
    }
    // A step type has a single variable in the generator, not an edited and an applied one.
    for (std::int32_t i = 0; i < YSignalGenerator::kMaxSteps; ++i) {
      BindStepTypeParameter(set.StepTypes[static_cast<std::size_t>(i)], kShapeNames(i + 1),
                            g.Custom.StepTypes[i]);
    }
    set.Bound |= YGeneratorParameterSet::StepSequence;
  }
  // The settings from here to the custom sample, and Scale and Offset further down, have no family
  // bit: each set binds them, so FindSettingParameter returns them without a test.
  BindRangedPercentParameter(set.Phase, YString("Phase"), -1.0, 1.0, edited.Phase, applied.Phase, operations);
  BindRangedPercentParameter(set.Skew, YString("Skew"), -1.0, 1.0, edited.Skew, applied.Skew, operations);
  BindRangedPercentParameter(set.FullSkew, YString("Full skew"), -1.0, 1.0, edited.FullSkew, applied.FullSkew, operations);
  BindRangedPercentParameter(set.Halve, YString("Halve"), -1.0, 1.0, edited.Halve, applied.Halve, operations);
  BindSwitchParameter(set.Invert, YString("Invert"), g.Invert, operations);
  BindRangedPercentParameter(set.CustomSample, YString("Custom sample"), 0.0, 1.0, edited.Depth, applied.Depth, operations);
  if (AutomateCustomShape) {
    BindPointSet(set.CustomShape);
    set.Bound |= YGeneratorParameterSet::CustomShapePoints;
  }
  if (AutomateTransformations) {
    BindPointSet(set.ShapeTransformation);
    BindPointSet(set.AmplitudeTransformation);
    set.Bound |= YGeneratorParameterSet::TransformationPoints;
  }
  if (AutomateShapeHarmonics) {
    // Level and phase share an index, so element 0 gives "Level 1" and "Phase 1".
    for (std::int32_t i = 0; i < YGeneratorParameterSet::kShapeHarmonics; ++i) {
      const auto k = static_cast<std::size_t>(i);
      BindRangedPercentParameter(set.ShapeHarmonicLevels[k], kLevelNames(i + 1), -1.0, 1.0,
                                 edited.HarmonicAmounts[i], applied.HarmonicAmounts[i], operations);
      BindPercentParameter(set.ShapeHarmonicPhases[k], kPhaseNames(i + 1), edited.HarmonicPhases[i],
                           applied.HarmonicPhases[i], operations);
    }
    set.Bound |= YGeneratorParameterSet::ShapeHarmonics;
  }
  BindRangedPercentParameter(set.Scale, YString("Scale"), 0.0, 10.0, edited.PostScale, applied.PostScale, operations);
  BindRangedPercentParameter(set.Offset, YString("Offset"), -1.0, 1.0, edited.PostAdd, applied.PostAdd, operations);
  // Leaving here keeps the bits of the harmonics group and of its tables clear, so neither gets
  // host rows nor is found for a setting event.
  if ((Flags & BuildsHarmonics) == 0) return;
  YSignalGenerator::HarmonicSettings& he = g.EditedHarmonics;
  YSignalGenerator::HarmonicSettings& ha = g.AppliedHarmonics;
  BindRangedPercentParameter(set.Harmonicity, YString("Harmonicity"), -1.0, 1.0, he.Harmonicity, ha.Harmonicity, harmonics);
  BindRangedPercentParameter(set.Slope, YString("Slope"), -1.0, 1.0, he.Slope, ha.Slope, harmonics);
  BindPercentParameter(set.Fullness, YString("Fullness"), he.Fullness, ha.Fullness, harmonics);
  BindPercentParameter(set.FundamentalMinimum, YString("Fundamental minimum"), he.FundamentalMinimum,
                       ha.FundamentalMinimum, harmonics);
  BindPercentParameter(set.SampleRatio, YString("Sample ratio"), he.SampleRatio, ha.SampleRatio, harmonics);
  BindRangedPercentParameter(set.Sharpen, YString("Sharpen"), -1.0, 1.0, he.Sharpen, ha.Sharpen, harmonics);
  BindPercentParameter(set.Noise, YString("Noise"), he.Noise, ha.Noise, harmonics);
  BindPercentParameter(set.Clean, YString("Clean"), he.Clean, ha.Clean, harmonics);
  BindPercentParameter(set.Compress, YString("Compress"), he.Compress, ha.Compress, harmonics);
  BindPercentParameter(set.Harmonize, YString("Harmonize"), he.Harmonize, ha.Harmonize, harmonics);
  set.Bound |= YGeneratorParameterSet::HarmonicsGroup;
  // The tables are bound only after their group, so a set with HarmonicTables also has
  // HarmonicsGroup; RegisterSections depends on this nesting.
  if (!AutomateHarmonics) return;
  // Only the first entries of the tables get parameters, at most the 64 that the names cover.
  for (std::int32_t i = 0; i < YGeneratorParameterSet::kHarmonicTableParameters; ++i) {
    const auto k = static_cast<std::size_t>(i);
    BindHarmonicTableParameter(set.HarmonicLevels[k], kLevelNames(i + 1), he.Magnitudes[i], ha.Magnitudes[i]);
    BindHarmonicTableParameter(set.HarmonicPhases[k], kPhaseNames(i + 1), he.Phases[i], ha.Phases[i]);
  }
  set.Bound |= YGeneratorParameterSet::HarmonicTables;
}

template <class P>
void YGeneratorParameterBuilder::ForwardToRefresh(P& parameter, Group group) {
  // The target event is stored before the handler that uses it is added. The binders call this
  // last, so nothing they do to the parameter while binding is forwarded to the generator.
  parameter.RefreshEvent = &Generator->RefreshEvents[group];
  parameter.ValueChangedEvent.AddHandler(&parameter, &YGeneratorRefreshSource::ForwardToRefresh);
}

void YGeneratorParameterBuilder::BindShapePositionParameter(YGeneratorShapeParameter& parameter, const YString& name,
                                                            double& stored, double& live, Group group) {
  YDoubleValue& value = parameter.Value;
  value.Min = 0.0;
  value.Max = 15.0;
  value.Inc = 0.01;
  value.MaxInc = 0.1;
  value.Default = 5.0;
  // This has to precede Bind: the value still has its own variable here, while later the 5 would
  // overwrite the shape stored in the generator.
  value.Put(value.Default);
  NameWithoutKey(parameter, name);
  parameter.Bind(Generator, stored, live);
  // The bound variable may hold something other than the default just put, so the value is marked
  // as changed once the binding is in place.
  value.MarkChanged();
  ForwardToRefresh(parameter, group);
}

// Range and default are left as the caller prepared them, which is why the step values and the
// ranged variant set theirs before the call.
void YGeneratorParameterBuilder::BindPercentParameter(YGeneratorPercentParameter& parameter, const YString& name,
                                                      double& stored, double& live, Group group) {
  // Reset on the parameter's own variable: the generator's setting stays.
  parameter.Value.Put(parameter.Value.Default);
  NameWithoutKey(parameter, name);
  parameter.Bind(Generator, stored, live);
  parameter.Value.MarkChanged();
  ForwardToRefresh(parameter, group);
}

void YGeneratorParameterBuilder::BindRangedPercentParameter(YGeneratorPercentParameter& parameter, const YString& name,
                                                            double minimum, double maximum, double& stored,
                                                            double& live, Group group) {
  SetRange(parameter.Value, minimum, maximum);
  // The setting's value at binding time becomes the default: a skew of 0.3 in the generator makes
  // 0.3 the default of this set's parameter. It must be set before the call below, which puts the
  // default.
  parameter.Value.Default = stored;
  BindPercentParameter(parameter, name, stored, live, group);
}

void YGeneratorParameterBuilder::BindSwitchParameter(YGeneratorInvertParameter& parameter, const YString& name,
                                                     bool& value, Group group) {
  parameter.SetupBoolParameter(nullptr, name, YString("~"), YString(), false, 0, false);
  parameter.SetFlags(YParameterBase::Counted, false);
  parameter.Generator = Generator;
  // Assigned after the setup, so the initial false given there cannot reach the generator's switch
  // through it.
  parameter.Target = &value;
  ForwardToRefresh(parameter, group);
}

void YGeneratorParameterBuilder::BindStepTypeParameter(YGeneratorStepTypeParameter& parameter, const YString& name,
                                                       std::int32_t& value) {
  const ShapeCatalogue& shapes = ShapeCatalogue::Get();
  // The items come first, so the list of shapes is in place when the enum is set up with item 0.
  parameter.Value.SetItems(shapes.StepNames, ShapeCatalogue::kStepCount);
  parameter.SetupEnumParameter(nullptr, name, YString("~"), YString(), 0);
  parameter.SetFlags(YParameterBase::Counted, false);
  parameter.Generator = Generator;
  // As with the switch, the target comes after the setup, so that item 0 does not replace the
  // generator's step type.
  parameter.Value.Target = &value;
  ForwardToRefresh(parameter, YSignalGenerator::StepSequence);
}

void YGeneratorParameterBuilder::BindHarmonicTableParameter(YGeneratorHarmonicTableParameter& parameter,
                                                            const YString& name, float& stored, float& live) {
  // The table entries are floats, so this binder wires target and applied entry by hand instead of
  // calling Bind. The default is put first, before the target points into the generator's table.
  parameter.Value.Put(parameter.Value.Default);
  NameWithoutKey(parameter, name);
  parameter.Generator = Generator;
  parameter.Value.Target = &stored;
  parameter.Applied = &live;
  parameter.Value.MarkChanged();
  ForwardToRefresh(parameter, YSignalGenerator::HarmonicTables);
}

// The point set gets its name later, when RegisterSections assigns the section title to it.
void YGeneratorParameterBuilder::BindPointSet(YGraphPointParameterSet& set) { set.Bind(Plugin, YString()); }

void YGeneratorParameterBuilder::ExchangeBlockSet(YGeneratorParameterSet* set) {
  if (blockSet == set) return;
  // The whole change is one pointer store, so the blocks are held up for very little; all binding
  // and freeing happens outside the exchange.
  const auto exchange = [this, set](bool) {
    blockSet = set;
    return true;
  };
  if (Exchanger != nullptr) {
    YBlockExchangeOf<const decltype(exchange)> run(exchange);
    // UpdateParameterSet may free the old set as soon as this method returns, so the store must
    // have taken place by then.
    Exchanger->Exchange(run);
  } else {
    YLockedExchanger locked(Plugin != nullptr ? Plugin->GetProcessingLock() : nullptr);
    YBlockExchangeOf<const decltype(exchange)> run(exchange);
    locked.Exchange(run);
  }
}

void YGeneratorParameterBuilder::FreeReleasedSets() {
  // Spares the walk through the host table in the usual case that nothing waits.
  if (released.empty()) return;
  std::vector<const YParameterBase*> named;
  // Without a plug-in the list stays empty, no parameter counts as named, and the released sets
  // are all freed.
  if (Plugin != nullptr) {
    for (std::int32_t row = 0; row < Plugin->GetHostRowCount(); ++row) named.push_back(Plugin->GetHostRowParameter(row));
  }
  // Sorted once because the binary search below runs for many parameters of each released set.
  std::sort(named.begin(), named.end());
  std::erase_if(released, [&named](std::unique_ptr<YGeneratorParameterSet>& set) {
    return !set->AnyBound([&named](const YParameter& p) {
      // The cast gives the same base pointer type as the host rows, so that equal parameters
      // compare as equal addresses.
      return std::binary_search(named.begin(), named.end(), static_cast<const YParameterBase*>(&p));
    });
  });
}

void YGeneratorParameterBuilder::ApplyPending() {
  // Blocks go through blockSet and not ParameterSet, which the GUI thread changes outside the
  // exchange. It is null while no set is published.
  if (blockSet != nullptr) blockSet->ApplyPending();
}

void YGeneratorParameterBuilder::PostWaitingChanges() {
  // A block may still have written through a set that went since.
  const auto post = [](YGeneratorParameterSet& set) {
    set.ForEachBoundPointSet([](YGraphPointParameterSet& points) { points.PostWaitingChange(); });
  };
  if (ParameterSet) post(*ParameterSet);
  for (const std::unique_ptr<YGeneratorParameterSet>& set : released) post(*set);
}

void YGeneratorParameterBuilder::ReleaseUnreferencedParameters(YParameterOwner& root) {
  if (Generator == nullptr || !Generator->Assignable || !ParameterSet) return;
  YGeneratorParameterSet& set = *ParameterSet;
  // The set's plain parameters are asked about here; the point sets follow separately, since each
  // judges by its own IsReferenced. One driven parameter keeps the whole set.
  bool referenced = set.AnyBound([&root](const YParameter& p) { return root.IsParameterTargeted(&p); }, false);
  set.ForEachBoundPointSet([&](YGraphPointParameterSet& points) { referenced = referenced || points.IsReferenced(root); });
  // Only the flag changes here, so the set remains usable until the next UpdateParameterSet, and
  // with ACM on it survives that call too.
  if (!referenced) Generator->Assignable = false;
}

// Without a set there is no parameter to speak for the step, so nothing happens; only the harmonic
// tables have a fallback for that case.
void YGeneratorParameterBuilder::OnStepValueChanged(std::int32_t index) {
  if (ParameterSet) AnnounceElement(*ParameterSet, YGeneratorParameterSet::StepSequence, ParameterSet->StepValues, index);
}

void YGeneratorParameterBuilder::OnStepTypeChanged(std::int32_t index) {
  if (ParameterSet) AnnounceElement(*ParameterSet, YGeneratorParameterSet::StepSequence, ParameterSet->StepTypes, index);
}

void YGeneratorParameterBuilder::OnShapeHarmonicLevelChanged(std::int32_t index) {
  if (ParameterSet) {
    AnnounceElement(*ParameterSet, YGeneratorParameterSet::ShapeHarmonics, ParameterSet->ShapeHarmonicLevels, index);
  }
}

void YGeneratorParameterBuilder::OnShapeHarmonicPhaseChanged(std::int32_t index) {
  if (ParameterSet) {
    AnnounceElement(*ParameterSet, YGeneratorParameterSet::ShapeHarmonics, ParameterSet->ShapeHarmonicPhases, index);
  }
}

void YGeneratorParameterBuilder::OnHarmonicLevelChanged(std::int32_t index) { OnHarmonicTableChanged(index, false); }

void YGeneratorParameterBuilder::OnHarmonicPhaseChanged(std::int32_t index) { OnHarmonicTableChanged(index, true); }

std::int32_t YGeneratorParameterBuilder::OnElementChanged(YSignalGeneratorElementChange& change) {
  using Array = YSignalGeneratorElementChange::Array;
  // The index is passed on unchecked, as the methods called here test it against their own family
  // or table.
  switch (change.array) {
    case Array::StepValues:
      OnStepValueChanged(change.index);
      break;
    case Array::StepTypes:
      OnStepTypeChanged(change.index);
      break;
    case Array::ShapeHarmonicLevels:
      OnShapeHarmonicLevelChanged(change.index);
      break;
    case Array::ShapeHarmonicPhases:
      OnShapeHarmonicPhaseChanged(change.index);
      break;
    case Array::HarmonicLevels:
      OnHarmonicLevelChanged(change.index);
      break;
    case Array::HarmonicPhases:
      OnHarmonicPhaseChanged(change.index);
      break;
  }
  return 0;
}

std::int32_t YGeneratorParameterBuilder::OnSettingChanged(YSignalGeneratorSettingChange& change) {
  // A setting without a bound parameter is passed over silently, for instance the skew while no
  // set exists.
  if (YParameter* parameter = FindSettingParameter(change.setting)) parameter->SetValueAndNotify(true, false, true);
  return 0;
}

YParameter* YGeneratorParameterBuilder::FindSettingParameter(YSignalGeneratorSettingChange::Setting setting) {
  using Setting = YSignalGeneratorSettingChange::Setting;
  // The four own settings are looked up first because they are bound with or without a set; the
  // other settings need one.
  switch (setting) {
    case Setting::Shape:
      return &Shape;
    case Setting::EnvelopeDepth:
      return &CustomMorph;
    case Setting::StepDepth:
      return &StepSequencer;
    case Setting::Smoothness:
      return &Smoothness;
    default:
      break;
  }
  if (!ParameterSet) return nullptr;
  YGeneratorParameterSet& set = *ParameterSet;
  switch (setting) {
    case Setting::Phase:
      return &set.Phase;
    case Setting::Skew:
      return &set.Skew;
    case Setting::FullSkew:
      return &set.FullSkew;
    case Setting::Halve:
      return &set.Halve;
    case Setting::Invert:
      return &set.Invert;
    // The pairs follow the bindings in BindSet, where names also differ: CustomSample holds the
    // depth, Scale is PostScale and Offset is PostAdd. A wrong pair would announce another
    // parameter's value.
    case Setting::CustomSampleDepth:
      return &set.CustomSample;
    case Setting::PostScale:
      return &set.Scale;
    case Setting::PostAdd:
      return &set.Offset;
    default:
      break;
  }
  // The harmonic parameters are members of each set, bound or not, so without this test an unbound
  // one could be returned and announced.
  if (!set.Has(YGeneratorParameterSet::HarmonicsGroup)) return nullptr;
  switch (setting) {
    case Setting::Harmonicity:
      return &set.Harmonicity;
    case Setting::Slope:
      return &set.Slope;
    case Setting::Fullness:
      return &set.Fullness;
    case Setting::FundamentalMinimum:
      return &set.FundamentalMinimum;
    case Setting::SampleRatio:
      return &set.SampleRatio;
    case Setting::Sharpen:
      return &set.Sharpen;
    case Setting::Noise:
      return &set.Noise;
    case Setting::Clean:
      return &set.Clean;
    case Setting::Compress:
      return &set.Compress;
    case Setting::Harmonize:
      return &set.Harmonize;
    default:
      return nullptr;
  }
}

// With a set the parameter announces the edit. Without one there is no parameter to carry it on,
// so the edited entry is copied to the applied table here.
void YGeneratorParameterBuilder::OnHarmonicTableChanged(std::int32_t index, bool phases) {
  if (ParameterSet) {
    YGeneratorParameterSet& set = *ParameterSet;
    if (phases) {
      AnnounceElement(set, YGeneratorParameterSet::HarmonicTables, set.HarmonicPhases, index);
    } else {
      AnnounceElement(set, YGeneratorParameterSet::HarmonicTables, set.HarmonicLevels, index);
    }
    return;
  }
  if (Generator == nullptr || index < 0 || index >= kTableLength) return;
  YSignalGenerator& g = *Generator;
  if (phases) {
    // Just the edited entry is copied: index 3 changes Phases[3] and leaves the other applied
    // entries alone.
    g.AppliedHarmonics.Phases[index] = g.EditedHarmonics.Phases[index];
  } else {
    g.AppliedHarmonics.Magnitudes[index] = g.EditedHarmonics.Magnitudes[index];
  }
  // Cleared first: the render that takes the table update must not regenerate over the edit.
  g.MarkHarmonicsDirty(false);
  g.TableDirty = true;
  // Posted last, so whoever reacts finds the copied entry and both flags already in place.
  g.PostSettingsChanged();
}

// The host table then refers to the parameters themselves, which is why FreeReleasedSets looks
// through its rows before it frees a set.
void YGeneratorParameterBuilder::RegisterSections(YParameterOwner& plugin) {
  RegisterSections([&plugin](YParameter& parameter, const YString& group) {
    plugin.AddHostParameter(&parameter, group, 0, -1, true);
  });
}

void YGeneratorParameterBuilder::RegisterSections(const YHostRowSink& row) {
  YString group = Name;
  // The title is captured by reference, so a call of section changes the group of the rows added
  // after it.
  const auto add = [&row, &group](YParameter& parameter) { row(parameter, group); };
  // Each title starts again from Name and not from the previous title, so sections stand side by
  // side and do not nest.
  const auto section = [this, &group](const char* text) { group = YString::AppendWithDash(Name, YString::Literal(text)); };
  for (YParameter* own : std::initializer_list<YParameter*>{&Shape, &CustomMorph, &StepSequencer, &Smoothness}) add(*own);
  if (!ParameterSet) return;
  YGeneratorParameterSet& set = *ParameterSet;
  // Added before the first call of section, so "Invert" stays under the plain Name with the four
  // own parameters.
  add(set.Invert);
  if (set.Has(YGeneratorParameterSet::StepSequence)) {
    section("Step sequencer");
    for (YParameter& p : set.StepValues) add(p);
    for (YParameter& p : set.StepTypes) add(p);
  }
  section("Transformations");
  for (YParameter* p : std::initializer_list<YParameter*>{&set.Phase, &set.Skew, &set.FullSkew, &set.Halve,
                                                          &set.CustomSample}) {
    add(*p);
  }
  const bool graphs = (Flags & RegistersGraphSections) != 0;
  const auto points = [&](YGraphPointParameterSet& pointSet, const char* text) {
    // The title must be built first, because the next line copies it into the point set as its
    // name.
    section(text);
    pointSet.Name = group;
    pointSet.Envelope.Assignable = true;
    // An envelope stored as not assignable has no parameters yet.
    pointSet.Update();
    pointSet.RegisterForHost(row);
  };
  // Two conditions apply: the mode bit, read at registration, and the family bit from binding. A
  // point set can therefore be bound and still have no rows.
  if (graphs && set.Has(YGeneratorParameterSet::CustomShapePoints)) points(set.CustomShape, "Custom shape");
  if (graphs && set.Has(YGeneratorParameterSet::TransformationPoints)) {
    points(set.ShapeTransformation, "Shape transformation");
    points(set.AmplitudeTransformation, "Shape amplitude transformation");
  }
  if (set.Has(YGeneratorParameterSet::ShapeHarmonics)) {
    section("Shape harmonics");
    // Rows alternate as Level 1, Phase 1, Level 2, Phase 2, unlike the step sequencer, which lists
    // its values first and then its types. One index serves both arrays, so they must keep the
    // same length.
    for (std::size_t i = 0; i < set.ShapeHarmonicLevels.size(); ++i) {
      add(set.ShapeHarmonicLevels[i]);
      add(set.ShapeHarmonicPhases[i]);
    }
  }
  section("Shape post-processing");
  add(set.Scale);
  add(set.Offset);
  // Ending here also skips the tables, which are bound only together with this group.
  if (!set.Has(YGeneratorParameterSet::HarmonicsGroup)) return;
  section("Generator");
  for (YParameter* p : std::initializer_list<YParameter*>{&set.Harmonicity, &set.Slope, &set.Fullness,
                                                          &set.FundamentalMinimum, &set.SampleRatio}) {
    add(*p);
  }
  section("Post-processor");
  for (YParameter* p :
       std::initializer_list<YParameter*>{&set.Sharpen, &set.Noise, &set.Clean, &set.Compress, &set.Harmonize}) {
    add(*p);
  }
  if (!set.Has(YGeneratorParameterSet::HarmonicTables)) return;
  section("Harmonics");
  // Alternates level and phase like the shape harmonics; the order of these calls is the order in
  // which the sink receives the rows.
  for (std::size_t i = 0; i < set.HarmonicLevels.size(); ++i) {
    add(set.HarmonicLevels[i]);
    add(set.HarmonicPhases[i]);
  }
}
