/*
 * Checks how the look structures for knobs, trackers, scroll bars and panels fill themselves from
 * XML elements. StyleWithImages supplies a style with small generated images, Node parses an
 * element, and the look's Read combines the two. The tests concentrate on what a plain attribute
 * read would not show: children that are needed before others count, links between a look and its
 * image states, fallbacks for missing parts, and sizes that depend on scale and oversampling.
 */
#include "StateImageFixtures.h"
#include "gui/styles/YTexturedLooks.h"

namespace {

class ElementReaders : public StyleFonts {};

TEST_F(ElementReaders, KnobReadersNeedTheirImageChildAndLinkTheirStates) {
  auto style = StyleWithImages("", {{"img", TGABytes(4, 4, 0xFF808080), false}});
  struct Row {
    const char* xml;
    bool hascenter;
    // The centre is read only when the attribute is on and the element also has an image child.
    // The first and third rows each lack one of the two.
    std::int32_t centerImages;
  } rows[] = {
      {"<knob hascenterimage='1'><imagecenter><normal><image id='img'/></normal></imagecenter></knob>", false, 0},
      {"<knob hascenterimage='1'><image/><imagecenter><normal><image id='img'/></normal></imagecenter></knob>", true, 1},
      {"<knob hascenterimage='0'><image/><imagecenter><normal><image id='img'/></normal></imagecenter></knob>", false, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.xml);
    auto element = Node(row.xml);
    YKnobLook look;
    look.Read(*element, *style, false);
    EXPECT_EQ(look.hascenter, row.hascenter);
    EXPECT_EQ(look.imagecenter.states[0].images.GetCount(), row.centerImages);
  }
  auto arc = Node("<knob hasarc='1' enablerotation='1' baseangle='0.5'/>");
  YKnobLook look;
  look.Read(*arc, *style, true);
  // The XML has no such child, so Read adds it to the element it is given. The set read from it
  // has no images, yet its states are still set up as arcs.
  EXPECT_NE(arc->FindSubItem("imagearc"), nullptr);
  EXPECT_TRUE(look.imagearc.states[0].images.IsEmpty());
  for (const YStateImage& state : look.imagearc.states) {
    EXPECT_TRUE(state.arc);
    EXPECT_FALSE(state.rotation);
    // The states store addresses of fields inside the look, so a look must stay where it is while
    // its states are in use. Painting can then follow knobvalue without another read.
    EXPECT_EQ(state.valueLink, &look.knobvalue);
    EXPECT_EQ(state.originLink, &look.arcorigin);
    EXPECT_EQ(state.baseAngle, 0.5);
  }
  // Rotation was asked for on the knob: it applies to the main image, while the arc states above
  // leave it off.
  EXPECT_TRUE(look.image.states[3].rotation);
  EXPECT_EQ(look.selector.states[0].valueLink, nullptr);
  EXPECT_EQ(look.fontlabel, 4);
}

struct KnobScaleRow {
  double scale;
  const char* attributes;
  std::int32_t size;
};

TEST_F(ElementReaders, KnobImagesAreResampledOnceForTheScale) {
  // The source is 200 wide and drawn at twice its size. Without the multi-image switch, 1.0 keeps
  // it as it is and 1.5 resamples it to 200 / 2 * 1.5 = 150. With the switch, 1.5 keeps all 200,
  // and both 1.0 and 0.75 take the half size, 100. Scaling twice would show up as some other
  // width.
  const KnobScaleRow rows[] = {
      {1.0, "", 200},
      {1.5, "", 150},
      {1.5, "enablemultiimage='1'", 200},
      {0.75, "enablemultiimage='1'", 100},
      {1.0, "enablemultiimage='1'", 100},
  };
  for (const KnobScaleRow& row : rows) {
    SCOPED_TRACE(std::to_string(row.scale) + row.attributes);
    auto style = StyleWithImages(ResizeAttribute(row.scale), {{"img", TGABytes(200, 200, 0xFF808080), false}});
    auto element =
        Node(std::string("<knob ") + row.attributes + "><image><normal><image id='img' Oversampling='2'/></normal></image></knob>");
    YKnobLook look;
    look.Read(*element, *style, false);
    EXPECT_EQ(look.image.states[0].images.First().bitmap.GetWidth(), row.size);
  }
}

TEST_F(ElementReaders, TrackersWidenTheirValueButtonAndReadThePointerOnlyWhenEnabled) {
  auto style = StyleWithImages("", {{"img", TGABytes(4, 4, 0xFF808080), false}});
  // The image's minimum width is raised to 60 when it is smaller and left alone when it is larger,
  // so 40 becomes 60 and 80 stays. The state's width is 60 both times.
  for (const auto& [written, read] : {std::pair{40, 60}, {80, 80}}) {
    auto element = Node("<tracker enablevaluebutton='1'><valuebutton><normal><image id='img' minw='" +
                        std::to_string(written) + "'/></normal></valuebutton></tracker>");
    YTrackerLook look;
    look.Read(*element, *style);
    EXPECT_EQ(look.valuebutton.states[0].images.First().header.minw, read);
    EXPECT_EQ(look.valuebutton.states[0].width, 60);
  }
  auto withoutPointer = Node("<tracker resizepointerx='0'><pointer><normal><image id='img'/></normal></pointer></tracker>");
  YTrackerLook look;
  // Preset to a value the XML does not contain: if Read took the attribute, 7 would turn into 0.
  look.resizepointerx = 7;
  look.Read(*withoutPointer, *style);
  EXPECT_EQ(look.resizepointerx, 7);
  EXPECT_FALSE(look.pointer.states[0].defined);
}

TEST_F(ElementReaders, ScrollBarsCopyTheirDarkSetsAndBoundTheLocator) {
  auto style = StyleWithImages("", {{"img", TGABytes(10, 40, 0xFF808080), false}});
  auto element = Node("<hscrollbar arrowsize='20'><image><normal><image id='img'/></normal></image>"
                      "<locator><normal><image id='img'/></normal></locator></hscrollbar>");
  YScrollBarLook look;
  look.Read(*element, *style);
  // The XML has no dark set, so its one image has to come from the normal set.
  ASSERT_EQ(look.imagedark.states[0].images.GetCount(), 1);
  EXPECT_NE(&look.imagedark.states[0].images.First().bitmap, &look.image.states[0].images.First().bitmap);
  // Emptying the source set proves that the copy owns its images and does not refer to the
  // originals.
  look.image.Clear();
  EXPECT_EQ(look.imagedark.states[0].images.GetCount(), 1);
  // The locator may not shrink below its image or below 16, whichever is larger. The 10 by 40
  // image gives 16 by 40, and a bar without any image gives 16 by 16.
  EXPECT_EQ(look.minimalLocatorSize.width, 16);
  EXPECT_EQ(look.minimalLocatorSize.height, 40);
  EXPECT_EQ(look.arrowSize.width, 20);
  EXPECT_EQ(look.scrollBarSize, 12);
  auto bare = Node("<vscrollbar/>");
  YScrollBarLook empty;
  empty.Read(*bare, *style);
  EXPECT_EQ(empty.minimalLocatorSize.width, 16);
  EXPECT_EQ(empty.minimalLocatorSize.height, 16);
}

TEST_F(ElementReaders, CaptionsScaleTheirMetricsByThePanelsOversampling) {
  auto style = StyleWithImages("", {{"big", TGABytes(8, 8, 0xFF808080), false}});
  struct Row {
    const char* xml;
    // An image height that is not written follows the caption height, and an unknown font name
    // falls back to font 0. In the last row the panel's image has oversampling 2, so 60 / 2 = 30
    // for both heights.
    std::int32_t captionheight, captionimageheight, captionfont;
  } rows[] = {
      {"<panel><normalcaption captionheight='30'/></panel>", 30, 30, 0},
      {"<panel><normalcaption captionheight='30' captionimageheight='20' captionfont='Bold'/></panel>", 30, 20, 1},
      {"<panel><normalcaption captionfont=''/></panel>", 0, 0, 0},
      {"<panel><normalcaption captionfont='nosuch'/></panel>", 0, 0, 0},
      {"<panel><image><normal><image id='big' Oversampling='2'/></normal></image>"
       "<normalcaption captionheight='60'/></panel>",
       30, 30, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.xml);
    auto element = Node(row.xml);
    YPanelLook look;
    look.Read(*element, *style);
    EXPECT_EQ(look.normalCaption.captionheight, row.captionheight);
    EXPECT_EQ(look.normalCaption.captionimageheight, row.captionimageheight);
    EXPECT_EQ(look.normalCaption.captionfont, row.captionfont);
    EXPECT_TRUE(look.normalCaption.captiontextcolorbw);
    EXPECT_TRUE(look.normalCaption.centertext);
  }
  // Above scale 1 only the part of a border beyond the shape's frame grows.
  auto larger = StyleWithImages(ResizeAttribute(2.0), {});
  auto element = Node("<panel><smallcaption contentleftborder='5' topborder='3'>"
                      "<normal rectangleborderx='1'/></smallcaption></panel>");
  YPanelLook look;
  look.Read(*element, *larger);
  // A set without images keeps its frame inset as written: 1 + ScaleX(5 - 1).
  EXPECT_EQ(look.smallCaption.contentborder.left, 9);
  // No vertical frame inset is written, so the whole border grows: 3 * 2 = 6.
  EXPECT_EQ(look.smallCaption.topborder, 6);
}

}  // namespace
