#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "ImageFileFixtures.h"
#include "foundation/system/YException.h"
#include "gui/drawing/files/YImageRepository.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/files/YImageSet.h"

namespace {

Bytes SolidYIMG(std::int32_t width, std::int32_t height, std::uint32_t color) {
  std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height), color);
  return WriteYIMGType0(width, height, pixels.data());
}

YImageAdjustment Tinted() {
  YImageAdjustment adjustment;
  adjustment.enabled = true;
  adjustment.brightness = 0.25;
  return adjustment;
}

TEST(ImageRepository, RegisteredDataIsDecodedOnceOnFirstUse) {
  const Bytes file = SolidYIMG(6, 4, 0xFF102030);
  YImageRepository repository;
  repository.RegisterData(YString("Knob"), file.data(), static_cast<std::int32_t>(file.size()));
  YImageRepository::Image* image = repository.Find(YString("KNOB"));
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(image->IsLoaded());
  EXPECT_EQ(image->PeekBitmap().GetWidth(), 6);
  EXPECT_TRUE(image->PeekBitmap().IsSizedWithoutPixels());
  const std::int64_t before = YImageRepository::GetDecodeCount();
  EXPECT_EQ(image->GetBitmap().GetPixels()[0], 0xFF102030u);
  EXPECT_EQ(&image->GetBitmap(), &image->GetBitmap());
  EXPECT_EQ(YImageRepository::GetDecodeCount(), before + 1);
}

TEST(ImageRepository, BadDataFailsAtRegistrationOrOnceAtDecode) {
  YImageRepository repository;
  const Bytes bad(36, 0);
  EXPECT_THROW(repository.RegisterData(YString("bad"), bad.data(), 36), YException);
  EXPECT_EQ(repository.Find(YString("bad")), nullptr);
  const Bytes header = YIMGHeader(4, 4, 0, 0, 100, 0);
  repository.RegisterData(YString("cut"), header.data(), static_cast<std::int32_t>(header.size()));
  YImageRepository::Image* image = repository.Find(YString("cut"));
  try {
    image->GetBitmap();
    FAIL();
  } catch (const YException& error) {
    EXPECT_EQ(error.GetMessage(), "Error loading image from a data storage.");
  }
  EXPECT_NO_THROW(image->GetBitmap());
  EXPECT_FALSE(image->GetBitmap().IsSizedWithoutPixels());
}

