/*
 * Reads state image sets from XML and checks the finished records, without painting. Values pass
 * down from the set element to its states and from a state to its images; bitmaps are then reduced
 * or scaled, and the sizes of state and set are settled. The style supplies the scale and the
 * bitmaps by id, while the mode argument picks what is rescaled. Copying and turning are checked
 * on sets already filled.
 */
#include "StateImageFixtures.h"
#include "gui/styles/YStateImageSet.h"
#include "support/ExpectException.h"

namespace {

class StateImageSets : public StyleFonts {};

// One static set serves all calls. The next call clears and refills it, so a reference from an
// earlier call then shows the new content, and two results cannot be held side by side.
YStateImageSet& ReadSet(YStyle& style, const std::string& xml, std::int32_t mode) {
  static YStateImageSet set;
  set.Clear();
  auto node = Node(xml);
  set.Read(*node, style, mode);
  return set;
}

TEST_F(StateImageSets, AnElementWithoutChildrenDefinesOnlyTheNormalStateFromItsOwnShape) {
  auto style = StyleWithImages("", {});
  auto node = Node("<set width='12' height='7' color='FF0000' changecolortomain1='3'/>");
  YStateImageSet set;
  set.Read(*node, *style, 0);
  // Read adds the missing normal child to the node itself, so the caller's XML is changed.
  EXPECT_NE(node->FindSubItem("normal"), nullptr);
  const YStateImage& normal = set.states[YStateImageSet::kNormal];
  EXPECT_TRUE(normal.defined);
  EXPECT_TRUE(normal.images.IsEmpty());
  EXPECT_EQ(normal.width, 12);
  EXPECT_EQ(normal.height, 7);
  EXPECT_EQ(normal.mainWeights[1], 3);
  for (std::int32_t s = 1; s < YStateImageSet::kStateCount; ++s) EXPECT_FALSE(set.states[s].defined) << s;
  EXPECT_EQ(set.borderx, 2);
  EXPECT_EQ(set.bordery, 2);
  EXPECT_EQ(set.alphas[YStateImageSet::kDisabled], 255);
}

TEST_F(StateImageSets, StatesAndImagesInheritTheLevelAboveButNotTheOversampling) {
  auto style = StyleWithImages("", {{"img", TGABytes(8, 8, 0xFF808080), false}});
  // hcorner and hfill come from the set, vcorner from the state. Oversampling 2 is not passed
  // down, so the image has 1 and keeps its 8 pixels. HLalpha 300 is cut to its low byte, 300 - 256
  // = 44.
  YStateImageSet& set = ReadSet(*style,
                                "<set hcorner='2' hfill='Pattern' Oversampling='2' linewidth='4' HLalpha='300'>"
                                "<normal vcorner='3'><image id='img' minw='1'/></normal><hl/></set>",
                                0);
  const YImageSlicing& image = set.states[0].images.First().header;
  EXPECT_EQ(image.hcorner, 2);
  EXPECT_EQ(image.vcorner, 3);
  EXPECT_EQ(image.hfill, 3);
  EXPECT_EQ(image.oversampling, 1);
  // The corner rule: minw 1 under twice the corners of 2.
  EXPECT_EQ(image.minw, 5);
  EXPECT_EQ(image.minh, 7);
  EXPECT_EQ(set.states[0].linewidth, 4);
  EXPECT_TRUE(set.states[YStateImageSet::kHighlighted].defined);
  EXPECT_EQ(set.alphas[YStateImageSet::kHighlighted], 44);
  EXPECT_EQ(set.states[0].imageSize.width, 8);
}

// Expected values for one mode at scale 1.5. Mode 1 scales bitmap, corners and state sizes, 0 none
// of them, and -1 the state sizes but not the bitmap or its corner.
struct ModeRow {
  std::int32_t mode;
  std::int32_t bitmapWidth;
  std::int32_t hcorner;
  std::int32_t width;
  std::int32_t linewidth;
};

TEST_F(StateImageSets, TheScalingModeDecidesWhatIsRescaled) {
  auto style = StyleWithImages(ResizeAttribute(1.5), {{"img", TGABytes(20, 10, 0xFF808080), false}});
  const ModeRow rows[] = {
      {1, 30, 6, 30, 3},
      {0, 20, 4, 20, 2},
      {-1, 20, 4, 30, 3},
  };
  for (const ModeRow& row : rows) {
    SCOPED_TRACE(row.mode);
    YStateImageSet& set = ReadSet(*style,
                                  "<set borderx='4' contentoffsetx='2' deflayoutborderx='2'>"
                                  "<normal width='20' linewidth='2'><image id='img' hcorner='4'/></normal></set>",
                                  row.mode);
    const YStateImage& normal = set.states[0];
    EXPECT_EQ(normal.images.First().bitmap.GetWidth(), row.bitmapWidth);
    EXPECT_EQ(normal.images.First().header.hcorner, row.hcorner);
    // Twice the written corner 4 plus one, in each mode. The scaled corner 6 would ask for 13, so
    // minw follows the unscaled corner.
    EXPECT_EQ(normal.images.First().header.minw, 9);
    EXPECT_EQ(normal.width, row.width);
    EXPECT_EQ(normal.linewidth, row.linewidth);
    // No oversampled image: the borders and offsets stay as written, the layout borders scale.
    EXPECT_EQ(set.borderx, 4);
    EXPECT_EQ(set.contentoffsetx, 2);
    EXPECT_EQ(set.deflayoutborderx, 3);
  }
}

TEST_F(StateImageSets, AnOversampledImageIsReducedAndDividesTheSetBorders) {
  auto style = StyleWithImages("", {{"img", TGABytes(40, 20, 0xFF808080), false}});
  YStateImageSet& set = ReadSet(
      *style, "<set borderx='5' bordery='4'><normal><image id='img' Oversampling='2' hcorner='10' minw='5'/></normal></set>",
      0);
  const YSlicedImage& image = set.states[0].images.First();
  EXPECT_EQ(image.bitmap.GetWidth(), 20);
  EXPECT_EQ(image.bitmap.GetHeight(), 10);
  // Bitmap and corner are halved, but minw is 2 * 10 + 1 = 21 from the corner as written. The
  // borders divide as integers: 5 / 2 = 2.
  EXPECT_EQ(image.header.hcorner, 5);
  EXPECT_EQ(image.header.minw, 21);
  EXPECT_EQ(set.borderx, 2);
  EXPECT_EQ(set.bordery, 2);
}

TEST_F(StateImageSets, FinishingSizesTheStateFromItsImages) {
  auto style = StyleWithImages("", {{"small", TGABytes(10, 6, 0xFF808080), false},
                                    {"large", TGABytes(30, 12, 0xFF808080), false}});
  // The normal state takes the larger of its written size and the last image's 10 by 6, giving 100
  // and 6. With minimalsizebycorners the written 100 is dropped and the largest minw and minh
  // among the images count: 41 from the second, 4 from the first.
  YStateImageSet& set = ReadSet(*style,
                                "<set><normal width='100' height='3'><image id='large'/><image id='small'/></normal>"
                                "<hl minimalsizebycorners='1' width='100'><image id='large' minw='21' minh='4'/>"
                                "<image id='small' minw='41'/></hl></set>",
                                0);
  // At least the last image's size; the image size is the first one's.
  EXPECT_EQ(set.states[0].width, 100);
  EXPECT_EQ(set.states[0].height, 6);
  EXPECT_EQ(set.states[0].imageSize.width, 30);
  EXPECT_EQ(set.states[2].width, 41);
  EXPECT_EQ(set.states[2].height, 4);
}

TEST_F(StateImageSets, OnlyASingleStretchedImageAwayFromScaleOneIsSampledNearest) {
  // The mark needs a scale far enough from one (1.19 is too close, 1.25 is not), a single image,
  // no corner and no pattern fill. Each unmarked row breaks one of these conditions.
  struct Row {
    double scale;
    const char* images;
    bool marked;
  } rows[] = {
      {1.25, "<image id='img'/>", true},
      {0.75, "<image id='img'/>", true},
      {1.19, "<image id='img'/>", false},
      {1.25, "<image id='img'/><image id='img'/>", false},
      {1.25, "<image id='img' hcorner='1'/>", false},
      {1.25, "<image id='img' fill='Pattern'/>", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.scale) + row.images);
    auto style = StyleWithImages(ResizeAttribute(row.scale), {{"img", TGABytes(4, 4, 0xFF808080), false}});
    YStateImageSet& set = ReadSet(*style, std::string("<set><normal>") + row.images + "</normal></set>", 0);
    const std::uint8_t flags = set.states[0].images.First().bitmap.GetFlags();
    EXPECT_EQ((flags & YImage::kNearestNeighbour) != 0, row.marked);
  }
}

