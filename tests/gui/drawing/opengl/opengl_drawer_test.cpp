#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/graphics/YRegion.h"
#include "foundation/system/Diagnostics.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/images/YBitmap.h"
#include "tests/gui/drawing/opengl/OpenGLTestSupport.h"

namespace gl = platform::gl;

namespace {

std::string Text(const YString& text) {
  std::string out;
  for (std::int32_t i = 0; i < text.GetLength(); ++i) out.push_back(char(text[i]));
  return out;
}

}  // namespace

TEST(OpenGLContext, EachFailingStepGivesItsTextAndKeepsNothing) {
  struct Case {
    FakeGLBinding::Step step;
    const char* text;
  };
  const Case cases[] = {
      {FakeGLBinding::kLibrary, "Error opening OpenGL library. "},
      {FakeGLBinding::kDisplay, "Error creating global device context. "},
      {FakeGLBinding::kConfiguration, "Error retrieving OpenGL pixel format. "},
      {FakeGLBinding::kHidden, "Error initializing global device context. "},
      {FakeGLBinding::kSharedContext, "Error creating global OpenGL context. "},
      {FakeGLBinding::kSurface, "Error initializing OpenGL pixel format. "},
      {FakeGLBinding::kContext, "Error creating OpenGL context. "},
      {FakeGLBinding::kJoin, "Error joining OpenGL context to global. "},
  };
  for (const Case& c : cases) {
    RecordingGL recording;
    FakeGLBinding binding(recording);
    binding.failAt = c.step;
    SetOpenGLBinding(&binding);
    YDrawerOpenGL drawer;
    EXPECT_FALSE(drawer.CreateContext(5));
    const std::string error = Text(drawer.GetLastError());
    EXPECT_EQ(error.rfind(c.text, 0), 0u) << error;
    // The step's own reason follows.
    EXPECT_GT(error.size(), std::string(c.text).size()) << error;
    EXPECT_FALSE(drawer.HasContext());
    // What the failed window step got is given back at once; only the shared context may stay.
    EXPECT_EQ(binding.liveSurfaces, 0) << c.text;
    const bool sharedMade = c.step == FakeGLBinding::kSurface || c.step == FakeGLBinding::kContext ||
                            c.step == FakeGLBinding::kJoin;
    EXPECT_EQ(binding.liveContexts, sharedMade ? 1 : 0) << c.text;
    EXPECT_EQ(binding.hiddenSurfaces, sharedMade ? 1 : 0) << c.text;
    ReleaseAllOpenGLResources();
    EXPECT_EQ(binding.liveContexts, 0);
    EXPECT_EQ(binding.hiddenSurfaces, 0);
    SetOpenGLBinding(nullptr);
  }
}

TEST(OpenGLContext, WithoutBindingTheLibraryCannotOpen) {
  SetOpenGLBinding(nullptr);
  YDrawerOpenGL drawer;
  EXPECT_FALSE(drawer.CreateContext(5));
  EXPECT_EQ(Text(drawer.GetLastError()).rfind("Error opening OpenGL library. ", 0), 0u);
}

TEST(OpenGLContext, SecondWindowSharesTheHiddenContextAndReleaseGivesBackItsOwn) {
  RecordingGL recording;
  FakeGLBinding binding(recording);
  SetOpenGLBinding(&binding);
  {
    YDrawerOpenGL first;
    YDrawerOpenGL second;
    ASSERT_TRUE(first.CreateContext(1));
    ASSERT_TRUE(second.CreateContext(2));
    EXPECT_EQ(binding.hiddenSurfaces, 1);
    EXPECT_EQ(binding.configurationsChosen, 1);
    EXPECT_EQ(binding.liveContexts, 3);
    second.ReleaseContext();
    EXPECT_EQ(binding.liveContexts, 2);
    EXPECT_EQ(binding.liveSurfaces, 1);
  }
  EXPECT_EQ(binding.liveSurfaces, 0);
  ReleaseAllOpenGLResources();
  EXPECT_EQ(binding.liveContexts, 0);
  SetOpenGLBinding(nullptr);
}