struct SkinFolder {
  // One folder per test: the test shards run side by side.
  std::string path = ::testing::TempDir() + "skin_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  SkinFolder() { std::system(("mkdir -p " + path).c_str()); }
  ~SkinFolder() { std::system(("rm -rf " + path).c_str()); }
  void Put(const char* name, const Bytes& bytes) const {
    std::ofstream(path + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  YString Name() const { return YString::FromLatin1(path.c_str()); }
};

TEST(ImageSet, AdjustedCopiesAreNamedByTheirKeyAndShared) {
  const SkinFolder folder;
  folder.Put("knob.yimg", SolidYIMG(8, 8, 0xFF404040));
  YImageRepository style;
  YImageSet first;
  YImageSet second;
  ASSERT_TRUE(first.AddImage(YString("knob"), &style, Tinted(), folder.Name()));
  ASSERT_TRUE(second.AddImage(YString("knob"), &style, Tinted(), folder.Name()));
  EXPECT_EQ(style.GetCount(), 2);
  YString key;
  Tinted().GetKey(key);
  YString derived("knob#");
  derived.Append(key);
  YImageRepository::Image* adjusted = style.Find(derived);
  ASSERT_NE(adjusted, nullptr);
  EXPECT_EQ(first.GetEntry(0), adjusted);
  EXPECT_EQ(second.GetEntry(0), adjusted);
  EXPECT_EQ(adjusted->PeekBitmap().GetWidth(), 8);
  YBitmap expected(YSize{1, 1});
  expected.Fill(0xFF404040);
  Tinted().Apply(expected);
  EXPECT_EQ(adjusted->GetBitmap().GetPixels()[0], expected.GetPixels()[0]);
  EXPECT_EQ(style.Find(YString("knob"))->GetBitmap().GetPixels()[0], 0xFF404040u);

  // Enabled but changing nothing: the plain image, no "#" name.
  YImageAdjustment idle;
  idle.enabled = true;
  idle.color = YColor::FromRGB(1, 2, 3, 0);
  YImageSet plain;
  ASSERT_TRUE(plain.AddImage(YString("knob"), &style, idle, folder.Name()));
  EXPECT_EQ(plain.GetEntry(0), style.Find(YString("knob")));
  EXPECT_EQ(style.GetCount(), 2);
}

TEST(ImageSet, FilesByTypeAndMissingImages) {
  const SkinFolder folder;
  PNGPicture picture{2, 1, 6, 8, false, {1, 2, 3, 4, 5, 6, 7, 8}, {}, {}};
  folder.Put("only.png", EncodePNG(picture));
  YImageRepository style;
  YImageSet set;
  EXPECT_FALSE(set.AddImage(YString("nowhere"), nullptr, YImageAdjustment(), folder.Name()));
  EXPECT_FALSE(set.AddImage(YString("nowhere"), &style, YImageAdjustment(), folder.Name()));
  EXPECT_EQ(set.GetCount(), 0);
  EXPECT_EQ(set.GetForSize(10, true), nullptr);
  // No only.yimg: the PNG of the same name is loaded at once.
  ASSERT_TRUE(set.AddImage(YString("only"), &style, YImageAdjustment(), folder.Name()));
  EXPECT_TRUE(style.Find(YString("only"))->IsLoaded());
  EXPECT_EQ(set.GetForSize(1, false)->GetPixels()[0], 0x04010203u);
}

TEST(ImageSet, NumberedImagesStopAtTheFirstGap) {
  // The process-wide repository outlives the test: so must its data.
  static const Bytes file = SolidYIMG(8, 8, 0xFFFFFFFF);
  YImageRepository& global = GetGlobalImageRepository();
  for (const char* name : {"plugin", "dial", "dial2", "dial3", "dial5"}) {
    global.RegisterData(YString::Literal(name), file.data(), static_cast<std::int32_t>(file.size()));
  }
  struct Row {
    const char* name;
    std::int32_t count;
  };
  for (const Row row : {Row{"plugin", 1}, Row{"dial", 3}, Row{"", 0}, Row{"absent", 0}}) {
    SCOPED_TRACE(row.name);
    YImageSet set;
    set.AddNumberedImages(YString::Literal(row.name), nullptr, YImageAdjustment(), YString());
    EXPECT_EQ(set.GetCount(), row.count);
  }
  YImageSet set;
  set.AddNumberedImages(YString("dial"), nullptr, YImageAdjustment(), YString());
  EXPECT_EQ(set.GetEntry(0), global.Find(YString("dial3")));
  EXPECT_EQ(set.GetEntry(2), global.Find(YString("dial")));
}

class SizedSet : public ::testing::Test {
 protected:
  // Entries front to back of the given widths, square.
  void Fill(std::initializer_list<std::int32_t> widths) {
    for (auto it = std::rbegin(widths); it != std::rend(widths); ++it) {
      files.push_back(SolidYIMG(*it, *it, 0xFF000000u | static_cast<std::uint32_t>(*it)));
      repository.RegisterData(YString("x"), files.back().data(), static_cast<std::int32_t>(files.back().size()));
      set.InsertImage(0, repository.Find(YString("x")), false);
    }
  }
  std::vector<Bytes> files;
  YImageRepository repository;
  YImageSet set;
};

TEST_F(SizedSet, ClosestFitFrontToBack) {
  files.reserve(8);
  Fill({16, 32, 64});
  struct Row {
    std::int32_t size;
    std::int32_t width;
  };
  for (const Row row : {Row{30, 32}, Row{100, 64}, Row{10, 16}, Row{18, 16}, Row{19, 32}}) {
    EXPECT_EQ(set.GetForSize(row.size, false)->GetWidth(), row.width) << row.size;
  }
}

TEST_F(SizedSet, NarrowEntriesOnlyAsTheLastResort) {
  files.reserve(8);
  Fill({6, 7});
  EXPECT_EQ(set.GetForSize(1, false)->GetWidth(), 7);
  YImageSet other;
  other.InsertImage(0, set.GetEntry(0), false);
  other.InsertImage(0, set.GetEntry(1), false);
  EXPECT_EQ(other.GetForSize(1, true)->GetWidth(), 6);
}

TEST_F(SizedSet, HalvingMakesANewFrontEntryThatIsReused) {
  files.reserve(8);
  Fill({64});
  YBitmap* half = set.GetForSize(20, true);
  EXPECT_EQ(half->GetWidth(), 32);
  EXPECT_EQ(set.GetCount(), 2);
  EXPECT_EQ(set.GetForSize(20, true), half);
  EXPECT_EQ(set.GetCount(), 2);
  EXPECT_EQ(set.GetForSize(12, true)->GetWidth(), 16);
  EXPECT_EQ(set.GetCount(), 3);
}

// A half belongs to its image: every set that halves it (the controls of every editor) paints the
// one bitmap, made from compiled-in data while it is inflated, the data itself left undecoded.
TEST(ImageSet, EverySetHalvesAnImageIntoItsOneHalf) {
  std::vector<std::uint32_t> pixels(std::size_t{64} * 48);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint32_t>(i * 2654435761u);
  const Bytes file = WriteYIMGType0(64, 48, pixels.data());
  YImageRepository repository;
  repository.RegisterData(YString("strip"), file.data(), static_cast<std::int32_t>(file.size()));
  YImageRepository::Image* image = repository.Find(YString("strip"));
  const std::int64_t before = YImageRepository::GetDecodeCount();
  YBitmap* half = nullptr;
  for (int round = 0; round < 2; ++round) {
    YImageSet set;
    set.InsertImage(0, image, false);
    YBitmap* made = set.GetForSize(20, true);
    ASSERT_NE(made, nullptr);
    if (round == 0) half = made;
    EXPECT_EQ(made, half) << round;
  }
  EXPECT_FALSE(image->IsLoaded());
  EXPECT_EQ(YImageRepository::GetDecodeCount(), before + 1);
  YBitmap expected;
  expected.Halve(image->GetBitmap());
  ASSERT_EQ(half->GetWidth(), 32);
  ASSERT_EQ(half->GetHeight(), 24);
  EXPECT_EQ(std::memcmp(half->GetPixels(), expected.GetPixels(), std::size_t{32} * 24 * 4), 0);
  EXPECT_EQ(YImageRepository::GetDecodeCount(), before + 2);
  EXPECT_EQ(image->GetHalf()->GetBitmap().GetPixels(), half->GetPixels());
}

// A control paints its image from the same bitmap at every paint: a half the walk would skip is not
// made (14 wide for 7), and a size that takes more than one halving gets them all at once.
TEST_F(SizedSet, ASecondCallForASizeGivesWhatTheFirstGave) {
  struct Row {
    std::int32_t front;
    std::int32_t size;
    std::int32_t width;
    std::int32_t count;
  };
  const Row rows[] = {{14, 7, 14, 1}, {16, 7, 8, 2}, {64, 10, 8, 4}, {64, 20, 32, 2}, {64, 64, 64, 1}, {30, 5, 15, 2}};
  files.reserve(std::size(rows));
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.front << " for " << row.size);
    set.Clear();
    Fill({row.front});
    YBitmap* first = set.GetForSize(row.size, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetWidth(), row.width);
    EXPECT_EQ(set.GetForSize(row.size, true), first);
    EXPECT_EQ(set.GetCount(), row.count);
  }
}

