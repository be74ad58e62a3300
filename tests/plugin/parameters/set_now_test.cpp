#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "plugin/parameters/YBoolParameter.h"
#include "plugin/parameters/YFormattedParameter.h"
#include "plugin/parameters/YIntParameter.h"
#include "support/ParameterFixtures.h"

namespace {

// One kind set now twice with the same value: what the edited and the applied value read.
struct SetNowRow {
  std::string kind;
  std::function<std::unique_ptr<YParameterBase>()> make;
  double value;
  double edited;     // normalised, after the set
  double applied;    // normalised, after the set
  int appliedCalls;  // after both sets; the second, unchanged set of a stepped kind adds none
};

void PrintTo(const SetNowRow& row, std::ostream* out) { *out << row.kind << " at " << row.value; }

class SetNow : public testing::TestWithParam<SetNowRow> {};

// The host set, the live edit without audio and every automation point take this one path, so a
// stepped kind reads back the same edited and applied value whichever of them set it.
TEST_P(SetNow, ASteppedKindAppliesItsEditedValueAContinuousOneOnlyTheValueGiven) {
  const SetNowRow& row = GetParam();
  const std::unique_ptr<YParameterBase> parameter = row.make();
  EventCounter applied;
  applied.Attach(parameter->AppliedEvent);
  parameter->SetNowNormalized(row.value);
  EXPECT_DOUBLE_EQ(parameter->GetNormalized(), row.edited);
  EXPECT_DOUBLE_EQ(parameter->GetAppliedNormalized(), row.applied);
  parameter->SetNowNormalized(row.value);
  EXPECT_EQ(applied.calls, row.appliedCalls);
}

std::int32_t intBound = 0;
bool boolBound = false;
double formattedBound = 0.0;

std::unique_ptr<YParameterBase> MakeInt() {
  intBound = 0;
  auto parameter = std::make_unique<YIntParameter>(intBound);
  parameter->Value.Min = 0;
  parameter->Value.Max = 10;
  parameter->SetFlags(YParameterBase::Stepped, true);
  return parameter;
}

std::unique_ptr<YParameterBase> MakeBool() {
  boolBound = false;
  auto parameter = std::make_unique<YBoolParameter>(boolBound);
  parameter->SetFlags(YParameterBase::Stepped, true);
  return parameter;
}

// A continuous kind on the 0..0.2 range; the analysis settings flag such rows stepped.
std::unique_ptr<YParameterBase> MakeFormatted(bool stepped) {
  formattedBound = 0.1;
  auto parameter = std::make_unique<YFormattedParameter>(formattedBound);
  parameter->Value.Min = 0.0;
  parameter->Value.Max = 0.2;
  parameter->SyncApplied();
  parameter->SetFlags(YParameterBase::Stepped, stepped);
  return parameter;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SetNow,
    testing::Values(SetNowRow{"int 0..10", MakeInt, 0.37, 0.4, 0.4, 1},
                    SetNowRow{"bool (its setter notifies too)", MakeBool, 0.7, 1.0, 1.0, 2},
                    SetNowRow{"stepped continuous", [] { return MakeFormatted(true); }, 0.37, 0.37, 0.37, 1},
                    SetNowRow{"continuous", [] { return MakeFormatted(false); }, 0.37, 0.5, 0.37, 2}));

}  // namespace
