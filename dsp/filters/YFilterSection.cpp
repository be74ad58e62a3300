/*
 * Keeps a cascade's sections ready to run either one after the other or two by two as fourth-order
 * pairs, and runs samples through either form. A design or an assignment marks a section changed,
 * and GetPair and PrepareCascade then have its block table, and where needed the pair, built
 * again. Both forms keep their memory in the caller's section states but lay it out differently,
 * so EnterForm must come before any samples and clears the states on a switch. StartCascade does
 * that for the block kernels and hands short blocks to ProcessChainPerSample.
 */
#include "dsp/filters/YFilterSection.h"

#include <algorithm>
#include <cmath>

#include "dsp/filters/SectionStep.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "foundation/system/YException.h"
#include "platform/vector/PlatformVector.h"

YFilterSection::YFilterSection(const YFilterSectionDesign& design) : YFilterSectionDesign(design) { changed = 1; }

// The other section's blockTable points into its own area, so a member-wise copy would leave this
// object reading another's memory. Only the design part is passed on.
YFilterSection::YFilterSection(const YFilterSection& other)
    : YFilterSection(static_cast<const YFilterSectionDesign&>(other)) {}

YFilterSection& YFilterSection::operator=(const YFilterSectionDesign& design) {
  if (this == &design) return *this;
  // This overwrites pairingAllowed as well, which decides about pairing when this is a cascade's
  // first section.
  YFilterSectionDesign::operator=(design);
  changed = 1;
  blockTable = nullptr;
  pair.blockTable = nullptr;
  pairCombined = 0;
  pairFormInUse = 0;
  return *this;
}

YFilterSection& YFilterSection::operator=(const YFilterSection& other) {
  // The cast selects the overload above; without it this operator would call itself without end.
  return *this = static_cast<const YFilterSectionDesign&>(other);
}

YFilterSectionPair* YFilterSection::GetPair(YFilterSection& next, YFilterSectionState* firstState,
                                            YFilterSectionState* secondState) {
  if (!changed && !next.changed && pairCombined) return &pair;
  // A call of Design sets changed but leaves pairCombined at 1, so the histories carry on through
  // a redesign and only the coefficients are renewed. An assignment resets pairCombined and so
  // leads to the clearing here.
  if (!pairCombined) {
    // The cascade keeps the pair's memory in the two section states, which mean nothing to it yet.
    if (firstState != nullptr) *firstState = {};
    if (secondState != nullptr) *secondState = {};
  }
  if (blockTable == nullptr || changed) SimdKernelTable::Get<KernelSlot::SectionBlockTablePrepare>()(this);
  if (next.blockTable == nullptr || next.changed) SimdKernelTable::Get<KernelSlot::SectionBlockTablePrepare>()(&next);
  SimdKernelTable::Get<KernelSlot::SectionPairCombine>()(&pair, this, &next);
  // Has to follow the combination, as it is given nothing but the pair.
  SimdKernelTable::Get<KernelSlot::SectionPairBlockTablePrepare>()(&pair);
  pairCombined = 1;
  return &pair;
}

void YFilterSection::ProcessPair(YFilterSection& next, YFilterSectionState& first, YFilterSectionState& second,
                                 double* samples, int count) {
  // Must come before the states are read, because a first combination clears them.
  YFilterSectionPair* combined = GetPair(next, &first, &second);
  YFilterSectionPairState memory = PairMemory(first, second);
  SimdKernelTable::Get<KernelSlot::SectionPairProcessDouble>()(combined, &memory, samples, count);
  KeepPairMemory(memory, first, second);
}

YFilterSectionPairState YFilterSection::PairMemory(const YFilterSectionState& first,
                                                   const YFilterSectionState& second) {
  // The pair's record lists x1 to x4 and then y1 to y4, while a section state starts y1, x1, y2,
  // x2, so the values are picked by name and not copied as a block.
  return {first.x1, first.x2, second.x1, second.x2, first.y1, first.y2, second.y1, second.y2};
}

void YFilterSection::KeepPairMemory(const YFilterSectionPairState& memory, YFilterSectionState& first,
                                    YFilterSectionState& second) {
  first.x1 = memory.x1;
  first.x2 = memory.x2;
  second.x1 = memory.x3;
  second.x2 = memory.x4;
  first.y1 = memory.y1;
  first.y2 = memory.y2;
  second.y1 = memory.y3;
  second.y2 = memory.y4;
}

bool YFilterSection::StartCascade(YFilterSection* sections, YFilterSectionState* states, int sectionCount,
                                  const float* input, float* output, int count, bool allowPairs, bool& pairForm) {
  pairForm = false;
  if (count <= 0) return true;
  if (sectionCount <= 0) {
    if (input != output) platform::VectorCopy(input, output, count);
    return true;
  }
  pairForm = allowPairs && sections[0].pairingAllowed != 0;
  // Done before the length test, so that the kernel which takes over a longer block also finds
  // histories of the right layout.
  EnterForm(sections, states, sectionCount, pairForm);
  // A block of 7 samples is finished here; one of 8 is left to the caller, with its form already
  // entered.
  if (count >= 8) return false;
  ProcessChainPerSample(sections, states, sectionCount, input, output, count, pairForm);
  return true;
}