// A skin drawn at another zoom: the set keeps the image stretched to the size, so that painting
// any rectangle of it in place is a copy with the pixels the stretched blit paints there.
TEST(ImageSet, AScaledCopyIsKeptForItsSizeAndPaintsAsTheStretchedImage) {
  std::vector<std::uint32_t> pixels(std::size_t{64} * 48);
  for (std::int32_t y = 0; y < 48; ++y)
    for (std::int32_t x = 0; x < 64; ++x)
      pixels[std::size_t(y) * 64 + std::size_t(x)] = 0xFF000000u | std::uint32_t(x * 4) << 16 | std::uint32_t(y * 5) << 8 | std::uint32_t((x * y) & 0xFF);
  const Bytes file = WriteYIMGType0(64, 48, pixels.data());
  YImageRepository repository;
  repository.RegisterData(YString("Skin"), file.data(), static_cast<std::int32_t>(file.size()));
  YImageSet set;
  set.InsertImage(0, repository.Find(YString("Skin")), false);
  YBitmap& source = *set.GetForSize(64, false);
  EXPECT_EQ(set.GetScaled(YSize{64, 48}, false), &source);

  const YBitmap* scaled = set.GetScaled(YSize{37, 29}, false);
  ASSERT_NE(scaled, nullptr);
  EXPECT_EQ(scaled->GetWidth(), 37);
  EXPECT_EQ(scaled->GetHeight(), 29);
  const std::uint32_t* made = scaled->GetPixels();
  EXPECT_EQ(set.GetScaled(YSize{37, 29}, false)->GetPixels(), made);

  // The whole stretched at an offset, against a part of the scaled copy blitted 1:1 there.
  YDrawerStyle* noStyle = nullptr;
  YBitmap stretched{YSize{50, 40}};
  stretched.Fill(0xFF000000u);
  YDrawerToYBitmap(noStyle, nullptr, &stretched).StretchBlt(YRect{5, 7, 41, 35}, source, YRect{0, 0, 63, 47}, 255, kPaintCopy);
  YBitmap copied{YSize{50, 40}};
  copied.Fill(0xFF000000u);
  YDrawerToYBitmap copier(noStyle, nullptr, &copied);
  copier.StretchBlt(YRect{5, 7, 41, 35}, *scaled, YRect{0, 0, 36, 28}, 255, kPaintCopy);
  for (std::int32_t y = 0; y < 40; ++y)
    for (std::int32_t x = 0; x < 50; ++x) ASSERT_EQ(copied.GetPixel(x, y), stretched.GetPixel(x, y)) << x << "," << y;

  EXPECT_EQ(set.GetScaled(YSize{20, 15}, false)->GetWidth(), 20);
}