using OpenGLFrame = RecordedDrawerTest;

TEST_F(OpenGLFrame, CallersCurrentContextSurvivesFramesAndNoneStaysNone) {
  const platform::GLCurrentState host{&binding, 77, 78, reinterpret_cast<platform::GLContext>(0x4242)};
  for (const platform::GLCurrentState& before : {host, platform::GLCurrentState{}}) {
    binding.current = before;
    drawer.BeginFrame(YSize{10, 10}, 1, 1);
    EXPECT_NE(binding.current.context, before.context);
    drawer.FillRectangle(YRect{0, 0, 3, 3}, 0xFF00FF00u, kPaintCopy);
    drawer.EndFrame(0);
    EXPECT_EQ(binding.current.context, before.context);
    EXPECT_EQ(binding.current.drawSurface, before.drawSurface);
    EXPECT_EQ(binding.current.readSurface, before.readSurface);
  }
  EXPECT_EQ(binding.swaps, 2);
}

TEST_F(OpenGLFrame, FrameWithoutFramebufferStartsFromOpaqueBlackInPixelCoordinates) {
  EXPECT_FALSE(drawer.BeginFrame(YSize{300, 40}, 1, 1));
  ASSERT_EQ(gl.Count("ClearColor"), 1);
  EXPECT_EQ(gl.Named("ClearColor")[0].args, (std::vector<double>{0, 0, 0, 1}));
  EXPECT_EQ(gl.Named("Viewport")[0].args, (std::vector<double>{0, 0, 300, 40}));
  EXPECT_EQ(gl.Named("Ortho")[0].args, (std::vector<double>{0, 300, 40, 0, 0, 1}));
  EXPECT_EQ(gl.Named("Translatef")[0].args, (std::vector<double>{0.5, 0.5, 0}));
  EXPECT_EQ(drawer.GetClipRect(), (YRect{0, 0, 299, 39}));
  EXPECT_EQ(drawer.GetWidth(), 300);
  drawer.EndFrame(0);
  // Twice the scale doubles the pixels, not the logical space.
  gl.Forget();
  drawer.BeginFrame(YSize{300, 40}, 2, 2);
  EXPECT_EQ(gl.Named("Viewport")[0].args, (std::vector<double>{0, 0, 600, 80}));
  EXPECT_EQ(gl.Named("Ortho")[0].args, (std::vector<double>{0, 300, 40, 0, 0, 1}));
}

