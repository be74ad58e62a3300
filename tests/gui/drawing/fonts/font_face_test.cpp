#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

#include "foundation/streams/YMemoryStream.h"
#include "gui/drawing/fonts/FontFolders.h"
#include "gui/drawing/fonts/SameGlyphs.h"
#include "gui/drawing/fonts/YFontFace.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "support/ExpectException.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void LoadBytes(YFont& font, const std::string& bytes, double height, bool bold = false, bool italic = false) {
  YMemoryStream stream;
  stream.Attach(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  font.LoadFromMemory(stream, bold, italic, height, 0);
}

YFontRequest Request(const char* family, double height, bool bold = false, bool italic = false, bool allowOther = false) {
  YFontRequest request;
  request.Family = YString::Literal(family);
  request.Height = height;
  request.Bold = bold;
  request.Italic = italic;
  request.AllowOtherStyle = allowOther;
  return request;
}

class FontFaces : public FontFolders {
 protected:
  void SetUp() override {
    FontFolders::SetUp();
    AddDejaVu("DejaVuSans.ttf", "Fonts/DejaVuSans.ttf");
    AddDejaVu("DejaVuSans-Bold.ttf", "Fonts/DejaVuSans-Bold.ttf");
  }
};

TEST_F(FontFaces, TwoAssignsShareOneFaceFreedAfterTwoReleases) {
  YFont first, second;
  first.Assign(Request("DejaVu Sans Book", 12));
  second.Assign(Request("dejavu sans book", 12));
  ASSERT_NE(first.GetFace(), nullptr);
  EXPECT_EQ(first.GetFace(), second.GetFace());
  EXPECT_EQ(first.GetFace()->GetReferenceCount(), 2);
  EXPECT_EQ(YFontFace::GetSharedFaceCount(), 1);
  first.Clear();
  EXPECT_EQ(YFontFace::GetSharedFaceCount(), 1);
  EXPECT_EQ(second.GetFace()->GetReferenceCount(), 1);
  second.Clear();
  EXPECT_EQ(YFontFace::GetSharedFaceCount(), 0);
}

// A reopened editor finds the faces of the closed one with the glyphs it rendered; keeps nest, and
// the last one's end deletes only the faces nobody holds.
TEST_F(FontFaces, KeptFacesOutliveTheirLastHolderUntilTheLastKeepEnds) {
  YFontFace::KeepUnusedFaces();
  YFontFace::KeepUnusedFaces();
  YFont font, held;
  font.Assign(Request("DejaVu Sans Book", 12));
  held.Assign(Request("DejaVu Sans Book", 14));
  YFontFace* face = font.GetFace();
  ASSERT_NE(face, nullptr);
  const YGlyph* rendered = face->GetGlyph(u'a');
  const YGlyph* renderedAbove = face->GetGlyph(u'\u0411');
  font.Clear();
  EXPECT_EQ(YFontFace::GetSharedFaceCount(), 2);
  EXPECT_EQ(face->GetReferenceCount(), 0);

  font.Assign(Request("DejaVu Sans Book", 12));
  EXPECT_EQ(font.GetFace(), face);
  EXPECT_EQ(face->GetReferenceCount(), 1);
  EXPECT_EQ(face->FindLoadedGlyph(u'a'), rendered) << "not rendered again";
  EXPECT_EQ(face->GetGlyph(u'\u0411'), renderedAbove);
  font.Clear();

  YFontFace::StopKeepingUnusedFaces();
  EXPECT_EQ(YFontFace::GetSharedFaceCount(), 2) << "one keep is still in force";
  YFontFace::StopKeepingUnusedFaces();
  EXPECT_EQ(YFontFace::GetSharedFaceCount(), 1) << "the held face stays";
  EXPECT_EQ(held.GetFace()->GetReferenceCount(), 1);
  YFontFace::StopKeepingUnusedFaces();
  held.Clear();
  EXPECT_EQ(YFontFace::GetSharedFaceCount(), 0) << "an unmatched end keeps nothing";
}

