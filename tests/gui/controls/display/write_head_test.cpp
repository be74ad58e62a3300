/*
 * Compares the write head's gradient, recorded as text, with the expected fill, and checks that
 * the host's markers start out on its guide values.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "DisplayFixtures.h"
#include "gui/controls/display/YModulationHostMarkers.h"
#include "gui/controls/display/YWriteHead.h"
#include "modulation/modulators/YModulationHost.h"
#include "tests/support/RecordingDrawer.h"

namespace {

// The style colour has full alpha, so the end colour's alpha follows from the opacity alone.
struct OpaqueStyleDrawer : RecordingDrawer {
  std::uint32_t GetStyleColor(std::int32_t) override { return 0xFF336699; }
  std::int32_t ScaleX(std::int32_t value) override { return 2 * value; }
};

TEST(WriteHead, FadesIntoTheWriteColumn) {
  struct Case {
    float opacity;
    // The top byte is the faded alpha: 0x78 is 120, and 0x3C is 60 for half opacity.
    std::uint32_t endColor;
  };
  // Opacity 0 still gives alpha 1, which fades to 0; full opacity to (256 × 120) >> 8 = 120.
  const Case cases[] = {{0.0f, 0x00336699}, {1.0f, 0x78336699}, {0.5f, 0x3C336699}};
  for (const Case& c : cases) {
    FakeElementOwner owner;
    YWriteHead head;
    head.Opacity = c.opacity;
    head.Position = 30;
    OpaqueStyleDrawer drawer;
    head.Paint(owner, drawer);
    std::ostringstream expected;
    // std::hex drops leading zeros, so 0x00336699 prints as 0x336699, like the start colour.
    expected << "FillRectangleGradient (30,20,40,120) 0x336699 0x" << std::hex << c.endColor << " 1 1";
    EXPECT_EQ(drawer.calls.back(), expected.str()) << c.opacity;
  }
  EXPECT_EQ(YWriteHead::FadedAlpha(1), 0u);
  EXPECT_EQ(YWriteHead::FadedAlpha(255), 120u);
}

TEST(WriteHead, HostMarkersShowTheGuideValues) {
  YModulationHost host;
  YModulationHostMarkers markers(host);
  for (int k = 0; k < YModulationHostMarkers::kCount; ++k) {
    // Compares addresses: the marker must point at the host's own guide, not hold a copy.
    EXPECT_EQ(markers.Markers[k].Value, &host.Guides[k]);
    EXPECT_EQ(*markers.Markers[k].Value, 1.0);
    EXPECT_EQ(markers.Markers[k].StyleColorIndex, 2);
    EXPECT_FALSE(markers.Markers[k].IsVertical());
  }
}

}  // namespace