// A compiled-in picture scaled before anything decoded it: stretched as its rows are inflated, kept
// with the image for every set, with the pixels a stretch of the whole decoded picture (or of its
// half) has; the picture itself stays undecoded.
TEST(ImageSet, AScaledCopyOfUndecodedDataIsStretchedWhileInflatedAndShared) {
  struct Case {
    YSize picture;
    YSize scaled;
    bool halving;
  };
  const Case cases[] = {
      {{64, 48}, {37, 29}, false},  // down, several bands of rows
      {{64, 48}, {101, 77}, false},  // up: rows read by several bands
      {{64, 48}, {20, 3}, false},    // rows skipped between bands
      {{64, 48}, {50, 1}, false},    // one row
      {{65, 47}, {30, 20}, true},    // odd sides: never halved
      {{64, 48}, {23, 17}, true},    // the half stretched
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(testing::Message() << row.picture.width << "x" << row.picture.height << " to " << row.scaled.width
                                    << "x" << row.scaled.height);
    std::vector<std::uint32_t> pixels(std::size_t(row.picture.width) * std::size_t(row.picture.height));
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint32_t(i * 2654435761u) | 0x40000000u;
    const Bytes file = WriteYIMGType0(row.picture.width, row.picture.height, pixels.data());
    YImageRepository repository;
    repository.RegisterData(YString("Skin"), file.data(), static_cast<std::int32_t>(file.size()));
    YImageSet first;
    YImageSet second;
    first.InsertImage(0, repository.Find(YString("Skin")), false);
    second.InsertImage(0, repository.Find(YString("Skin")), false);
    const YBitmap* scaled = first.GetScaled(row.scaled, row.halving);
    ASSERT_NE(scaled, nullptr);
    EXPECT_FALSE(repository.Find(YString("Skin"))->IsLoaded());
    EXPECT_EQ(second.GetScaled(row.scaled, row.halving), scaled);

    YBitmap decoded;
    decoded.LoadYIMGFromMemory(file.data(), static_cast<std::int32_t>(file.size()));
    const bool halved = row.halving && row.picture.width % 2 == 0 && row.picture.height % 2 == 0;
    if (halved) decoded.Halve(decoded);
    YBitmap expected{row.scaled};
    YRect whole{0, 0, row.scaled.width - 1, row.scaled.height - 1};
    expected.StretchCopy(whole, decoded, 0, 0, static_cast<float>(decoded.GetWidth() - 1),
                         static_cast<float>(decoded.GetHeight() - 1), 0xFF000000u, 1);
    ASSERT_EQ(scaled->GetWidth(), row.scaled.width);
    ASSERT_EQ(scaled->GetHeight(), row.scaled.height);
    for (std::int32_t y = 0; y < row.scaled.height; ++y)
      for (std::int32_t x = 0; x < row.scaled.width; ++x)
        ASSERT_EQ(scaled->GetPixel(x, y), expected.GetPixel(x, y)) << x << "," << y;
  }
}

