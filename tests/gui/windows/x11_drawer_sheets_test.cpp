#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "gui/drawing/images/YBitmap.h"
#include "platform/x11/X11WindowBackend.h"
#include "tests/gui/drawing/drawer/RoundShapesSheet.h"

// The drawer's golden sheets shown in a real X11 window of the Xvfb stage: each is painted into
// the window's back bitmap, copied to the window, read back from the X server, saved as PNG under
// the build folder (x11-sheets/) and compared with its golden, colour for colour (a window has
// no alpha). Sheets with a painter here are drawn by the software drawer into the back bitmap
// itself; the others are copied in from their golden.
namespace {

using SheetPainter = std::function<void(YBitmap&)>;

// The painters of the sheets whose drawing code the tests share.
const std::map<std::string, SheetPainter>& Painters() {
  static const std::map<std::string, SheetPainter> painters = {
      {"drawer_round_shapes", [](YBitmap& bitmap) { RoundShapesSheet::Paint(bitmap); }},
  };
  return painters;
}

class SheetClient : public FakeWindowClient {
 public:
  SheetPainter paint;
  void PerformPaintDispatch(YBitmap& backBuffer) override {
    ++paintCount;
    paint(backBuffer);
  }
};

std::vector<std::filesystem::path> DrawerGoldens() {
  std::vector<std::filesystem::path> goldens;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(KELVORY_SOURCE_DIR) / "tests" /
                                                               "golden")) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("drawer_", 0) == 0 && entry.path().extension() == ".png") goldens.push_back(entry.path());
  }
  std::sort(goldens.begin(), goldens.end());
  return goldens;
}

TEST(X11DrawerSheets, WindowShowsEveryDrawerGolden) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  const std::filesystem::path shots = std::filesystem::path(KELVORY_BINARY_DIR) / "x11-sheets";
  std::filesystem::create_directories(shots);
  const std::vector<std::filesystem::path> goldens = DrawerGoldens();
  ASSERT_FALSE(goldens.empty());
  std::string error;
  auto owned = std::make_unique<platform::X11WindowBackend>(error);
  ASSERT_TRUE(owned->IsConnected()) << error;
  platform::X11WindowBackend* backend = owned.get();
  YWindowSystem system(std::move(owned));
  for (const std::filesystem::path& path : goldens) {
    const std::string name = path.stem().string();
    SCOPED_TRACE(name);
    YBitmap golden;
    golden.LoadPNGFile(YString::FromLatin1(path.c_str()));
    golden.ConvertToTrueColor();
    SheetClient client;
    client.system = &system;
    client.width = golden.GetWidth();
    client.height = golden.GetHeight();
    const auto painter = Painters().find(name);
    client.paint = painter != Painters().end() ? painter->second : SheetPainter([&golden](YBitmap& backBuffer) {
      YRect all{0, 0, golden.GetWidth() - 1, golden.GetHeight() - 1};
      backBuffer.CopyRect(all, golden, 0, 0);
    });
    ASSERT_NE(system.CreateNativeWindow(client, {20, 20, 19 + client.width, 19 + client.height}, false, true), nullptr);
    system.ShowNativeWindow(client);
    ASSERT_TRUE(PaintWholeWindowNow(system, client));
    YBitmap screen(YSize{client.width, client.height});
    ASSERT_TRUE(backend->ReadWindowPixels(system.GetWindowRecord(client)->window.id, YBitmapWriter(screen).Pixels(),
                                          client.width, client.height));
    screen.SetAlpha(255);
    screen.SavePNGFile(YString::FromLatin1((shots / (name + ".png")).c_str()));
    std::int64_t differing = 0;
    for (std::int32_t y = 0; y < client.height; ++y) {
      for (std::int32_t x = 0; x < client.width; ++x) {
        differing += (screen.GetPixel(x, y) & 0x00FFFFFF) != (golden.GetPixel(x, y) & 0x00FFFFFF);
      }
    }
    EXPECT_EQ(differing, 0) << "pixels differ; the window's picture is in " << shots;
    system.DestroyNativeWindow(client);
  }
  EXPECT_EQ(backend->GetForeignThreadCalls(), 0);
}

}  // namespace
