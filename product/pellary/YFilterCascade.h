#pragma once

#include <cstdint>

#include "dsp/filters/YFilterSection.h"
#include "foundation/containers/YAlignedArray.h"
#include "product/pellary/FilterKind.h"
#include "product/pellary/YSectionRecords.h"

// An equalizer band as a chain of filter sections run one after the other, each with the share of
// the band's gain it carries (its weight): a dynamic band recomputes a gain-carrying section for
// the band's current gain g at weight × g dB. In a group of sections designed together only the
// first carries a non-zero weight; a weight of 0 means "as the nearest earlier section with a
// non-zero weight", so every section of an N-section group follows with 1/N of the group's share.
//
// A design replaces the content but keeps the storage: records beyond the sections in use stay
// constructed, so redesigning a band whose arrays are large enough allocates nothing. Design
// raises nothing; frequencies and rates are in Hz, gains in dB.
class YFilterCascade {
 public:
  // The band's filter. width is the band's point width (0 to 1), order its order setting: a
  // section row for the pass kinds, a steepness in sections for BandShelfOrderHO and BandPassHO.
  // Kinds outside 0 to 17 leave the cascade empty.
  void Design(FilterKind kind, double gain, double frequency, double sampleRate, double q, double width,
              double order);
  // The filter that isolates what the band acts on, for its level detector and for listening to
  // it: about 10^(gain/20) where the band acts and about 0 where it does not. With complement, a
  // pass band selects what it removes.
  void DesignBandSelective(FilterKind kind, double gain, double frequency, double sampleRate, double q, double width,
                           double order, bool complement);

  // The design steps; each appends to the sections in use.
  void AddSection(std::int32_t sectionType, double gain, double frequency, double sampleRate, double q,
                  double weight);
  // A slope of steepness sections of 12 dB per octave: below 1 one section of low Q; a fractional
  // steepness of a gain-carrying type blends two Butterworth groups by gain.
  void AddSteepness(std::int32_t sectionType, double gain, double frequency, double sampleRate, double steepness,
                    double weight);
  // One group of ButterworthQTable row `row` (clamped to the table), sharing gain and weight out.
  void AddOrderGroup(std::int32_t sectionType, double gain, double frequency, double sampleRate, std::int32_t row,
                     double weight);
  // One group of row `row` (clamped to the table) whose first Q is scaled by q × √2.
  void AddPassOrder(std::int32_t sectionType, double gain, double frequency, double sampleRate, double q,
                    std::int32_t row, double weight);
  // Replaces the content by up to maxCount shelves of shelfGain one octave apart from
  // startFrequency, as many as lie below half the sample rate (at least one); the first carries
  // the weight slope.
  void SetOctaveShelves(std::int32_t sectionType, double shelfGain, double slope, double startFrequency,
                        double sampleRate, std::int32_t maxCount);

  // Runs the sections in use over n samples, x into y (the same buffer allowed), with states[i]
  // the memory of section i. Fewer states than sections leave the signal unfiltered: the caller
  // sizes them off the audio thread. With analogAmount of 1e-8 or more each section saturates its
  // stored output by that share.
  void Process(YFilterSectionState* states, std::int32_t stateCount, const float* x, float* y, std::int32_t n,
               double analogAmount);
  // Process without the analog stage over two channels whose output only a level is measured of
  // (a detector's selection), each with its own states, x[c] into y[c]: in float lanes, within
  // float rounding of Process on each.
  void ProcessMeasuredTwo(YFilterSectionState* const* states, const std::int32_t* stateCounts, const float* const* x,
                          float* const* y, std::int32_t n);
  // Runs count sections in series over n samples in the state-variable form, x into y (the same
  // buffer allowed), with states[i] the memory of section i: what Process does without the analog
  // stage, for sections kept outside a cascade (the module's pass filters).
  static void RunSections(const YFilterSectionDesign* sections, YFilterSectionState* states, std::int32_t count,
                          const float* x, float* y, std::int32_t n);
  // An array of the larger records would be read with the wrong stride.
  static void RunSections(const YFilterSection* sections, YFilterSectionState* states, std::int32_t count,
                          const float* x, float* y, std::int32_t n) = delete;
  // Runs the sections in place over channelCount channels, each with its own states, the
  // gain-carrying sections redesigned at every sample for gain[j] dB times their weight (a weight
  // of 0 follows the nearest earlier section with one). rows holds 7 × n doubles of scratch (a
  // section's coefficients at every sample of the call and the gain factors). Without the analog
  // stage the sections run in the state-variable form, whose memory a design that jumps between
  // blocks continues from on the signal's scale, as Process does; a gain that moves across a
  // block's start, with no design step since the last call, is followed as within a block.
  void ProcessDynamic(YFilterSectionState* const* states, const std::int32_t* stateCounts, float* const* channels,
                      std::int32_t channelCount, std::int32_t n, const float* gain, double* rows, double analogAmount);
  // Whether ProcessDynamic takes its gain factors from the exact exponential in long double, sample
  // by sample, instead of from the float lanes (within 1e-5 dB of it): the reference the product's
  // output is compared with. Off unless a test sets it; any thread.
  static void SetExactGainFactors(bool exact);

