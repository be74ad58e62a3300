// The style's hot queries against fair references in the same run: the instance for a window (asked
// before every style query of a control) against an empty virtual call, counting allocations; the
// common definition read with eight DejaVu fonts against the eight font assignments alone; the
// first decode of the 138 standard icons against asking for them again.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>

#include <unistd.h>

#include "bench/Comparison.h"
#include "bench/StillWindowClient.h"
#include "gui/drawing/fonts/SystemFontPlaces.h"
#include "gui/styles/YStyledControl.h"
#include "gui/styles/YTexturedStyle.h"
#include "gui/windows/GPUSettings.h"
#include "gui/windows/YWindowClient.h"
#include "gui/windows/YWindowSystem.h"
#include "gui/windows/YWindows.h"
#include "platform/windows/HeadlessWindowBackend.h"
#include "storage/files/FileNames.h"
#include "storage/resources/YResourceStore.h"

namespace {

// Constant-initialised, so operator new can already count while other static objects are being
// constructed.
std::atomic<std::int64_t> allocations{0};

}  // namespace

// Replaces the allocation function for the whole program, which is why it stands outside the
// unnamed namespace. The default array form calls it too, so new[] is counted; direct malloc calls
// are not.
void* operator new(std::size_t size) {
  // Relaxed order is enough for a bare count, as no other data is published through it.
  allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like a failure here, so an empty request asks for
  // one byte.
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
// Memory from the operator new above comes from malloc, so both forms of delete must hand it to
// free. The sized form ignores its size.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

// Fonts from a folder of the run's own holding DejaVu Sans, and the built-in style in the store.
struct Environment {
  Environment() {
    // The process id in the name keeps runs at the same time out of each other's folders; a
    // leftover folder with the same id is reused and its fonts overwritten.
    root = std::filesystem::temp_directory_path() / ("kelvory-style-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Fonts");
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf"})
      std::filesystem::copy_file(std::string("/usr/share/fonts/truetype/dejavu/") + file, root / "Fonts" / file,
                                 std::filesystem::copy_options::overwrite_existing);
    SystemFontPlaces places;
    places.OwnFolder = DecodeSystemName((root / "Fonts").string().c_str());
    places.CacheFile = DecodeSystemName((root / "fonts.cache").string().c_str());
    // The places are set before the font engine is started, so it starts with the run's own folder
    // and cache file.
    SystemFontPlaces::Set(places);
    YFont::StartFontEngine();
    std::ifstream in(KELVORY_BUILT_IN_STYLE, std::ios::binary);
    style = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::string store = Int32(0);
    // A store library of one uncompressed resource, "ystyle".
    YXMLItem tree("library");
    YXMLItem* item = tree.AddSubItem("resources")->AddSubItem("resource");
    YVariant value;
    value.SetString(YString("ystyle"));
    item->SetAttribute("id", value);
    value.SetInt32(0);
    // Offset 0 is the first byte after the library tree, not the first byte of the store.
    item->SetAttribute("offset", value);
    value.SetInt32(static_cast<std::int32_t>(style.size()));
    item->SetAttribute("size", value);
    YMemoryStream saved;
    tree.SaveToStream(saved, true);
    // The tree has to be saved first, because its size goes into the header. The layout is three
    // 32-bit words (zero, tree size, resource size), then the tree, then the style. With a tree of
    // 200 bytes and a style of 5000, the style starts at byte 212 and the store is 5212 bytes
    // long.
    storeBytes = Int32(0) + Int32(static_cast<std::uint32_t>(saved.GetSize())) +
                 Int32(static_cast<std::uint32_t>(style.size())) +
                 std::string(reinterpret_cast<const char*>(saved.GetData()), static_cast<std::size_t>(saved.GetSize())) +
                 style;
    YMemoryStream stream;
    // The attached bytes belong to a member of the static environment, so they outlive this local
    // stream.
    stream.Attach(storeBytes.data(), static_cast<std::int64_t>(storeBytes.size()));
    GetResourceStore().Load(stream);
  }
  // Writes the lowest byte first, whatever the machine's own byte order: 0x01020304 becomes 04 03
  // 02 01.
  static std::string Int32(std::uint32_t value) {
    return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
            static_cast<char>(value >> 24)};
  }
  std::filesystem::path root;
  std::string style;
  std::string storeBytes;
};