// Damaged data is not stretched from what was inflated: the whole decode reports it, once.
TEST(ImageSet, AScaledCopyOfDamagedDataFailsAsItsDecode) {
  std::vector<std::uint32_t> pixels(std::size_t{32} * 32);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint32_t(i * 2654435761u);
  Bytes file = WriteYIMGType0(32, 32, pixels.data());
  file.resize(file.size() / 2);
  YImageRepository repository;
  repository.RegisterData(YString("Cut"), file.data(), static_cast<std::int32_t>(file.size()));
  YImageSet set;
  set.InsertImage(0, repository.Find(YString("Cut")), false);
  EXPECT_THROW(set.GetScaled(YSize{20, 20}, false), YException);
  EXPECT_TRUE(repository.Find(YString("Cut"))->IsLoaded());
}

// The image scaled as a control's set asks for it; null unless made at that size.
const YBitmap* ScaledAs(YImageSet& set, YImageRepository::Image* image, YSize asked, bool halving) {
  set.InsertImage(0, image, false);
  const YBitmap* made = set.GetScaled(asked, halving);
  return made != nullptr && made->GetWidth() == asked.width && made->GetHeight() == asked.height ? made : nullptr;
}

// A compiled-in picture registered with its prepared form, a YIMG block or the pixels as they
// are: a half of half the picture's sides is what the half decodes, a stretch is what a scaled
// copy of its own size decodes, and neither decodes the picture itself. The prepared pixels here
// differ from the picture's own, to show which was read; a half of any other size is ignored, and
// a stretch serves its own size alone.
TEST(ImageSet, APreparedFormIsDecodedInPlaceOfThePictureForItsSizeAlone) {
  struct Case {
    const char* what;
    YSize prepared;
    bool stretched;
    YSize asked;
    bool halving;
    bool fromPrepared;
    bool asPixels;
  };
  const Case cases[] = {
      {"the half", {32, 24}, false, {32, 24}, true, true, false},
      {"a half of another size", {31, 24}, false, {32, 24}, true, false, false},
      {"the stretch", {40, 30}, true, {40, 30}, false, true, false},
      {"a stretch asked at another size", {40, 30}, true, {37, 29}, false, false, false},
      {"the half as pixels", {32, 24}, false, {32, 24}, true, true, true},
      {"a half as pixels of another size", {32, 25}, false, {32, 24}, true, false, true},
      {"the stretch as pixels", {40, 30}, true, {40, 30}, false, true, true},
      {"a stretch as pixels asked at another size", {40, 30}, true, {37, 29}, false, false, true},
      {"pixels of no size", {0, 30}, true, {40, 30}, false, false, true},
  };
  std::vector<std::uint32_t> pixels(std::size_t{64} * 48);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint32_t(i * 2654435761u) | 0xFF000000u;
  const Bytes file = WriteYIMGType0(64, 48, pixels.data());
  constexpr std::uint32_t kMarker = 0xFF123456u;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    const Bytes shown = SolidYIMG(row.prepared.width, row.prepared.height, kMarker);
    // Never empty, so that prepared pixels of no size still point somewhere.
    const std::vector<std::uint32_t> shownPixels(
        std::max<std::size_t>(1, std::size_t(row.prepared.width) * std::size_t(row.prepared.height)), kMarker);
    YIMGPrepared prepared;
    if (row.asPixels) {
      prepared.pixels = reinterpret_cast<const std::uint8_t*>(shownPixels.data());
      prepared.pixelsSize = row.prepared;
    } else {
      prepared.data = shown.data();
      prepared.size = static_cast<std::int32_t>(shown.size());
    }
    prepared.stretched = row.stretched;
    YImageRepository repository;
    repository.RegisterData(YString("Skin"), file.data(), static_cast<std::int32_t>(file.size()), {}, prepared);
    YImageRepository::Image* image = repository.Find(YString("Skin"));
    YImageSet set;
    const YBitmap* made = ScaledAs(set, image, row.asked, row.halving);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(image->IsLoaded());
    const bool marked = made->GetPixel(row.asked.width / 2, row.asked.height / 2) == kMarker;
    EXPECT_EQ(marked, row.fromPrepared);
    // A half or a stretch prepared as pixels is drawn from where they lie.
    const bool inPlace = row.asPixels && row.fromPrepared;
    EXPECT_EQ(made->GetPixels() == shownPixels.data(), inPlace);
  }
}

