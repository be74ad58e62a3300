#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "gui/binding/YOrderEditor.h"
#include "gui/controls/standard/YXYPad.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "platform/x11/testing/X11TestInput.h"
#include "support/FakePlugin.h"
#include "support/GoldenImages.h"
#include "support/MessagePumping.h"
#include "tests/gui/controls/X11TestModule.h"
#include "tests/gui/controls/standard/TextStyle.h"
#include "values/YDoubleValue.h"

// Four XY pads (four banks at the centre with corner captions, four banks with the handle in a
// corner, six banks at the centre with and without the readout) and an order editor with its
// second item switched off, painted by the software drawer; under X11 the plain pad is dragged.
namespace {

struct PadStyle : TextStyle {
  PadStyle() { colors[1] = 0xFFE0ECF8u; }
  bool PaintLook(YStyledControl& control, YDrawer& drawer) override {
    const YSize size = control.GetSize();
    drawer.FillRectangle({0, 0, size.width - 1, size.height - 1},
                         control.GetLookKind() == style::kLookDisplay ? 0xFF202A36u : 0xFF141A22u, 1);
    return true;
  }
};

YDoubleValue* MakeValue(double at) {
  auto* value = new YDoubleValue();
  value->SetNormalized(at);
  return value;
}

struct Sheet {
  std::unique_ptr<YControl> window;
  YXYPad* plain = nullptr;
  RecordingParameter second{"Second", 0.0};
};

constexpr double kCorner = 1.0;
// Where four drags of 20 pixels right and up take the plain pad from the centre, rounded step by
// step as the drag rounds, since the weight lines' opacities show the last bit.
double Dragged() {
  double at = 0.5;
  for (int step = 0; step < 4; ++step) at += 20.0 / 200.0;
  return at;
}

// The window at the screen position; the plain pad's values are as given.
std::unique_ptr<Sheet> BuildSheet(YControl* desktop, YPoint at, double plainX, double plainY) {
  auto sheet = std::make_unique<Sheet>();
  sheet->window = std::make_unique<YControl>(desktop, YString("Pads"));
  YControl* window = sheet->window.get();
  KeepHandPlaced(window);
  window->SetSize({540, 200});
  if (!window->CreateNativeWindow({at.x, at.y, at.x + 539, at.y + 199}, false)) return nullptr;
  const auto pad = [&](std::int32_t column, double x, double y, std::int32_t banks) {
    auto* made = new YXYPad(window, YString("Pad"), YString("Freq"), MakeValue(x), YString("Gain"), MakeValue(y),
                            true, true, banks);
    made->Place({10 + 130 * column, 10}, {120, 120});
    return made;
  };
  YXYPad* banks4 = pad(0, 0.5, 0.5, 4);
  banks4->ShowBanks(4);
  for (std::int32_t i = 0; i < 4; ++i)
    banks4->GetBankCaption(i).SetText(YString::FromLatin1(std::string(1, char('A' + i)).c_str()));
  sheet->plain = pad(1, plainX, plainY, 4);
  YXYPad* readout = pad(2, 0.5, 0.5, 6);
  readout->ShowBanks(6);
  readout->SetPadFlags(readout->GetPadFlags() | YXYPad::kShowsReadout);
  pad(3, 0.5, 0.5, 6)->ShowBanks(6);
  auto* order = new YOrderEditor(window, YString("Order"), nullptr);
  order->SetCount(4);
  const std::uint32_t colors[] = {0xFFD06040u, 0xFF40A0D0u, 0xFF808080u, 0xFF60C060u};
  for (std::int32_t i = 0; i < 4; ++i)
    order->AddItem(YCaptionRef(YString::FromLatin1(std::string(1, char('1' + i)).c_str()), 0), colors[i]);
  order->OnOffParameters() = {nullptr, &sheet->second};
  order->SetCurrentPosition(2, false);
  order->Place({10, 150}, {520, 36});
  window->LayoutWindow();
  window->ShowWindow();
  return sheet;
}

struct XYPadGolden : ControlTest {};

TEST_F(XYPadGolden, PadsAndOrderEditor) {
  PadStyle golden;
  ASSERT_TRUE(golden.loaded);
  desktop->SetDefaultStyle(&golden);
  {
    std::unique_ptr<Sheet> sheet = BuildSheet(desktop, {100, 100}, kCorner, kCorner);
    ASSERT_NE(sheet, nullptr);
    YBitmap shot;
    ASSERT_TRUE(system->TakeScreenshot(*sheet->window, shot));
    GoldenImages::ExpectMatchesGolden(shot, "xy_pads");
  }
  {
    std::unique_ptr<Sheet> sheet = BuildSheet(desktop, {100, 100}, Dragged(), Dragged());
    ASSERT_NE(sheet, nullptr);
    YBitmap shot;
    ASSERT_TRUE(system->TakeScreenshot(*sheet->window, shot));
    GoldenImages::ExpectMatchesGolden(shot, "xy_pads_dragged");
  }
  desktop->SetDefaultStyle(&style);
}

using X11XYPad = X11StyledTest<PadStyle>;

TEST_F(X11XYPad, XTestDragsTheHandleAndThePointerGoesBack) {
  ASSERT_TRUE(style.loaded);
  constexpr YPoint kAt{80, 70};
  std::unique_ptr<Sheet> sheet = BuildSheet(desktop, kAt, 0.5, 0.5);
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(ShowsUp(*sheet->window));
  YXYPad* pad = sheet->plain;
  const YPoint centre{kAt.x + 140 + 60, kAt.y + 10 + 60};
  input.MovePointer(centre.x, centre.y);
  input.Sync();
  Settle(100);
  input.Button(1, true);
  input.Sync();
  ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return pad->IsDragging(); }));
  // Each move is 20 pixels right and up on a pad counted as 200 wide.
  for (std::int32_t step = 0; step < 4; ++step) {
    const double before = pad->GetValue()->GetNormalized();
    input.MovePointer(centre.x + 20, centre.y - 20);
    input.Sync();
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return pad->GetValue()->GetNormalized() > before; }));
    Settle(50);
    // Back on the anchor, so the next move counts from there.
    const platform::NativePoint pointer = backend->GetPointerPosition();
    EXPECT_EQ(pointer.x, centre.x);
    EXPECT_EQ(pointer.y, centre.y);
  }
  input.Button(1, false);
  input.Sync();
  ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return !pad->IsDragging(); }));
  EXPECT_NEAR(pad->GetValue()->GetNormalized(), Dragged(), 1e-12);
  EXPECT_NEAR(pad->GetMaximum()->GetNormalized(), Dragged(), 1e-12);
  input.MovePointer(kAt.x + 700, kAt.y + 500);
  input.Sync();
  Settle(300);
  sheet->window->UpdateWindowNow();
  Settle(100);
  const YSize size = sheet->window->GetSize();
  YBitmap screen(size);
  ASSERT_TRUE(backend->ReadWindowPixels(system->GetWindowRecord(*sheet->window)->window.id,
                                        YBitmapWriter(screen).Pixels(), size.width, size.height));
  ExpectScreenMatchesGolden(screen, "xy_pads_dragged");
  EXPECT_EQ(backend->GetErrorCount(), 0);
}

}  // namespace