// A frame that changed a region sends only the region's pixels of the picture, and where the
// binding copies rectangles shows only them, in GL's bottom-up rows; the back buffer it keeps is not
// cleared. A binding that cannot copy swaps whole, and its next frame starts from black.
TEST_F(OpenGLFrame, AChangedRegionIsUploadedAndShownAlone) {
  YRegion changed;
  changed.Add(YRect{10, 20, 29, 24});
  changed.Add(YRect{70, 60, 79, 79});
  for (const bool copies : {true, false}) {
    SCOPED_TRACE(copies);
    YBitmap picture(YSize{100, 80});
    picture.Fill(0xFF336699u);
    // A binding keeps what it can do for its life: a new window for each.
    drawer.ReleaseContext();
    ASSERT_TRUE(drawer.CreateContext(7));
    binding.presentsRectangles = copies;
    binding.presented.clear();
    binding.swaps = 0;
    // The first frame is whole: the picture goes up whole and the window is shown whole.
    EXPECT_FALSE(drawer.BeginFrame(YSize{100, 80}, 1, 1, true));
    const std::int64_t before = drawer.GetUploadedPixels();
    drawer.PaintPicture(picture, changed, true);
    drawer.EndFrame(0);
    EXPECT_EQ(drawer.GetUploadedPixels() - before, 100 * 80);
    gl.Forget();
    EXPECT_EQ(drawer.BeginFrame(YSize{100, 80}, 1, 1, true), copies);
    EXPECT_EQ(gl.Count("Clear"), copies ? 0 : 1);
    YRect spot{10, 20, 29, 24};
    picture.FillRect(spot, 0xFFFF0000u);
    drawer.PaintPicture(picture, changed, !copies);
    drawer.EndFrame(0, changed);
    EXPECT_EQ(drawer.GetUploadedPixels() - before, 100 * 80 + 20 * 5 + 10 * 20);
    const std::vector<RecordingGL::Call> sent = gl.Named("TexSubImage2D");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].args, (std::vector<double>{10, 20, 20, 5, double(platform::gl::kBGRA)}));
    EXPECT_EQ(sent[1].args, (std::vector<double>{70, 60, 10, 20, double(platform::gl::kBGRA)}));
    EXPECT_EQ(gl.Count("TexImage2D"), 0);
    if (copies) {
      ASSERT_EQ(binding.presented.size(), 3u);
      const platform::GLBox& first = binding.presented[1];
      const platform::GLBox& second = binding.presented[2];
      EXPECT_EQ((std::vector<int>{first.x, first.y, first.width, first.height}), (std::vector<int>{10, 55, 20, 5}));
      EXPECT_EQ((std::vector<int>{second.x, second.y, second.width, second.height}),
                (std::vector<int>{70, 0, 10, 20}));
      // Only the swap that lets the driver take the new window's size, before the first frame.
      EXPECT_EQ(binding.swaps, 1);
    } else {
      EXPECT_TRUE(binding.presented.empty());
      EXPECT_EQ(binding.swaps, 2);
    }
    // An overlay, and the frame after it, are shown whole.
    for (const std::uint32_t overlay : {0x80000000u, 0u}) {
      binding.presented.clear();
      drawer.BeginFrame(YSize{100, 80}, 1, 1, true);
      drawer.PaintPicture(picture, changed, true);
      drawer.EndFrame(overlay, changed);
      if (copies) {
        ASSERT_EQ(binding.presented.size(), 1u);
        EXPECT_EQ(binding.presented[0].width * binding.presented[0].height, 100 * 80);
      }
    }
  }
}

// Drawn exactly, a frame over the kept picture reads nothing back: its blends go into the
// target's copy in memory, and each changed rectangle is sent once, all in one primitive. A
// picture GL copies in between leaves the copy behind, which the next blend reads again, once.
TEST_F(OpenGLFrame, AnExactFrameOverTheKeptPictureSendsEachChangedRectangleOnceAndReadsNothing) {
  binding.presentsRectangles = true;
  drawer.SetExactInSoftware(true);
  drawer.BeginFrame(YSize{100, 80}, 1, 1, true);
  drawer.FillRectangle(YRect{0, 0, 99, 79}, 0x80102030u, kPaintAlphaBlend);
  drawer.EndFrame(0);
  YRegion changed;
  changed.Add(YRect{10, 10, 29, 19});
  changed.Add(YRect{60, 50, 79, 69});
  ASSERT_TRUE(drawer.BeginFrame(YSize{100, 80}, 1, 1, true));
  gl.Forget();
  drawer.FillRectangle(YRect{10, 10, 29, 19}, 0x80E06020u, kPaintAlphaBlend);
  drawer.FillRectangle(YRect{12, 12, 20, 18}, 0x40FFFFFFu, kPaintAlphaBlend);
  drawer.SetClipRect(YRect{60, 50, 79, 69});
  drawer.Line(YPoint{0, 0}, YPoint{99, 79}, YPen{0xFFFFE0A0u, 1, kPaintAlphaBlend});
  drawer.EndFrame(0, changed);
  EXPECT_EQ(gl.Count("ReadPixels"), 0);
  const auto sent = gl.Named("TexSubImage2D");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].args, (std::vector<double>{10, 10, 20, 10, double(platform::gl::kBGRA)}));
  EXPECT_EQ(sent[1].args, (std::vector<double>{60, 50, 20, 20, double(platform::gl::kBGRA)}));
  const auto quads = Primitives(gl::kQuads);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].vertices.size(), 8u);
  EXPECT_EQ(gl.Count("Begin"), 1);

  YBitmap picture(YSize{100, 80});
  picture.Fill(0xFF336699u);
  ASSERT_TRUE(drawer.BeginFrame(YSize{100, 80}, 1, 1, true));
  gl.Forget();
  drawer.PaintPicture(picture, changed, false);
  drawer.FillRectangle(YRect{10, 10, 29, 19}, 0x80E06020u, kPaintAlphaBlend);
  drawer.FillRectangle(YRect{60, 50, 79, 69}, 0x80E06020u, kPaintAlphaBlend);
  drawer.EndFrame(0, changed);
  EXPECT_EQ(gl.Count("ReadPixels"), 1);
}

