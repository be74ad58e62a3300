// The sample painters' pictures in a real X11 window of the Xvfb stage: each is painted by the
// painter into the window's back bitmap, copied to the window, read back from the X server, saved
// as PNG under the build folder (x11-audio-pictures/) and compared with its golden colour for
// colour (a window has no alpha). Through OpenGL (Mesa's software rasteriser there) the painted
// bitmap is blended over black as a texture and compared with the golden blended the same way,
// within the rounding of the blend.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/drawing/opengl/OpenGLProcess.h"
#include "gui/drawing/opengl/YDrawerOpenGL.h"
#include "gui/windows/WindowTestSupport.h"
#include "platform/opengl/GLBinding.h"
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

YString GoldenPath(const std::string& name) {
  return YString::FromLatin1((GoldenImages::GoldenFolder() / (name + ".png")).c_str());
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
  ASSERT_TRUE(PaintWholeWindowNow(system, client));
  YBitmap screen(YSize{width, height});
  ASSERT_TRUE(backend->ReadWindowPixels(system.GetWindowRecord(client)->window.id, YBitmapWriter(screen).Pixels(),
                                        width, height));
  screen.SetAlpha(255);
  screen.SavePNGFile(YString::FromLatin1((shots / (name + ".png")).c_str()));
  YBitmap golden;
  golden.LoadPNGFile(GoldenPath(name));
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

namespace {

// The connection stays for the program's life, as a host's would: closing it unloads the X
// server's GL driver, which loses a few blocks of its own set-up on the way.
struct Display {
  std::string error;
  platform::X11WindowBackend* backend = nullptr;
  YWindowSystem* system = nullptr;
};
Display& SharedDisplay() {
  static Display display = [] {
    Display made;
    auto owned = std::make_unique<platform::X11WindowBackend>(made.error);
    made.backend = owned.get();
    made.system = new YWindowSystem(std::move(owned));
    return made;
  }();
  return display;
}

// The channels of a pixel blended over black.
std::uint32_t OverBlack(std::uint32_t pixel) {
  const std::uint32_t a = pixel >> 24;
  std::uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) out |= (((pixel >> shift) & 0xFF) * a + 127) / 255 << shift;
  return out;
}

}  // namespace

TEST(X11SamplePictures, OpenGLBlendsThePicturesAsTheirGoldens) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  Display& display = SharedDisplay();
  ASSERT_TRUE(display.backend->IsConnected()) << display.error;
  static platform::GLBinding* binding = platform::CreateGLXBinding(*display.backend).release();
  ASSERT_NE(binding, nullptr);
  SetOpenGLBinding(binding);
  YString failure;
  ASSERT_TRUE(PrepareOpenGLConfiguration(failure));
  for (const Picture& picture : Pictures()) {
    SCOPED_TRACE(picture.name);
    YBitmap painted(YSize{picture.width, picture.height});
    painted.Fill(0);
    picture.paint(painted);
    platform::NativeWindowAttributes attributes;
    attributes.rect = platform::NativeRect{0, 0, picture.width, picture.height};
    const platform::NativeWindowId window = display.backend->CreateWindow(attributes);
    ASSERT_NE(window, 0u);
    display.backend->ShowWindow(window, true);
    YBitmap shot;
    {
      YDrawerOpenGL drawer;
      ASSERT_TRUE(drawer.CreateContext(window));
      drawer.SetUpWindow(1);
      drawer.BeginFrame(YSize{picture.width, picture.height}, 1, 1);
      drawer.FillRectangle(YRect{0, 0, picture.width - 1, picture.height - 1}, 0xFF000000u, kPaintCopy);
      drawer.BitBlt(YRect{0, 0, picture.width - 1, picture.height - 1}, painted, YPoint{0, 0}, 255, kPaintAlphaBlend);
      drawer.EndFrame(0);
      ASSERT_TRUE(drawer.GetScreenShot(shot));
    }
    ReleaseAllOpenGLResources();
    display.backend->DestroyWindow(window);
    ASSERT_EQ(shot.GetWidth(), picture.width);
    ASSERT_EQ(shot.GetHeight(), picture.height);
    const std::filesystem::path shots = std::filesystem::path(KELVORY_BINARY_DIR) / "x11-audio-pictures";
    std::filesystem::create_directories(shots);
    shot.SavePNGFile(YString::FromLatin1((shots / (std::string(picture.name) + "-opengl.png")).c_str()));
    YBitmap golden;
    golden.LoadPNGFile(GoldenPath(picture.name));
    golden.ConvertToTrueColor();
    int largest = 0;
    for (std::int32_t y = 0; y < picture.height; ++y) {
      for (std::int32_t x = 0; x < picture.width; ++x) {
        const std::uint32_t wanted = OverBlack(golden.GetPixel(x, y));
        const std::uint32_t got = shot.GetPixel(x, y);
        for (int shift = 0; shift < 24; shift += 8) {
          largest = std::max(largest, std::abs(int((wanted >> shift) & 0xFF) - int((got >> shift) & 0xFF)));
        }
      }
    }
    EXPECT_LE(largest, 2);
  }
  SetOpenGLBinding(nullptr);
}

TEST(X11SamplePictures, WaveformsAndASonogramShowAsTheirGoldens) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  Display& shared = SharedDisplay();
  platform::X11WindowBackend* backend = shared.backend;
  YWindowSystem* system = shared.system;
  ASSERT_TRUE(backend->IsConnected()) << shared.error;
  for (const Picture& picture : Pictures()) {
    ExpectWindowShowsGolden(*system, backend, picture.name, picture.width, picture.height, picture.paint);
  }
  EXPECT_EQ(backend->GetForeignThreadCalls(), 0);
}
