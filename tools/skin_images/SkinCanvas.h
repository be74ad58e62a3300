#pragma once

#include <cstdint>
#include <vector>

// An RGBA picture on which the product's skin is drawn from shapes given by their signed distance,
// each edge smoothed over one pixel, so that the same drawing always gives the same pixels.
class SkinCanvas {
 public:
  struct Color {
    double r, g, b, a;
  };

  SkinCanvas(std::int32_t width, std::int32_t height);

  std::int32_t GetWidth() const { return width; }
  std::int32_t GetHeight() const { return height; }

  // Every pixel of rows y0 to y1 gets the colour blended from top to bottom (a flat fill when the
  // two are equal); rows are uniform, which keeps the deflated picture small.
  void VerticalGradient(double y0, double y1, Color top, Color bottom);
  void RoundBox(double x0, double y0, double x1, double y1, double radius, Color color);
  void RoundFrame(double x0, double y0, double x1, double y1, double radius, double width, Color color);
  void Disc(double cx, double cy, double r, Color color);
  // A disc whose colour runs from top to bottom.
  void ShadedDisc(double cx, double cy, double r, Color top, Color bottom);
  void Ring(double cx, double cy, double r, double width, Color color);
  // Degrees clockwise from straight up.
  void Arc(double cx, double cy, double r, double width, double from, double to, Color color);
  void Line(double x0, double y0, double x1, double y1, double width, Color color);
  void Triangle(double x0, double y0, double x1, double y1, double x2, double y2, Color color);

  // A w × h mask of coverages (0 to 255, rows top down) blended in the colour with its top left
  // corner at (x0, y0); what lies outside the picture is left out.
  void Cover(std::int32_t x0, std::int32_t y0, std::int32_t w, std::int32_t h, const std::vector<std::uint8_t>& coverage,
             Color color);

  // Pixels as 0xAARRGGBB, rows top down.
  std::vector<std::uint32_t> Pixels() const;

 private:
  template <class Distance>
  void Shape(double x0, double y0, double x1, double y1, Color color, Distance distance);
  template <class Distance, class Paint>
  void ShapeWith(double x0, double y0, double x1, double y1, Distance distance, Paint paint);
  void Blend(std::int32_t x, std::int32_t y, Color color, double coverage);

  std::int32_t width;
  std::int32_t height;
  std::vector<Color> pixels;
};