// Shown by copies, a window never swaps at the end of a frame, and a software driver takes a new
// window size only at a swap: a frame of a size not shown yet swaps first, before it draws. Only a
// back buffer that holds nothing shown is cleared for that swap.
TEST_F(OpenGLFrame, AFrameOfANewSizeSwapsBeforeItDraws) {
  struct Step {
    YSize size;
    double scale;
    bool swapsFirst;
    bool clearsFirst;
  };
  const Step steps[] = {
      {{16, 16}, 1, true, true},     // the new window: nothing shown yet
      {{16, 16}, 1, false, false},   // the same size
      {{356, 78}, 1, true, false},   // fitted to its content; the back buffer holds the shown frame
      {{356, 78}, 1, false, false},  //
      {{356, 78}, 2, true, false},   // the same logical size in twice the pixels
  };
  binding.presentsRectangles = true;
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << step.size.width << "x" << step.size.height << " at " << step.scale);
    gl.Forget();
    binding.swaps = 0;
    drawer.BeginFrame(step.size, step.scale, step.scale, true);
    drawer.FillRectangle(YRect{0, 0, 3, 3}, 0xFF00FF00u, kPaintCopy);
    drawer.EndFrame(0);
    EXPECT_EQ(binding.swaps, step.swapsFirst ? 1 : 0);
    std::size_t swap = gl.calls.size(), firstViewport = gl.calls.size();
    std::int32_t clearsBeforeSwap = 0;
    for (std::size_t i = gl.calls.size(); i-- > 0;) {
      if (gl.calls[i].name == "SwapBuffers") swap = i;
      if (gl.calls[i].name == "Viewport") firstViewport = i;
    }
    for (std::size_t i = 0; i < swap; ++i) clearsBeforeSwap += gl.calls[i].name == "Clear";
    if (step.swapsFirst) {
      EXPECT_LT(swap, firstViewport) << "the swap comes before the frame draws";
      EXPECT_EQ(clearsBeforeSwap, step.clearsFirst ? 1 : 0);
    }
    ASSERT_FALSE(gl.calls.empty());
    EXPECT_EQ(gl.calls.back().name, "PresentRectangles");
  }
}

