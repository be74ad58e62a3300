#include "dsp/filters/SectionPassThrough.h"

#include <cmath>

bool PassSectionThrough(const YFilterSectionDesign& section, YFilterSectionState& state, const float* input,
                        std::int32_t count) {
  if (count <= 0 || !IsIdentitySection(section)) return false;
  // The transient an earlier design left decays through the same feedback: until it is gone the
  // section runs.
  const double level = std::fabs(state.x1) + std::fabs(state.x2);
  const double rest = std::fabs(state.y1 - state.x1) + std::fabs(state.y2 - state.x2);
  if (!(rest <= 1e-10 * level) && rest != 0.0) return false;
  const double newest = input[count - 1];
  const double before = count >= 2 ? static_cast<double>(input[count - 2]) : state.x1;
  state = {newest, newest, before, before};
  return true;
}
