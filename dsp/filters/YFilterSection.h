#pragma once

#include <cstdint>

#include "dsp/filters/YFilterSectionDesign.h"
#include "dsp/filters/YFilterSectionPair.h"
#include "foundation/containers/YRelocatable.h"

// A section that a cascade also runs four samples at a time or combined with the next one into a
// fourth-order pair: the design with the tables for that. Those tables cost about seven times the
// design itself, so a cascade that runs its sections one at a time holds YFilterSectionDesign
// records instead. A default section is all zeros: not changed, no block table, no pair combined.
class YFilterSection : public YFilterSectionDesign {
 public:
  YFilterSection() = default;
  // A copy takes the design and the coefficients but neither block table nor the pair: it is
  // marked changed, so its own tables and its pair are made again before they are used.
  YFilterSection(const YFilterSectionDesign& design);
  YFilterSection(const YFilterSection& other);
  YFilterSection& operator=(const YFilterSectionDesign& design);
  YFilterSection& operator=(const YFilterSection& other);

  // The pair of this section and the one that follows it in the same array, combined (with both
  // block tables and its own) when first asked for and again whenever either section was designed
  // since; nothing is allocated. The states, when given, are the caller's records of the two
  // sections; the first combination clears them, as the cascade reuses them as the pair's memory.
  YFilterSectionPair* GetPair(YFilterSection& next, YFilterSectionState* firstState,
                              YFilterSectionState* secondState);

  // Runs count doubles in place through this section and the next one as their pair (GetPair),
  // with the pair's memory kept in the two section states as the per-sample chain keeps it.
  void ProcessPair(YFilterSection& next, YFilterSectionState& firstState, YFilterSectionState& secondState,
                   double* samples, int count);

  // The pair's memory as the two section states keep it: x[n−1], x[n−2] in the first state's x1,
  // x2, x[n−3], x[n−4] in the second's, and likewise y; and back.
  static YFilterSectionPairState PairMemory(const YFilterSectionState& first, const YFilterSectionState& second);
  static void KeepPairMemory(const YFilterSectionPairState& memory, YFilterSectionState& first,
                             YFilterSectionState& second);

  // What a cascade kernel does before its chunks of double samples: nothing without samples, a
  // copy (unless in place) without sections, the form it runs in entered (pairs when allowed and
  // the first section allows them), and a block below 8 samples through the per-sample chain.
  // Returns whether the block is done; pairForm receives the form.
  static bool StartCascade(YFilterSection* sections, YFilterSectionState* states, int sectionCount,
                           const float* input, float* output, int count, bool allowPairs, bool& pairForm);

  // Combines the pairs (0, 1), (2, 3), … of a cascade whose first section allows pairing and
  // builds every block table, so that processing after a design only reads the sections.
  static void PrepareCascade(YFilterSection* sections, int sectionCount);

  // Records on the first section the form (pairs or not) a cascade runs in next. When it differs
  // from the form its histories were last used with, they are cleared, as the two forms lay them
  // out differently. The sections and the histories belong to one channel.
  static void EnterForm(YFilterSection* sections, YFilterSectionState* states, int sectionCount, bool pairForm);

  // Runs count samples through the sections in series, one sample at a time, in double from the
  // first section to the last. With combine, the sections run two by two as pairs (0, 1), (2, 3), …,
  // without the output limit, and an odd last section alone.
  static void ProcessChainPerSample(YFilterSection* sections, YFilterSectionState* states, int sectionCount,
                                    const float* input, float* output, int count, bool combine);

  // The four-sample block table: six rows of four outputs, at the first 32-byte aligned address of
  // the area.
  double blockTableArea[24 + 3] = {};
  double* blockTable = nullptr;
  YFilterSectionPair pair;
  std::uint8_t pairCombined = 0;  // pair holds the product of this design and the next section's
  std::uint8_t pairFormInUse = 0;  // on a cascade's first section: the form its histories hold

  // After the framework's arrays moved the record as raw bytes: the block tables pointed into the
  // old place, so they are built again at the new one.
  void RepointInlineItems() {
    blockTable = nullptr;
    pair.blockTable = nullptr;
    changed = 1;
  }
};

// Sections may live in the framework's arrays.
template <>
struct YIsRelocatable<YFilterSection> : std::true_type {};

// Designs eight sections as an all-pass network (type 10 at 44100 Hz) from one of its four rows
// of frequencies and Qs; a row outside 0 to 3 raises.
void DesignAllPassNetwork(YFilterSection* sections, int row);
