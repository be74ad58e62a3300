// The product editor's two busy paths.
// Placement: UpdatePlacement of an editor with 300 placed controls during a live resize (the width
// alternating between two sizes), against setting the same 300 positions, sizes and scale pairs
// directly from rectangles computed beforehand.
// Settings file: SaveSettingsFile of the dynamic-EQ module's whole settings (store, zlib YBX,
// base64 line, file) against the plain store plus deflating its YBX bytes; LoadSettingsFile (file,
// any-form tree reader, undo step, apply) against inflating the same chunk, reading its YBX and
// the plain load.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/Comparison.h"
#include "bench/ZlibReference.h"
#include "foundation/streams/YMemoryStream.h"
#include "gui/controls/desktop/YDesktopControl.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/editors/plugin/YFileChoice.h"
#include "gui/editors/plugin/YPluginGUIEditor.h"
#include "gui/windows/YWindows.h"
#include "platform/windows/HeadlessWindowBackend.h"
#include "product/pellary/PellaryPlugin.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"

namespace {

// The grid below puts 20 controls in a row, so 300 make 15 rows. At a pitch of 80 by 66 pixels the
// last one (i = 299) starts at 1520, 924 and ends at 1583, 973, still inside the 1600 by 1000
// background. A larger count needs a new pitch or a larger image.
constexpr int kControls = 300;

// The headless window system the editor GUI module joins, and a folder of the run's own.
struct Ground {
  // The process ID in the name keeps runs going on at the same time out of each other's files. The
  // root control factory is installed before InitializeGUI brings up the window system.
  Ground() : folder(std::filesystem::temp_directory_path() / ("kelvory-editor-bench-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(folder);
    YDesktopControl::InstallAsRootControlFactory();
    module.InitializeGUI(std::make_unique<YWindowSystem>(std::make_unique<platform::HeadlessWindowBackend>()));
  }
  // The factory setting is static and would outlast this object, so it is cleared here. The body
  // runs before the members are destroyed, so the module still exists at that point.
  ~Ground() {
    YWindowsModule::SetRootControlFactory(nullptr);
    std::filesystem::remove_all(folder);
  }
  YString Path(const char* name) const { return YString::FromLatin1((folder / name).c_str()); }

  std::filesystem::path folder;
  YWindowsModule module;
};

std::unique_ptr<PellaryPlugin> DefaultModule() {
  auto plugin = std::make_unique<PellaryPlugin>(YPluginCreationInfo(), PellaryPlugin::Variant::Plain);
  plugin->CreateParameters();
  plugin->SetUndoSuppression(0);
  return plugin;
}

// The editor takes the background as a file, so a blank image goes to disk first and is loaded
// back. Both sides then move the same 300 controls and write the same scale pairs, which keeps the
// work comparable.
void UpdatePlacementOf300Controls(benchmark::State& state) {
  Ground ground;
  YBitmap image(YSize{1600, 1000});
  image.SavePNGFile(ground.Path("background.png"));
  auto plugin = DefaultModule();
  YPluginGUIEditor editor(nullptr, YString("Editor"), *plugin);
  editor.ApplyBuildZoom();
  auto* background = new YImageRepository::Image;
  background->LoadFromFile(ground.Path("background.png"), YImageAdjustment(), false);
  editor.GetBackground().InsertImage(0, background, true);
  struct Placed {
    YControl* control;
    double scale[2];
    YRect rect;
  };
  // Sized in full before the loop: AddPlacement is given the scale array inside each element, and
  // growing the vector later would move those arrays.
  std::vector<Placed> placed(kControls);
  for (int i = 0; i < kControls; ++i) {
    const std::int32_t x = (i % 20) * 80, y = (i / 20) * 66;
    // The edges are inclusive, so a control is 64 by 50 pixels. Control 21 sits in column 1 of row
    // 1, with the rectangle 80, 66, 143, 115.
    placed[i] = {new YControl(&editor, YString("C")), {1, 1}, {x, y, x + 63, y + 49}};
    editor.AddPlacement(placed[i].control, placed[i].scale, placed[i].rect);
  }
  editor.ApplyInitialSize();
  // Both sizes keep the background's 1.6 proportion, so one factor, 0.5 or 0.625, serves width and
  // height alike.
  const YSize sizes[2] = {{800, 500}, {1000, 625}};
  // The reference's rectangles for both sizes, computed once.
  std::vector<std::pair<YPoint, YSize>> direct[2];
  double factors[2];
  for (int s = 0; s < 2; ++s) {
    factors[s] = double(sizes[s].width) / 1600;
    for (const Placed& p : placed) {
      // Position and size are rounded separately, halves away from zero. At 0.625 control 21 goes
      // from 80, 66 to 50, 41 (from 41.25), and its size from 64 by 50 to 40 by 31 (from 31.25).
      const auto at = [&](double v) { return std::int32_t(std::lround(v * factors[s])); };
      direct[s].push_back({{at(p.rect.left), at(p.rect.top)},
                           {at(p.rect.right - p.rect.left + 1), at(p.rect.bottom - p.rect.top + 1)}});
    }
  }
  CompareWithReference(
      state,
      [&](int i) {
        // The parity of i picks the size. The qualified call goes straight to YControl's SetSize,
        // past any override in the editor, and the reference makes the same call, so the resize
        // itself weighs equally on both sides.
        editor.YControl::SetSize(sizes[i & 1]);
        editor.UpdatePlacement();
        benchmark::DoNotOptimize(placed[kControls - 1].scale[0]);
      },
      [&](int i) {
        editor.YControl::SetSize(sizes[i & 1]);
        for (int c = 0; c < kControls; ++c) {
          placed[c].control->SetPosition(direct[i & 1][c].first);
          placed[c].control->SetFixedSize(direct[i & 1][c].second);
          placed[c].scale[0] = placed[c].scale[1] = factors[i & 1];
        }
        benchmark::DoNotOptimize(placed[kControls - 1].scale[0]);
      },
      1.0, 64);
  state.counters["controls"] = kControls;
}
BENCHMARK(UpdatePlacementOf300Controls)->Unit(benchmark::kMicrosecond);

// The length is passed explicitly because packed data may contain zero bytes, which would end a C
// string early.
std::string Bytes(YMemoryStream& stream) {
  return std::string(reinterpret_cast<const char*>(stream.GetData()), static_cast<std::size_t>(stream.GetSize()));
}

// Argument 0 measures saving and 1 loading.
void SettingsFileSaveAndLoad(benchmark::State& state) {
  Ground ground;
  auto plugin = DefaultModule();
  YPluginGUIEditor editor(nullptr, YString("Editor"), *plugin);
  const YString path = ground.Path("bench.settings");
  // Stands in for the file dialog: every request is answered with the same path and accepted, so
  // saving and loading run without a user. The lambda refers to the local path, so the previous
  // chooser must be back in place before this function ends.
  YFileChoice::Chooser previous = YFileChoice::SetChooser([&](YControl*, const YFileChoice&, YString& chosen) {
    chosen = path;
    return true;
  });
  YXMLItem tree("settings");
  plugin->Store(YStoreContext{YStoreContext::kSaving, &tree});
  // The same tree is written twice, unpacked and packed. The plain bytes feed the deflate and the
  // reference's tree reader, the packed ones the inflate.
  YMemoryStream plainStream, packedStream;
  tree.SaveToStream(plainStream, false);
  tree.SaveToStream(packedStream, true);
  const std::string plain = Bytes(plainStream), packed = Bytes(packedStream);
  const bool saving = state.range(0) == 0;
  state.SetLabel(saving ? "save: SaveSettingsFile vs Store + YBX + compress2 level 9"
                        : "load: LoadSettingsFile vs uncompress + YBX read + Store");
  // Written once before either branch: the load needs a file to read, and the file size is
  // reported at the end in both cases.
  editor.SaveSettingsFile();
  if (saving) {
    ZlibDeflate deflate(plain);
    CompareWithReference(
        state, [&](int) { editor.SaveSettingsFile(); },
        [&](int i) {
          YXMLItem stored("settings");
          plugin->Store(YStoreContext{YStoreContext::kSaving, &stored});
          YMemoryStream bytes;
          stored.SaveToStream(bytes, false);
          // Deflates the bytes prepared before the loop, not the ones just stored. The settings do
          // not change between rounds, so the amount of work is the same.
          deflate(i);
          benchmark::DoNotOptimize(bytes.GetSize());
        },
        1.0, 8);
  } else {
    // The unpacked size is handed over because zlib's uncompress has to be told how much room the
    // output has.
    ZlibInflate inflate(packed, plain.size());
    CompareWithReference(
        state, [&](int) { editor.LoadSettingsFile(); },
        [&](int i) {
          inflate(i);
          YMemoryStream source;
          source.Attach(plain.data(), static_cast<std::int64_t>(plain.size()));
          YXMLItem read("settings");
          read.LoadFromStreamChecked(source);
          // Without kSaving in the flags, the same Store call reads the values out of the tree and
          // into the plug-in.
          plugin->Store(YStoreContext{0, &read});
        },
        1.0, 8);
  }
  // Must be read while ground is alive, since its destructor deletes the folder.
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(ground.folder / "bench.settings"));
  YFileChoice::SetChooser(previous);
}
BENCHMARK(SettingsFileSaveAndLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
