#pragma once

#include <utility>

#include "modulation/parameters/YEnvelopeValueBlocks.h"

// An envelope-generator parameter kind: a host change of its live value marks the generator
// changed, so that it rebuilds its curves; syncing the live value to the edited one copies the
// generator's whole edited block (values edited through other parameters too) over its live one.
template <class Base>
class YEnvelopeSignalling : public Base {
 public:
  template <class... Arguments>
  explicit YEnvelopeSignalling(Arguments&&... arguments) : Base(std::forward<Arguments>(arguments)...) {}

  void ApplyNormalized(double x) override {
    Base::ApplyNormalized(x);
    if (Generator != nullptr) Generator->MarkChanged();
  }
  void SyncApplied() override {
    Base::SyncApplied();
    if (Generator != nullptr) Generator->ApplyEditedValues();
  }

  // Binds the edited value to the generator's edited entry and the live (applied) value to its
  // live entry.
  void Bind(YEnvelopeValueBlocks* generator, std::int32_t index) {
    Generator = generator;
    this->Value.Target = &generator->GetEditedValue(index);
    this->Applied = &generator->GetLiveValue(index);
  }

  // A stage value the generator changed itself: shown again, and sent on to the host.
  template <class Record>
  void OnGeneratorChanged(Record&) {
    this->SetValueAndNotify(true, false, true);
  }

  YEnvelopeValueBlocks* Generator = nullptr;
};
