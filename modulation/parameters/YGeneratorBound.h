#pragma once

#include <utility>

class YSignalGenerator;

// A continuous parameter kind bound to one shape setting of a signal generator: the edited value
// (what controls and the editors write) is the setting in the generator's edited copy, the
// applied value (what the host moves and the processing reads) the same setting in its applied
// copy.
template <class Base>
class YGeneratorBound : public Base {
 public:
  template <class... Arguments>
  explicit YGeneratorBound(Arguments&&... arguments) : Base(std::forward<Arguments>(arguments)...) {}

  void Bind(YSignalGenerator* generator, double& edited, double& applied) {
    Generator = generator;
    this->Value.Target = &edited;
    this->Applied = &applied;
  }

  YSignalGenerator* Generator = nullptr;
};
