// A recursive file list of a 10000-entry tree against the standard library's recursive folder
// iterator collecting and sorting the same relative paths, side by side in one run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/Comparison.h"
#include "foundation/text/YStringList.h"
#include "storage/files/FileNames.h"
#include "storage/files/YFile.h"

namespace {

// 100 folders of 99 files each, with preset-like names.
class BenchTree {
 public:
  BenchTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvory-bench-XXXXXX").string();
    root = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    // 100 folders and 9,900 files make the 10,000 entries.
    for (int folder = 0; folder < 100; ++folder) {
      const std::string path = root + "/Bank " + std::to_string(folder);
      // The folder must exist first, since ofstream creates files but no folders. The unnamed
      // stream closes at once and leaves an empty file.
      std::filesystem::create_directory(path);
      for (int file = 0; file < 99; ++file) std::ofstream(path + "/Preset " + std::to_string(file) + ".xml");
    }
  }
  ~BenchTree() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }

  std::string root;
};

void RecursiveFileList10k(benchmark::State& state) {
  // Local to the function, so the tree is built before the timing and removed on return, each time
  // the library calls this function.
  const BenchTree tree;
  const YString root = DecodeSystemName(tree.root.c_str());
  state.SetLabel("YFile::GetFileList vs std::filesystem::recursive_directory_iterator + sort");
  CompareWithReference(
      state,
      [&](int) {
        // A new list each round keeps the count from growing over rounds.
        YStringList list;
        YFile::GetFileList(true, true, root, root, true, list, nullptr, nullptr);
        benchmark::DoNotOptimize(list.GetCount());
      },
      [&](int) {
        std::vector<std::string> list;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(tree.root)) {
          // This works on the path text alone without touching the disk, giving "Bank 3/Preset
          // 7.xml". Folders are collected as well as files.
          list.push_back(entry.path().lexically_relative(tree.root).string());
        }
        // Plain byte order, so "Bank 10" comes before "Bank 2".
        std::sort(list.begin(), list.end());
        benchmark::DoNotOptimize(list.size());
      },
      1.0, 1);
}
BENCHMARK(RecursiveFileList10k)->Unit(benchmark::kMillisecond);

}  // namespace