TEST_F(StateImageSets, AnImageWithoutIdEndsTheReadWithEarlierStatesKept) {
  auto style = StyleWithImages("", {{"img", TGABytes(4, 4, 0xFF808080), false}});
  auto node = Node("<set borderx='9'><normal><image id='img'/></normal><focused><image/></focused></set>");
  YStateImageSet set;
  // The image is appended before its id is looked up, so the failed state holds one image while
  // still undefined. The set's borderx stays 0 despite the written 9, because the borders are
  // stored only after the states.
  ExpectYException([&] { set.Read(*node, *style, 0); }, "Could not find required attribute (id).");
  EXPECT_TRUE(set.states[0].defined);
  EXPECT_FALSE(set.states[1].defined);
  EXPECT_EQ(set.states[1].images.GetCount(), 1);
  EXPECT_EQ(set.borderx, 0);
  // A name the resources lack is one transparent pixel.
  YStateImageSet& missing = ReadSet(*style, "<set><normal><image id='nosuch'/></normal></set>", 0);
  EXPECT_EQ(missing.states[0].images.First().bitmap.GetWidth(), 1);
  EXPECT_EQ(missing.states[0].images.First().bitmap.GetPixel(0, 0), 0u);
}

TEST_F(StateImageSets, CopiesAndTurnsAreIndependentOfTheSource) {
  auto style = StyleWithImages("", {{"img", TGAPixels(2, 1, {0xFF0000FF, 0xFFFF0000}), false}});
  YStateImageSet& set = ReadSet(*style,
                                "<set borderx='3' bordery='1' contentoffsetx='4'>"
                                "<normal width='7' height='2' rectangleborderx='5' hfill='Pattern'>"
                                "<image id='img' minw='6' hcorner='2'/></normal></set>",
                                0);
  YStateImageSet copy;
  copy = set;
  ASSERT_EQ(copy.states[0].images.GetCount(), 1);
  EXPECT_NE(&copy.states[0].images.First().bitmap, &set.states[0].images.First().bitmap);
  // Turning swaps the x values with their y partners: 7 by 2 becomes 2 by 7, hcorner 2 moves to
  // vcorner and borderx 3 to bordery. The left pixel ends on top, which tells a clockwise turn
  // from one the other way.
  copy.RotateClockwise();
  const YStateImage& turned = copy.states[0];
  const YBitmap& bitmap = turned.images.First().bitmap;
  ASSERT_EQ(bitmap.GetWidth(), 1);
  ASSERT_EQ(bitmap.GetHeight(), 2);
  EXPECT_EQ(bitmap.GetPixel(0, 0), 0xFF0000FFu);
  EXPECT_EQ(bitmap.GetPixel(0, 1), 0xFFFF0000u);
  EXPECT_EQ(turned.images.First().header.minh, 6);
  EXPECT_EQ(turned.images.First().header.vcorner, 2);
  EXPECT_EQ(turned.width, 2);
  EXPECT_EQ(turned.height, 7);
  EXPECT_EQ(turned.rectanglebordery, 5);
  EXPECT_EQ(turned.vfill, 3);
  EXPECT_EQ(copy.bordery, 3);
  EXPECT_EQ(copy.contentoffsety, 4);
  // The source is as read.
  EXPECT_EQ(set.states[0].images.First().bitmap.GetWidth(), 2);
  EXPECT_EQ(set.borderx, 3);
}

TEST(StateImageLists, ACopyTakesTheSourcesCountRoundedToAPowerOfTwoAboveTwo) {
  // The first element fixes the pair type that the bare braces after it take on. Three images get
  // room for 4 and five get 8, while an empty source gives capacity 0.
  for (const auto& [count, capacity] : {std::pair{0, 0}, {2, 2}, {3, 4}, {5, 8}}) {
    YStateImageList source;
    for (std::int32_t i = 0; i < count; ++i) source.Append().bitmap.SetSize({1, 1});
    YStateImageList copy;
    copy = source;
    EXPECT_EQ(copy.GetCount(), count);
    EXPECT_EQ(copy.GetCapacity(), capacity) << count;
    // A list assigned to itself keeps its images.
    const YStateImageList& same = copy;
    // An assignment that emptied its target before copying would lose the images here, since
    // source and target are one object.
    copy = same;
    EXPECT_EQ(copy.GetCount(), count);
  }
}

}  // namespace