TEST_F(OpenGLFrame, ScissorBoxFollowsClipHeightAndScale) {
  struct Case {
    YSize size;
    double scale;
    YRect clip;
    std::vector<double> box;
  };
  const Case cases[] = {
      {{100, 80}, 1, {10, 20, 29, 39}, {10, 40, 20, 20}},
      {{100, 80}, 1, {0, 0, 49, 79}, {0, 0, 50, 80}},
      {{100, 80}, 1, {5, 0, 5, 0}, {5, 79, 1, 1}},
      // Scaled without a framebuffer: the corners are scaled, the height is the pixel height.
      {{100, 80}, 2, {10, 20, 29, 39}, {20, 81, 39, 39}},
      // An empty clip is an empty box rather than a negative size GL would refuse.
      {{100, 80}, 1, {30, 30, 10, 10}, {30, 69, 0, 0}},
  };
  for (const Case& c : cases) {
    drawer.BeginFrame(c.size, c.scale, c.scale);
    gl.Forget();
    drawer.SetClipRect(c.clip);
    drawer.FillRectangle(YRect{0, 0, 5, 5}, 0xFFFFFFFFu, kPaintAlphaBlend);
    ASSERT_EQ(gl.Count("Scissor"), 1);
    EXPECT_EQ(gl.Named("Scissor")[0].args, c.box);
    // An unchanged clip sends nothing more; the same rectangle set again is no change.
    drawer.SetClipRect(c.clip);
    drawer.FillRectangle(YRect{0, 0, 5, 5}, 0xFFFFFFFFu, kPaintAlphaBlend);
    EXPECT_EQ(gl.Count("Scissor"), 1);
    drawer.EndFrame(0);
  }
}

TEST_F(OpenGLFrame, BlendFunctionsOfEveryPaintMode) {
  StartFrame();
  for (std::int32_t mode = -1; mode <= 27; ++mode) {
    gl.Forget();
    drawer.FillRectangle(YRect{0, 0, 1, 1}, 0x80FFFFFFu, mode);
    std::vector<double> expected{double(gl::kSrcAlpha), double(gl::kOneMinusSrcAlpha)};
    if (mode == kPaintModulate) expected = {double(gl::kZero), double(gl::kSrcColor)};
    if (mode == kPaintCopy) expected = {double(gl::kOne), double(gl::kZero)};
    if (mode == kPaintInvert) expected = {double(gl::kOneMinusDstColor), double(gl::kZero)};
    if (mode == kPaintAdd) expected = {double(gl::kSrcAlpha), double(gl::kOne)};
    if (mode == kPaintSubtract) expected = {double(gl::kZero), double(gl::kOneMinusSrcColor)};
    ASSERT_EQ(gl.Count("BlendFunc"), 1) << mode;
    EXPECT_EQ(gl.Named("BlendFunc")[0].args, expected) << mode;
  }
  // SetPixel has no mode: it always blends.
  gl.Forget();
  drawer.SetPixel(YPoint{1, 1}, 0x80FFFFFFu);
  EXPECT_EQ(gl.Named("BlendFunc")[0].args, (std::vector<double>{double(gl::kSrcAlpha), double(gl::kOneMinusSrcAlpha)}));
}

TEST_F(OpenGLFrame, ColourWordsReachGLAsRedGreenBlueAlpha) {
  StartFrame();
  drawer.FillRectangle(YRect{0, 0, 1, 1}, 0x80112233u, kPaintAlphaBlend);
  EXPECT_EQ(gl.Named("Color4ub").back().args, (std::vector<double>{0x11, 0x22, 0x33, 0x80}));
}

TEST_F(OpenGLFrame, FramebufferSizesAndKeptPicture) {
  struct Case {
    bool anySize;
    YSize logical;
    std::int32_t width, height;
  };
  const Case cases[] = {
      {false, {300, 40}, 512, 64},
      {false, {20, 20}, 64, 64},
      {false, {1000, 70}, 1024, 128},
      {true, {300, 40}, 300, 40},
  };
  for (const Case& c : cases) {
    drawer.ReleaseContext();
    ASSERT_TRUE(drawer.CreateContext(7));
    ASSERT_TRUE(drawer.SetUpWindow(1).frameBuffer);
    ASSERT_TRUE(drawer.HasFramebuffer());
    OpenGLProcess().nonPowerOfTwoTextures = c.anySize;
    gl.Forget();
    // The first frame at a size allocates: the caller must repaint everything.
    EXPECT_FALSE(drawer.BeginFrame(c.logical, 1, 1));
    auto images = gl.texImages;
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].width, c.width);
    EXPECT_EQ(images[0].height, c.height);
    EXPECT_EQ(images[0].internalFormat, int(gl::kRGB));
    EXPECT_EQ(gl.Count("ClearColor"), 0);
    EXPECT_EQ(gl.Named("Viewport")[0].args, (std::vector<double>{0, 0, double(c.logical.width), double(c.logical.height)}));
    drawer.EndFrame(0);
    // The framebuffer texture is drawn upside down over the window.
    const auto quads = Primitives(gl::kQuads);
    ASSERT_FALSE(quads.empty());
    const auto& blit = quads.back().vertices;
    EXPECT_FLOAT_EQ(blit[0].t, float(c.logical.height) / float(c.height));
    EXPECT_FLOAT_EQ(blit[2].s, float(c.logical.width) / float(c.width));
    EXPECT_FLOAT_EQ(blit[2].t, 0);
    gl.Forget();
    EXPECT_TRUE(drawer.BeginFrame(c.logical, 1, 1));
    EXPECT_TRUE(gl.texImages.empty());
    drawer.EndFrame(0);
  }
}