// Built on the first call and then shared by the benchmarks. Each one calls it before touching a
// style, because the font engine and the "ystyle" resource must be in place by then.
Environment& Setup() {
  static Environment environment;
  return environment;
}

// Window and styled control in one object, so a query that starts from the control reaches its
// window through GetWindowClient. The other answers are constants, which keeps the control's own
// work out of the timing.
struct BenchWindow : StillWindowClient, YStyledControl {
  BenchWindow() : StillWindowClient(64, 64) {}
  std::uint8_t GetDrawState() const override { return 1; }
  std::int32_t GetFontIndex() const override { return 0; }
  std::int32_t GetLookKind() const override { return 2; }
  bool HasTextShadow() const override { return false; }
  bool IsUpperCase() const override { return false; }
  bool HasInvertedText() const override { return false; }
  bool InvertsColors() const override { return false; }
  std::int32_t GetCaptionType() const override { return 0; }
  std::uint32_t GetColorize() const override { return 0; }
  YSize GetSize() const override { return {64, 64}; }
  YSize GetCollapsedSize() const override { return {}; }
  bool IsCollapsed() const override { return false; }
  YSize GetMinimalSize() const override { return {}; }
  bool HasWindowFrame() const override { return true; }
  std::int16_t GetValueAlpha() const override { return -1; }
  std::int16_t GetValueColorize() const override { return -1; }
  void SetHeight(std::int32_t) override {}
  void SetMinimalHeight(std::int32_t) override {}
  YStyledControl* GetStyledParent() const override { return nullptr; }
  YWindowClient* GetWindowClient() const override { return const_cast<BenchWindow*>(this); }
};

// The least a virtual query can cost: one indirect call that returns a pointer.
struct EmptyCall {
  virtual ~EmptyCall() = default;
  virtual EmptyCall* Get(const YStyledControl*) { return this; }
};

void GetStyleForWindow(benchmark::State& state) {
  Setup();
  YWindows::SetGPUSettingsPath(DecodeSystemName((Setup().root / "GPU.xml").string().c_str()));
  YWindowsModule module;
  auto owned = std::make_unique<platform::HeadlessWindowBackend>();
  // Ownership moves into the window system on the next line; this pointer remains for changing the
  // DPI later.
  platform::HeadlessWindowBackend* backend = owned.get();
  module.InitializeGUI(std::make_unique<YWindowSystem>(std::move(owned)));
  YWindowSystem& system = *YWindows::Get()->GetWindowSystem();
  BenchWindow windows[4];
  const double scales[4] = {1.0, 1.25, 1.5, 2.0};
  for (int i = 0; i < 4; ++i) {
    system.CreateNativeWindow(windows[i], {0, 0, 63, 63}, false, false);
    // The backend has a single system DPI, so it is set just before each window's own update: 96,
    // 120, 144 and 192 for the four scales.
    backend->SetSystemDpi(96.0 * scales[i]);
    system.UpdateWindowScale(windows[i], true);
  }
  backend->SetSystemDpi(96.0);
  // The built-in style as the GUI module gives it: its copies share its library.
  YTexturedStyle style;
  auto library = std::make_unique<YResourceLibrary>();
  library->Load(GetResourceStore().Find("ystyle").OpenStream());
  style.SetResources(std::move(library));
  style.ReadDefinition(nullptr);
  // Asking once for every window makes the copies for the other scales now, so the count and the
  // timing below see only repeated queries.
  for (BenchWindow& window : windows) style.GetStyleForWindow(&window);
  EmptyCall empty;
  // The pointer is volatile, so it is read again for each call and the compiler cannot resolve the
  // virtual call in advance.
  EmptyCall* volatile call = &empty;
  const YStyledControl* target = state.range(0) == 0 ? &windows[0] : &windows[3];
  // If the style answered with itself for the window at scale 2, the run would time the instance
  // again under the label of the third copy.
  if (state.range(0) != 0 && style.GetStyleForWindow(target) == &style) state.SkipWithError("no copy was made");
  // Counted in a loop of its own, so allocations made by the comparison harness do not enter the
  // figure.
  const std::int64_t before = allocations.load();
  for (int i = 0; i < 100000; ++i) benchmark::DoNotOptimize(style.GetStyleForWindow(target));
  const std::int64_t allocated = allocations.load() - before;
  state.SetLabel(state.range(0) == 0 ? "the instance vs an empty virtual call"
                                     : "the third copy vs an empty virtual call");
  CompareWithReference(
      state, [&](int) { benchmark::DoNotOptimize(style.GetStyleForWindow(target)); },
      [&](int) { benchmark::DoNotOptimize(call->Get(target)); });
  state.counters["allocations_per_100k"] = static_cast<double>(allocated);
  // The native windows are released while the window system and the BenchWindow objects both still
  // exist.
  for (BenchWindow& window : windows) system.DestroyNativeWindow(window);
}
BENCHMARK(GetStyleForWindow)->Arg(0)->Arg(1);