  // The most sections Design and DesignBandSelective of a kind and order make at a sample rate,
  // whatever the gain, frequency and width.
  static std::int32_t MostSections(FilterKind kind, double order, double sampleRate);
  // The most sections DesignBandSelective alone makes (a detector's selection): a slope's is one
  // section where its design takes one per octave.
  static std::int32_t MostSelectiveSections(FilterKind kind, double order, double sampleRate);
  // Records for n sections, so that designs of up to n sections allocate nothing; the sections in
  // use stay as they are. A block that must grow for them holds exactly n, and no prepared forms.
  void ReserveSections(std::int32_t n);
  // Prepared state-variable forms kept over blocks for the first n sections (allocates). Sections
  // beyond them are prepared on every block, with the same output. A cascade grown by its designs
  // keeps forms for all its records.
  void KeepForms(std::int32_t n) { sections.KeepForms(n); }
  std::int32_t GetFormCount() const { return sections.GetFormCount(); }

  // The magnitude of the response at a frequency, in dB.
  double MagnitudeDbAt(double frequency, double sampleRate) const;

  // Copies of every built section record of the source, and of its weights. A whole cascade copies as kind, sections, count
  // and weights, which is what copying a cascade does.
  // The count never exceeds the records built.
  void AssignSections(const YFilterCascade& source) {
    sections = source.sections;
    if (count > sections.GetCount()) count = sections.GetCount();
    ranSinceDesign.ran = false;
  }
  void AssignWeights(const YFilterCascade& source) {
    weights = source.weights;
    ranSinceDesign.ran = false;
  }

  // No sections in use, kind 0; the storage stays for the next design.
  void Empty() {
    count = 0;
    ranSinceDesign.ran = false;
    kind = FilterKind::Peak;
  }

  // After an array of cascades moved this one as raw bytes. Its records keep no items inside
  // themselves, so the sections stay where they are.
  void RepointInlineItems() {
    weights.RepointInlineItems();
  }

  FilterKind GetKind() const { return kind; }
  std::int32_t GetCount() const { return count; }
  YFilterSectionDesign* GetSections() { return sections.GetItems(); }
  const YFilterSectionDesign* GetSections() const { return sections.GetItems(); }
  const double* GetWeights() const { return weights.GetItems(); }
  // Records that have been built at least once; the first GetCount() are in use.
  std::int32_t GetConstructedCount() const { return sections.GetCount(); }
  std::int32_t GetSectionCapacity() const { return sections.GetCapacity(); }
  std::int32_t GetWeightCount() const { return weights.GetCount(); }
  std::int32_t GetWeightCapacity() const { return weights.GetCapacity(); }

 private:
  // Room for n sections and n weights; new records are zeroed. Growing blocks double.
  void Reserve(std::int32_t n);
  void DesignLowSlope(double gain, double frequency, double sampleRate);
  void DesignHighSlope(double gain, double frequency, double sampleRate);
  double MagnitudeDbAtAngle(double w) const;

  FilterKind kind = FilterKind::Peak;
  // Every constructed record; the first `count` are in use.
  YSectionRecords sections;
  std::int32_t count = 0;
  // weights[i] belongs to sections[i]; at least `count` entries after any design step.
  YAlignedArray<double, 0> weights;
  // Whether ProcessDynamic ran since the last design step: its memories were then made by the
  // design the sections have now. A copy is a design that has not run.
  struct RunMark {
    RunMark() = default;
    RunMark(const RunMark&) {}
    RunMark& operator=(const RunMark&) {
      ran = false;
      return *this;
    }
    bool ran = false;
  };
  RunMark ranSinceDesign;
};

// Cascades live in the framework's arrays (a band filter's list of per-channel cascades).
template <>
struct YIsRelocatable<YFilterCascade> : std::true_type {};
