// The pictures of the built-in style's standard icons: thin rounded strokes and solid shapes on a
// 24-unit grid, in the order of the icon vocabulary.
#include <cmath>
#include <string>

#include "IconCanvas.h"
#include "foundation/text/Vocabularies.h"

namespace {

using P = IconCanvas::Point;

// The strokes meet at (cx, cy), 0.35 of size ahead of the centre (12, 12) in the direction of
// angle; their far ends lie size back from there and size to either side, so each arm slants by 45
// degrees. Angles are in degrees and, with y growing downwards, run clockwise: 0 points right, 90
// down, 180 left, 270 up. For angle 0 and size 6 the path is (8.1, 18), (14.1, 12), (8.1, 6).
void Chevron(IconCanvas& c, double angle, double size, double width) {
  const double a = angle * 3.14159265358979 / 180;
  const double cx = 12 + std::cos(a) * size * 0.35;
  const double cy = 12 + std::sin(a) * size * 0.35;
  const double bx = cx - std::cos(a) * size;
  const double by = cy - std::sin(a) * size;
  // (nx, ny) is the direction turned by a quarter circle and stretched to size; adding it gives
  // one arm's end, subtracting it the other.
  const double nx = -std::sin(a) * size;
  const double ny = std::cos(a) * size;
  c.PolyLine({{bx + nx, by + ny}, {cx, cy}, {bx - nx, by - ny}}, width);
}

// The point handed to Arrow lies 6 units from the centre along angle, so it moves round with the
// direction: (18, 12) for 0, (12, 18) for 90, (6, 12) for 180 and (12, 6) for 270.
void Triangle(IconCanvas& c, double angle) {
  const double a = angle * 3.14159265358979 / 180;
  c.Arrow(12 + std::cos(a) * 6, 12 + std::sin(a) * 6, angle, 12, 7.5);
}

// One stroke draws the sheet and its folded corner: round by the left, bottom and right edges,
// across the corner, then along the two inner edges of the fold. The fold takes 5 units each way,
// so the sheet must be larger than that. For the sheet from (5, 3) to (19, 21) the fold reaches
// down to y 8, and the text lines of "report" start below it at y 11.
void Page(IconCanvas& c, double x0, double y0, double x1, double y1) {
  c.PolyLine({{x1 - 5, y0}, {x0, y0}, {x0, y1}, {x1, y1}, {x1, y0 + 5}, {x1 - 5, y0}, {x1 - 5, y0 + 5}, {x1, y0 + 5}});
}

// The first point comes again at the end because PolyLine does not join the last point to the
// first. "load" and "directoryup" draw an arrow inside, which has to fit between the body's upper
// edge at y 8 and the lower one at 19.
void Folder(IconCanvas& c) {
  c.PolyLine({{3, 19}, {3, 5}, {9, 5}, {11, 8}, {21, 8}, {21, 19}, {3, 19}});
}

void Floppy(IconCanvas& c) {
  c.PolyLine({{4, 4}, {17, 4}, {20, 7}, {20, 20}, {4, 20}, {4, 4}});
  c.Box(8, 4, 15, 9);
  c.Frame(7.5, 13, 16.5, 20, 2);
}

// The handle starts 4.5 right of and below the ring's centre, about 6.4 units away and so just
// past the radius of 6. The zoom icons draw their marks around (10, 10); if the ring moves, those
// marks must move too.
void Magnifier(IconCanvas& c) {
  c.Ring(10, 10, 6);
  c.Line(14.5, 14.5, 20.5, 20.5, 3.2);
}

// Keeps to x 3 to 12, as "mute" puts its cross and "sound" its arcs to the right of that.
void Speaker(IconCanvas& c) { c.Polygon({{3, 9}, {7, 9}, {12, 4}, {12, 20}, {7, 15}, {3, 15}}); }

// The closed shackle is a half circle around (12, 10) with ends at x 7.5 and 16.5, each taken down
// to y 11.5 so that it runs into the body, whose top is at 11. The open one is centred on (8.5,
// 9): only its left end at x 4.5 gets a leg, and the right end at (12.5, 9) stops short of the
// body. If an arc's centre or radius changes, the legs must follow.
void Padlock(IconCanvas& c, bool open) {
  c.RoundBox(5, 11, 19, 21, 2);
  if (open)
    c.Arc(8.5, 9, 4, 180, 360, 2.4);
  else
    c.Arc(12, 10, 4.5, 180, 360, 2.4);
  if (!open) {
    c.Line(7.5, 10, 7.5, 11.5);
    c.Line(16.5, 10, 16.5, 11.5);
  } else {
    c.Line(4.5, 9, 4.5, 11.5);
  }
  // From here shapes take away what is already on the canvas, so the keyhole has to come after the
  // body. The flag stays set until it is cleared, and anything drawn before that would cut as
  // well.
  c.erase = true;
  c.Disc(12, 15.5, 1.6);
  c.Box(11.3, 15.5, 12.7, 18.5);
  c.erase = false;
}

// The outline is left open between x 8 and 16 along the top, and the clip covers just that gap.
// The clip ends at y 7.5, so the marks the callers add start below it.
void Clipboard(IconCanvas& c) {
  c.PolyLine({{8, 5}, {5, 5}, {5, 21}, {19, 21}, {19, 5}, {16, 5}});
  c.RoundBox(8, 3, 16, 7.5, 1.2);
}

// Ten points go round in steps of 36 degrees from straight up, at radius 10 for a tip and 4.2 for
// a notch. Both forms use the same points; the outline names points[0] again to close itself,
// which the filled polygon does not need.
void Star(IconCanvas& c, bool filled) {
  P points[10];
  for (int i = 0; i < 10; ++i) {
    const double a = (-90 + 36 * i) * 3.14159265358979 / 180;
    const double r = i % 2 == 0 ? 10 : 4.2;
    // The centre sits at y 12.8 since the star reaches 10 units up but only about 8.1 down. It
    // thus spans y 2.8 to 20.9, close to the middle of the grid. The first point is (12, 2.8), the
    // second about (14.5, 9.4).
    points[i] = {12 + r * std::cos(a), 12.8 + r * std::sin(a)};
  }
  if (filled) {
    c.Polygon({points[0], points[1], points[2], points[3], points[4], points[5], points[6], points[7], points[8],
               points[9]});
  } else {
    c.PolyLine({points[0], points[1], points[2], points[3], points[4], points[5], points[6], points[7], points[8],
                points[9], points[0]},
               2);
  }
}

void Heart(IconCanvas& c, bool filled) {
  // The discs overlap and merge with the triangle into one solid area. The triangle's upper
  // corners at x 3.6 and 20.4 lie close to the discs' outer edges, so the sides run on with hardly
  // a step.
  if (filled) {
    c.Disc(8, 9, 4.6);
    c.Disc(16, 9, 4.6);
    c.Polygon({{3.6, 10.8}, {20.4, 10.8}, {12, 20.5}});
  } else {
    // An arc may run past 360: 390 means 30 degrees after a full turn. The arcs meet at (12, 9),
    // and their outer ends at about (4.5, 11) and (19.5, 11) are where the two straight lines
    // begin, so angles, radius and line ends have to change together.
    c.Arc(8, 9, 4, 150, 360, 2.2);
    c.Arc(16, 9, 4, 180, 390, 2.2);
    c.Line(4.5, 11, 12, 19.5, 2.2);
    c.Line(19.5, 11, 12, 19.5, 2.2);
  }
}

// Both forms come from one set of heights. y leaves them alone for up and mirrors them about the
// middle, as 24 - v, for down: 3 becomes 21 and 11 becomes 13.
void Thumb(IconCanvas& c, bool up) {
  const double s = up ? 1 : -1;
  const auto y = [s](double v) { return 12 + s * (v - 12); };
  // Mirroring turns the upper edge into the lower one, so the two are swapped for down to keep the
  // smaller y first: the box runs from y 11 to 21 for up and from 3 to 13 for down.
  c.Box(3, up ? y(11) : y(21), 7, up ? y(21) : y(11));
  c.Polygon({{9, y(11)}, {12, y(3)}, {14, y(3.5)}, {13.5, y(9)}, {20, y(9)}, {21, y(11)}, {19, y(21)}, {9, y(21)}});
}

// The teeth begin at radius 6, inside the disc of 7.2, so no gap opens between them and the body,
// and they stay clear of the hole of radius 3. The hole must be cut last, since a disc drawn later
// would fill it again.
void Gear(IconCanvas& c) {
  for (int i = 0; i < 8; ++i) {
    const double a = i * 45 * 3.14159265358979 / 180;
    c.Line(12 + 6 * std::cos(a), 12 + 6 * std::sin(a), 12 + 9.5 * std::cos(a), 12 + 9.5 * std::sin(a), 3.4);
  }
  c.Disc(12, 12, 7.2);
  c.erase = true;
  c.Disc(12, 12, 3);
  c.erase = false;
}

// Shares out the 16 units from x 4 to 20 evenly and stands each bar on y 21. With four heights a
// slot is 4 wide and its bar 2.5; a height of 17 reaches up to y 4. The gap of 1.5 is fixed, so
// more than ten bars would leave no width for the box. An empty list draws nothing.
void Bars(IconCanvas& c, std::initializer_list<double> heights) {
  double x = 4;
  const double width = 16.0 / static_cast<double>(heights.size());
  for (double h : heights) {
    c.Box(x, 21 - h, x + width - 1.5, 21);
    x += width;
  }
}

// Draws one full wave around y 12 as 24 short lines, each starting where the last one ended. For x
// 2 to 22 and an amplitude of 7 it climbs from (2, 12) to (7, 5), crosses at (12, 12), falls to
// (17, 19) and ends at (22, 12). Amplitude and half the width together must stay below 12 to fit
// the grid.
void Sine(IconCanvas& c, double x0, double x1, double amplitude, double width) {
  double px = x0;
  double py = 12;
  for (int i = 1; i <= 24; ++i) {
    const double x = x0 + (x1 - x0) * i / 24.0;
    // Subtracted because y grows downwards, so the first half rises. The 24.0 matters: an integer
    // division would give 0 for each i below 24 and flatten the curve.
    const double y = 12 - amplitude * std::sin(i / 24.0 * 2 * 3.14159265358979);
    c.Line(px, py, x, y, width);
    px = x;
    py = y;
  }
}

// The shoulders are the upper half of a circle, from (4, 22) over (12, 14) to (20, 22); the head
// ends above them at y 12.2.
void Person(IconCanvas& c) {
  c.Disc(12, 8, 4.2);
  c.Arc(12, 22, 8, 180, 360, 3);
}

}  // namespace

