/*
 * Runs the step sequencer window over the caller's count and values and reports true only for the
 * modal result 1.
 */
#include "gui/editors/modulators/YEnvelopeStepSequenceDialog.h"

#include <algorithm>

#include "gui/controls/dialogs/YModalRun.h"
#include "gui/editors/modulators/YStepSequenceEditor.h"

bool YEnvelopeStepSequenceDialog::Edit(YControl& owner, std::int32_t& count, double (&values)[32], double minimum,
                                       double maximum, double baseLine) {
  if (open) return false;
  open = true;
  // The guard clears the flag on every way out, an exception included; otherwise later requests
  // would all be declined.
  struct Closed {
    bool& open;
    ~Closed() { open = false; }
  } closed{open};
  // The count indexes the 32 values on both sides of the window.
  count = std::clamp(count, kMinSteps, kMaxSteps);
  std::int32_t result = 0;
  {
    YStepSequenceEditor window(&owner, YString::Literal("EnvelopeStepSequencerEditor"),
                               YString::Literal("Step sequencer"), count, values, nullptr);
    window.SetValueRange(minimum, maximum, baseLine);
    result = RunWindow ? RunWindow(window) : RunModal(window);
  }
  // The caller gets a count from 1 to 32 whatever the window left in it.
  count = std::clamp(count, kMinSteps, kMaxSteps);
  return result == 1;
}
