// The file selector's two listings against plain listings of the same folders, in one run:
// - a file list filled from a folder of 10,000 files, with icons, against readdir of the names and
//   a natural sort of them;
// - a decorated folder node listing 2,000 sub-folders (each with a ".dirsettings") and probing each
//   for sub-folders, against std::filesystem::directory_iterator over the folder and each
//   sub-folder.
// The folders live in a temporary folder, which the user's folders point into.
#include <dirent.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/Comparison.h"
#include "files/selector/YDirectoryNode.h"
#include "files/selector/YFileList.h"
#include "foundation/system/YFileFilter.h"
#include "gui/controls/desktop/YDesktopControl.h"
#include "gui/windows/YWindows.h"
#include "platform/windows/HeadlessWindowBackend.h"
#include "storage/files/FileNames.h"
#include "storage/files/YFile.h"

namespace {

namespace fs = std::filesystem;

// The fixture folders, made once for the run and removed at its end.
struct Folders {
  Folders() {
    // mkdtemp fills in the X's within the string's own buffer, so the pattern has to be a writable
    // string that outlives the call.
    std::string pattern = (fs::temp_directory_path() / "kelvory-selector-bench-XXXXXX").string();
    root = mkdtemp(pattern.data());
    // HOME has to change before ForgetSystemPaths, so that paths looked up afterwards start from
    // the temporary folder.
    setenv("HOME", (root + "/home").c_str(), 1);
    YFile::ForgetSystemPaths();
    fs::create_directories(root + "/home");
    fs::create_directories(root + "/files");
    const char* kinds[] = {".wav", ".flac", ".txt", ".png", ".settings"};
    // The kind follows i % 5, so there are 2,000 files of each: 7 gives "Take 7.txt".
    for (int i = 0; i < 10000; ++i)
      std::ofstream(root + "/files/Take " + std::to_string(i) + kinds[i % 5]) << "x";
    for (int i = 0; i < 2000; ++i) {
      const std::string folder = root + "/folders/Folder " + std::to_string(i);
      // Even numbers get a sub-folder and odd ones stay leaves, 1,000 of each. create_directories
      // also makes the missing "folders" parent on the first pass.
      fs::create_directories(folder + (i % 2 == 0 ? "/inner" : ""));
      // Minus binds tighter than <<, so the value written runs from -3 to 3: folder 9 gets 9 % 7 -
      // 3 = -1.
      std::ofstream(folder + "/.dirsettings") << "<d font=\"bold\" priority=\"" << (i % 7) - 3 << "\"/>";
    }
  }
  ~Folders() {
    // The error_code overload reports a failed removal instead of throwing, which would end the
    // program from a destructor.
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  std::string root;
};

// Built on the first call and shared by both benchmarks, so writing the files falls outside the
// timed lambdas. The destructor runs at normal program exit.
Folders& Fixture() {
  static Folders folders;
  return folders;
}

// Digit runs by value, other characters by ASCII case folded.
bool NaturalLess(const std::string& a, const std::string& b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    // The casts matter because isdigit and tolower are undefined for negative char values, which
    // bytes of UTF-8 names can be.
    if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
      std::size_t ei = i, ej = j;
      while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
      while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
      // "Take 9.wav" sorts before "Take 10.wav" because 9 < 10, where a plain character compare
      // would put '1' first. A run must fit 64 bits, or stoull throws.
      const unsigned long long x = std::stoull(a.substr(i, ei - i)), y = std::stoull(b.substr(j, ej - j));
      if (x != y) return x < y;
      // Equal values may differ in length, as "07" and "7" do, so each index moves past its own
      // run.
      i = ei;
      j = ej;
      continue;
    }
    const int x = std::tolower(static_cast<unsigned char>(a[i])), y = std::tolower(static_cast<unsigned char>(b[j]));
    if (x != y) return x < y;
    ++i;
    ++j;
  }
  // At least one name is used up here, and the one with less left sorts first. Equal remainders
  // give false, as a strict ordering needs, and stable_sort then keeps their order.
  return a.size() - i < b.size() - j;
}

struct Gui {
  Gui() {
    // The factory goes in before the desktop control is asked for through Of, and the window needs
    // that control as its parent.
    YDesktopControl::InstallAsRootControlFactory();
    module.InitializeGUI(std::make_unique<YWindowSystem>(std::make_unique<platform::HeadlessWindowBackend>()));
    window = std::make_unique<YControl>(YDesktopControl::Of(&module), YString("W"));
  }
  ~Gui() {
    // The window goes while the module is still alive; the module itself is destroyed after this
    // body.
    window.reset();
    YWindowsModule::SetRootControlFactory(nullptr);
  }
  YWindowsModule module;
  std::unique_ptr<YControl> window;
};

void FillFileList(benchmark::State& state) {
  const std::string folder = Fixture().root + "/files";
  Gui gui;
  auto* list = new YFileList(gui.window.get(), YString("FileList"), true);
  YFileFilterList filters;
  filters.Add(YString("Files"), YString("wav;flac;txt;png;settings"));
  const YString path = DecodeSystemName(folder.c_str());
  // Both sides handle the same 10,000 files per call, the count passed at the end.
  CompareWithReference(
      state,
      [&](int) {
        list->Fill(path, &filters);
        benchmark::DoNotOptimize(list->GetItemCount());
      },
      [&](int) {
        std::vector<std::string> names;
        DIR* listing = opendir(folder.c_str());
        while (const dirent* entry = readdir(listing))
          if (entry->d_type == DT_REG) names.emplace_back(entry->d_name);
        closedir(listing);
        std::stable_sort(names.begin(), names.end(), NaturalLess);
        benchmark::DoNotOptimize(names.data());
      },
      10000.0, 1);
}
BENCHMARK(FillFileList)->Unit(benchmark::kMillisecond);

void ListAndProbeFolders(benchmark::State& state) {
  const std::string folder = Fixture().root + "/folders";
  const YString path = DecodeSystemName(folder.c_str());
  CompareWithReference(
      state,
      [&](int) {
        // A new root each round means the children are listed again rather than reused.
        YDirectoryNode root(path, true);
        root.EnsureLoaded();
        std::int32_t leaves = 0;
        for (std::int32_t i = 0; i < root.GetChildCount(); ++i) leaves += root.GetChildNode(i)->IsLeaf() ? 1 : 0;
        benchmark::DoNotOptimize(leaves);
      },
      [&](int) {
        std::int32_t leaves = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
          if (!entry.is_directory()) continue;
          bool leaf = true;
          for (const fs::directory_entry& inner : fs::directory_iterator(entry.path()))
            if (inner.is_directory()) {
              leaf = false;
              // One sub-folder settles the answer, so only leaves are always read to the end.
              break;
            }
          leaves += leaf ? 1 : 0;
        }
        benchmark::DoNotOptimize(leaves);
      },
      2000.0, 1);
}
BENCHMARK(ListAndProbeFolders)->Unit(benchmark::kMillisecond);

}  // namespace
