#pragma once

#include <cstdint>

// The running memory of one section on one channel; all zeros is the rest state. The caller owns
// it, so one designed section can filter several channels. A section run in the state-variable
// form keeps there its band and low memories (y1, x1), its last band and low outputs (y2, x2) and
// its integrators' gain (g); the direct form leaves g at 0.
struct YFilterSectionState {
  double y1 = 0.0;  // y[n−1]
  double x1 = 0.0;  // x[n−1]
  double y2 = 0.0;  // y[n−2]
  double x2 = 0.0;  // x[n−2]
  double g = 0.0;
  double k = 0.0;
};

// One IIR section, second or first order, designed from a type, a gain in dB, a frequency, a
// sample rate and a Q. The coefficients are divided by a0, so the section computes
//   y[n] = b0·x[n] + b1·x[n−1] + b2·x[n−2] + c1·y[n−1] + c2·y[n−2],
// and every kernel reads them in the interleaved order b0, c1, b1, c2, b2. This is all a section
// run one at a time reads: a plain record that copies and moves as bytes. A cascade that runs
// sections in blocks of four or two by two holds YFilterSection, which adds the tables for that.
// A default section is all zeros.
class YFilterSectionDesign {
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

  // Designs the section in place; the first-order types ignore gain and Q. Inputs are not
  // checked: a rate or Q of 0 gives coefficients that are not finite. A type outside 0 to 15 raises
  // "Invalid filter type." after the design values are stored but before any coefficient is.
  void Design(std::int32_t type, double gain, double frequency, double sampleRate, double q);

  // The coefficients of the biquad types 0 to 5 and 8 to 10 from A = 10^(gain/40) and the stored
  // cos w0 and alpha; callers may pass an A of their own after a design. Raises "Invalid filter
  // type." for any other type.
  void ComputeBiquad(double a);

  double gain = 0.0;  // dB; written by the biquad designs only
  double frequency = 0.0;
  double sampleRate = 0.0;
  double q = 0.0;
  double b0 = 0.0;
  double c1 = 0.0;  // −a1
  double b1 = 0.0;
  double c2 = 0.0;  // −a2
  double b2 = 0.0;
  std::uint8_t changed = 0;          // set by every design; cleared when a block table is rebuilt
  std::uint8_t pairingAllowed = 0;   // read on a cascade's first section
  std::int32_t type = 0;
  double cosW0 = 0.0;  // written by the biquad designs only
  double alpha = 0.0;  // sin w0 / (2Q); written by the biquad designs only
  double w0 = 0.0;     // 2π × frequency / sample rate

 private:
  void ComputePeakAnalog(double a);
};
