/*
 * Exercises how two growable lists, one of filter cascades and one of value arrays, manage storage
 * while their counts change. Both grow their capacity to powers of two here. The cascade tests
 * tell apart elements in use from elements merely constructed, and use section pointers as
 * evidence that storage was kept or copied. The value array tests do the same with item pointers.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/system/YException.h"
#include "product/pellary/YFilterCascadeList.h"
#include "product/pellary/YValueArrayList.h"

namespace filter_cascade_list_test {

namespace {

constexpr double Rate = 48000.0;

// Touches just the cascades in use. Width 0.5 gives steepness 2.5, which blends a two-section and
// a three-section row, hence the count of 5 expected in these tests.
void DesignAll(YFilterCascadeList& list, double gain) {
  for (YFilterCascade& cascade : list) cascade.Design(FilterKind::LowShelfHO, gain, 200.0, Rate, 1.0, 0.5, 5.0);
}

TEST(FilterCascadeList, GrowsByTheCapacityRuleAndKeepsItsCascades) {
  YFilterCascadeList list;
  list.SetCount(2);
  EXPECT_EQ(list.GetCapacity(), 2);
  DesignAll(list, 6.0);
  const YFilterSectionDesign* first = list[0].GetSections();
  // From the inline room to the heap: the cascades move, their sections stay where they are.
  list.SetCount(3);
  EXPECT_EQ(list.GetCapacity(), 4);
  EXPECT_EQ(list[0].GetSections(), first);
  EXPECT_EQ(list[0].GetCount(), 5);
  EXPECT_EQ(list[2].GetCount(), 0);
  list.SetCount(5);
  EXPECT_EQ(list.GetCapacity(), 8);
  // With a count of 5 and a capacity of 8, index 5 has room behind it but is still refused: the
  // bound is the count.
  EXPECT_THROW(list[5], YException);
}

TEST(FilterCascadeList, KeptCascadesComeBackEmptyWithTheirStorage) {
  YFilterCascadeList list;
  list.SetCount(3);
  DesignAll(list, 6.0);
  const YFilterSectionDesign* kept = list[2].GetSections();
  // The flag keeps the two cut cascades constructed, so the next SetCount revives them, reset to
  // no sections and kind Peak, with their section blocks still allocated.
  list.Truncate(1, true);
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.GetConstructedCount(), 3);
  list.SetCount(3);
  EXPECT_EQ(list[2].GetCount(), 0);
  EXPECT_EQ(list[2].GetKind(), FilterKind::Peak);
  DesignAll(list, -6.0);
  EXPECT_EQ(list[2].GetSections(), kept);

  list.Truncate(5, false);  // beyond the count: nothing
  EXPECT_EQ(list.GetCount(), 3);
  list.Truncate(1, false);
  EXPECT_EQ(list.GetConstructedCount(), 1);
  EXPECT_EQ(list.GetCapacity(), 1);
  list.Clear(true, false);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetConstructedCount(), 1);
  list.Clear(false, true);
  EXPECT_EQ(list.GetConstructedCount(), 0);
  EXPECT_EQ(list.GetCapacity(), 0);
}

TEST(FilterCascadeList, AssignCopiesTheCascadesInUse) {
  YFilterCascadeList source;
  source.SetCount(3);
  DesignAll(source, 6.0);
  // Leaves a third cascade constructed but unused, which the copy must not take over.
  source.Truncate(2, true);
  YFilterCascadeList copy;
  copy.SetCount(4);
  copy.Assign(source);
  ASSERT_EQ(copy.GetCount(), 2);
  EXPECT_EQ(copy.GetConstructedCount(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(copy[i].GetKind(), FilterKind::LowShelfHO);
    EXPECT_EQ(copy[i].GetCount(), 5);
    EXPECT_NE(copy[i].GetSections(), source[i].GetSections());
    EXPECT_EQ(copy[i].MagnitudeDbAt(20.0, Rate), source[i].MagnitudeDbAt(20.0, Rate));
  }
}

TEST(ValueArrayList, SetsEveryArraysLengthAndKeepsUnchangedOnes) {
  YValueArrayList list;
  list.SetCount(3, 2);
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetCapacity(), 4);  // on the heap, so two lists swap without allocating
  for (const auto& values : list) {
    EXPECT_EQ(values.GetCount(), 2);
    EXPECT_EQ(values.GetCapacity(), 2);  // inside each array
    EXPECT_EQ(values[0], 0.0);
  }
  list[1][1] = -4.5;
  const double* kept = list[1].GetItems();
  list.SetCount(3, 2);
  EXPECT_EQ(list[1].GetItems(), kept);
  EXPECT_EQ(list[1][1], -4.5);

  // Growing both dimensions moves the arrays, yet the old values must survive.
  list.SetCount(12, 4);
  EXPECT_EQ(list.GetCapacity(), 16);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(list[11].GetItems()) % 32, 0u);
  EXPECT_EQ(list[1][1], -4.5);
  YValueArrayList copy;
  copy.Assign(list);
  EXPECT_EQ(copy.GetCount(), 12);
  EXPECT_EQ(copy[1][1], -4.5);
  EXPECT_NE(copy[1].GetItems(), list[1].GetItems());
  list.SetCount(0, 0);
  EXPECT_EQ(list.GetCapacity(), 0);
}

}  // namespace

}  // namespace filter_cascade_list_test
