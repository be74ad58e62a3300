/*
 * Feeds attribute rows to the readers of slicing and shape records and compares the filled records
 * with expected values. Each reader takes a template record from the level above, and the rows
 * separate what an absent, an empty and an unknown attribute do with it. The corner rule is a step
 * of its own, called on a record already filled. The last test chains two reads, with the first
 * result as the template of the second.
 */
#include "StateImageFixtures.h"
#include "gui/styles/YImageSlicing.h"
#include "gui/styles/YRectangleShape.h"

namespace {

class StyleSlicing : public StyleFonts {};

TEST(SlicingReading, FillsKeepTheTemplateWhenEmptyAndStretchWhenUnknown) {
  YImageSlicing templ;
  templ.hfill = 3;
  templ.vfill = 2;
  templ.fill = 4;
  templ.oversampling = 4;
  // No row writes minw, so the 9 found in each record shows that the template was copied.
  templ.minw = 9;
  struct Row {
    const char* attributes;
    std::uint8_t hfill, vfill, fill;
    // The template holds 4, yet a row that does not write Oversampling expects 1: this field is
    // not inherited.
    std::int32_t oversampling;
  } rows[] = {
      {"", 3, 2, 4, 1},
      {"hfill='' vfill='nosuch' fill='HPATTERN'", 3, 0, 1, 1},
      {"hfill='Disabled' Oversampling='3'", 4, 2, 4, 3},
      // Below 1 it could only divide by zero.
      {"Oversampling='0'", 3, 2, 4, 1},
      {"Oversampling='-3'", 3, 2, 4, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.attributes);
    auto element = Node(std::string("<e ") + row.attributes + "/>");
    YImageSlicing record;
    YImageSlicing::Read(record, *element, templ);
    EXPECT_EQ(record.hfill, row.hfill);
    EXPECT_EQ(record.vfill, row.vfill);
    EXPECT_EQ(record.fill, row.fill);
    EXPECT_EQ(record.oversampling, row.oversampling);
    EXPECT_EQ(record.minw, 9);
  }
}

TEST(SlicingReading, AnImageUsedBelowTwiceItsCornersGetsOnePixelMore) {
  // Columns are corner, minimum given, minimum expected. Corner 10 needs 2 * 10 + 1 = 21, so 5
  // rises to 21 while 22 stays; corner 0 still lifts 0 to 1.
  const std::int32_t cases[][3] = {{10, 5, 21}, {10, 21, 21}, {10, 22, 22}, {0, 0, 1}, {0, 4, 4}};
  for (const auto& c : cases) {
    YImageSlicing slicing;
    slicing.hcorner = c[0];
    slicing.vcorner = c[0];
    slicing.minw = c[1];
    slicing.minh = c[1];
    slicing.ApplyCornerRule();
    EXPECT_EQ(slicing.minw, c[2]) << c[0] << ' ' << c[1];
    EXPECT_EQ(slicing.minh, c[2]);
  }
}

TEST_F(StyleSlicing, ShapeVocabulariesFallBackPerAttribute) {
  auto style = StyleWithImages("", {});
  YRectangleShape templ;
  templ.op = 5;
  templ.gradienttype = 4;
  templ.cornertype = 9;
  templ.inversion = 0;
  templ.color = 0x11223344;
  // Written empty, op and color keep the template's value, while the other three fall to the same
  // 2, 1 and 3 as for an unknown word. Six colour digits come out opaque; with eight the last pair
  // is the alpha, so FF800080 becomes 0x80FF8000.
  struct Row {
    const char* attributes;
    std::int32_t op, gradienttype, cornertype, inversion;
    std::uint32_t color;
  } rows[] = {
      {"", 5, 4, 9, 0, 0x11223344},
      {"op='' gradienttype='' cornertype='' inversion='' color=''", 5, 2, 1, 3, 0x11223344},
      {"op='nosuch' gradienttype='nosuch' cornertype='nosuch' inversion='nosuch'", 1, 2, 1, 3, 0x11223344},
      {"op='screen' gradienttype='horizontal' cornertype='Triangle exterior' inversion='By the parent'", 4, 4, 10, 2,
       0x11223344},
      {"op='None' color='FF8000'", 0, 4, 9, 0, 0xFFFF8000},
      {"color='FF800080'", 5, 4, 9, 0, 0x80FF8000},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.attributes);
    auto element = Node(std::string("<e ") + row.attributes + "/>");
    YRectangleShape shape;
    YRectangleShape::Read(shape, *element, *style, templ);
    EXPECT_EQ(shape.op, row.op);
    EXPECT_EQ(shape.gradienttype, row.gradienttype);
    EXPECT_EQ(shape.cornertype, row.cornertype);
    EXPECT_EQ(shape.inversion, row.inversion);
    EXPECT_EQ(shape.color, row.color);
  }
  auto numbers = Node("<e alpha='300' minimalsizebycorners='256' linewidth='3' gradient='-1'/>");
  YRectangleShape shape;
  YRectangleShape::Read(shape, *numbers, *style, YRectangleShape());
  // Byte and flag fields keep the low eight bits: 300 - 256 = 44, and 256 leaves 0, which is
  // false.
  EXPECT_EQ(shape.alpha, 44);
  EXPECT_FALSE(shape.minimalsizebycorners);
  EXPECT_EQ(shape.linewidth, 3);
  EXPECT_EQ(shape.gradient, -1);
}

TEST_F(StyleSlicing, InvertedColoursTurnOnlyWhereTheyAreWritten) {
  auto style = StyleWithImages("InvertColors=\"1\"", {});
  auto element = Node("<e color='FFFFFF' rectanglecolor='000000'/>");
  YRectangleShape written;
  YRectangleShape::Read(written, *element, *style, YRectangleShape());
  EXPECT_EQ(written.color, 0xFF000000u);
  EXPECT_EQ(written.rectanglecolor, 0xFFFFFFFFu);
  // An inherited colour was inverted where it was written, once.
  auto below = Node("<e/>");
  YRectangleShape inherited;
  // A second inversion would turn color back to white and rectanglecolor back to black.
  YRectangleShape::Read(inherited, *below, *style, written);
  EXPECT_EQ(inherited.color, 0xFF000000u);
  EXPECT_EQ(inherited.rectanglecolor, 0xFFFFFFFFu);
}

}  // namespace
