/*
 * Ties fourteen envelope parameters to a generator's live and edited blocks and carries changes
 * both ways. Bind points the parameters at the generator's entries, then names those that take
 * part, sets ranges and hooks up the events. From then on a stage change in the generator reaches
 * its parameter, or copies the edited block when the stage has none, and an applied parameter
 * change is forwarded to the generator's own event. Options, FrontOfList and ParameterNumber are
 * read during Bind, so they have to be set before it, and registration comes after it.
 */
#include "modulation/parameters/YEnvelopeGeneratorParameters.h"

#include <algorithm>
#include <type_traits>

#include "modulation/parameters/RegisterParameterForHost.h"
#include "plugin/parameters/YParameterOwner.h"

// The parameters take references into initial, which is declared ahead of them and so is already
// filled here. These indices follow member order: 7 is HoldLevel and 8 is Smoothing, the reverse
// of the generator's order.
YEnvelopeGeneratorParameters::YEnvelopeGeneratorParameters()
    : Delay(initial[0]),
      Attack(initial[1]),
      Hold(initial[2]),
      Decay(initial[3]),
      Release(initial[4]),
      TremoloFadeIn(initial[5]),
      Sustain(initial[6]),
      HoldLevel(initial[7]),
      Smoothing(initial[8]),
      Tremolo(initial[9]),
      AttackShape(initial[10]),
      DecayShape(initial[11]),
      ReleaseShape(initial[12]),
      TremoloRate(initial[13]) {}

YDoubleParameter& YEnvelopeGeneratorParameters::GetValueParameter(std::int32_t index) {
  // Must list the parameters in the same index order as BindValues. The index is not checked, so
  // callers keep it within 0 to 13.
  YDoubleParameter* const byValue[YEnvelopeValueBlocks::kValueCount] = {
      &Delay,     &Attack,  &Hold,        &Decay,      &Release,      &TremoloFadeIn, &Sustain,
      &Smoothing, &HoldLevel, &Tremolo, &AttackShape, &DecayShape, &ReleaseShape, &TremoloRate};
  return *byValue[index];
}

void YEnvelopeGeneratorParameters::BindValues(YEnvelopeValueBlocks& generator) {
  // After these calls the parameters hold pointers into the generator's blocks instead of initial,
  // so the generator must stay in place while they are used. Blocks is left alone, so
  // ForwardChange does nothing after this call by itself.
  Generator = &generator;
  Delay.Bind(&generator, 0);
  Attack.Bind(&generator, 1);
  Hold.Bind(&generator, 2);
  Decay.Bind(&generator, 3);
  Release.Bind(&generator, 4);
  TremoloFadeIn.Bind(&generator, 5);
  Sustain.Bind(&generator, 6);
  Smoothing.Bind(&generator, 7);
  HoldLevel.Bind(&generator, 8);
  Tremolo.Bind(&generator, 9);
  AttackShape.Bind(&generator, 10);
  DecayShape.Bind(&generator, 11);
  ReleaseShape.Bind(&generator, 12);
  TremoloRate.Bind(&generator, 13);
}

std::vector<YParameter*> YEnvelopeGeneratorParameters::GetHostOrder() {
  const bool tremolo = (Options & TremoloParameters) != 0;
  const bool reserved = (Options & ReservedPlaces) != 0;
  // The list has 10 entries at its shortest, 14 with the tremolo parameters, 21 with the reserved
  // places as well, and 11 with reserved places but no tremolo. Moving an entry shifts the host
  // position of those after it.
  std::vector<YParameter*> order = {&Delay, &Attack, &Hold, &Decay, &Release};
  if (tremolo) {
    order.push_back(&TremoloFadeIn);
    if (reserved) order.push_back(&Reserved[0]);
  }
  order.insert(order.end(), {&Sustain, &Smoothing});
  if (tremolo) {
    order.insert(order.end(), {&HoldLevel, &Tremolo});
    if (reserved) order.insert(order.end(), {&Reserved[1], &Reserved[2]});
  }
  order.insert(order.end(), {&AttackShape, &DecayShape, &ReleaseShape});
  if (tremolo) {
    if (reserved) order.insert(order.end(), {&Reserved[3], &Reserved[4]});
    order.push_back(&TremoloRate);
    if (reserved) order.insert(order.end(), {&Reserved[5], &Reserved[6]});
  } else if (reserved) {
    order.push_back(&Reserved[0]);
  }
  return order;
}

void YEnvelopeGeneratorParameters::RegisterParameters(YParameterOwner& plugin) {
  for (YParameter* parameter : GetHostOrder()) RegisterParameterForHost(plugin, *parameter, GroupName);
}

namespace {

// Each number is the zero-based place in the full 21-entry order: five times and the fade-in fill
// 0 to 5, so Reserved[0] lands at 6.
constexpr const char* kReservedNames[YEnvelopeGeneratorParameters::kReservedCount] = {
    "Reserved 6", "Reserved 11", "Reserved 12", "Reserved 16", "Reserved 17", "Reserved 19", "Reserved 20"};

}  // namespace