// Every size of a file, and every face of it made after the others went, opens over the bytes read
// the first time; the engine's stop forgets them.
TEST_F(FontFaces, AFileIsReadOnceWhileTheEngineRuns) {
  const std::int32_t before = YFontFace::GetReadFileCount();
  {
    YFont small, large, bold;
    small.Assign(Request("DejaVu Sans Book", 12));
    large.Assign(Request("DejaVu Sans Book", 30));
    bold.Assign(Request("DejaVu Sans", 12, true));
    ASSERT_NE(small.GetFace(), large.GetFace());
    EXPECT_EQ(YFontFace::GetReadFileCount(), before + 2);
    // A face over the shared bytes renders as one over its own copy of the file.
    YFont own;
    LoadBytes(own, ReadFile(folder.Native("Fonts/DejaVuSans.ttf")), 30);
    ExpectSameGlyphs(*large.GetFace(), *own.GetFace(), {u'a', u'W', u'\u00e9'});
  }
  EXPECT_EQ(YFontFace::GetSharedFaceCount(), 0);
  YFont again;
  again.Assign(Request("DejaVu Sans Book", 20));
  EXPECT_EQ(YFontFace::GetReadFileCount(), before + 2);
  again.Clear();
  Restart();
  again.Assign(Request("DejaVu Sans Book", 20));
  EXPECT_EQ(YFontFace::GetReadFileCount(), before + 3);
}

// Sizes and synthetic styles of one file, made in turn with glyphs rendered between the makes,
// render as faces opened alone over their own copies; they all share one FreeType face, which goes
// with the last of them.
TEST_F(FontFaces, SizesOfOneFileRenderAsFacesOpenedAlone) {
  const std::string bytes = ReadFile(folder.Native("Fonts/DejaVuSans.ttf"));
  struct Case {
    double height;
    bool bold;
    bool italic;
  };
  const Case cases[] = {{12, false, false}, {30, false, false}, {12, false, true}, {9.5, false, false},
                        {30, false, true},  {20, true, false},  {14, true, true},  {7, false, false}};
  std::vector<std::unique_ptr<YFont>> fonts;
  for (const Case& each : cases) {
    SCOPED_TRACE(testing::Message() << each.height << (each.bold ? " bold" : "") << (each.italic ? " italic" : ""));
    fonts.push_back(std::make_unique<YFont>());
    YFont& font = *fonts.back();
    font.Assign(Request("DejaVu Sans Book", each.height, each.bold, each.italic, true));
    ASSERT_EQ(font.GetFace()->Bold, each.bold);
    font.GetFace()->GetGlyph(u'o');
    YFont own;
    LoadBytes(own, bytes, each.height, each.bold, each.italic);
    EXPECT_EQ(font.GetFace()->LineHeight, own.GetFace()->LineHeight);
    EXPECT_EQ(font.GetFace()->Ascent, own.GetFace()->Ascent);
    ExpectSameGlyphs(*font.GetFace(), *own.GetFace(), {u'a', u'W', u'g', u'o', u'1', u'\u00e9'});
  }
  EXPECT_EQ(YFontFace::GetSharedFaceCount(), 8);
  EXPECT_EQ(YFontFace::GetFreeTypeFaceCount(), 1);
  fonts.erase(fonts.begin(), fonts.begin() + 2);
  EXPECT_EQ(YFontFace::GetFreeTypeFaceCount(), 1);
  // The faces left still render as they did.
  YFont own;
  LoadBytes(own, bytes, 30, false, true);
  ExpectSameGlyphs(*fonts[2]->GetFace(), *own.GetFace(), {u'k', u'Q'});
  fonts.clear();
  EXPECT_EQ(YFontFace::GetFreeTypeFaceCount(), 0);
}

