#include "modulation/parameters/YEnvelopeGeneratorParameters.h"

#include "plugin/parameters/YParameterOwner.h"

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
  YDoubleParameter* const byValue[YEnvelopeValueBlocks::kValueCount] = {
      &Delay,     &Attack,  &Hold,        &Decay,      &Release,      &TremoloFadeIn, &Sustain,
      &Smoothing, &HoldLevel, &Tremolo, &AttackShape, &DecayShape, &ReleaseShape, &TremoloRate};
  return *byValue[index];
}

void YEnvelopeGeneratorParameters::BindValues(YEnvelopeValueBlocks& generator) {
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
  for (YParameter* parameter : GetHostOrder()) plugin.AddHostParameter(parameter, GroupName, parameter->Version, -1, true);
}
