#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ProductHarness.h"

namespace {

// A normalized value is 0…1: one past an end is that end, one that is no number is refused and
// leaves the value before it, both at the controller and once a block has carried it to the
// processor.
TEST(ProductVST3Values, OutOfRangeValuesClampAndNonFiniteOnesAreRefused) {
  const auto figures = InChild([] {
    ProductLibrary library;
    VST3Product plugin(library);
    // "Output" of the definition: a continuous row.
    const vst3::ParamID id = plugin.Id(1);
    std::vector<double> read;
    const double inf = std::numeric_limits<double>::infinity();
    for (double value : {-1.0, 2.0, 1e300, -1e300, 0.25, std::nan(""), inf, -inf}) {
      read.push_back(plugin.controller->setParamNormalized(id, value) == vst3::kResultOk ? 1.0 : 0.0);
      read.push_back(plugin.controller->getParamNormalized(id));
      plugin.Flush(id, value);
      read.push_back(plugin.controller->getParamNormalized(id));
    }
    return read;
  });
  ASSERT_TRUE(figures.has_value());
  struct Expected {
    const char* value;
    bool accepted;
    double read;
  };
  const Expected expected[] = {{"-1", true, 0.0},    {"2", true, 1.0},     {"1e300", true, 1.0},
                               {"-1e300", true, 0.0}, {"0.25", true, 0.25}, {"NaN", false, 0.25},
                               {"+Inf", false, 0.25}, {"-Inf", false, 0.25}};
  ASSERT_EQ(figures->size(), std::size(expected) * 3);
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const Expected& e = expected[i];
    EXPECT_EQ((*figures)[3 * i] != 0.0, e.accepted) << e.value;
    EXPECT_NEAR((*figures)[3 * i + 1], e.read, 1e-6) << e.value << ", pending";
    EXPECT_NEAR((*figures)[3 * i + 2], e.read, 1e-6) << e.value << ", applied";
  }
}

}  // namespace