TEST_F(FontFaces, SameRequestInOtherCaseKeepsTheFace) {
  YFont font;
  font.Assign(Request("DejaVu Sans Book", 12));
  YFontFace* face = font.GetFace();
  font.Assign(Request("DEJAVU SANS BOOK", 12));
  EXPECT_EQ(font.GetFace(), face);
  font.Assign(Request("DejaVu Sans Book", 14));
  EXPECT_NE(font.GetFace(), face);
  EXPECT_EQ(YFontFace::GetSharedFaceCount(), 1);
}

// The file can hold styles the request did not ask for (a plain request answered by a bold file):
// a reopened editor's same request still finds the kept face instead of adding one each time.
TEST_F(FontFaces, RequestOfOtherStylesThanTheFileKeepsItsFace) {
  YFontDescription boldFile;
  ASSERT_TRUE(YFontFace::DescribeFile(folder.Path("Fonts/DejaVuSans-Bold.ttf"), boldFile));
  ASSERT_TRUE(boldFile.Bold);
  YFontFace::KeepUnusedFaces();
  const bool styles[][2] = {{false, false}, {false, true}, {true, false}};
  for (const auto& style : styles) {
    SCOPED_TRACE(testing::Message() << "bold " << style[0] << " italic " << style[1]);
    YFontDescription request = boldFile;
    request.Bold = style[0];
    request.Italic = style[1];
    const std::int32_t before = YFontFace::GetSharedFaceCount();
    YFontFace* first = YFontFace::Acquire(request, 11, 0);
    const YGlyph* rendered = first->GetGlyph(u'a');
    first->Release();
    for (int reopen = 0; reopen < 3; ++reopen) {
      YFontFace* again = YFontFace::Acquire(request, 11, 0);
      EXPECT_EQ(again, first);
      EXPECT_EQ(again->FindLoadedGlyph(u'a'), rendered);
      again->Release();
    }
    EXPECT_EQ(YFontFace::GetSharedFaceCount(), before + 1);
  }
  YFontFace::StopKeepingUnusedFaces();
  EXPECT_EQ(YFontFace::GetSharedFaceCount(), 0);
}

TEST_F(FontFaces, SyntheticItalicSlantsTheGlyphBox) {
  YFont upright, slanted;
  upright.Assign(Request("DejaVu Sans Book", 24));
  slanted.Assign(Request("DejaVu Sans Book", 24, false, true, true));
  ASSERT_NE(slanted.GetFace(), upright.GetFace());
  EXPECT_TRUE(slanted.GetFace()->Italic);
  EXPECT_FALSE(slanted.GetFace()->Bold);
  const YGlyph* plain = upright.GetFace()->GetGlyph(u'l');
  const YGlyph* italic = slanted.GetFace()->GetGlyph(u'l');
  ASSERT_TRUE(plain->Mask && italic->Mask);
  // A quarter of the glyph's height to the right at the top.
  EXPECT_GE(italic->Mask->GetWidth(), plain->Mask->GetWidth() + plain->Mask->GetHeight() / 4 - 1);
  EXPECT_EQ(italic->AdvanceX, plain->AdvanceX);

  YFont bold;
  bold.Assign(Request("DejaVu Sans Book", 24, true, true, true));
  EXPECT_TRUE(bold.GetFace()->Bold && bold.GetFace()->Italic);
  EXPECT_EQ(bold.GetFace()->GetGlyph(u'l')->AdvanceX, plain->AdvanceX * 5 / 4);
}

