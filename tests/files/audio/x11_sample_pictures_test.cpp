// The sample painters' pictures in a real X11 window of the Xvfb stage: each is painted by the
// painter into the window's back bitmap, copied to the window, read back from the X server, saved
// as PNG under the build folder (x11-audio-pictures/) and compared with its golden colour for
// colour (a window has no alpha).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dsp/samples/YSampleBuffer.h"
#include "files/audio/RenderBufferSonogram.h"
#include "files/audio/RenderWaveform.h"
#include "files/audio/SampleSignals.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/windows/WindowTestSupport.h"
#include "platform/x11/X11WindowBackend.h"
#include "support/GoldenImages.h"

namespace {

class PictureClient : public FakeWindowClient {
 public:
  std::function<void(YBitmap&)> paint;
  void PerformPaintDispatch(YBitmap& backBuffer) override {
    ++paintCount;
    backBuffer.Fill(0);
    paint(backBuffer);
  }
};

void FillMusic(YSampleBuffer& buffer, int channels, int frames) {
  buffer.SetSampleRate(48000.0);
  buffer.Allocate(channels, frames);
  for (int c = 0; c < channels; ++c) {
    for (int i = 0; i < frames; ++i) {
      buffer.GetChannel(c)[i] = static_cast<float>(0.6 * std::sin(i * 0.02 * (c + 1)) + 0.25 * std::sin(i * 1.3 + c));
    }
  }
}

// Shows the picture in a window and compares what the X server holds with the golden.
void ExpectWindowShowsGolden(YWindowSystem& system, platform::X11WindowBackend* backend, const std::string& name,
                             std::int32_t width, std::int32_t height, const std::function<void(YBitmap&)>& paint) {
  SCOPED_TRACE(name);
  const std::filesystem::path shots = std::filesystem::path(KELVORY_BINARY_DIR) / "x11-audio-pictures";
  std::filesystem::create_directories(shots);
  PictureClient client;
  client.system = &system;
  client.width = width;
  client.height = height;
  client.paint = paint;
  ASSERT_NE(system.CreateNativeWindow(client, {20, 20, 19 + width, 19 + height}, false, true), nullptr);
  system.ShowNativeWindow(client);
  for (int round = 0; round < 200 && client.paintCount == 0; ++round) {
    system.ProcessPendingMessages();
    backend->WaitForEvents(10);
  }
  ASSERT_GT(client.paintCount, 0);
  YBitmap screen(YSize{width, height});
  ASSERT_TRUE(backend->ReadWindowPixels(system.GetWindowRecord(client)->window.id, screen.GetPixels(), width, height));
  screen.SetAlpha(255);
  screen.SavePNGFile(YString::FromLatin1((shots / (name + ".png")).c_str()));
  YBitmap golden;
  golden.LoadPNGFile(YString::FromLatin1((std::filesystem::path(KELVORY_SOURCE_DIR) / "tests" / "golden" / (name + ".png")).c_str()));
  golden.ConvertToTrueColor();
  ASSERT_EQ(golden.GetWidth(), width);
  ASSERT_EQ(golden.GetHeight(), height);
  std::int64_t differing = 0;
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      // The window shows a transparent pixel as black.
      const std::uint32_t wanted = golden.GetPixel(x, y) >> 24 == 0 ? 0 : golden.GetPixel(x, y) & 0x00FFFFFF;
      differing += (screen.GetPixel(x, y) & 0x00FFFFFF) != wanted;
    }
  }
  EXPECT_EQ(differing, 0) << "pixels differ; the window's picture is in " << shots;
  system.DestroyNativeWindow(client);
}

struct Picture {
  const char* name;
  std::int32_t width;
  std::int32_t height;
  std::function<void(YBitmap&)> paint;
};

// The pictures, each painted over a transparent bitmap.
std::vector<Picture> Pictures() {
  static YSampleBuffer stereo;
  static YSampleBuffer sweep;
  if (stereo.GetLength() == 0) {
    FillMusic(stereo, 2, 1000);
    FillSweep(sweep, 96000, 48000.0);
  }
  const auto waveform = [](YBitmap& bitmap) {
    RenderWaveform(stereo, bitmap, false, 0, 999, -1.0, 1.0, 0xFF2080E0, 0xFFE06020, 0);
  };
  return {{"audio_window_waveform_bands", 400, 120, waveform},
          {"audio_window_waveform_line", 1200, 120, waveform},
          {"audio_window_sonogram_sweep", 320, 200, [](YBitmap& bitmap) {
             YSonogramSettings settings;
             settings.levelFloor = -90.0;
             RenderBufferSonogram(settings, sweep, bitmap);
           }}};
}

}  // namespace

TEST(AudioPicturesGolden, WindowPicturesOfTheSoftwarePainters) {
  for (const Picture& picture : Pictures()) {
    YBitmap bitmap(YSize{picture.width, picture.height});
    bitmap.Fill(0);
    picture.paint(bitmap);
    GoldenImages::ExpectMatchesGolden(bitmap, picture.name);
  }
}

TEST(X11SamplePictures, WaveformsAndASonogramShowAsTheirGoldens) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  // The connection stays for the program's life, as a host's would: closing it unloads the X
  // server's GL driver, which loses a few blocks of its own set-up on the way.
  static std::string error;
  static platform::X11WindowBackend* backend = nullptr;
  static YWindowSystem* system = [] {
    auto owned = std::make_unique<platform::X11WindowBackend>(error);
    backend = owned.get();
    return new YWindowSystem(std::move(owned));
  }();
  ASSERT_TRUE(backend->IsConnected()) << error;
  for (const Picture& picture : Pictures()) {
    ExpectWindowShowsGolden(*system, backend, picture.name, picture.width, picture.height, picture.paint);
  }
  EXPECT_EQ(backend->GetForeignThreadCalls(), 0);
}
