/*
 * Checks the functions that work on the text of paths: normalizing, combining, splitting, changing
 * the extension, making a path relative, and deciding whether a name or path stays below a folder.
 * Most cases are tables of char16_t literals, which Units turns into YString and Printable makes
 * readable when a row fails. Windows and Unix forms stand side by side in them and go through the
 * same functions. The results depend on the text alone, except that NormalizePath puts the current
 * folder of the process in front of a relative path.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "storage/files/YFile.h"
#include "support/StringPrinting.h"

namespace {

struct Pair {
  const char16_t* input;
  const char16_t* expected;
};

struct Triple {
  const char16_t* first;
  const char16_t* second;
  const char16_t* expected;
};

// Empty if the system cannot tell the current folder. The caller checks for that before it builds
// its expected paths.
std::string CurrentFolder() {
  char folder[4096];
  return getcwd(folder, sizeof folder) != nullptr ? folder : "";
}

TEST(YFilePaths, NormalizePath) {
  // Backslashes turn into slashes, and one separator at the end goes, not more: "/a//" becomes
  // "/a/". A drive root shrinks to the bare "C:", but the lone "/" stays, as nothing would be left
  // of it.
  const Pair rows[] = {
      {u"", u""},
      {u"C:\\Users\\x\\", u"C:/Users/x"},
      {u"C:\\", u"C:"},
      {u"\\\\server\\share", u"//server/share"},
      {u"D:/a/b/", u"D:/a/b"},
      {u"/home/u/", u"/home/u"},
      {u"/home/u", u"/home/u"},
      {u"/", u"/"},
      {u"\\", u"/"},
      {u"/a//", u"/a/"},
      {u"/caf\u00E9/x", u"/caf\u00E9/x"},
  };
  for (const Pair& row : rows) {
    EXPECT_EQ(Printable(YFile::NormalizePath(Units(row.input))), Printable(Units(row.expected)))
        << Printable(Units(row.input));
  }
}

TEST(YFilePaths, NormalizePathTakesRelativePathsFromTheCurrentFolder) {
  const std::string folder = CurrentFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(Printable(YFile::NormalizePath(YString("sub\\file.txt"))), folder + "/sub/file.txt");
  EXPECT_EQ(Printable(YFile::NormalizePath(YString("x/"))), folder + "/x");
}

// The process leaves the folder it works in, which then goes away: run in a child of its own.
[[noreturn]] void NormalizeWithoutACurrentFolder() {
  char pattern[] = "/tmp/kelvory-gone-XXXXXX";
  // Linux lets a process remove the folder it stands in, after which the system can no longer name
  // a current folder. Exit code 2 marks a failed setup, apart from the 1 for a wrong result.
  if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0 || rmdir(pattern) != 0) std::exit(2);
  // There is no folder to put in front, so the path stays relative, but its backslash is still
  // turned into a slash.
  const std::string result = Printable(YFile::NormalizePath(YString("presets\\a.xml")));
  std::fprintf(stderr, "%s\n", result.c_str());
  std::exit(result == "presets/a.xml" ? 0 : 1);
}

TEST(YFilePaths, NormalizePathKeepsARelativePathWithoutACurrentFolder) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(NormalizeWithoutACurrentFolder(), testing::ExitedWithCode(0), "");
}

TEST(YFilePaths, CombinePath) {
  // One leading separator of the second part is dropped, so "C:/a" and "/x" give "C:/a/x". Each
  // leading ".." takes one folder off the first part: "C:/a/b" and "../../d" would leave "d",
  // while "C:/a/b/c" leaves "C:/a/d". Where nothing can be taken off, or the first part ends in
  // ".." itself, the ".." is kept, as in "a/../../x". A name such as "..x" is no step upwards.
  const Triple rows[] = {
      {u"C:/a/", u"b", u"C:/a/b"},
      {u"C:/a", u"b", u"C:/a/b"},
      {u"", u"b", u"b"},
      {u"C:/a", u"/", u"C:/a"},
      {u"C:/a", u"\\", u"C:/a"},
      {u"C:/a", u"", u"C:/a"},
      {u"C:/a", u"/x", u"C:/a/x"},
      {u"C:/a/b", u"../c", u"C:/a/c"},
      {u"C:/a/b", u"..", u"C:/a/"},
      {u"C:/a/b/c", u"../../d", u"C:/a/d"},
      {u"C:/", u"../x", u"x"},
      {u"../", u"../x", u"../../x"},
      {u"a/..", u"../x", u"a/../../x"},
      {u"C:/a\\", u"b", u"C:/a\\/b"},
      {u"//server/share", u"f.txt", u"//server/share/f.txt"},
      // The root is a folder here.
      {u"/", u"home", u"/home"},
      {u"/", u"/home", u"/home"},
      {u"\\", u"home", u"/home"},
      {u"/home/u", u"docs/a.txt", u"/home/u/docs/a.txt"},
      {u"/home/u", u"../v", u"/home/v"},
      {u"/a", u"../../x", u"/../x"},
      {u"/home/u", u"..x", u"/home/u/..x"},
  };
  for (const Triple& row : rows) {
    EXPECT_EQ(Printable(YFile::CombinePath(Units(row.first), Units(row.second))), Printable(Units(row.expected)))
        << Printable(Units(row.first)) << " + " << Printable(Units(row.second));
  }
}

TEST(YFilePaths, NamesAndFolders) {
  struct Row {
    const char16_t* path;
    const char16_t* name;
    const char16_t* folder;
    const char16_t* extension;
    const char16_t* withoutExtension;
  };
  // The last separator splits the path and the last dot splits the name, so the dot in "C:/a.d/b"
  // makes no extension, and ".profile" is all extension with nothing before it. For "/etc" the
  // folder is "/" and not the empty text, which keeps it absolute.
  const Row rows[] = {
      {u"C:/a/b.txt", u"b.txt", u"C:/a", u"txt", u"b"},
      {u"b.txt", u"b.txt", u"", u"txt", u"b"},
      {u"C:/a.d/b", u"b", u"C:/a.d", u"", u"b"},
      {u"C:/a/b.tar.gz", u"b.tar.gz", u"C:/a", u"gz", u"b.tar"},
      {u"C:/a/.profile", u".profile", u"C:/a", u"profile", u""},
      // The last "\" wins over any "/".
      {u"C:\\x/y\\z/w", u"z/w", u"C:\\x/y", u"", u"z/w"},
      {u"/home/u/song.flac", u"song.flac", u"/home/u", u"flac", u"song"},
      {u"/etc", u"etc", u"/", u"", u"etc"},
      {u"/", u"", u"", u"", u""},
      {u"", u"", u"", u"", u""},
  };
  for (const Row& row : rows) {
    const YString path = Units(row.path);
    EXPECT_EQ(Printable(YFile::GetFileName(path)), Printable(Units(row.name))) << Printable(path);
    EXPECT_EQ(Printable(ExtractFilePath(path)), Printable(Units(row.folder))) << Printable(path);
    EXPECT_EQ(Printable(YFile::GetExtension(path)), Printable(Units(row.extension))) << Printable(path);
    EXPECT_EQ(Printable(YFile::GetFileNameWithoutExtension(path)), Printable(Units(row.withoutExtension)))
        << Printable(path);
  }
}

TEST(YFilePaths, ChangeExtension) {
  // The new extension is given without a dot and is added where the name has none, so "b" becomes
  // "b.xml". Only the last one is replaced, "b.tar.gz" giving "b.tar.zip", and ".cfg" counts as an
  // extension with an empty name before it, hence ".bak".
  const Triple rows[] = {
      {u"C:/a/b.txt", u"wav", u"C:/a/b.wav"},
      {u"C:/a.d/b", u"wav", u"C:/a.d/b.wav"},
      {u"b", u"xml", u"b.xml"},
      {u"b.tar.gz", u"zip", u"b.tar.zip"},
      {u"/home/u/.cfg", u"bak", u"/home/u/.bak"},
      {u"/home/u.v/preset", u"xml", u"/home/u.v/preset.xml"},
  };
  for (const Triple& row : rows) {
    EXPECT_EQ(Printable(YFile::ChangeExtension(Units(row.first), Units(row.second))), Printable(Units(row.expected)))
        << Printable(Units(row.first));
  }
}

TEST(YFilePaths, GetRelativePath) {
  // The leading parts that both paths share are dropped, and each part left over in the second
  // becomes a "..": "/home/u/a" seen from "/home/v/b" shares "home", has "v" and "b" left over,
  // and gives "../../u/a". Parts are compared without regard to case and accents. On another
  // drive, or with an empty second path, the first comes back unchanged.
  const Triple rows[] = {
      {u"C:/a/b/c.txt", u"C:/a/d", u"../b/c.txt"},
      {u"C:/a/b/c.txt", u"D:/x", u"C:/a/b/c.txt"},
      {u"C:/a/b", u"C:/a/b", u""},
      {u"C:/A/b", u"c:/a/B", u""},
      {u"C:/a/b/c", u"C:/a", u"b/c"},
      {u"C:/\u00C9t\u00E9/x", u"c:/ete", u"x"},
      {u"C:/a/b", u"", u"C:/a/b"},
      {u"/home/u/presets/a.xml", u"/home/u", u"presets/a.xml"},
      {u"/home/u/a", u"/home/v/b", u"../../u/a"},
      {u"/usr/x", u"/home/u", u"../../usr/x"},
  };
  for (const Triple& row : rows) {
    EXPECT_EQ(Printable(YFile::GetRelativePath(Units(row.first), Units(row.second))), Printable(Units(row.expected)))
        << Printable(Units(row.first)) << " against " << Printable(Units(row.second));
  }
}

TEST(YFilePaths, GetSiblingPath) {
  EXPECT_EQ(YFile::GetSiblingPath(YString("C:/a/b.txt"), YString("c.tmp")), YString("C:/a/c.tmp"));
  EXPECT_EQ(YFile::GetSiblingPath(YString("/etc/x.conf"), YString("y")), YString("/etc/y"));
  // A path without a folder has siblings without one, so the result is the bare name with no
  // separator in front.
  EXPECT_EQ(YFile::GetSiblingPath(YString("b.txt"), YString("c")), YString("c"));
}

TEST(YFilePaths, SafeRelativeNamesAndPaths) {
  struct Row {
    const char16_t* text;
    bool safeName;
    bool safePath;
  };
  // A name is a single part, so any separator rules it out, and so does being just ".". A path may
  // have several parts, split by either separator, with "." among them. A part that is exactly
  // ".." is refused wherever it stands, even in "a/..", while "..." and "..x" are ordinary names.
  // A leading separator or a drive is refused as well, also in "C:x", which has no separator at
  // all.
  const Row rows[] = {
      {u"preset.xml", true, true},
      {u"My Presets", true, true},
      {u"...", true, true},
      {u"..x", true, true},
      {u"a/b.xml", false, true},
      {u"a\\b.xml", false, true},
      {u"a/./b", false, true},
      {u"", false, false},
      {u".", false, true},
      {u"..", false, false},
      {u"../x", false, false},
      {u"a/../../x", false, false},
      {u"a\\..\\x", false, false},
      {u"a/..", false, false},
      {u"/etc/passwd", false, false},
      {u"\\x", false, false},
      {u"C:x", false, false},
      {u"C:/x", false, false},
  };
  for (const Row& row : rows) {
    const YString text = YString::FromUnits(row.text, static_cast<std::int32_t>(std::char_traits<char16_t>::length(row.text)));
    EXPECT_EQ(IsSafeRelativeName(text), row.safeName) << Printable(text);
    EXPECT_EQ(IsSafeRelativePath(text), row.safePath) << Printable(text);
  }
  // U+0000 inside would cut the path short at the system: built by hand, as the table stops at it.
  const char16_t withZero[] = {u'a', 0, u'b'};
  EXPECT_FALSE(IsSafeRelativeName(YString::FromUnits(withZero, 3)));
  EXPECT_FALSE(IsSafeRelativePath(YString::FromUnits(withZero, 3)));
}

}  // namespace