TEST_F(FontFaces, GlyphRecords) {
  YFont font;
  font.Assign(Request("DejaVu Sans Book", 12));
  YFontFace& face = *font.GetFace();
  const YGlyph* high = face.GetGlyph(256);
  EXPECT_NE(high, face.GetGlyph(0));
  EXPECT_EQ(high, face.GetGlyph(256));
  EXPECT_NE(high->GlyphIndex, 0u);
  EXPECT_NE(face.GetGlyph(256 + 32), high);

  for (char16_t missing : {u'\uE000', u'\xD800'}) {
    const YGlyph* glyph = face.GetGlyph(missing);
    EXPECT_TRUE(glyph->Loaded);
    EXPECT_EQ(glyph->GlyphIndex, 0u);
    EXPECT_EQ(glyph->AdvanceX, 0);
    EXPECT_EQ(glyph->Mask, nullptr);
  }
  const YGlyph* space = face.GetGlyph(u' ');
  EXPECT_GT(space->AdvanceX, 0);
  EXPECT_EQ(space->Mask, nullptr);
  EXPECT_GT(face.LineHeight, 0);
  EXPECT_EQ(face.LineHeight, std::max(face.Ascent + face.Descent, face.LineHeight));
}

std::vector<std::int64_t> triedHeights;
std::int32_t RefuseAbove10(FT_FaceRec_*, std::int64_t, std::int64_t height, std::int64_t& lineHeight) {
  triedHeights.push_back(height);
  lineHeight = height <= 10 * 64 ? 640 : 0;
  return height <= 10 * 64 ? 0 : 6;
}
std::int32_t RefuseAll(FT_FaceRec_*, std::int64_t, std::int64_t height, std::int64_t& lineHeight) {
  triedHeights.push_back(height);
  lineHeight = 0;
  return 0;
}

TEST_F(FontFaces, RefusedSizeRetriesAtNineTenths) {
  const std::string bytes = ReadFile(std::string(kDejaVuFolder) + "DejaVuSans.ttf");
  YFont font;
  triedHeights.clear();
  YFontFace::SetCharSizeCall(&RefuseAbove10);
  LoadBytes(font, bytes, 12);
  YFontFace::SetCharSizeCall(nullptr);
  // 12, then 0.9 in single precision twice, in 26.6.
  const double factor = 0.8999999761581421;
  const double second = 12 * factor;
  const double third = second * factor;
  EXPECT_EQ(triedHeights, (std::vector<std::int64_t>{768, static_cast<std::int64_t>(second * 64),
                                                     static_cast<std::int64_t>(third * 64)}));
  EXPECT_DOUBLE_EQ(font.GetFace()->Height, third);

  triedHeights.clear();
  YFontFace::SetCharSizeCall(&RefuseAll);
  ExpectYException([&] { LoadBytes(font, bytes, 2); }, "Unable to accept required font size.");
  YFontFace::SetCharSizeCall(nullptr);
  EXPECT_EQ(triedHeights.size(), 7u);
}

// A bitmap font of one strike, 10 pixels (8 up, 2 down), with one glyph: a face of fixed sizes,
// which FreeType gives only the height its strike rounds to.
constexpr const char* kFixedTenPixels =
    "STARTFONT 2.1\n"
    "FONT -Test-Fixed-Medium-R-Normal--10-100-72-72-C-60-ISO10646-1\n"
    "SIZE 10 72 72\n"
    "FONTBOUNDINGBOX 6 10 0 -2\n"
    "STARTPROPERTIES 4\n"
    "FAMILY_NAME \"Test Fixed\"\n"
    "PIXEL_SIZE 10\n"
    "FONT_ASCENT 8\n"
    "FONT_DESCENT 2\n"
    "ENDPROPERTIES\n"
    "CHARS 1\n"
    "STARTCHAR A\n"
    "ENCODING 65\n"
    "SWIDTH 600 0\n"
    "DWIDTH 6 0\n"
    "BBX 6 10 0 -2\n"
    "BITMAP\n"
    "30\n48\n84\n84\nFC\n84\n84\n84\n00\n00\n"
    "ENDCHAR\n"
    "ENDFONT\n";