// A compiled-in picture registered with pixels of its own size: they are the picture, drawn where
// they lie, and its half and scaled copies are made from them. The block's pixels here differ from
// them, to show that it is never inflated.
TEST(ImageSet, APictureCompiledInAsItsOwnPixelsIsDrawnWhereTheyLie) {
  std::vector<std::uint32_t> inBlock(std::size_t{64} * 48, 0xFF000000u);
  std::vector<std::uint32_t> own(inBlock.size());
  for (std::size_t i = 0; i < own.size(); ++i) own[i] = std::uint32_t(i * 2654435761u) | 0x80000000u;
  const Bytes file = WriteYIMGType0(64, 48, inBlock.data());
  YIMGPrepared prepared;
  prepared.pixels = reinterpret_cast<const std::uint8_t*>(own.data());
  prepared.pixelsSize = {64, 48};
  YImageRepository repository;
  repository.RegisterData(YString("Skin"), file.data(), static_cast<std::int32_t>(file.size()), {}, prepared);
  YImageRepository::Image* image = repository.Find(YString("Skin"));
  EXPECT_EQ(image->GetBitmap().GetPixels(), own.data());
  YBitmap picture{YSize{64, 48}};
  std::memcpy(YBitmapWriter(picture).Pixels(), own.data(), own.size() * 4);
  struct Case {
    YSize asked;
    bool halving;
  };
  const Case cases[] = {{{64, 48}, false}, {{32, 24}, true}, {{37, 29}, false}, {{23, 17}, true}};
  for (const Case& row : cases) {
    SCOPED_TRACE(testing::Message() << row.asked.width << "x" << row.asked.height << (row.halving ? " halving" : ""));
    YBitmap source;
    source.CopyFrom(picture);
    if (row.halving) source.Halve(picture);
    YBitmap expected{row.asked};
    YRect whole{0, 0, row.asked.width - 1, row.asked.height - 1};
    if (source.GetWidth() == row.asked.width && source.GetHeight() == row.asked.height) {
      expected.CopyFrom(source);
    } else {
      expected.StretchCopy(whole, source, 0, 0, static_cast<float>(source.GetWidth() - 1),
                           static_cast<float>(source.GetHeight() - 1), 0xFF000000u, 1);
    }
    YImageSet set;
    const YBitmap* made = ScaledAs(set, image, row.asked, row.halving);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(std::memcmp(made->GetPixels(), expected.GetPixels(), std::size_t(row.asked.width) * row.asked.height * 4), 0);
  }
}

}  // namespace