void YEnvelopeGeneratorParameters::Bind(YParameterOwner& plugin, YADSRValueBlocks& generator, const YString& prefix) {
  BindValues(generator);
  Blocks = &generator;
  GroupName = prefix;
  // Clears the bit in Options itself, so that GetHostOrder later leaves the reserved places out
  // too; setting FrontOfList after this does not bring them back.
  if (!FrontOfList) Options &= static_cast<std::uint8_t>(~ReservedPlaces);
  const bool tremolo = (Options & TremoloParameters) != 0;
  YADSR& adsr = generator.ADSR;

  // Range and default from the edited block, then the names and both notifications.
  const auto ranged = [&](auto& parameter, std::int32_t index, const YString& name, const YString& key, double a,
                          double b) {
    const double x = generator.GetEditedValue(index);
    // The bounds may come in either order.
    parameter.Value.Min = std::min(a, b);
    parameter.Value.Max = std::max(a, b);
    parameter.Value.UpdateSteps();
    parameter.Value.Default = x;
    parameter.SetupContinuousParameter(nullptr, name, key, YString());
    parameter.Plugin = &plugin;
  };
  const auto notify = [&](auto& parameter, std::int32_t index) {
    parameter.Version = ParameterNumber;
    using Parameter = std::remove_reference_t<decltype(parameter)>;
    // The two handlers run in opposite directions: the generator's stage event updates the
    // parameter, and the parameter's applied event goes out through ForwardChange.
    adsr.ParameterEvents[index].AddHandler(&parameter, &Parameter::template OnGeneratorChanged<YADSRChange>);
    parameter.AppliedEvent.AddHandler(this, &YEnvelopeGeneratorParameters::ForwardChange);
  };
  // Unlike ranged, sets neither range nor default here, which suits the levels and percentages
  // that were given theirs at construction.
  const auto bound = [&](auto& parameter, const YString& name, const YString& key) {
    parameter.SetupContinuousParameter(nullptr, name, key, YString());
    parameter.Plugin = &plugin;
  };
  const auto withoutParameter = [&](std::int32_t index) {
    adsr.ParameterEvents[index].AddHandler(this, &YEnvelopeGeneratorParameters::ApplyEdited);
  };

  ranged(Delay, 0, "Delay", "Delay", 0.0, 10.0);
  ranged(Attack, 1, "Attack", "Attack", 0.0, 10.0);
  ranged(Hold, 2, "Hold", "Hold", 0.0, 10.0);
  ranged(Decay, 3, "Decay", "Decay", 0.0, 10.0);
  ranged(Release, 4, "Release", "Release", 0.0, 10.0);
  notify(Delay, 0);
  notify(Attack, 1);
  notify(Hold, 2);
  notify(Decay, 3);
  notify(Release, 4);
  if (tremolo) {
    ranged(TremoloFadeIn, 5, "Tremolo fade-in", "TremoloFadeIn", 0.0, 10.0);
    notify(TremoloFadeIn, 5);
  } else {
    withoutParameter(5);
  }
  bound(Sustain, "Sustain", "Sustain");
  notify(Sustain, 6);
  bound(Smoothing, "Smoothing", "Smoothing");
  notify(Smoothing, 7);
  if (tremolo) {
    bound(HoldLevel, "Hold level", "HoldLevel");
    notify(HoldLevel, 8);
    bound(Tremolo, "Tremolo", "Tremolo");
    notify(Tremolo, 9);
  } else {
    withoutParameter(8);
    withoutParameter(9);
  }
  ranged(AttackShape, 10, "Attack shape", "AttackShape", -1.0, 1.0);
  ranged(DecayShape, 11, "Decay shape", "DecayShape", -1.0, 1.0);
  ranged(ReleaseShape, 12, "Release shape", "ReleaseShape", -1.0, 1.0);
  notify(AttackShape, 10);
  notify(DecayShape, 11);
  notify(ReleaseShape, 12);
  if (tremolo) {
    ranged(TremoloRate, 13, "Tremolo rate", "TremoloRate", -2.0, 2.0);
    notify(TremoloRate, 13);
  } else {
    withoutParameter(13);
  }
  if ((Options & ReservedPlaces) != 0) {
    // Without tremolo only Reserved[0] has a place, at the end of the list, so the other six stay
    // unnamed.
    const std::int32_t count = tremolo ? kReservedCount : 1;
    for (std::int32_t i = 0; i < count; ++i) {
      Reserved[i].SetNames(nullptr, tremolo ? YString::FromLatin1(kReservedNames[i]) : YString("Reserved"), YString("~"), YString());
      Reserved[i].Version = ParameterNumber;
    }
  }
}

void YEnvelopeGeneratorParameters::ApplyEdited(YADSRChange&) {
  if (Generator != nullptr) Generator->ApplyEditedValues();
}

void YEnvelopeGeneratorParameters::ForwardChange(YParameterRecord& record) {
  // Blocks is null until Bind has run.
  if (Blocks == nullptr) return;
  YADSRChange change;
  change.queue = record.queue;
  change.adsr = &Blocks->ADSR;
  Blocks->ADSR.OnChanged.Forward(change);
}