TEST_F(FontFaces, AFixedSizeFaceTakesItsStrikeOrRefusesTheSize) {
  struct Case {
    double asked;
    bool taken;
    double height;
  };
  // 11 is tried at 9.9 and 12 at 9.72 after 10.8, both of which round to the strike; 5 falls to 1
  // unmatched; a pixel size is not retried.
  const Case cases[] = {{10, true, 10}, {11, true, 10}, {12, true, 10}, {30, true, 10},
                        {5, false, 0},  {-10, true, -10}, {-12, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    YFont font;
    if (!c.taken) {
      ExpectYException([&] { LoadBytes(font, kFixedTenPixels, c.asked); }, "Unable to accept required font size.");
      // Empty rather than sized at a tried height the metrics never saw.
      ASSERT_NE(font.GetFace(), nullptr);
      EXPECT_FALSE(font.GetFace()->IsOpen());
      EXPECT_EQ(font.GetFace()->LineHeight, 0);
      continue;
    }
    LoadBytes(font, kFixedTenPixels, c.asked);
    const YFontFace& face = *font.GetFace();
    EXPECT_DOUBLE_EQ(face.Height, c.height);
    EXPECT_EQ(face.Ascent, 8);
    EXPECT_EQ(face.Descent, 2);
    EXPECT_EQ(face.LineHeight, 10);
    // The strike's glyph, 6 pixels wide, in 26.6.
    EXPECT_EQ(font.GetFace()->GetGlyph(u'A')->AdvanceX, 6 * 64);
  }
}

// The strike's glyph is one bit a pixel: drawn at full level it covers exactly the pixels of its
// set bits (the glyph's top is the line's top, its left the line's start) and nothing else.
TEST_F(FontFaces, AOneBitGlyphDrawsItsBitsAndNothingElse) {
  YFont font;
  LoadBytes(font, kFixedTenPixels, 10);
  constexpr std::uint8_t kRows[] = {0x30, 0x48, 0x84, 0x84, 0xFC, 0x84, 0x84, 0x84, 0x00, 0x00};
  constexpr std::int32_t kWidth = 9, kHeight = 12;
  YAlphaMask mask;
  mask.SetSize(YSize{kWidth, kHeight});
  mask.Fill(0);
  mask.DrawText(YRect{0, 0, kWidth - 1, kHeight - 1}, YString("A"), font, 0, 255);
  for (std::int32_t y = 0; y < kHeight; ++y) {
    for (std::int32_t x = 0; x < kWidth; ++x) {
      const bool set = y < 10 && x < 6 && (kRows[y] >> (7 - x) & 1) != 0;
      EXPECT_EQ(mask.GetCoverage()[y * kWidth + x], set ? 255 : 0) << "x " << x << ", y " << y;
    }
  }
}

TEST_F(FontFaces, ARefusedSizeKeepsTheSizeTheFaceHad) {
  const std::string bytes = ReadFile(std::string(kDejaVuFolder) + "DejaVuSans.ttf");
  YFont font;
  LoadBytes(font, bytes, 12);
  YFontFace& face = *font.GetFace();
  const std::int32_t ascent = face.Ascent, descent = face.Descent, lineHeight = face.LineHeight;
  triedHeights.clear();
  YFontFace::SetCharSizeCall(&RefuseAll);
  ExpectYException([&] { face.SetSize(30, 0); }, "Unable to accept required font size.");
  YFontFace::SetCharSizeCall(nullptr);
  // Every lowered height, then the face's own again.
  ASSERT_GE(triedHeights.size(), 2u);
  EXPECT_EQ(triedHeights.front(), 30 * 64);
  EXPECT_EQ(triedHeights.back(), 12 * 64);
  EXPECT_DOUBLE_EQ(face.Height, 12);
  EXPECT_EQ(face.Ascent, ascent);
  EXPECT_EQ(face.Descent, descent);
  EXPECT_EQ(face.LineHeight, lineHeight);
}

TEST_F(FontFaces, ASizeTakenLowerIsSharedUnderTheSizeAsked) {
  YFontFace::SetCharSizeCall(&RefuseAbove10);
  YFont first, second;
  first.Assign(Request("DejaVu Sans Book", 12));
  second.Assign(Request("DejaVu Sans Book", 12));
  YFontFace::SetCharSizeCall(nullptr);
  ASSERT_NE(first.GetFace(), nullptr);
  EXPECT_LT(first.GetFace()->Height, 10.0);
  EXPECT_EQ(first.GetFace(), second.GetFace());
  EXPECT_EQ(YFontFace::GetSharedFaceCount(), 1);
}

// A size refused on the way in leaves the font as it was: asked again once it is taken, the font
// takes the face of that size rather than keeping the one it had.
TEST_F(FontFaces, ARefusedRequestLeavesTheFontAsItWas) {
  YFont font;
  font.Assign(Request("DejaVu Sans Book", 12));
  ASSERT_NE(font.GetFace(), nullptr);
  YFontFace::SetCharSizeCall(&RefuseAll);
  ExpectYException([&] { font.Assign(Request("DejaVu Sans Book", 30)); }, "Unable to accept required font size.");
  YFontFace::SetCharSizeCall(nullptr);
  ASSERT_NE(font.GetFace(), nullptr);
  EXPECT_DOUBLE_EQ(font.Height, 12);
  EXPECT_DOUBLE_EQ(font.GetFace()->Height, 12);
  font.Assign(Request("DejaVu Sans Book", 30));
  EXPECT_DOUBLE_EQ(font.Height, 30);
  EXPECT_DOUBLE_EQ(font.GetFace()->Height, 30);
}

TEST_F(FontFaces, AbsurdSizes) {
  const std::string bytes = ReadFile(std::string(kDejaVuFolder) + "DejaVuSans.ttf");
  YFont font;
  LoadBytes(font, bytes, 0);
  EXPECT_GE(font.GetFace()->LineHeight, 1);
  LoadBytes(font, bytes, -5);
  EXPECT_GE(font.GetFace()->LineHeight, 5);
  EXPECT_LE(font.GetFace()->LineHeight, 7);
  LoadBytes(font, bytes, 1e9);
  EXPECT_LE(font.GetFace()->Height, 4096);
  EXPECT_GT(font.GetFace()->Height, 3000);
  ExpectYException([&] { LoadBytes(font, bytes, std::nan("")); }, "Unable to accept required font size.");
  LoadBytes(font, bytes, 1e300);
  EXPECT_LE(font.GetFace()->Height, 4096);
  ExpectYException([&] { LoadBytes(font, bytes, HUGE_VAL); }, "Unable to accept required font size.");
}

TEST_F(FontFaces, BadFontFilesOnLoad) {
  const std::string bytes = ReadFile(std::string(kDejaVuFolder) + "DejaVuSans.ttf");
  YFont font;
  // FreeType tells a cut-off file by how much of it is left.
  for (std::size_t length : {std::size_t{12}, std::size_t{2000}, bytes.size() / 2}) {
    try {
      LoadBytes(font, bytes.substr(0, length), 12);
      // A file cut in its glyph data may still open; its glyphs must not crash.
      font.GetFace()->GetGlyph(u'a');
    } catch (const YException& error) {
      EXPECT_EQ(Printable(error.GetMessage()).rfind("Invalid file contents. ", 0), 0u) << Printable(error.GetMessage());
      EXPECT_EQ(error.GetCode(), kErrorStreamData);
    }
  }
  // The font keeps an empty face that measures nothing.
  ASSERT_NE(font.GetFace(), nullptr);
  EXPECT_EQ(font.GetTextWidth(YString("abc")), 0);
  std::mt19937 random(7);
  std::string noise(4096, '\0');
  for (char& byte : noise) byte = static_cast<char>(random());
  ExpectYException([&] { LoadBytes(font, noise, 12); }, "Invalid file contents. Unknown font file format.",
                   kErrorStreamData);
  ExpectYException([&] { LoadBytes(font, std::string(), 12); }, "Invalid file contents. Unknown font file format.",
                   kErrorStreamData);
}

}  // namespace