TEST_F(OpenGLFrame, IncompleteFramebufferIsDeletedAndNeverComesBack) {
  ASSERT_TRUE(drawer.SetUpWindow(1).frameBuffer);
  gl.framebufferStatus = 0;
  gl.Forget();
  EXPECT_FALSE(drawer.BeginFrame(YSize{50, 50}, 1, 1));
  EXPECT_EQ(gl.Count("DeleteFramebuffers"), 1);
  EXPECT_EQ(gl.Count("DeleteTextures"), 1);
  EXPECT_FALSE(drawer.HasFramebuffer());
  EXPECT_EQ(gl.Count("ClearColor"), 1);
  drawer.EndFrame(0);
  gl.framebufferStatus = gl::kFramebufferComplete;
  EXPECT_FALSE(drawer.BeginFrame(YSize{50, 50}, 1, 1));
}

TEST_F(OpenGLFrame, SetUpWindowMakesAFramebufferOnlyWhereItShould) {
  struct Case {
    int limit;
    bool objects;
    std::int32_t mode;
    bool extensionsFail;
    bool framebuffer;
    bool anySize;
  };
  const Case cases[] = {
      {16384, true, 1, false, true, true},
      {16384, true, 2, false, false, true},
      {4096, true, 1, false, false, true},
      {2048, true, 1, false, false, false},
      {16384, false, 1, false, false, true},
      // After a failed extension loader the drawer stays on power-of-two textures.
      {16384, true, 1, true, false, false},
  };
  for (const Case& c : cases) {
    drawer.ReleaseContext();
    SetOpenGLBinding(&binding);
    ASSERT_TRUE(drawer.CreateContext(7));
    gl.maxTextureSize = c.limit;
    binding.framebufferObjects = c.objects;
    binding.failAt = c.extensionsFail ? FakeGLBinding::kExtensions : FakeGLBinding::kNone;
    EXPECT_EQ(drawer.SetUpWindow(c.mode).repaintWhole, !c.framebuffer);
    EXPECT_EQ(drawer.HasFramebuffer(), c.framebuffer) << c.limit << " " << c.mode;
    EXPECT_EQ(OpenGLProcess().nonPowerOfTwoTextures, c.anySize) << c.limit;
    EXPECT_EQ(OpenGLProcess().maxTextureSize, c.limit);
    // Nothing stays current after the set-up.
    EXPECT_EQ(binding.current.context, nullptr);
    binding.failAt = FakeGLBinding::kNone;
    drawer.ReleaseContext();
    ReleaseAllOpenGLResources();
  }
  SetOpenGLBinding(&binding);
  ASSERT_TRUE(drawer.CreateContext(7));
}

