#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "foundation/streams/YMemoryStream.h"
#include "gui/drawing/fonts/FontFolders.h"
#include "gui/drawing/fonts/SameGlyphs.h"
#include "gui/drawing/fonts/YFontFace.h"
#include "storage/resources/YResourceLibrary.h"
#include "storage/resources/YResourceStore.h"
#include "support/ResourceLibraries.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The store as a program's compiled-in library fills it: the bold face plain under "font/", the
// book face both deflated under "font/" and plain under another prefix, so neither counts.
const std::string& EmbeddedLibrary() {
  static const std::string bytes = [] {
    const std::string bold = ReadFile(std::string(kDejaVuFolder) + "DejaVuSans-Bold.ttf");
    const std::string book = ReadFile(std::string(kDejaVuFolder) + "DejaVuSans.ttf");
    return SmallLibraryOf({{"font/DejaVuSans-Bold.ttf", bold, false},
                           {"font/DejaVuSans.ttf", book, true},
                           {"fonts-other/DejaVuSans.ttf", book, false}});
  }();
  return bytes;
}

// The system's folder holds both faces; the program carries the bold one.
class BuiltInFonts : public FontFolders {
 protected:
  void SetUp() override {
    YMemoryStream stream;
    stream.Attach(EmbeddedLibrary().data(), static_cast<std::int64_t>(EmbeddedLibrary().size()));
    GetResourceStore().LoadEmbedded(stream);
    FontFolders::SetUp();
    AddDejaVu("DejaVuSans.ttf", "System/DejaVuSans.ttf");
    AddDejaVu("DejaVuSans-Bold.ttf", "System/DejaVuSans-Bold.ttf");
  }
  void TearDown() override {
    FontFolders::TearDown();
    GetResourceStore().Clear();
  }
};

YFontRequest Request(const char* family, bool bold, bool allowOther) {
  YFontRequest request;
  request.Family = YString::Literal(family);
  request.Height = 14;
  request.Bold = bold;
  request.AllowOtherStyle = allowOther;
  return request;
}

// Each request in a fresh engine run: a family the program carries is served from its bytes,
// without a file read or a scan of the system's folders; any other is the system's, and one the
// system lacks falls back to the carried face before an installed one.
TEST_F(BuiltInFonts, AFamilyTheProgramCarriesIsServedFromItsBytesWithoutAScan) {
  struct Case {
    const char* family;
    bool bold;
    bool allowOther;
    const char* path;  // the resource, or the file in the system folder
    bool scanned;
  };
  const Case cases[] = {
      {"DejaVu Sans", true, false, "font/DejaVuSans-Bold.ttf", false},
      {"dejavu sans", false, true, "font/DejaVuSans-Bold.ttf", false},
      {"DejaVu Sans Book", false, false, "System/DejaVuSans.ttf", true},
      {"Roboto", true, true, "font/DejaVuSans-Bold.ttf", true},
      {"Roboto", false, true, "System/DejaVuSans.ttf", true},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string(row.family) + (row.bold ? " bold" : ""));
    Restart();
    const std::int32_t reads = YFontFace::GetReadFileCount();
    YFont font;
    font.Assign(Request(row.family, row.bold, row.allowOther));
    ASSERT_NE(font.GetFace(), nullptr);
    const bool builtIn = std::strncmp(row.path, "font/", 5) == 0;
    EXPECT_EQ(font.GetFace()->Path, builtIn ? YString::Literal(row.path) : folder.Path(row.path));
    EXPECT_EQ(YFontFace::GetReadFileCount(), reads + (builtIn ? 0 : 1));
    EXPECT_EQ(YFont::GetSystemFontCount() > 0, row.scanned);
  }
}

// The carried face renders as a face over the system's copy of the same file, and a second font
// of that request (another editor's) shares it.
TEST_F(BuiltInFonts, TheCarriedFaceIsSharedAndRendersAsTheFile) {
  YFont first, second, own;
  first.Assign(Request("DejaVu Sans", true, false));
  second.Assign(Request("DejaVu Sans", true, false));
  ASSERT_NE(first.GetFace(), nullptr);
  EXPECT_EQ(first.GetFace(), second.GetFace());
  EXPECT_EQ(first.GetFace()->GetFileCopy().GetSize(), 0);
  const std::string file = ReadFile(std::string(kDejaVuFolder) + "DejaVuSans-Bold.ttf");
  YMemoryStream stream;
  stream.Attach(file.data(), static_cast<std::int64_t>(file.size()));
  own.LoadFromMemory(stream, true, false, 14, 0);
  ExpectSameGlyphs(*first.GetFace(), *own.GetFace(), {u'a', u'W', u'\u00e9', u'8'});
}

class BuiltInFontThreads : public BuiltInFonts {};

// Two threads making the first request of an engine run at once: the carried fonts are described
// once, and both get the one face over their bytes.
TEST_F(BuiltInFontThreads, FirstRequestsAtOnceShareTheCarriedFace) {
  Restart();
  YFont first, second;
  std::thread other([&] { first.Assign(Request("DejaVu Sans", true, false)); });
  second.Assign(Request("DejaVu Sans", true, false));
  other.join();
  ASSERT_NE(first.GetFace(), nullptr);
  EXPECT_EQ(first.GetFace(), second.GetFace());
  EXPECT_EQ(first.GetFace()->Path, YString::Literal("font/DejaVuSans-Bold.ttf"));
  EXPECT_EQ(YFontFace::GetSharedFaceCount(), 1);
}

}  // namespace
