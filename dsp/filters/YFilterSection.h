#pragma once

#include <cstdint>

#include "dsp/filters/YFilterSectionPair.h"
#include "foundation/containers/YRelocatable.h"

// The running memory of one section on one channel; all zeros is the rest state. The caller owns
// it, so one designed section can filter several channels.
struct YFilterSectionState {
  double y1 = 0.0;  // y[n−1]
  double x1 = 0.0;  // x[n−1]
  double y2 = 0.0;  // y[n−2]
  double x2 = 0.0;  // x[n−2]
};

// One IIR section, second or first order, designed from a type, a gain in dB, a frequency, a
// sample rate and a Q. The coefficients are divided by a0, so the section computes
//   y[n] = b0·x[n] + b1·x[n−1] + b2·x[n−2] + c1·y[n−1] + c2·y[n−2],
// and every kernel reads them in the interleaved order b0, c1, b1, c2, b2. A default section is all
// zeros: not changed, no block table, no pair combined.
class YFilterSection {
 public:
  enum Type : std::int32_t {
    Peak = 0,
    PeakAnalog = 1,  // peak whose response at the Nyquist frequency matches the analog prototype
    LowShelf = 2,
    HighShelf = 3,
    LowPass = 4,
    HighPass = 5,
    LowPass6 = 6,   // first order, pole matched
    HighPass6 = 7,  // first order, pole matched
    BandPass = 8,   // 0 dB at the centre
    Notch = 9,
    AllPass = 10,
    AllPass6 = 11,               // first order
    LowPassFixedZero = 12,       // first order, unit gain at 0 Hz, zero at z = −0.13015964383300485
    HighPassFixedZero = 13,      // 1 − LowPassFixedZero
    LowPassBilinear = 14,        // first order, bilinear transform
    HighPassBilinear = 15,       // 1 − LowPassBilinear
  };

  // The names of types 0 to 11; types 12 to 15 have none.
  static constexpr const char* SectionTypeNames[12] = {"Peak",     "PeakAnalog", "LowShelf",  "HighShelf",
                                                       "LowPass",  "HighPass",   "LowPass6",  "HighPass6",
                                                       "BandPass", "Notch",      "AllPass",   "AllPass"};

  // Types 0 to 3, whose design follows a gain; the dynamic bands recompute only these.
  static constexpr bool CarriesGain(std::int32_t sectionType) { return sectionType >= 0 && sectionType <= HighShelf; }

  YFilterSection() = default;
  // A copy takes the design and the coefficients but neither block table nor the pair: it is
  // marked changed, so its own tables and its pair are made again before they are used.
  YFilterSection(const YFilterSection& other);
  YFilterSection& operator=(const YFilterSection& other);

  // Designs the section in place; the first-order types ignore gain and Q. Inputs are not
  // checked: a rate or Q of 0 gives coefficients that are not finite. A type outside 0 to 15 raises
  // "Invalid filter type." after the design values are stored but before any coefficient is.
  void Design(std::int32_t type, double gain, double frequency, double sampleRate, double q);

  // The coefficients of the biquad types 0 to 5 and 8 to 10 from A = 10^(gain/40) and the stored
  // cos w0 and alpha; callers may pass an A of their own after a design. Raises "Invalid filter
  // type." for any other type.
  void ComputeBiquad(double a);

  // The pair of this section and the one that follows it in the same array, combined (with both
  // block tables and its own) when first asked for and again whenever either section was designed
  // since; nothing is allocated. The states, when given, are the caller's records of the two
  // sections; the first combination clears them, as the cascade reuses them as the pair's memory.
  YFilterSectionPair* GetPair(YFilterSection& next, YFilterSectionState* firstState,
                              YFilterSectionState* secondState);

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

  double gain = 0.0;  // dB; written by the biquad designs only
  double frequency = 0.0;
  double sampleRate = 0.0;
  double q = 0.0;
  double b0 = 0.0;
  double c1 = 0.0;  // −a1
  double b1 = 0.0;
  double c2 = 0.0;  // −a2
  double b2 = 0.0;
  std::uint8_t changed = 0;          // set by every design; cleared when the block table is rebuilt
  std::uint8_t pairingAllowed = 0;   // read on a cascade's first section
  std::int32_t type = 0;
  double cosW0 = 0.0;  // written by the biquad designs only
  double alpha = 0.0;  // sin w0 / (2Q); written by the biquad designs only
  double w0 = 0.0;     // 2π × frequency / sample rate
  // The four-sample block table: six rows of four outputs, at the first 32-byte aligned address of
  // the area.
  double blockTableArea[24 + 3] = {};
  double* blockTable = nullptr;
  YFilterSectionPair pair;
  std::uint8_t pairCombined = 0;  // pair holds the product of this design and the next section's
  std::uint8_t pairFormInUse = 0;  // on a cascade's first section: the form its histories hold

  // After the framework's arrays moved the record as raw bytes: the block table pointed into the
  // old place, so it is built again at the new one. The pair is a heap block and moves along.
  void RepointInlineItems() {
    blockTable = nullptr;
    changed = 1;
  }

 private:
  void CopyDesign(const YFilterSection& other);
  void ComputePeakAnalog(double a);
};

// Sections live in the framework's arrays (a band filter's cascade).
template <>
struct YIsRelocatable<YFilterSection> : std::true_type {};

// Designs eight sections as an all-pass network (type 10 at 44100 Hz) from one of its four rows
// of frequencies and Qs; a row outside 0 to 3 raises.
void DesignAllPassNetwork(YFilterSection* sections, int row);