void YFilterSection::PrepareCascade(YFilterSection* sections, int sectionCount) {
  if (sectionCount < 1) return;
  const bool paired = sections[0].pairingAllowed != 0;
  int i = 0;
  if (paired) {
    // With five sections this combines (0, 1) and (2, 3) and leaves section 4 to the loop below.
    // No states are passed, so nothing is cleared here; EnterForm does that when the cascade first
    // runs as pairs.
    for (; i + 1 < sectionCount; i += 2) sections[i].GetPair(sections[i + 1], nullptr, nullptr);
  }
  for (; i < sectionCount; ++i) {
    YFilterSection& s = sections[i];
    if (s.blockTable == nullptr || s.changed) SimdKernelTable::Get<KernelSlot::SectionBlockTablePrepare>()(&s);
  }
}

void YFilterSection::EnterForm(YFilterSection* sections, YFilterSectionState* states, int sectionCount,
                               bool pairForm) {
  if (sectionCount < 1 || (sections[0].pairFormInUse != 0) == pairForm) return;
  sections[0].pairFormInUse = pairForm ? 1 : 0;
  // One section runs alike in both forms; from two on, the pairs' memory is laid out differently.
  if (sectionCount >= 2) {
    // In pair form the second state holds older samples of the pair's input and output, not the
    // second section's own, so neither form could continue from the other's values.
    for (int i = 0; i < sectionCount; ++i) states[i] = {};
  }
}

namespace {

// One sample through a pair, unlimited, its memory kept in the two section states of its sections.
double PairStep(const YFilterSectionPair& k, YFilterSectionState& u, YFilterSectionState& v, double input) {
  YFilterSectionPairState memory = YFilterSection::PairMemory(u, v);
  // section::PairStep checks nothing itself, so a sample that is not finite is replaced by 0
  // before it can enter the memory.
  const double y = section::PairStep(k, memory, section::Finite(input));
  YFilterSection::KeepPairMemory(memory, u, v);
  return y;
}

}  // namespace

void YFilterSection::ProcessChainPerSample(YFilterSection* sections, YFilterSectionState* states, int sectionCount,
                                           const float* input, float* output, int count, bool combine) {
  if (count <= 0 || sectionCount < 1) return;
  EnterForm(sections, states, sectionCount, combine);
  // Rounds down to an even count: 5 sections give 4 paired ones and a single last one, 1 section
  // gives none.
  const int paired = combine ? sectionCount & ~1 : 0;
  // The pairs are made before the first sample, since the loop below reads them directly and a
  // first combination would wipe the states.
  for (int s = 0; s < paired; s += 2) sections[s].GetPair(sections[s + 1], &states[s], &states[s + 1]);
  // The signal stays in double from the first section to the last, as in the block kernels, so a
  // cascade gives the same samples whichever way a block is cut.
  for (int i = 0; i < count; ++i) {
    // Each input is read before the output of the same index is written, so both may be the same
    // buffer.
    double y = input[i];
    for (int s = 0; s < paired; s += 2) y = PairStep(sections[s].pair, states[s], states[s + 1], y);
    for (int s = paired; s < sectionCount; ++s) y = section::SectionStep(sections[s], states[s], y);
    output[i] = static_cast<float>(y);
  }
}

void DesignAllPassNetwork(YFilterSection* sections, int row) {
  struct Point {
    double frequency;
    double q;
  };
  // Pairs 1 to 4 of a row go to the even sections, pairs 5 to 8 to the odd ones.
  static constexpr Point Rows[4][8] = {
      {{11629.519168, 0.089854}, {13678.52373, 0.282245}, {10391.091572, 0.365443}, {72.411621, 0.289566},
       {14284.124297, 0.186869}, {16529.744963, 0.106929}, {15265.468762, 0.432385}, {222.787805, 0.342432}},
      {{3653.41648, 0.581283}, {14245.116716, 0.410442}, {90.659485, 0.26767}, {3269.131597, 0.781633},
       {5442.672761, 0.558864}, {18588.652068, 0.356319}, {313.151032, 0.308785}, {3217.662235, 0.936966}},
      {{3586.494248, 0.576997}, {13956.144219, 0.407778}, {88.003961, 0.278659}, {3450.337761, 0.764502},
       {5114.922844, 0.549216}, {18717.670741, 0.344937}, {296.397423, 0.332946}, {3492.548474, 0.966604}},
      {{3841.563842, 0.573919}, {13864.172427, 0.427956}, {202.512405, 0.237361}, {3045.122682, 0.791918},
       {4423.872157, 0.555974}, {18558.467804, 0.348683}, {592.129864, 0.440726}, {3797.800371, 0.986079}},
  };
  if (row < 0 || row > 3) {
    throw YException("Invalid all-pass network row.", kErrorInvalidArgument);
  }
  // Row 0 starts with 11629.5 Hz in section 0 and 14284.1 Hz in section 1. The array must hold
  // eight sections.
  for (int i = 0; i < 4; ++i) {
    sections[2 * i].Design(YFilterSection::AllPass, 0.0, Rows[row][i].frequency, 44100.0, Rows[row][i].q);
    sections[2 * i + 1].Design(YFilterSection::AllPass, 0.0, Rows[row][i + 4].frequency, 44100.0, Rows[row][i + 4].q);
  }
}
