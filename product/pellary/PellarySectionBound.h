#pragma once

#include <algorithm>
#include <cstdint>

// The most sections (or samples of a detector's delay or window) a filter at each place of a layout
// may need, falling from the first place to the last: a band's filters can move towards the front
// when filters before them drop out (a band switched off or at 0 dB, a harmonic switched off), never
// behind the places they take with every filter there, so a place needs the most of any band whose
// filters reach it. Held as a few steps without allocating: the audio thread measures it. Past the
// last step a place needs nothing.
class PellarySectionBound {
 public:
  static constexpr std::int32_t kSteps = 8;

  // The sections of a filter at place.
  std::int32_t At(std::int32_t place) const {
    for (std::int32_t k = 0; k < count; ++k) {
      if (place < ends[k]) return sections[k];
    }
    return 0;
  }

  // Every place before end needs at least n sections.
  void RaiseBefore(std::int32_t end, std::int32_t n) {
    if (end <= 0 || n <= 0) return;
    std::int32_t newEnds[kSteps + 2];
    std::int32_t newSections[kSteps + 2];
    std::int32_t made = 0;
    const auto add = [&](std::int32_t stepEnd, std::int32_t stepSections) {
      if (made > 0 && newSections[made - 1] == stepSections) {
        newEnds[made - 1] = stepEnd;
        return;
      }
      newEnds[made] = stepEnd;
      newSections[made] = stepSections;
      ++made;
    };
    std::int32_t start = 0;
    for (std::int32_t k = 0; k < count; ++k) {
      if (start < end && end < ends[k]) {
        add(end, std::max(sections[k], n));
        add(ends[k], sections[k]);
      } else {
        add(ends[k], start < end ? std::max(sections[k], n) : sections[k]);
      }
      start = ends[k];
    }
    if (start < end) add(end, n);
    while (made > kSteps) MergeCheapest(newEnds, newSections, made);
    std::copy(newEnds, newEnds + made, ends);
    std::copy(newSections, newSections + made, sections);
    count = made;
  }
  // Each place the larger of both.
  void Raise(const PellarySectionBound& other) {
    for (std::int32_t k = 0; k < other.count; ++k) RaiseBefore(other.ends[k], other.sections[k]);
  }
  // Every place of other within this.
  bool Covers(const PellarySectionBound& other) const {
    // Both fall, so a step of other is covered when its last place is.
    for (std::int32_t k = 0; k < other.count; ++k) {
      if (At(other.ends[k] - 1) < other.sections[k]) return false;
    }
    return true;
  }

 private:
  // Two neighbouring steps become one at the larger count, where that adds the fewest sections.
  static void MergeCheapest(std::int32_t* stepEnds, std::int32_t* stepSections, std::int32_t& made) {
    std::int32_t best = 0;
    std::int64_t bestCost = -1;
    for (std::int32_t k = 0; k + 1 < made; ++k) {
      const std::int64_t cost =
          static_cast<std::int64_t>(stepSections[k] - stepSections[k + 1]) * (stepEnds[k + 1] - stepEnds[k]);
      if (bestCost < 0 || cost < bestCost) {
        bestCost = cost;
        best = k;
      }
    }
    stepEnds[best] = stepEnds[best + 1];
    std::copy(stepEnds + best + 2, stepEnds + made, stepEnds + best + 1);
    std::copy(stepSections + best + 2, stepSections + made, stepSections + best + 1);
    --made;
  }

  // Step k holds the places from the end of step k − 1 (0 for the first) to ends[k], at sections[k].
  std::int32_t ends[kSteps] = {};
  std::int32_t sections[kSteps] = {};
  std::int32_t count = 0;
};
