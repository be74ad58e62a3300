#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "modulation/generator/YSignalGenerator.h"
#include "modulation/parameters/YGeneratorSetParameters.h"
#include "modulation/parameters/YGraphPointParameter.h"
#include "modulation/parameters/YGraphPointParameterSet.h"

class YParameter;

// The optional shape parameters of one signal generator, made while the generator is "Assignable"
// or "ACM" is on. Every parameter exists from construction; the builder binds the families the
// product's options ask for and records them in Bound.
class YGeneratorParameterSet {
 public:
  enum FamilyBits : std::uint8_t {
    StepSequence = 1 << 0,
    CustomShapePoints = 1 << 1,
    TransformationPoints = 1 << 2,
    ShapeHarmonics = 1 << 3,
    HarmonicsGroup = 1 << 4,
    HarmonicTables = 1 << 5,
  };
  static constexpr std::int32_t kShapeHarmonics = 7;
  static constexpr std::int32_t kHarmonicTableParameters = 64;

  explicit YGeneratorParameterSet(YSignalGenerator& generator);
  YGeneratorParameterSet(const YGeneratorParameterSet&) = delete;
  YGeneratorParameterSet& operator=(const YGeneratorParameterSet&) = delete;

  // The block of the last set freed is kept for the next set made, on any thread.
  static void* operator new(std::size_t size);
  static void operator delete(void* block);

  bool Has(FamilyBits family) const { return (Bound & family) != 0; }
  // Every parameter of the bound families in their fixed order (with points, the point parameters
  // too); a visit that answers true stops the walk, and the answer is whether one did.
  template <class F>
  bool AnyBound(F&& visit, bool withPoints = true);
  // The point sets of the bound families.
  template <class F>
  void ForEachBoundPointSet(F&& visit);
  // At a block's start: the point values that waited for their envelope's lock. No allocation,
  // no wait.
  void ApplyPending();

  std::array<YGeneratorPercentParameter, YSignalGenerator::kMaxSteps> StepValues;
  std::array<YGeneratorStepTypeParameter, YSignalGenerator::kMaxSteps> StepTypes;
  YGeneratorPercentParameter Phase, Skew, FullSkew, Halve;
  YGeneratorInvertParameter Invert;
  YGeneratorPercentParameter CustomSample;
  YGeneratorGraphPointParameterSet CustomShape;
  YGeneratorGraphPointParameterSet ShapeTransformation;
  YGeneratorGraphPointParameterSet AmplitudeTransformation;
  std::array<YGeneratorPercentParameter, kShapeHarmonics> ShapeHarmonicLevels, ShapeHarmonicPhases;
  YGeneratorPercentParameter Scale, Offset;
  YGeneratorHarmonicPercentParameter Harmonicity, Slope, Fullness, FundamentalMinimum, SampleRatio;
  YGeneratorHarmonicPercentParameter Sharpen, Noise, Clean, Compress, Harmonize;
  std::array<YGeneratorHarmonicTableParameter, kHarmonicTableParameters> HarmonicLevels, HarmonicPhases;
  std::uint8_t Bound = 0;
};

template <class F>
void YGeneratorParameterSet::ForEachBoundPointSet(F&& visit) {
  if (Has(CustomShapePoints)) visit(CustomShape);
  if (Has(TransformationPoints)) {
    visit(ShapeTransformation);
    visit(AmplitudeTransformation);
  }
}

template <class F>
bool YGeneratorParameterSet::AnyBound(F&& visit, bool withPoints) {
  const auto run = [&visit](auto& parameters) {
    for (YParameter& p : parameters) {
      if (visit(p)) return true;
    }
    return false;
  };
  const auto points = [&visit, withPoints](YGraphPointParameterSet& set) {
    if (!withPoints) return false;
    for (std::int32_t i = 0; i < set.GetParameterCount(); ++i) {
      if (visit(static_cast<YParameter&>(set.GetParameter(i)))) return true;
    }
    return false;
  };
  if (Has(StepSequence) && (run(StepValues) || run(StepTypes))) return true;
  const std::array<YParameter*, 6> operations = {&Phase, &Skew, &FullSkew, &Halve, &Invert, &CustomSample};
  for (YParameter* p : operations) {
    if (visit(*p)) return true;
  }
  if (Has(CustomShapePoints) && points(CustomShape)) return true;
  if (Has(TransformationPoints) && (points(ShapeTransformation) || points(AmplitudeTransformation))) return true;
  if (Has(ShapeHarmonics) && (run(ShapeHarmonicLevels) || run(ShapeHarmonicPhases))) return true;
  if (visit(Scale) || visit(Offset)) return true;
  if (Has(HarmonicsGroup)) {
    const std::array<YParameter*, 10> group = {&Harmonicity, &Slope, &Fullness, &FundamentalMinimum, &SampleRatio,
                                               &Sharpen,     &Noise, &Clean,    &Compress,           &Harmonize};
    for (YParameter* p : group) {
      if (visit(*p)) return true;
    }
  }
  return Has(HarmonicTables) && (run(HarmonicLevels) || run(HarmonicPhases));
}
