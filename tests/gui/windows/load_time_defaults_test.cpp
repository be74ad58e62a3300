/*
 * Pins values that the GUI code takes as given: the piano key table and the default sample folder.
 * The expected numbers and paths are written out as literals, so a changed table entry or path
 * rule fails here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/windows/GPUSettings.h"
#include "gui/windows/PianoKeyGeometry.h"
#include "storage/files/YFile.h"
#include "support/StringPrinting.h"

// A black key repeats the lower edge of the white key before it (15, 15), and both edge lists end
// at 110.
TEST(PianoKeyGeometry, HoldsTheOctavesShapes) {
  std::vector<int> upper, lower, black;
  for (const YPianoKeyShape& key : PianoKeyGeometry) {
    upper.push_back(key.upperEdge);
    lower.push_back(key.lowerEdge);
    black.push_back(key.black);
  }
  EXPECT_EQ(upper, (std::vector<int>{9, 19, 27, 37, 46, 55, 65, 73, 83, 91, 101, 110}));
  EXPECT_EQ(lower, (std::vector<int>{15, 15, 31, 31, 46, 62, 62, 78, 78, 94, 94, 110}));
  EXPECT_EQ(black, (std::vector<int>{0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0}));
}

TEST(SampleRootFolder, IsSamplesBesideTheProgramFilesFolder) {
  const struct {
    const char* programFiles;
    const char* folder;
  } rows[] = {{"C:/Program Files", "C:/Samples"},
              {"/usr/lib", "/usr/Samples"},
              {"/usr/local/lib", "/usr/local/Samples"},
              {"C:\\Program Files", "C:/Samples"},
              {"/opt", "/Samples"},
              // No folder part: the bare name, kept relative rather than joined to the current folder.
              {"Program Files", "Samples"},
              {"", "Samples"}};
  // Backslashes come out as slashes, and the last folder part is replaced: "/usr/local/lib" gives
  // "/usr/local/Samples".
  for (const auto& row : rows) {
    EXPECT_EQ(Printable(SampleRootBeside(YString::Literal(row.programFiles))), row.folder) << row.programFiles;
  }
  EXPECT_EQ(DefaultSampleRootFolder(), SampleRootBeside(YFile::GetSystemPath(5)));
  EXPECT_EQ(Printable(NormalizeSampleRoot(YString("Samples\\Drums"))), "Samples/Drums");
  // The setting itself stays empty by default.
  EXPECT_TRUE(GetGPUSettings().sampleRoot.IsEmpty());
}