void ReadDefinition(benchmark::State& state) {
  Setup();
  YTexturedStyle style;
  style.ReadDefinition(nullptr);
  YXMLItem& root = style.GetResources().GetDefinition();
  YVariant resize;
  YFont fonts[8];
  // The three arrays run in parallel, one font per index: the last is 26 high and bold, and
  // becomes 52 at scale 2.
  const double heights[8] = {12, 12, 12, 10, 14, 16, 20, 26};
  const bool bold[8] = {false, true, false, false, false, true, true, true};
  const bool italic[8] = {false, false, true, false, false, false, false, false};
  state.SetLabel("common sections at scale 1 and 2 vs the eight YFont::Assign calls");
  CompareWithReference(
      state,
      [&](int i) {
        // Alternating the scale makes each read differ from the one before it, and the reference
        // switches its font heights by the same parity of i.
        resize.SetDouble(i % 2 == 0 ? 1.0 : 2.0);
        root.SetAttribute("Resize", resize);
        style.ReadDefinition(nullptr);
      },
      [&](int i) {
        for (int f = 0; f < 8; ++f) {
          YFontRequest request;
          request.Family = "DejaVu Sans";
          request.Bold = bold[f];
          request.Italic = italic[f];
          request.AllowOtherStyle = true;
          request.Height = heights[f] * (i % 2 == 0 ? 1.0 : 2.0);
          request.Width = request.Height;
          fonts[f].Assign(request);
        }
      },
      1.0, 16);
}
BENCHMARK(ReadDefinition);

void IconMasks(benchmark::State& state) {
  Setup();
  YTexturedStyle style;
  using Clock = std::chrono::steady_clock;
  Clock::duration first{};
  Clock::duration repeated{};
  // A plain benchmark loop, because a first decode cannot be repeated without reading the
  // definition again in between.
  for (auto _ : state) {
    state.PauseTiming();
    // Reading the definition again makes the next pass decode its icons anew. It is kept out of
    // the benchmark's own time and lies before the start of the clock used for the counters.
    style.ReadDefinition(nullptr);
    state.ResumeTiming();
    const auto start = Clock::now();
    for (std::int32_t i = 0; i < 138; ++i) benchmark::DoNotOptimize(style.GetIconMask(i, nullptr, 0));
    const auto middle = Clock::now();
    for (std::int32_t i = 0; i < 138; ++i) benchmark::DoNotOptimize(style.GetIconMask(i, nullptr, 0));
    repeated += Clock::now() - middle;
    first += middle - start;
  }
  // Both sums cover 138 icons per iteration, so dividing by this gives nanoseconds per icon.
  const double count = static_cast<double>(state.iterations()) * 138;
  const double firstNs = std::chrono::duration<double, std::nano>(first).count() / count;
  const double repeatedNs = std::chrono::duration<double, std::nano>(repeated).count() / count;
  state.SetLabel("first GetIconMask (decode) vs repeated, per icon");
  state.counters["first_ns"] = firstNs;
  state.counters["repeated_ns"] = repeatedNs;
  // How many times dearer the first request is: 20000 ns against 20 ns gives 1000. A repeated time
  // of zero reports 0 instead of dividing by it.
  state.counters["ratio"] = repeatedNs > 0 ? firstNs / repeatedNs : 0;
}
BENCHMARK(IconMasks);

}  // namespace