void DrawStyleIcon(IconCanvas& c, std::int32_t index) {
  const std::string name = Vocabularies::Icon.GetKeyword(index);
  // Names must match in full, and one without a branch gets the plain ring at the end, so a new
  // keyword needs its own branch. Some shapes depend on each other: "enable" sweeps from 300 to
  // 600 degrees, leaving 60 open at the top for its upright line; the lids of "eye" are arcs of
  // radius 12 around (12, 20) and (12, 4), which meet at about (3.1, 12) and (20.9, 12);
  // "duplicate" erases the inside of the front frame so that the back one does not show through.
  if (name == "left") Chevron(c, 180, 6, 3.2);
  else if (name == "right") Chevron(c, 0, 6, 3.2);
  else if (name == "up") Chevron(c, 270, 6, 3.2);
  else if (name == "down") Chevron(c, 90, 6, 3.2);
  else if (name == "leftthin") Chevron(c, 180, 6, 1.6);
  else if (name == "rightthin") Chevron(c, 0, 6, 1.6);
  else if (name == "upthin") Chevron(c, 270, 6, 1.6);
  else if (name == "downthin") Chevron(c, 90, 6, 1.6);
  else if (name == "righttriangle") Triangle(c, 0);
  else if (name == "lefttriangle") Triangle(c, 180);
  else if (name == "uptriangle") Triangle(c, 270);
  else if (name == "downtriangle") Triangle(c, 90);
  else if (name == "add") { c.Line(12, 4, 12, 20, 3); c.Line(4, 12, 20, 12, 3); }
  else if (name == "delete") { c.PolyLine({{4, 6}, {20, 6}}); c.PolyLine({{6, 6}, {7, 21}, {17, 21}, {18, 6}}); c.Line(9.5, 3, 14.5, 3); c.Line(10, 10, 10, 17, 1.8); c.Line(14, 10, 14, 17, 1.8); }
  else if (name == "duplicate") { c.Frame(3, 3, 15, 15, 2); c.Frame(9, 9, 21, 21, 2); c.erase = true; c.Box(11, 11, 19, 19); c.erase = false; }
  else if (name == "report") { Page(c, 5, 3, 19, 21); c.Line(8.5, 11, 15.5, 11, 1.8); c.Line(8.5, 14.5, 15.5, 14.5, 1.8); c.Line(8.5, 18, 13, 18, 1.8); }
  else if (name == "list") { for (double y : {6.0, 12.0, 18.0}) { c.Disc(5, y, 1.8); c.Line(9, y, 20, y); } }
  else if (name == "eye") { c.Arc(12, 20, 12, 222, 318, 2.2); c.Arc(12, 4, 12, 42, 138, 2.2); c.Disc(12, 12, 3.6); }
  else if (name == "rotate-left") { c.Arc(12, 13, 7, 200, 470, 2.4); c.Arrow(4.2, 6.5, 240, 6, 3.5); }
  else if (name == "rotate-right") { c.Arc(12, 13, 7, 70, 340, 2.4); c.Arrow(19.8, 6.5, 300, 6, 3.5); }
  else if (name == "reorder") { for (double y : {7.0, 12.0, 17.0}) c.Line(4, y, 20, y); }
  else if (name == "sort") { c.Arrow(12, 3, 270, 7, 6); c.Arrow(12, 21, 90, 7, 6); }
  else if (name == "sortdown") { c.Line(12, 3, 12, 15); c.Arrow(12, 21, 90, 8, 7); }
  else if (name == "minus") c.Line(4, 12, 20, 12, 3);
  else if (name == "mul") { c.Line(5.5, 5.5, 18.5, 18.5, 3); c.Line(18.5, 5.5, 5.5, 18.5, 3); }
  else if (name == "div") { c.Line(4, 12, 20, 12, 3); c.Disc(12, 5.5, 2.2); c.Disc(12, 18.5, 2.2); }
  else if (name == "close") { c.Line(6, 6, 18, 18, 2.6); c.Line(18, 6, 6, 18, 2.6); }
  else if (name == "maximize") c.Frame(5, 5, 19, 19, 2.4);
  else if (name == "unmaximize") { c.Frame(4, 8, 16, 20, 2.2); c.PolyLine({{8, 8}, {8, 4}, {20, 4}, {20, 16}, {16, 16}}, 2.2); }
  else if (name == "minimize") c.Line(5, 18, 19, 18, 2.6);
  else if (name == "help") { c.Arc(12, 8.5, 4.5, 180, 400, 2.6); c.PolyLine({{15.4, 11.4}, {12, 14}, {12, 16}}, 2.6); c.Disc(12, 20.3, 1.7); }
  else if (name == "collapse") Chevron(c, 270, 5.5, 2.6);
  else if (name == "collapseh") Chevron(c, 180, 5.5, 2.6);
  else if (name == "fullscreen") { c.PolyLine({{4, 9}, {4, 4}, {9, 4}}); c.PolyLine({{15, 4}, {20, 4}, {20, 9}}); c.PolyLine({{20, 15}, {20, 20}, {15, 20}}); c.PolyLine({{9, 20}, {4, 20}, {4, 15}}); }
  else if (name == "showpopup") { c.Frame(3, 4, 21, 20, 2); c.Arrow(12, 16, 90, 5, 4.5); }
  else if (name == "load") { Folder(c); c.Line(12, 17, 12, 11, 2); c.Arrow(12, 9.5, 270, 4, 3.5); }
  else if (name == "save") Floppy(c);
  else if (name == "saveas") { Floppy(c); c.erase = true; c.Box(13, 12, 24, 24); c.erase = false; c.Line(14.5, 21.5, 21.5, 14.5, 2.4); }
  else if (name == "download") { c.Line(12, 3, 12, 13); c.Arrow(12, 17, 90, 6, 5.5); c.PolyLine({{4, 16}, {4, 21}, {20, 21}, {20, 16}}); }
  else if (name == "upload") { c.Line(12, 9, 12, 18); c.Arrow(12, 3, 270, 6, 5.5); c.PolyLine({{4, 16}, {4, 21}, {20, 21}, {20, 16}}); }
  else if (name == "export") { c.PolyLine({{10, 4}, {4, 4}, {4, 20}, {20, 20}, {20, 14}}); c.Line(11, 13, 18, 6); c.Arrow(21, 3, 315, 6, 4); }
  else if (name == "import") { c.PolyLine({{10, 4}, {4, 4}, {4, 20}, {20, 20}, {20, 14}}); c.Line(20, 4, 14, 10); c.Arrow(11, 13, 135, 6, 4); }
  else if (name == "directory") Folder(c);
  else if (name == "directoryup") { Folder(c); c.Line(12, 17, 12, 12, 2); c.Arrow(12, 10, 270, 4, 3.5); }
  else if (name == "drive") { c.RoundBox(3, 8, 21, 17, 2); c.erase = true; c.Box(5, 10, 19, 15); c.erase = false; c.Disc(16.5, 12.5, 1.4); c.Line(6.5, 12.5, 11, 12.5, 1.6); }
  else if (name == "ok") c.PolyLine({{4, 12.5}, {9.5, 18}, {20, 6.5}}, 3);
  else if (name == "cancel") { c.Ring(12, 12, 8.5, 2.4); c.Line(6, 18, 18, 6, 2.4); }
  else if (name == "enable") { c.Arc(12, 13, 8, 300, 600, 2.6); c.Line(12, 3, 12, 12, 2.6); }
  else if (name == "pencil") { c.Polygon({{4, 20}, {5, 15}, {16, 4}, {20, 8}, {9, 19}}); c.erase = true; c.Line(14, 6, 18, 10, 1.2); c.erase = false; }
  else if (name == "selector") { c.Arrow(12, 3, 270, 7, 6); c.Arrow(12, 21, 90, 7, 6); c.Line(5, 12, 19, 12, 1.6); }
  else if (name == "eraser") { c.Polygon({{3, 15}, {13, 5}, {21, 13}, {12, 21}, {8, 21}}); c.erase = true; c.Polygon({{5.5, 15}, {9, 11.5}, {14.5, 17}, {11.5, 19.5}, {8.5, 19.5}}); c.erase = false; c.Line(12, 21, 21, 21, 1.6); }
  else if (name == "hand") { for (double x : {7.0, 10.5, 14.0, 17.5}) c.Line(x, x == 7.0 || x == 17.5 ? 7 : 4.5, x, 13, 2.8); c.RoundBox(5.6, 11, 19, 21, 4); c.Line(5.6, 15, 3.5, 12, 2.8); }
  else if (name == "aim") { c.Ring(12, 12, 6.5, 2); c.Line(12, 2, 12, 8, 2); c.Line(12, 16, 12, 22, 2); c.Line(2, 12, 8, 12, 2); c.Line(16, 12, 22, 12, 2); }
  else if (name == "arrow") c.Polygon({{6, 3}, {6, 20}, {10, 16}, {13, 22}, {15.5, 21}, {12.5, 15}, {18, 15}});
  else if (name == "undo") { c.Arc(13, 14, 7, 180, 450, 2.4); c.Arrow(6, 9, 270, 6, 4); }
  else if (name == "redo") { c.Arc(11, 14, 7, 90, 360, 2.4); c.Arrow(18, 9, 270, 6, 4); }
  else if (name == "snaphorizontal") { c.Line(3, 20, 21, 20, 2); c.Line(7, 4, 7, 16, 2); c.Line(17, 4, 17, 16, 2); c.Arrow(7, 17.5, 90, 4, 3); c.Arrow(17, 17.5, 90, 4, 3); }
  else if (name == "snapvertical") { c.Line(4, 3, 4, 21, 2); c.Line(8, 7, 20, 7, 2); c.Line(8, 17, 20, 17, 2); c.Arrow(6.5, 7, 180, 4, 3); c.Arrow(6.5, 17, 180, 4, 3); }
  else if (name == "grid") { c.Frame(3, 3, 21, 21, 1.8); c.Line(9, 3, 9, 21, 1.6); c.Line(15, 3, 15, 21, 1.6); c.Line(3, 9, 21, 9, 1.6); c.Line(3, 15, 21, 15, 1.6); }
  else if (name == "fadeout") { c.Polygon({{3, 4}, {21, 20}, {3, 20}}); }
  else if (name == "fadein") { c.Polygon({{21, 4}, {21, 20}, {3, 20}}); }
  else if (name == "lock") Padlock(c, false);
  else if (name == "unlock") Padlock(c, true);
  else if (name == "clipboardcopy") { Clipboard(c); c.Line(9, 12, 15, 12, 1.8); c.Line(9, 16, 15, 16, 1.8); }
  else if (name == "clipboardpaste") { Clipboard(c); c.Line(12, 10, 12, 17, 2); c.Arrow(12, 19.5, 90, 4, 3.5); }
  else if (name == "play") c.Polygon({{6, 3.5}, {20, 12}, {6, 20.5}});
  else if (name == "mute") { Speaker(c); c.Line(15, 9, 21, 15, 2.2); c.Line(21, 9, 15, 15, 2.2); }
  else if (name == "pause") { c.Box(5, 4, 10, 20); c.Box(14, 4, 19, 20); }
  else if (name == "record") c.Disc(12, 12, 7.5);
  else if (name == "start") { c.Box(4, 4, 7, 20); c.Polygon({{9, 4}, {21, 12}, {9, 20}}); }
  else if (name == "stop") c.Box(5, 5, 19, 19);
  else if (name == "repeat") { c.PolyLine({{4, 13}, {4, 7}, {17, 7}}); c.Arrow(21, 7, 0, 5, 3.5); c.PolyLine({{20, 11}, {20, 17}, {7, 17}}); c.Arrow(3, 17, 180, 5, 3.5); }
  else if (name == "rewindleft") { c.Polygon({{12, 5}, {12, 19}, {3, 12}}); c.Polygon({{21, 5}, {21, 19}, {12, 12}}); }
  else if (name == "rewindright") { c.Polygon({{3, 5}, {3, 19}, {12, 12}}); c.Polygon({{12, 5}, {12, 19}, {21, 12}}); }
  else if (name == "nextsong") { c.Polygon({{4, 4}, {16, 12}, {4, 20}}); c.Box(17, 4, 20, 20); }
  else if (name == "prevsong") { c.Polygon({{20, 4}, {8, 12}, {20, 20}}); c.Box(4, 4, 7, 20); }
  else if (name == "input") { c.PolyLine({{14, 4}, {20, 4}, {20, 20}, {14, 20}}); c.Line(3, 12, 13, 12); c.Arrow(16, 12, 0, 5, 4); }
  else if (name == "sidechain") { c.Ring(12, 12, 8.5, 2); c.Line(12, 3, 12, 21, 2); c.Arrow(12, 8, 90, 4, 3.5); }
  else if (name == "output") { c.PolyLine({{10, 4}, {4, 4}, {4, 20}, {10, 20}}); c.Line(8, 12, 17, 12); c.Arrow(21, 12, 0, 5, 4); }
  else if (name == "invertphase") { c.Ring(12, 12, 7, 2.2); c.Line(5, 19, 19, 5, 2.2); }
  else if (name == "panic") { c.PolyLine({{12, 3}, {21.5, 20}, {2.5, 20}, {12, 3}}, 2.2); c.Line(12, 9, 12, 14.5, 2.4); c.Disc(12, 17.3, 1.4); }
  else if (name == "sound") { Speaker(c); c.Arc(12, 12, 4.5, 300, 420, 2); c.Arc(12, 12, 8.5, 305, 415, 2); }
  else if (name == "zoomin") { Magnifier(c); c.Line(7, 10, 13, 10, 2); c.Line(10, 7, 10, 13, 2); }
  else if (name == "zoomout") { Magnifier(c); c.Line(7, 10, 13, 10, 2); }
  else if (name == "zoomdefault") { Magnifier(c); c.Disc(10, 10, 2); }
  else if (name == "parallel") { c.Line(3, 12, 7, 12, 2); c.Line(17, 12, 21, 12, 2); c.PolyLine({{7, 7}, {7, 17}}, 2); c.PolyLine({{17, 7}, {17, 17}}, 2); c.Frame(9, 4, 15, 9, 1.8); c.Frame(9, 15, 15, 20, 1.8); c.Line(7, 6.5, 9, 6.5, 1.8); c.Line(15, 6.5, 17, 6.5, 1.8); c.Line(7, 17.5, 9, 17.5, 1.8); c.Line(15, 17.5, 17, 17.5, 1.8); }
  else if (name == "serial") { c.Frame(3, 8, 10, 16, 1.8); c.Frame(14, 8, 21, 16, 1.8); c.Line(10, 12, 14, 12, 1.8); c.Line(1, 12, 3, 12, 1.8); c.Line(21, 12, 23, 12, 1.8); }
  else if (name == "swap") { c.Line(4, 8, 17, 8); c.Arrow(21, 8, 0, 5, 4); c.Line(7, 16, 20, 16); c.Arrow(3, 16, 180, 5, 4); }
  else if (name == "feedback") { c.Line(3, 8, 21, 8, 2); c.PolyLine({{16, 8}, {16, 17}, {8, 17}}, 2); c.Arrow(8, 12, 270, 4, 3); c.Line(8, 13, 8, 17, 2); c.Frame(10, 4, 15, 12, 1.8); }
  else if (name == "bullet1") c.Disc(12, 12, 4);
  else if (name == "bullet2") c.Ring(12, 12, 3.6, 2);
  else if (name == "bullet3") c.Box(8.5, 8.5, 15.5, 15.5);
  else if (name == "checkboxoff") c.Frame(4, 4, 20, 20, 2);
  else if (name == "checkboxon") { c.Frame(4, 4, 20, 20, 2); c.PolyLine({{7.5, 12}, {11, 15.5}, {17, 8.5}}, 2.6); }
  else if (name == "checkboxgrayed") { c.Frame(4, 4, 20, 20, 2); c.Box(8, 8, 16, 16); }
  else if (name == "www") { c.Ring(12, 12, 8.5, 2); c.Line(3.5, 12, 20.5, 12, 1.6); c.Arc(12, 12, 4, 270, 450, 1.6); c.Arc(12, 12, 4, 90, 270, 1.6); c.Arc(12, 25, 15, 236, 304, 1.6); c.Arc(12, -1, 15, 56, 124, 1.6); }
  else if (name == "mail") { c.Frame(3, 6, 21, 18, 2); c.PolyLine({{3.5, 6.5}, {12, 13}, {20.5, 6.5}}, 2); }
  else if (name == "message") { c.RoundBox(3, 4, 21, 16, 3); c.Polygon({{7, 15}, {13, 15}, {7, 21}}); c.erase = true; c.RoundBox(5, 6, 19, 14, 1.6); c.erase = false; }
  else if (name == "phone") { c.RoundBox(7, 2, 17, 22, 2); c.erase = true; c.Box(9, 5, 15, 17); c.erase = false; c.Disc(12, 19.5, 1.1); }
  else if (name == "video") { c.RoundBox(2, 6, 16, 18, 2); c.Polygon({{17, 10.5}, {22, 7}, {22, 17}, {17, 13.5}}); }
  else if (name == "audio") { c.Line(9, 18, 9, 5, 2); c.Line(9, 5, 19, 3, 2); c.Line(19, 3, 19, 16, 2); c.Disc(6.5, 18, 3); c.Disc(16.5, 16, 3); }
  else if (name == "midi") { c.Ring(12, 12, 8.5, 2); for (int i = 0; i < 5; ++i) { const double a = (150 + 60 * i / 1.0 * 0.6) * 3.14159 / 180; c.Disc(12 + 5 * std::cos(a), 12 + 5 * std::sin(a), 1.3); } c.Box(10.5, 16.5, 13.5, 18.5); }
  else if (name == "facebook") { c.RoundBox(3, 3, 21, 21, 3.5); c.erase = true; c.PolyLine({{17, 7.5}, {14.5, 7.5}, {13, 9}, {13, 22}}, 2.6); c.Line(10, 12.5, 17, 12.5, 2.4); c.erase = false; }
  else if (name == "twitter") { c.Disc(15, 10, 4.2); c.Polygon({{3, 16}, {13, 13}, {19, 10}, {17, 17}, {10, 20}}); c.Polygon({{18.5, 7}, {22, 6}, {19.5, 9.5}}); c.Polygon({{3, 8}, {12, 12}, {5, 13}}); }
  else if (name == "youtube") { c.RoundBox(2, 5, 22, 19, 4.5); c.erase = true; c.Polygon({{9.5, 8.5}, {16, 12}, {9.5, 15.5}}); c.erase = false; }
  else if (name == "thumbup") Thumb(c, true);
  else if (name == "thumbdown") Thumb(c, false);
  else if (name == "starfull") Star(c, true);
  else if (name == "starempty") Star(c, false);
  else if (name == "heartfull") Heart(c, true);
  else if (name == "heartempty") Heart(c, false);
  else if (name == "presets") { c.Frame(3, 6, 18, 21, 2); c.PolyLine({{6, 3}, {21, 3}, {21, 18}}, 2); c.Line(6.5, 11, 14.5, 11, 1.6); c.Line(6.5, 15, 14.5, 15, 1.6); }
  else if (name == "randomize") { c.RoundBox(3, 3, 21, 21, 3); c.erase = true; for (P p : {P{7.5, 7.5}, P{16.5, 7.5}, P{12, 12}, P{7.5, 16.5}, P{16.5, 16.5}}) c.Disc(p.x, p.y, 1.8); c.erase = false; }
  else if (name == "process") { c.Arc(12, 12, 7.5, 200, 340, 2.4); c.Arrow(19.5, 10, 80, 5, 3.5); c.Arc(12, 12, 7.5, 20, 160, 2.4); c.Arrow(4.5, 14, 260, 5, 3.5); }
  else if (name == "settings") Gear(c);
  else if (name == "menu") { c.Line(4, 6, 20, 6, 2.6); c.Line(4, 12, 20, 12, 2.6); c.Line(4, 18, 20, 18, 2.6); }
  else if (name == "reset") { c.Arc(12, 12, 7.5, 300, 570, 2.4); c.Arrow(12, 4.5, 0, 5, 3.5); c.Disc(12, 12, 1.8); }
  else if (name == "meters") Bars(c, {8, 14, 11, 17});
  else if (name == "metervu") { c.Arc(12, 19, 10, 200, 340, 2); c.Line(12, 19, 17, 10, 2); c.Disc(12, 19, 2); }
  else if (name == "analyse") { c.Line(3, 21, 21, 21, 1.6); c.PolyLine({{3, 18}, {7, 12}, {10, 15}, {14, 6}, {17, 11}, {21, 9}}, 2); }
  else if (name == "normalize") { c.Line(3, 4, 21, 4, 1.6); c.Line(3, 20, 21, 20, 1.6); Bars(c, {14, 10, 16, 12}); }
  else if (name == "search") Magnifier(c);
  else if (name == "dragndrop") { c.Frame(3, 3, 14, 14, 1.6); c.erase = true; c.Box(5, 1, 7, 16); c.Box(9.5, 1, 11.5, 16); c.Box(1, 5, 16, 7); c.Box(1, 9.5, 16, 11.5); c.erase = false; c.Polygon({{11, 11}, {11, 22}, {14, 19}, {16.5, 23}, {18.5, 22}, {16, 18}, {20, 18}}); }
  else if (name == "keyboard") { c.RoundBox(2, 6, 22, 18, 2); c.erase = true; for (double x : {4.5, 8.5, 12.5, 16.5}) { c.Box(x, 8.5, x + 2.5, 10.5); c.Box(x, 12, x + 2.5, 14); } c.Box(7, 15.5, 17, 16.5); c.erase = false; }
  else if (name == "tap") { c.Ring(12, 9, 5, 1.6); c.Line(12, 9, 12, 20, 3); c.Line(12, 14, 17, 15.5, 2.6); c.Line(12, 20, 17, 20, 2.6); }
  else if (name == "eq") { for (double x : {6.0, 12.0, 18.0}) c.Line(x, 3, x, 21, 1.6); c.Box(3.5, 13, 8.5, 16); c.Box(9.5, 6, 14.5, 9); c.Box(15.5, 11, 20.5, 14); }
  else if (name == "graph") { c.PolyLine({{3, 3}, {3, 21}, {21, 21}}, 1.8); c.PolyLine({{5, 17}, {10, 11}, {14, 14}, {20, 5}}, 2.2); }
  else if (name == "clock") { c.Ring(12, 12, 8.5, 2); c.PolyLine({{12, 6.5}, {12, 12}, {16, 14}}, 2); }
  else if (name == "layout") { c.Frame(3, 3, 21, 21, 2); c.Line(3, 9, 21, 9, 2); c.Line(10, 9, 10, 21, 2); }
  else if (name == "morphing") { c.Disc(7, 12, 4.5); c.Box(14, 7.5, 21, 16.5); c.Line(10, 12, 15, 12, 1.6); }
  else if (name == "network") { c.Disc(12, 5, 2.6); c.Disc(5, 19, 2.6); c.Disc(19, 19, 2.6); c.Line(12, 5, 5, 19, 1.8); c.Line(12, 5, 19, 19, 1.8); c.Line(5, 19, 19, 19, 1.8); }
  else if (name == "link") { c.RoundBox(2, 8, 13, 16, 4); c.RoundBox(11, 8, 22, 16, 4); c.erase = true; c.RoundBox(4.2, 10.2, 10.8, 13.8, 1.8); c.RoundBox(13.2, 10.2, 19.8, 13.8, 1.8); c.erase = false; c.Line(8, 12, 16, 12, 2); }
  else if (name == "bypass") { c.Line(2, 16, 7, 16, 2); c.Line(17, 16, 22, 16, 2); c.Line(7, 16, 16, 8, 2); c.Disc(7, 16, 2); c.Disc(17, 16, 2); }
  else if (name == "user") Person(c);
  else if (name == "signal") Sine(c, 2, 22, 7, 2.2);
  else if (name == "pin") { c.Disc(12, 9, 6); c.Polygon({{7, 12}, {17, 12}, {12, 22}}); c.erase = true; c.Disc(12, 9, 2.4); c.erase = false; }
  else if (name == "bell") { c.Arc(12, 11, 6, 180, 360, 2.2); c.Line(6, 11, 6, 16, 2.2); c.Line(18, 11, 18, 16, 2.2); c.Line(3.5, 17, 20.5, 17, 2.2); c.Disc(12, 20, 2); c.Disc(12, 3.8, 1.4); }
  else if (name == "stepsequencer") { for (int i = 0; i < 4; ++i) for (int j = 0; j < 3; ++j) { const double x = 3 + i * 4.8; const double y = 4 + j * 6; if ((i + j) % 2 == 0) c.Box(x, y, x + 3.4, y + 4.4); else c.Frame(x, y, x + 3.4, y + 4.4, 1.2); } }
  else c.Ring(12, 12, 8);
}
