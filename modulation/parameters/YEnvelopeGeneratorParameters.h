#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/events/YTrackedObject.h"
#include "foundation/text/YString.h"
#include "modulation/parameters/YADSRValueBlocks.h"
#include "modulation/parameters/YEnvelopeLevelParameter.h"
#include "modulation/parameters/YEnvelopePercentParameter.h"
#include "modulation/parameters/YEnvelopeRateParameter.h"
#include "modulation/parameters/YEnvelopeTimeParameter.h"

class YParameterOwner;

// The parameters of an envelope generator's fourteen stage values, plus seven reserved parameters
// that only hold host positions. Each value parameter's edited value is the generator's edited
// entry and its live value the generator's live entry once bound.
class YEnvelopeGeneratorParameters : public YTrackedObject {
 public:
  enum OptionBits : std::uint8_t {
    // "Tremolo fade-in", "Hold level", "Tremolo" and "Tremolo rate" take part.
    TremoloParameters = 1 << 0,
    // The reserved parameters hold host positions.
    ReservedPlaces = 1 << 1,
  };
  static constexpr std::int32_t kReservedCount = 7;

  YEnvelopeGeneratorParameters();
  ~YEnvelopeGeneratorParameters() override = default;
  YEnvelopeGeneratorParameters(const YEnvelopeGeneratorParameters&) = delete;
  YEnvelopeGeneratorParameters& operator=(const YEnvelopeGeneratorParameters&) = delete;

  // Binds the fourteen value parameters to the generator's entries of the same name.
  void BindValues(YEnvelopeValueBlocks& generator);
  // The whole binding to an ADSR: each parameter that takes part is named (prefix in GroupName),
  // the times get 0 to 10 s, the shapes -1 to 1 and the tremolo rate -2 to 2, each with the
  // generator's edited value as its default; both blocks are bound, a generator stage change is
  // shown on its parameter (OnGeneratorChanged), a parameter change goes on to the generator's
  // change event (ForwardChange), and a stage without a parameter copies the whole edited block
  // to the live one when it changes (ApplyEdited). Reserved places need FrontOfList.
  void Bind(YParameterOwner& plugin, YADSRValueBlocks& generator, const YString& prefix);
  // The fourteen edited values over the live ones; the generator rebuilds before it runs again.
  void ApplyEdited(YADSRChange&);
  void ForwardChange(YParameterRecord& record);
  // Appends the parameters that take part to the plug-in's host table under GroupName, in host
  // order (GetHostOrder), each keeping its version.
  virtual void RegisterParameters(YParameterOwner& plugin);
  // The parameters that take part, in the order hosts address them.
  std::vector<YParameter*> GetHostOrder();
  // The parameter of the generator's value index, 0 to 13.
  YDoubleParameter& GetValueParameter(std::int32_t index);

  YEnvelopeValueBlocks* Generator = nullptr;
  // The modulator fills it before registration.
  YString GroupName;
  std::uint8_t Options = TremoloParameters;
  // The parameters go to the front of the host list; without it there are no reserved places.
  bool FrontOfList = false;
  std::int32_t ParameterNumber = 0;

 private:
  YADSRValueBlocks* Blocks = nullptr;
  // The variables the parameters hold until they are bound, in member order: times 0, levels 1,
  // percentages 0, the rate log10 440.
  double initial[YEnvelopeValueBlocks::kValueCount] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0,
                                                       1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 2.6434526764861874};

 public:
  YEnvelopeTimeParameter Delay;
  YEnvelopeTimeParameter Attack;
  YEnvelopeTimeParameter Hold;
  YEnvelopeTimeParameter Decay;
  YEnvelopeTimeParameter Release;
  YEnvelopeTimeParameter TremoloFadeIn;
  YEnvelopeLevelParameter Sustain;
  YEnvelopeLevelParameter HoldLevel;
  YEnvelopePercentParameter Smoothing;
  YEnvelopePercentParameter Tremolo;
  YEnvelopePercentParameter AttackShape;
  YEnvelopePercentParameter DecayShape;
  YEnvelopePercentParameter ReleaseShape;
  YEnvelopeRateParameter TremoloRate;
  std::array<YEnvelopePercentParameter, kReservedCount> Reserved;
};
