/*
 * Checks which colour a category name gets, by rows that run once from 8-bit text and once from a
 * copy, plus a test that pins the default colour.
 */
#include "foundation/graphics/CategoryColor.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/ColorPrinting.h"
#include "support/StringPrinting.h"

namespace {

struct CategoryRow {
  const char* name;
  YColor color;
};

void PrintTo(const CategoryRow& row, std::ostream* out) { *out << '\'' << row.name << '\''; }

class CategoryColors : public testing::TestWithParam<CategoryRow> {};

TEST_P(CategoryColors, GiveTheColour) {
  EXPECT_EQ(CategoryColor(YString::Literal(GetParam().name)), GetParam().color);
  EXPECT_EQ(CategoryColor(YString::FromLatin1(GetParam().name)), GetParam().color);
}

// "Dynamics" counts only as a whole name, so "Dynamics 2" falls through to the default, while "eq"
// and "FX" also match as parts of a longer name. Case is ignored, and an empty name gets the
// default.
INSTANTIATE_TEST_SUITE_P(
    Rows, CategoryColors,
    testing::Values(CategoryRow{"Dynamics", YColor::FromRGB(127, 93, 0)}, CategoryRow{"dynamics", YColor::FromRGB(127, 93, 0)},
                    CategoryRow{"Stereo", YColor::FromRGB(0, 127, 125)}, CategoryRow{"Stomps FX", YColor::FromRGB(127, 93, 0)},
                    // Accents are folded for whole names only.
                    CategoryRow{"St\xE9reo", YColor::FromRGB(0, 127, 125)},
                    CategoryRow{"Tape Delay", YColor::FromRGB(114, 127, 0)},
                    // Exact rows win over parts ("Stomps FX" holds "FX"), and parts go in order:
                    // "Reverb" comes before "FX".
                    CategoryRow{"Reverb FX", YColor::FromRGB(114, 127, 0)}, CategoryRow{"My FX", YColor::FromRGB(127, 0, 0)},
                    CategoryRow{"Parametric eq", YColor::FromRGB(0, 127, 27)},
                    CategoryRow{"Dynamics 2", YColor::FromRGB(79, 108, 127)},
                    CategoryRow{"Analyzer", YColor::FromRGB(79, 108, 127)}, CategoryRow{"", YColor::FromRGB(79, 108, 127)}));

TEST(CategoryColor, TheDefaultIsTheMarkerCallersTestFor) {
  // The number spells alpha 255 and then 79, 108, 127, the colour of the default rows above.
  // Callers compare against it, so another category must not use it.
  EXPECT_EQ(kDefaultCategoryColor.ToARGB(), 0xFF4F6C7Fu);
  EXPECT_EQ(CategoryColor(YString("Analyzer")), kDefaultCategoryColor);
}

}  // namespace
