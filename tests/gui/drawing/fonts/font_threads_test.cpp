#include <atomic>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "foundation/streams/YMemoryStream.h"
#include "gui/drawing/fonts/FontFolders.h"
#include "gui/drawing/fonts/SameGlyphs.h"
#include "gui/drawing/fonts/YFontFace.h"
#include "gui/drawing/images/YAlphaMask.h"

namespace {

std::string ReadFontBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FontThreads : public FontFolders {};

// Two painters render into their own masks with one shared face while the font list is scanned
// again; the painters' glyphs come out the same as on one thread.
TEST_F(FontThreads, RenderingInOneFaceWhileTheListIsScanned) {
  AddDejaVu("DejaVuSans.ttf", "Fonts/Sans.ttf");
  AddDejaVu("DejaVuSerif.ttf", "Fonts/Serif.ttf");
  YFont font;
  YFontRequest request;
  request.Family = YString("DejaVu Sans Book");
  request.Height = 13;
  font.Assign(request);
  YFont::DeleteSystemFonts();

  std::u16string units;
  for (char16_t c = 32; c < 127; ++c) units += c;
  for (char16_t c = 0x100; c < 0x180; ++c) units += c;
  const YString text = YString::FromUnits(units.data(), static_cast<std::int32_t>(units.size()));
  const YSize extent{600, 400};
  std::vector<std::uint32_t> sums(2, 0);
  std::atomic<std::int32_t> listed{0};
  std::vector<std::thread> threads;
  for (int painter = 0; painter < 2; ++painter) {
    threads.emplace_back([&, painter] {
      YAlphaMask mask;
      mask.SetSize(extent);
      mask.Fill(0);
      mask.DrawText(YRect{0, 0, extent.width - 1, extent.height - 1}, text, font, 0, 255);
      for (std::int32_t i = 0; i < extent.width * extent.height; ++i) sums[painter] += mask.GetCoverage()[i];
    });
  }
  threads.emplace_back([&] {
    YFont::EnsureSystemFonts();
    listed = YFont::GetSystemFontCount();
  });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(listed.load(), 2);
  EXPECT_GT(sums[0], 0u);
  EXPECT_EQ(sums[0], sums[1]);
}

// Two threads asking for the same face at once share one.
TEST_F(FontThreads, ConcurrentAssignsShareOneFace) {
  AddDejaVu("DejaVuSans.ttf", "Fonts/Sans.ttf");
  YFont::EnsureSystemFonts();
  YFont first, second;
  YFontRequest request;
  request.Family = YString("DejaVu Sans Book");
  request.Height = 11;
  std::thread other([&] { first.Assign(request); });
  second.Assign(request);
  other.join();
  EXPECT_EQ(first.GetFace(), second.GetFace());
  EXPECT_EQ(first.GetFace()->GetReferenceCount(), 2);
}

// Two editors' threads take and let go of one face while keeps of unused faces begin and end on a
// third: every take finds a whole face, and the last release with no keep deletes it.
TEST_F(FontThreads, FacesTakenAndLetGoWhileKeepsBeginAndEnd) {
  AddDejaVu("DejaVuSans.ttf", "Fonts/Sans.ttf");
  YFont::EnsureSystemFonts();
  YFontRequest request;
  request.Family = YString("DejaVu Sans Book");
  request.Height = 12;
  const std::u16string units = u"Kelvory \u0411\u0416";
  const YString text = YString::FromUnits(units.data(), static_cast<std::int32_t>(units.size()));
  std::int32_t expected = 0;
  {
    YFont reference;
    reference.Assign(request);
    expected = reference.GetTextWidth(text);
  }
  ASSERT_GT(expected, 0);
  constexpr int kRounds = 300;
  std::atomic<std::int32_t> wrong{0};
  std::vector<std::thread> threads;
  for (int editor = 0; editor < 2; ++editor) {
    threads.emplace_back([&] {
      for (int round = 0; round < kRounds; ++round) {
        YFont font;
        font.Assign(request);
        if (font.GetTextWidth(text) != expected) wrong.fetch_add(1);
      }
    });
  }
  threads.emplace_back([] {
    for (int round = 0; round < kRounds; ++round) {
      YFontFace::KeepUnusedFaces();
      YFontFace::StopKeepingUnusedFaces();
    }
  });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(YFontFace::GetSharedFaceCount(), 0);
}

// Two threads render with two sizes of one file, which share one FreeType face, while a third
// makes and drops more sizes of it: each thread's glyphs come out as those of a face of its size
// opened alone.
TEST_F(FontThreads, SizesOfOneFileRenderAtOnceOnTheirThreads) {
  AddDejaVu("DejaVuSans.ttf", "Fonts/Sans.ttf");
  YFont::EnsureSystemFonts();
  const double heights[] = {11, 23};
  YFont fonts[2];
  for (int i = 0; i < 2; ++i) {
    YFontRequest request;
    request.Family = YString("DejaVu Sans Book");
    request.Height = heights[i];
    fonts[i].Assign(request);
  }
  ASSERT_EQ(YFontFace::GetFreeTypeFaceCount(), 1);
  std::vector<std::thread> threads;
  for (int i = 0; i < 2; ++i) {
    threads.emplace_back([&fonts, i] {
      for (char16_t c = 32; c < 0x180; ++c) fonts[i].GetFace()->GetGlyph(c);
    });
  }
  threads.emplace_back([] {
    for (int round = 0; round < 20; ++round) {
      YFontRequest request;
      request.Family = YString("DejaVu Sans Book");
      request.Height = 8 + round;
      YFont passing;
      passing.Assign(request);
      passing.GetFace()->GetGlyph(u'x');
    }
  });
  for (std::thread& thread : threads) thread.join();
  const std::string bytes = ReadFontBytes((std::string(kDejaVuFolder) + "DejaVuSans.ttf").c_str());
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(heights[i]);
    YFont own;
    YMemoryStream stream;
    stream.Attach(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    own.LoadFromMemory(stream, false, false, heights[i], 0);
    ExpectSameGlyphs(*fonts[i].GetFace(), *own.GetFace(), {u'a', u'M', u'g', u'5', u'\u00e9', u'\u0141'});
  }
}

// Faces come and go over the one FreeType library on four threads at once: a file described, a
// face of its own made from memory, and shared faces of two sizes acquired and released. Each
// thread's results come out as on one thread.
TEST_F(FontThreads, FacesMadeAndFreedOnFourThreadsAtOnce) {
  AddDejaVu("DejaVuSans.ttf", "Fonts/Sans.ttf");
  AddDejaVu("DejaVuSerif.ttf", "Fonts/Serif.ttf");
  YFont::EnsureSystemFonts();
  const std::string bytes = ReadFontBytes((std::string(kDejaVuFolder) + "DejaVuSans.ttf").c_str());
  constexpr int kRounds = 20;
  std::atomic<std::int32_t> described{0};
  std::atomic<std::int32_t> rendered{0};
  std::vector<std::thread> threads;
  threads.emplace_back([&] {
    for (int round = 0; round < kRounds; ++round) {
      YFontDescription description;
      if (YFontFace::DescribeFile(folder.Path("Fonts/Serif.ttf"), description) &&
          description.FaceName == YString("DejaVu Serif Book"))
        ++described;
    }
  });
  threads.emplace_back([&] {
    for (int round = 0; round < kRounds; ++round) {
      YFont own;
      YMemoryStream stream;
      stream.Attach(bytes.data(), static_cast<std::int64_t>(bytes.size()));
      own.LoadFromMemory(stream, false, round % 2 == 1, 10 + round, 0);
      if (own.GetFace()->GetGlyph(u'g')->Mask != nullptr) ++rendered;
    }
  });
  for (const double height : {9.0, 17.0}) {
    threads.emplace_back([&, height] {
      for (int round = 0; round < kRounds; ++round) {
        YFontRequest request;
        request.Family = round % 2 == 0 ? YString("DejaVu Sans Book") : YString("DejaVu Serif Book");
        request.Height = height;
        YFont passing;
        passing.Assign(request);
        if (passing.GetFace()->GetGlyph(u'x')->Mask != nullptr) ++rendered;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(described.load(), kRounds);
  EXPECT_EQ(rendered.load(), 3 * kRounds);
  EXPECT_EQ(YFontFace::GetSharedFaceCount(), 0);
  EXPECT_EQ(YFontFace::GetFreeTypeFaceCount(), 0);
}

// The scan ahead and the first use race: the first use takes the list or makes its own, never
// waits for the other, and either way lists every file once.
TEST_F(FontThreads, AScanAheadRacingTheFirstUseGivesOneWholeList) {
  AddDejaVu("DejaVuSans.ttf", "Fonts/Sans.ttf");
  AddDejaVu("DejaVuSerif.ttf", "Fonts/Serif.ttf");
  YFont::EnsureSystemFonts();
  for (int round = 0; round < 10; ++round) {
    Restart();
    std::thread ahead([] { YFont::ScanSystemFontsAhead(); });
    YFont::EnsureSystemFonts();
    ahead.join();
    ASSERT_EQ(YFont::GetSystemFontCount(), 2);
    EXPECT_EQ(YFont::GetSystemFont(0).FaceName, YString("DejaVu Sans Book"));
    EXPECT_EQ(YFont::GetSystemFont(1).FaceName, YString("DejaVu Serif Book"));
  }
}

}  // namespace
