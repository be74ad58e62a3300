// The pictures of the built-in style's standard cursors on a 64-unit grid (shown at 32 pixels),
// each with its point where the style's hot spot table puts it.
#include "IconCanvas.h"

namespace {

// (x, y) is the tip, and scale stretches the rest away from it, so the tip stays put at any size.
// At scale 1 the shape is 29 wide and 46 high.
void Pointer(IconCanvas& c, double x, double y, double scale) {
  const auto at = [&](double dx, double dy) { return IconCanvas::Point{x + dx * scale, y + dy * scale}; };
  c.Polygon({at(0, 0), at(0, 40), at(10, 31), at(17, 46), at(23, 43), at(16, 28), at(29, 28)});
}

void Document(IconCanvas& c) {
  c.Polygon({{28, 30}, {44, 30}, {52, 38}, {52, 58}, {28, 58}});
}

// angle has to match the way from (x1, y1) to (x2, y2), as nothing works it out from the points.
// For (19, 7) to (41, 29) that is 22 right and 22 down, so 45; the other head gets 225.
void DoubleArrow(IconCanvas& c, double x1, double y1, double x2, double y2, double angle) {
  c.Line(x1, y1, x2, y2, 5);
  c.Arrow(x2, y2, angle, 11, 9);
  c.Arrow(x1, y1, angle + 180, 11, 9);
}

}  // namespace

void DrawStyleCursor(IconCanvas& c, std::int32_t index) {
  switch (index) {
    case 0:
      Pointer(c, 3, 3, 1.0);
      break;
    case 1:
      c.Box(4, 3, 25, 7);
      c.Box(4, 37, 25, 41);
      c.Polygon({{6, 7}, {23, 7}, {15.5, 22}, {23, 37}, {6, 37}, {13.5, 22}});
      break;
    case 2:
      c.Ring(25, 22, 12, 3.5);
      c.Line(25, 4, 25, 40, 3);
      c.Line(7, 22, 43, 22, 3);
      break;
    case 3:
      c.Line(13, 6, 13, 32, 3.5);
      c.Line(7, 5, 19, 5, 3.5);
      c.Line(7, 33, 19, 33, 3.5);
      break;
    case 4:
      c.RoundBox(16, 2, 23, 28, 3.5);
      for (double x : {23.0, 29.0, 35.0}) c.RoundBox(x, 16, x + 6.5, 30, 3.2);
      c.RoundBox(14, 24, 41.5, 48, 7);
      c.Polygon({{16, 30}, {8, 24}, {5, 28}, {15, 42}});
      break;
    case 5:
      c.Ring(25, 18, 13, 5);
      c.Line(16, 27, 34, 9, 5);
      break;
    case 6:
      c.Line(9, 2, 29, 38, 6);
      break;
    case 7:
      c.Line(14, 6, 30, 40, 6);
      break;
    case 8:
      Pointer(c, 10, 1, 0.8);
      // x takes 22, 30 and 38, giving dashes of 4 with gaps of 4; 46 ends the loop.
      for (double x = 22; x < 46; x += 8) {
        c.Box(x, 40, x + 4, 42.5);
        c.Box(x, 58, x + 4, 60.5);
      }
      for (double y = 40; y < 60; y += 8) {
        c.Box(20, y, 22.5, y + 4);
        c.Box(46, y, 48.5, y + 4);
      }
      break;
    case 9:
      c.RoundBox(23, 24, 47, 46, 8);
      for (double x : {24.0, 30.0, 36.0, 42.0}) c.RoundBox(x, 18, x + 5.5, 30, 2.8);
      break;
    case 10:
      DoubleArrow(c, 19, 7, 41, 29, 45);
      break;
    case 11:
      DoubleArrow(c, 30, 6, 30, 40, 90);
      break;
    case 12:
      DoubleArrow(c, 19, 16, 53, 16, 0);
      break;
    // Draws nothing, which CursorPixels turns into a wholly transparent picture.
    case 13:
      break;
    case 14:
      Pointer(c, 3, 3, 0.75);
      Document(c);
      // The plus is cut out of the page already drawn. It is thin enough for CursorPixels to fill
      // the gap with the outline colour, so it shows as a dark mark.
      c.erase = true;
      c.Line(40, 38, 40, 52, 3.2);
      c.Line(33, 45, 47, 45, 3.2);
      c.erase = false;
      break;
    case 15:
      Pointer(c, 3, 3, 0.75);
      Document(c);
      c.erase = true;
      c.Ring(40, 45, 7, 3);
      c.Line(35, 50, 45, 40, 3);
      c.erase = false;
      break;
    default:
      break;
  }
}
