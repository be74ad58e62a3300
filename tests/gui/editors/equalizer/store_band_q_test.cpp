#include "gui/editors/equalizer/StoreBandKeys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "dsp/filters/BandWidth.h"
#include "storage/tree/YXMLItem.h"
#include "support/StoredAttributes.h"

namespace {

double SavedQ(double width) {
  YXMLItem item("Band");
  StoreBandQ(Saving(item), width);
  return item.HasAttribute("q") ? item.GetAttribute().AsDouble() : DefaultBandQ;
}

double LoadedWidth(double q) {
  YXMLItem item("Band");
  YVariant value;
  value.SetDouble(q);
  item.SetAttribute("q", value);
  double width = 0.0;
  StoreBandQ(Loading(item), width);
  return width;
}

// A load and a save give back the stored Q after at most one normalising cycle, across the whole
// range and most densely at the wide end, where the formula's subtraction from 20 loses the most.
TEST(StoreBandQ, LoadAndSaveReachAFixedPointAfterOneCycle) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> anyWidth(0.0, 1.0);
  std::uniform_real_distribution<double> wideWidth(0.99, 1.0);
  std::uniform_real_distribution<double> wideQ(0.05, 0.2);
  for (int round = 0; round < 4000; ++round) {
    const double width = round % 3 == 0 ? anyWidth(random) : wideWidth(random);
    const double q = SavedQ(width);
    const double normalisedQ = SavedQ(LoadedWidth(q));
    EXPECT_EQ(SavedQ(LoadedWidth(normalisedQ)), normalisedQ) << "width " << width;
    const double storedQ = wideQ(random);
    const double once = SavedQ(LoadedWidth(storedQ));
    EXPECT_EQ(SavedQ(LoadedWidth(once)), once) << "Q " << storedQ;
  }
}

// A thread keeps the Q of widths it saved: saved again after hundreds of others, in another
// order, a width gets the Q that a fresh thread saves for it.
TEST(StoreBandQ, AThreadThatSavedManyWidthsSavesWhatAFreshThreadSaves) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> anyWidth(0.0, 1.0);
  std::vector<double> widths(500);
  for (double& width : widths) width = anyWidth(random);
  std::vector<double> here;
  for (int pass = 0; pass < 2; ++pass) {
    for (double width : widths) here.push_back(SavedQ(width));
  }
  std::vector<double> fresh(widths.size());
  std::thread([&] {
    for (std::size_t i = widths.size(); i-- > 0;) fresh[i] = SavedQ(widths[i]);
  }).join();
  for (std::size_t i = 0; i < widths.size(); ++i) {
    EXPECT_EQ(here[i], fresh[i]) << "width " << widths[i];
    EXPECT_EQ(here[widths.size() + i], fresh[i]) << "width " << widths[i];
  }
}

// A Q within 1e-5 of 1/√2 is left out, on both sides of the band that skips the nudge.
TEST(StoreBandQ, AQNearTheDefaultIsLeftOut) {
  struct Case {
    double width;
    bool written;
  };
  const auto near = [](double offset) { return BandQToWidth(DefaultBandQ + offset); };
  const Case cases[] = {{DefaultBandWidth, false}, {near(0.0), false},       {near(0.3e-5), false},
                        {near(-0.3e-5), false},    {near(0.7e-5), false},    {near(-0.7e-5), false},
                        {near(0.99e-5), false},    {near(-0.99e-5), false},  {near(1.01e-5), true},
                        {near(-1.01e-5), true},    {near(3e-5), true},       {near(-3e-5), true}};
  for (const Case& c : cases) {
    double width = c.width;
    YXMLItem item("Band");
    StoreBandQ(Saving(item), width);
    EXPECT_EQ(item.GetAttributeCount(), c.written ? 1 : 0) << "width " << c.width;
  }
}

}  // namespace
