#pragma once

#include <cstdint>
#include <functional>

#include "gui/editors/graph/YEnvelopeGraphMenu.h"

class YStepSequenceEditor;

// The envelope menu's step sequencer: the step sequencer window without a generator, run modally
// over the menu's count and values in the envelope's range, its bars standing on the envelope's
// base line. Only one runs at a time; a second request while it is open is declined. GUI thread
// only.
class YEnvelopeStepSequenceDialog : public YStepSequenceDialog {
 public:
  static constexpr std::int32_t kMinSteps = 1;
  static constexpr std::int32_t kMaxSteps = 32;

  bool Edit(YControl& owner, std::int32_t& count, double (&values)[32], double minimum, double maximum,
            double baseLine) override;
  bool IsOpen() const { return open; }

  // Runs the window and gives its modal result; null: modally. Tests act through it while it is open.
  std::function<std::int32_t(YStepSequenceEditor& window)> RunWindow;

 private:
  bool open = false;
};
