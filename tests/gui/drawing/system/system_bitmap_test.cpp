/*
 * Checks that pixels written into a YBitmap backed by a system surface reach a window through
 * device contexts, and that selections, borrowed contexts and failures keep their rules.
 * RecordingWindows registers itself as the process's window surface source while it lives, so a
 * test creates it before opening a window context and the context goes first, while there is still
 * a source to give the surface back to. Drawing then goes from a bitmap's surface, selected into a
 * memory context, by BitBlt to the fake screen, which the tests read back pixel by pixel.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/system/YException.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/drawing/system/SurfaceContext.h"
#include "gui/drawing/system/YDeviceContext.h"
#include "gui/drawing/system/YGDIObject.h"
#include "gui/drawing/system/YSurface.h"

namespace {

// A window system of one window, whose surface records what is copied onto it and counts how often
// its context is taken and given back.
class RecordingWindows : public YWindowSurfaceSource {
 public:
  RecordingWindows() : screen(YSurface::Create(16, 12, 32)) { SetWindowSurfaceSource(this); }
  ~RecordingWindows() { SetWindowSurfaceSource(nullptr); }
  YSurface* AcquireWindowSurface(YWindowHandle window) override {
    // The refused window gives no surface and is not counted, so acquired and released stay
    // comparable.
    if (window == Unknown()) return nullptr;
    ++acquired;
    return screen.get();
  }
  void ReleaseWindowSurface(YWindowHandle, YSurface* surface) override {
    // The pointer handed out stays owned by screen; giving it back changes the count and frees
    // nothing.
    EXPECT_EQ(surface, screen.get());
    ++released;
  }
  // Both handles are made-up numbers that this source just compares and never dereferences.
  static YWindowHandle Window() { return reinterpret_cast<YWindowHandle>(0x1000); }
  static YWindowHandle Unknown() { return reinterpret_cast<YWindowHandle>(0x2000); }
  std::uint32_t At(std::int32_t x, std::int32_t y) const { return screen->GetRow32(y)[x]; }

  std::unique_ptr<YSurface> screen;
  int acquired = 0;
  int released = 0;
};

// Runs f and returns the text of the YException it raises, or an empty string if it raises
// nothing, so comparing with an expected text also fails when no exception came. The code is
// written on a raise alone, which is why callers start it at -1.
template <typename F>
std::string Raised(F&& f, std::int32_t* code = nullptr) {
  try {
    f();
  } catch (const YException& e) {
    if (code != nullptr) *code = e.GetCode();
    std::string text;
    for (std::int32_t i = 0; i < e.GetMessage().GetLength(); ++i) text += static_cast<char>(e.GetMessage()[i]);
    return text;
  }
  return "";
}

TEST(SystemBitmap, APixelWrittenThroughTheBitmapArrivesAtItsPlace) {
  RecordingWindows windows;
  YBitmap backBuffer;
  backBuffer.SetSizeWithSystemBitmap(YSize{10, 8});
  ASSERT_NE(backBuffer.GetSystemBitmap(), nullptr);
  EXPECT_EQ(backBuffer.GetSystemBitmap()->GetWidth(), 10);
  // Clip rectangles include their right and bottom edges: 10 by 8 pixels give 0..9 and 0..7.
  EXPECT_EQ(backBuffer.GetSystemBitmap()->GetClipRect(), (YRect{0, 0, 9, 7}));
  EXPECT_FALSE(backBuffer.IsChanged());
  backBuffer.Fill(0xFF000000);
  backBuffer.SetPixel(7, 5, 0xFF123456);
  {
    // The paint step: the window's context wrapped as a borrowed one, a memory context beside it.
    YDeviceContext window(RecordingWindows::Window());
    const YDeviceContext paint = YDeviceContext::Borrow(window.GetHandle());
    YDeviceContext memory;
    memory.CreateCompatible(paint);
    memory.SelectObject(*backBuffer.GetSystemBitmap());
    // Copies 8 by 7 pixels from (2, 1) to the same place, covering columns 2 to 9 and rows 1 to 7.
    // Pixel (7, 5) must arrive, while (1, 1) and (10, 5) lie just outside and must stay 0.
    YDeviceContext(paint).BitBlt(2, 1, 8, 7, memory, 2, 1, kSourceCopy);
    memory.RestoreObject(*backBuffer.GetSystemBitmap());
    EXPECT_EQ(windows.acquired, 1);
  }
  EXPECT_EQ(windows.At(7, 5), 0xFF123456u);
  EXPECT_EQ(windows.At(2, 1), 0xFF000000u);
  EXPECT_EQ(windows.At(1, 1), 0u);
  EXPECT_EQ(windows.At(10, 5), 0u);
  EXPECT_EQ(windows.released, 1);
}

TEST(SystemBitmap, ABorrowedContextIsNeverReleased) {
  RecordingWindows windows;
  YDeviceContext window(RecordingWindows::Window());
  {
    YDeviceContext borrowed = YDeviceContext::Borrow(window.GetHandle());
    YDeviceContext shared(borrowed);
    // Releasing one borrowed copy must neither give the window's surface back nor stop the other
    // copy from drawing.
    shared.Release();
    borrowed.DrawFocusRect(0, 0, 3, 3);
  }
  EXPECT_EQ(windows.released, 0);
  // Inverting a pixel of 0 gives 0x00FFFFFF: the colour bits flip and the alpha byte stays.
  EXPECT_EQ(windows.At(0, 0), 0x00FFFFFFu);
  window.Release();
  EXPECT_EQ(windows.released, 1);
}

TEST(SystemBitmap, SelectAndRestoreSwapExactlyTheSelection) {
  YBitmap first;
  first.SetSizeWithSystemBitmap(YSize{2, 2});
  YBitmap second;
  second.SetSizeWithSystemBitmap(YSize{3, 3});
  YDeviceContext memory;
  memory.CreateCompatible(YDeviceContext());
  YSurface* stock = memory.GetHandle()->surface;
  memory.SelectObject(*first.GetSystemBitmap());
  memory.SelectObject(*second.GetSystemBitmap());
  // A selected surface's record remembers what it displaced. Here second remembers first, and
  // first the stock surface, so restoring has to run in the reverse order of selecting.
  EXPECT_EQ(second.GetSystemBitmap()->GetRecord()->previousSelection, first.GetSystemBitmap()->GetHandle());
  memory.RestoreObject(*second.GetSystemBitmap());
  EXPECT_EQ(memory.GetHandle()->surface, first.GetSystemBitmap()->GetHandle());
  memory.RestoreObject(*first.GetSystemBitmap());
  EXPECT_EQ(memory.GetHandle()->surface, stock);
  // A surface is selected into one context at a time.
  YDeviceContext other;
  other.CreateCompatible(memory);
  memory.SelectObject(*first.GetSystemBitmap());
  std::int32_t code = -1;
  EXPECT_EQ(Raised([&] { other.SelectObject(*first.GetSystemBitmap()); }, &code), "GDI operation error.");
  EXPECT_EQ(code, 0x300);
  // Freeing a selected bitmap leaves the context with its stock surface.
  first.Clear();
  EXPECT_EQ(memory.GetHandle()->surface, stock);
}

TEST(SystemBitmap, FailuresRaiseTheirTexts) {
  std::int32_t code = -1;
  // No RecordingWindows exists yet, so there is no source to ask. The code must become 0, which
  // the starting -1 tells apart from a code never written.
  EXPECT_EQ(Raised([] { YDeviceContext window(RecordingWindows::Window()); }, &code),
            "Could create device context for a window.");
  EXPECT_EQ(code, 0);
  {
    RecordingWindows windows;
    // Now a source exists but returns null for this window, and the constructor raises the same
    // text.
    EXPECT_EQ(Raised([] { YDeviceContext window(RecordingWindows::Unknown()); }),
              "Could create device context for a window.");
    YDeviceContext window(RecordingWindows::Window());
    YGDIObject empty;
    EXPECT_EQ(Raised([&] { window.SelectObject(empty); }), "Specified GDI object is not initialized.");
    EXPECT_EQ(Raised([&] { window.RestoreObject(empty); }), "Specified GDI object is not initialized.");
    YBitmap bitmap;
    bitmap.SetSizeWithSystemBitmap(YSize{2, 2});
    // A window's context takes no selection.
    EXPECT_EQ(Raised([&] { window.SelectObject(*bitmap.GetSystemBitmap()); }, &code), "GDI operation error.");
    EXPECT_EQ(code, 0x300);
    YDeviceContext memory;
    memory.CreateCompatible(window);
    EXPECT_EQ(Raised([&] { window.BitBlt(0, 0, 2, 2, memory, 0, 0, 0x00EE0086); }), "GDI operation error.");
    EXPECT_EQ(Raised([&] { YDeviceContext().DrawFocusRect(0, 0, 1, 1); }), "GDI operation error.");
  }
  YBitmap huge;
  // 70000 x 70000 is 4.9 billion pixels, more than 32 bits can count. The failed call must leave
  // the bitmap empty, and the steps below go on using it.
  EXPECT_EQ(Raised([&] { huge.SetSizeWithSystemBitmap(YSize{70000, 70000}); }),
            "Could not create system bitmap with direct access.");
  EXPECT_TRUE(huge.IsEmpty());
  EXPECT_EQ(Raised([&] { huge.CreatePremultipliedSystemBitmap(); }), "Could not create system bitmap with alpha.");
  // An empty bitmap's system bitmap holds no surface, which contexts refuse.
  huge.CreateSystemBitmap();
  ASSERT_NE(huge.GetSystemBitmap(), nullptr);
  YDeviceContext memory;
  memory.CreateCompatible(YDeviceContext());
  EXPECT_EQ(Raised([&] { memory.SelectObject(*huge.GetSystemBitmap()); }), "Specified GDI object is not initialized.");
}

TEST(SystemBitmap, TheSameSizeKeepsTheBitmapAsItIs) {
  YBitmap bitmap(YSize{4, 3});
  // An unchanged size returns early, even for a bitmap with its own pixels, so a system bitmap is
  // not guaranteed after this call.
  bitmap.SetSizeWithSystemBitmap(YSize{4, 3});
  EXPECT_EQ(bitmap.GetSystemBitmap(), nullptr);
  bitmap.SetSizeWithSystemBitmap(YSize{5, 3});
  YGDIObject* system = bitmap.GetSystemBitmap();
  bitmap.SetSizeWithSystemBitmap(YSize{5, 3});
  EXPECT_EQ(bitmap.GetSystemBitmap(), system);
  // The bitmap cuts the rectangle to its 5 by 3 pixels, giving columns 0 to 4 and rows 1 to 2,
  // while the system object keeps it as given.
  bitmap.SetClipRect(YRect{-2, 1, 9, 2});
  EXPECT_EQ(bitmap.GetClipRect(), (YRect{0, 1, 4, 2}));
  EXPECT_EQ(system->GetClipRect(), (YRect{-2, 1, 9, 2}));
  // A zero width empties the bitmap and drops its system bitmap as well.
  bitmap.SetSizeWithSystemBitmap(YSize{0, 3});
  EXPECT_TRUE(bitmap.IsEmpty());
  EXPECT_EQ(bitmap.GetSystemBitmap(), nullptr);
}

TEST(SystemBitmap, CopiesPremultipliesAndKeepsDirectPixels) {
  YBitmap bitmap;
  bitmap.SetSizeWithSystemBitmap(YSize{2, 1});
  bitmap.SetPixel(0, 0, 0x80C86432);
  bitmap.SetPixel(1, 0, 0xFF0A0B0C);
  bitmap.CreatePremultipliedSystemBitmap();
  const YSurface* premultiplied = bitmap.GetPremultipliedSystemBitmap()->GetHandle();
  // Each colour is multiplied by alpha and divided by 256, dropping the fraction: 0xC8 is 200, and
  // 200 * 128 / 256 = 100, or 0x64.
  EXPECT_EQ(premultiplied->GetRow32(0)[0], 0x80643219u);
  // Opaque pixels lose one step by the same rule: 10 * 255 / 256 is 9.96, which becomes 9.
  EXPECT_EQ(premultiplied->GetRow32(0)[1], 0xFF090A0Bu);
  // A new copy of pixels that lay in the old system bitmap keeps them valid and direct.
  bitmap.CreateSystemBitmap();
  EXPECT_EQ(bitmap.GetPixel(1, 0), 0xFF0A0B0Cu);
  EXPECT_EQ(static_cast<const void*>(bitmap.GetPixels()), bitmap.GetSystemBitmap()->GetHandle()->GetBits());
  bitmap.ReleasePremultipliedSystemBitmap();
  EXPECT_EQ(bitmap.GetPremultipliedSystemBitmap(), nullptr);

  YBitmap own(YSize{3, 1});
  own.Fill(0xFF010203);
  own.CreateSystemBitmap();
  // Pixels the bitmap owned before stay in its own memory, and the system bitmap gets a copy of
  // them.
  EXPECT_NE(static_cast<const void*>(own.GetPixels()), own.GetSystemBitmap()->GetHandle()->GetBits());
  EXPECT_EQ(own.GetSystemBitmap()->GetHandle()->GetRow32(0)[2], 0xFF010203u);
  own.Clear();
}

TEST(SystemBitmap, ThePalettedFormKeepsItsIndexesInTheSurface) {
  std::uint32_t palette[256];
  // A grey ramp in which entry i has i in all three colours, so entry 42 reads back as 0xFF2A2A2A.
  for (int i = 0; i < 256; ++i) palette[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x010101);
  YBitmap bitmap;
  bitmap.SetSizePalettedWithSystemBitmap(YSize{3, 2}, palette);
  ASSERT_TRUE(bitmap.IsPaletted());
  EXPECT_TRUE(bitmap.IsChanged());
  const YSurface* surface = bitmap.GetSystemBitmap()->GetHandle();
  EXPECT_EQ(surface->GetBitsPerPixel(), 8);
  // Rows are packed without padding, so index 5 is pixel (2, 1): 1 * 3 + 2.
  EXPECT_EQ(surface->GetStride(), 3);
  EXPECT_EQ(static_cast<void*>(bitmap.GetPaletteBlock()->indexes), surface->GetBits());
  EXPECT_EQ(bitmap.GetPaletteBlock()->palette[9], 0xFF090909u);
  YBitmapWriter(bitmap).PaletteBlock()->indexes[5] = 42;
  // Copied onto a 32-bit surface through its colour table.
  RecordingWindows windows;
  YDeviceContext window(RecordingWindows::Window());
  YDeviceContext memory;
  memory.CreateCompatible(window);
  memory.SelectObject(*bitmap.GetSystemBitmap());
  window.BitBlt(0, 0, 3, 2, memory, 0, 0, kSourceCopy);
  EXPECT_EQ(windows.At(2, 1), 0xFF2A2A2Au);
  memory.RestoreObject(*bitmap.GetSystemBitmap());
  // A copy owns its own indexes.
  YBitmap copy(bitmap);
  // Frees the surface that held the original indexes; a copy that shared them would now read freed
  // memory.
  bitmap.Clear();
  EXPECT_EQ(copy.GetPaletteBlock()->indexes[5], 42);
}

// Both corners belong to the rectangle, so (1, 1) to (4, 3) leaves just (2, 2) and (3, 2) inside.
// A corner lies on two edges, and inverting it for both would turn it back to 0.
TEST(FocusRect, InvertsEachEdgePixelOnce) {
  RecordingWindows windows;
  YDeviceContext screen(RecordingWindows::Window());
  screen.DrawFocusRect(1, 1, 4, 3);
  for (std::int32_t y = 0; y < 6; ++y) {
    for (std::int32_t x = 0; x < 7; ++x) {
      const bool edge = x >= 1 && x <= 4 && y >= 1 && y <= 3 && (x == 1 || x == 4 || y == 1 || y == 3);
      ASSERT_EQ(windows.At(x, y), edge ? 0x00FFFFFFu : 0u) << x << ", " << y;
    }
  }
  // Drawing the same rectangle again restores the pixels, as a second inversion undoes the first.
  screen.DrawFocusRect(1, 1, 4, 3);
  EXPECT_EQ(windows.At(1, 1), 0u);
  // Off the surface it draws what lies on it.
  screen.DrawFocusRect(-5, -5, 100, 2);
  EXPECT_EQ(windows.At(0, 2), 0x00FFFFFFu);
  // The width of this rectangle does not fit in 32 bits. The call has to finish without walking
  // its billions of edge pixels.
  screen.DrawFocusRect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
}

}  // namespace