TEST_F(OpenGLFrame, ReleasingTheContextQueuesTheFramebufferTexture) {
  ASSERT_TRUE(drawer.SetUpWindow(1).frameBuffer);
  drawer.BeginFrame(YSize{20, 20}, 1, 1);
  drawer.EndFrame(0);
  const std::int32_t textures = std::int32_t(gl.liveTextures.size());
  drawer.ReleaseContext();
  ASSERT_TRUE(drawer.CreateContext(8));
  drawer.BeginFrame(YSize{20, 20}, 1, 1);
  EXPECT_EQ(std::int32_t(gl.liveTextures.size()), textures - 1);
}

TEST_F(OpenGLFrame, OverlayCoversTheWindowOnlyWithAlpha) {
  for (const std::uint32_t overlay : {0x00FFFFFFu, 0x40000000u}) {
    drawer.BeginFrame(YSize{30, 20}, 1, 1);
    gl.Forget();
    drawer.EndFrame(overlay);
    const auto quads = Primitives(gl::kQuads);
    if ((overlay >> 24) == 0) {
      EXPECT_TRUE(quads.empty());
      continue;
    }
    ASSERT_EQ(quads.size(), 1u);
    const Bounds b = BoundsOf(quads[0].vertices);
    EXPECT_EQ(b.left, -0.5f);
    EXPECT_EQ(b.right, 29.5f);
    EXPECT_EQ(b.bottom, 19.5f);
    EXPECT_EQ(quads[0].vertices[0].color >> 24, 0x40u);
  }
}

TEST_F(OpenGLFrame, ScreenShotIsTopRowFirstWithOpaqueAlpha) {
  drawer.BeginFrame(YSize{4, 3}, 1, 1);
  drawer.EndFrame(0);
  YBitmap shot;
  ASSERT_TRUE(drawer.GetScreenShot(shot));
  ASSERT_EQ(shot.GetWidth(), 4);
  ASSERT_EQ(shot.GetHeight(), 3);
  // The recording fills GL's bottom row with 0, the next with 1, ...
  for (std::int32_t y = 0; y < 3; ++y) EXPECT_EQ(shot.GetPixel(1, y), 0xFF000000u | std::uint32_t(2 - y) * 0x010101u);
  EXPECT_EQ(gl.Named("PixelStorei").back().args, (std::vector<double>{double(gl::kPackAlignment), 1}));
  EXPECT_EQ(binding.current.context, nullptr);
}

TEST_F(OpenGLFrame, ForeignExceptionInAnOperationIsReportedWithItsLabel) {
  static std::vector<std::string> reported;
  reported.clear();
  const YDiagnosticSink previous = SetDiagnosticSink([](const YString& text) { reported.push_back(Text(text)); });
  StartFrame();
  gl.throwOn = "Begin";
  drawer.FillRectangle(YRect{0, 0, 3, 3}, 0xFFFFFFFFu, kPaintAlphaBlend);
  drawer.Circle(YPoint{5, 5}, 0, 0xFFFFFFFFu, kPaintAlphaBlend);
  gl.throwOn.clear();
  SetDiagnosticSink(previous);
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_EQ(reported[0], "SYSTEM EXCEPTION! YDrawerOpenGL::FillRectangle");
  // The innermost operation reports; the one around it returns quietly.
  EXPECT_EQ(reported[1], "SYSTEM EXCEPTION! YDrawerOpenGL::SetPixel");
}

using OpenGLFrameDeathTest = RecordedDrawerTest;

TEST_F(OpenGLFrameDeathTest, OperationsOutsideAFrameAreProgrammingErrors) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEBUG_DEATH(drawer.FillRectangle(YRect{0, 0, 3, 3}, 0xFFFFFFFFu, kPaintAlphaBlend), "inFrame");
  StartFrame();
  drawer.LineTo(YPoint{1, 1}, YPen{});
  // A run's primitive is open: no other operation may come in between.
  EXPECT_DEBUG_DEATH(drawer.FillRectangle(YRect{0, 0, 3, 3}, 0xFFFFFFFFu, kPaintAlphaBlend), "runCount");
  drawer.LineToF();
}
