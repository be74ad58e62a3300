// The file selection window opened on a folder of 10,000 files, in one run against filling a file
// list of the same folder alone:
// - ours: the window made with its body in the built-in style, shown and laid out, gone to the
//   folder, and its first paint in software; then closed;
// - reference: a file list with icons made, filled from the folder with the same types, and freed.
// What the window adds over the listing (tree, fields, layout, the rows it paints) is the ratio
// above 1. The folders live in a temporary folder, which the user's folders point into.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "bench/Comparison.h"
#include "bench/NoTimers.h"
#include "files/selector/FileSelectionBody.h"
#include "files/selector/YFileList.h"
#include "files/selector/YFileSelector.h"
#include "foundation/events/YEventQueue.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YFileFilter.h"
#include "foundation/threads/YTimerService.h"
#include "gui/controls/desktop/YDesktopControl.h"
#include "gui/controls/dialogs/YFileSelectionWindow.h"
#include "gui/controls/looks/YStandardControlLooks.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/styles/YTexturedStyle.h"
#include "gui/windows/YWindows.h"
#include "platform/windows/HeadlessWindowBackend.h"
#include "storage/files/FileNames.h"
#include "storage/files/YFile.h"

namespace {

namespace fs = std::filesystem;

// A home, the data and config folders, and "files" with 10,000 files of five types.
struct Folders {
  Folders() {
    std::string pattern = (fs::temp_directory_path() / "kelvory-file-window-bench-XXXXXX").string();
    root = mkdtemp(pattern.data());
    for (const char* folder : {"/home", "/data", "/config", "/files"}) fs::create_directories(root + folder);
    setenv("HOME", (root + "/home").c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    YFile::ForgetSystemPaths();
    const char* kinds[] = {".wav", ".flac", ".txt", ".png", ".settings"};
    for (int i = 0; i < 10000; ++i) std::ofstream(root + "/files/Take " + std::to_string(i) + kinds[i % 5]) << "x";
  }
  ~Folders() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  std::string root;
};

// The built-in style as the editor's module reads it.
std::unique_ptr<YTexturedStyle> BuiltInStyle() {
  std::ifstream in(KELVORY_BUILT_IN_STYLE, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  YMemoryStream stream;
  stream.Attach(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  auto style = std::make_unique<YTexturedStyle>();
  style->LoadResources(stream);
  style->ReadDefinition(nullptr);
  return style;
}

struct Gui {
  Gui() {
    SetTimerService(&timers);
    YFont::StartFontEngine();
    YDesktopControl::InstallAsRootControlFactory();
    module.InitializeGUI(std::make_unique<YWindowSystem>(std::make_unique<platform::HeadlessWindowBackend>()));
    style = BuiltInStyle();
    YStandardControlLooks::InstallIfNone();
    YDesktopControl::Of(&module)->SetDefaultStyle(style.get());
    owner = std::make_unique<YControl>(YDesktopControl::Of(&module), YString("Owner"));
    InstallFileSelectionBody();
  }
  ~Gui() {
    RemoveFileSelectionBody();
    owner.reset();
    YDesktopControl::Of(&module)->SetDefaultStyle(nullptr);
    style.reset();
    YWindowsModule::SetRootControlFactory(nullptr);
    YFont::StopFontEngine();
    SetTimerService(nullptr);
  }
  NoTimers timers;
  YWindowsModule module;
  std::unique_ptr<YTexturedStyle> style;
  std::unique_ptr<YControl> owner;
};

void OpenFileWindowOnTenThousandFiles(benchmark::State& state) {
  Folders folders;
  Gui gui;
  YFileFilterList filters;
  filters.Add(YString("Files"), YString("wav;flac;txt;png;settings"));
  const YString root = DecodeSystemName(folders.root.c_str());
  const YString folder = DecodeSystemName((folders.root + "/files").c_str());
  YBitmap back;
  std::int32_t rows = 0;
  CompareWithReference(
      state,
      [&](int) {
        YFileSelectionWindow window(gui.owner.get(), YString("Bench"), false, YString("Load"), filters, root,
                                    YFileSelector::kStandardFlags);
        window.Show();
        window.LayoutWindow();
        GlobalEventQueue().ExecuteAll();
        YFileSelectionForm& form = *GetFileSelectionForm(window);
        form.GoToPath(YString("files"));
        GlobalEventQueue().ExecuteAll();
        window.LayoutWindow();
        back.SetSize(window.GetSize());
        window.PaintWhole();
        window.PerformPaintDispatch(back);
        benchmark::DoNotOptimize(back.GetPixels());
        rows = form.GetSelector().GetFileList().GetItemCount();
        // Cancelled: nothing is remembered between rounds.
        window.EndModal(2);
        window.HideWindow();
      },
      [&](int) {
        YFileList list(gui.owner.get(), YString("FileList"), true);
        list.Fill(folder, &filters);
        benchmark::DoNotOptimize(list.GetItemCount());
      },
      1.0, 1);
  state.counters["rows"] = rows;
  state.counters["ms"] = state.counters["ours_ns"].value / 1e6;
}
BENCHMARK(OpenFileWindowOnTenThousandFiles)->Unit(benchmark::kMillisecond);

}  // namespace
