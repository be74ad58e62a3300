#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

// A square of coverage on which the built-in style's pictures are drawn in a fixed unit grid,
// sampled 4 x 4 per pixel, so that the same drawing gives a clean picture at every size. Shapes
// add coverage, or take it away while erasing.
class IconCanvas {
 public:
  struct Point {
    double x;
    double y;
  };

  // size pixels across for a drawing of units across.
  IconCanvas(std::int32_t size, double units);

  bool erase = false;
  double stroke = 2.4;

  // A line with round ends.
  void Line(double x1, double y1, double x2, double y2, double width = -1);
  void PolyLine(std::initializer_list<Point> points, double width = -1);
  void Polygon(std::initializer_list<Point> points);
  void Disc(double cx, double cy, double r);
  void Ring(double cx, double cy, double r, double width = -1);
  // Degrees, 0 to the right, growing clockwise (y points down).
  void Arc(double cx, double cy, double r, double from, double to, double width = -1);
  void Box(double x0, double y0, double x1, double y1);
  // The outline inside the box.
  void Frame(double x0, double y0, double x1, double y1, double width = -1);
  void RoundBox(double x0, double y0, double x1, double y1, double radius);
  // A head of a filled triangle pointing from (x, y) along the angle.
  void Arrow(double x, double y, double angle, double length, double spread);

  // Coverage per pixel, rows top down.
  std::vector<std::uint8_t> Coverage() const;
  std::int32_t GetSize() const { return size; }

 private:
  template <class Inside>
  void Paint(double x0, double y0, double x1, double y1, Inside inside);
  double Width(double width) const { return width < 0 ? stroke : width; }

  std::int32_t size;
  double unitsPerSample;
  std::int32_t samples;
  std::vector<std::uint8_t> grid;
};

// The picture of standard icon index (its name in Vocabularies::Icon) on a 24-unit canvas.
void DrawStyleIcon(IconCanvas& canvas, std::int32_t index);
// The body of standard cursor index on a 64-unit canvas; its outline is the body widened.
void DrawStyleCursor(IconCanvas& body, std::int32_t index);
