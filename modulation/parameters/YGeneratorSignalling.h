#pragma once

#include <utility>

#include "modulation/parameters/NotifyGenerator.h"
#include "modulation/parameters/YGeneratorRefreshSource.h"

// A generator-bound parameter kind that tells its generator: a host change of the applied setting
// asks for a table update and posts the generator's change event (at most one pending, however
// many changes come before the GUI thread runs); syncing the applied value to the edited one makes
// all the generator's edited settings applied.
template <class Base>
class YGeneratorSignalling : public Base, public YGeneratorRefreshSource {
 public:
  template <class... Arguments>
  explicit YGeneratorSignalling(Arguments&&... arguments) : Base(std::forward<Arguments>(arguments)...) {}

  void ApplyNormalized(double x) override {
    Base::ApplyNormalized(x);
    SignalGeneratorFromHost(this->Generator, RendersHarmonics);
  }
  void SyncApplied() override {
    Base::SyncApplied();
    ApplyGenerator(this->Generator);
  }

 protected:
  // A host change also has the generator's harmonics rendered anew.
  bool RendersHarmonics = false;
};
