/*
 * Turns drawing calls into lines of text, so that a test can compare what painting code asked for
 * with what it expects. An override passes its name and arguments to Log, which picks a Put
 * overload by the type of each argument and appends the finished line to the public list. Queries
 * are logged like drawing calls, so their number and order are part of the record too. Bitmaps,
 * masks, fonts and colour sources are left out of the text. The clip rectangle is the only drawing
 * state kept between calls.
 */
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "gui/drawing/drawer/YDrawer.h"
#include "tests/support/StringPrinting.h"

// A drawer that logs every virtual call with its arguments, one line per call, and answers the
// queries with fixed values: width 100, height 50, the last clip rectangle set.
class RecordingDrawer : public YDrawer {
 public:
  // Oldest call first. Nothing in the class empties the list, so a test that wants the calls of
  // one step clears it before that step.
  std::vector<std::string> calls;
  // Covers the whole area with the right and bottom edges counted in: 0 to 99 are the 100 columns
  // GetWidth answers, 0 to 49 the 50 rows of GetHeight. The three are independent constants and
  // have to be changed together.
  YRect clip{0, 0, 99, 49};

  ~RecordingDrawer() override = default;
  // The comma operator runs Log first and then yields the answer, so the query is in the list
  // before the caller goes on.
  std::int32_t GetWidth() override { return Log("GetWidth"), 100; }
  std::int32_t GetHeight() override { return Log("GetHeight"), 50; }
  // Icon, symbol and font lookups find nothing, so painting code run against this drawer takes its
  // path for a missing style resource.
  const YAlphaMask* GetStyleIcon(std::int32_t index) override { return Log("GetStyleIcon", index), nullptr; }
  const YBitmap* GetStyleSymbol(std::int32_t index) override { return Log("GetStyleSymbol", index), nullptr; }
  const YFont* GetStyleFont(std::int32_t index) override { return Log("GetStyleFont", index), nullptr; }
  std::uint32_t GetStyleColor(std::int32_t index) override { return Log("GetStyleColor", index), 0; }
  // Colours come back unchanged, so a logged colour is the one the painting code passed in.
  std::uint32_t AdjustStyleColor(std::uint32_t color) override { return Log("AdjustStyleColor", color), color; }
  std::int32_t GetStyleMetric(std::int32_t index) override { return Log("GetStyleMetric", index), 0; }
  // Scaling is the identity on both axes: logged coordinates are the unscaled ones.
  std::int32_t ScaleX(std::int32_t value) override { return Log("ScaleX", value), value; }
  std::int32_t ScaleY(std::int32_t value) override { return Log("ScaleY", value), value; }
  // The answer stays 0 even after SetStateFlags, which logs its value without keeping it. Code
  // that reads the flags, sets 4 and then restores what it read logs "SetStateFlags 4" and
  // "SetStateFlags 0".
  std::uint8_t GetStateFlags() override { return Log("GetStateFlags"), 0; }
  void SetStateFlags(std::uint8_t flags) override { Log("SetStateFlags", flags); }
  YRect GetClipRect() override { return Log("GetClipRect"), clip; }
  // Stored as given, without cutting it to the old clip or to the area, so saving, changing and
  // restoring the clip gives back the same rectangle.
  void SetClipRect(const YRect& rect) override { Log("SetClipRect", rect), clip = rect; }
  // With opacity 255 and mode 0 a line reads "PatBlt (0,0,9,9) (0,0,3,3) 0xff 0": the opacity is
  // unsigned and therefore in hex, the mode is signed and therefore decimal.
  void PatBlt(const YRect& rect, const YBitmap&, const YRect& source, std::uint32_t opacity,
              std::int32_t mode) override {
    Log("PatBlt", rect, source, opacity, mode);
  }
  void BitBlt(const YRect& rect, const YBitmap&, YPoint sourceOrigin, std::uint32_t opacity,
              std::int32_t mode) override {
    Log("BitBlt", rect, sourceOrigin, opacity, mode);
  }
  void AlphaMask(const YRect& rect, const YAlphaMask&, YPoint maskOrigin, std::uint32_t color,
                 std::int32_t mode) override {
    Log("AlphaMask", rect, maskOrigin, color, mode);
  }
  void StretchBlt(const YRect& rect, const YBitmap&, const YRect& sourceRect, std::uint32_t opacity,
                  std::int32_t mode) override {
    Log("StretchBlt", rect, sourceRect, opacity, mode);
  }
  // Logged with an F at the end because the text alone could not tell the overloads apart: the
  // float 10.0 is printed as 10, just like the integer.
  void StretchBlt(const YRectF& rect, const YBitmap&, const YRect& sourceRect, std::uint32_t opacity,
                  std::int32_t mode) override {
    Log("StretchBltF", rect, sourceRect, opacity, mode);
  }
  void AlphaMaskByValue(YRect rect, const YAlphaMask&, YPoint maskOrigin, std::uint32_t color,
                        std::int32_t mode) override {
    Log("AlphaMaskByValue", rect, maskOrigin, color, mode);
  }
  void BitBltByValue(YRect rect, const YBitmap&, YPoint sourceOrigin, std::uint32_t opacity,
                     std::int32_t mode) override {
    Log("BitBltByValue", rect, sourceOrigin, opacity, mode);
  }
  void StretchBltH(const YRect& rect, const YBitmap&, const YRect& sourceRect, std::uint32_t opacity,
                   std::int32_t mode) override {
    Log("StretchBltH", rect, sourceRect, opacity, mode);
  }
  void StretchBltV(const YRect& rect, const YBitmap&, const YRect& sourceRect, std::uint32_t opacity,
                   std::int32_t mode) override {
    Log("StretchBltV", rect, sourceRect, opacity, mode);
  }
  void RotatedBlt(const YRect& rect, const YBitmap&, const YRect& sourceRect, float angle, std::uint32_t opacity,
                  std::int32_t mode) override {
    Log("RotatedBlt", rect, sourceRect, angle, opacity, mode);
  }
  void StretchBltArc(const YRect& rect, const YBitmap&, const YRect& sourceRect, double startAngle, double endAngle,
                     std::uint32_t opacity, std::int32_t mode) override {
    Log("StretchBltArc", rect, sourceRect, startAngle, endAngle, opacity, mode);
  }
  using YDrawer::AlignedTextOut;
  // The using declaration above keeps the base's other overloads of this name visible; this
  // override alone would hide them from callers that hold a RecordingDrawer.
  void AlignedTextOut(const YFont&, const YRect& rect, const YString& text, std::uint8_t textFlags,
                      std::uint32_t color, std::int32_t mode) override {
    Log("AlignedTextOut", rect, Printable(text), textFlags, color, mode);
  }
  void LineTo(YPoint point, const YPen& pen) override { Log("LineTo", point, pen); }
  void Line(YPoint from, YPoint to, const YPen& pen) override { Log("Line", from, to, pen); }
  // The three LineToF overloads share one name in the log and differ by their arguments: a point
  // and a pen, two points and a pen, or none.
  void LineToF(YPointF point, const YPen& pen) override { Log("LineToF", point, pen); }
  void LineToF(YPointF from, YPointF to, const YPen& pen) override { Log("LineToF", from, to, pen); }
  void LineToF() override { Log("LineToF"); }
  void Rectangle(const YRect& rect, std::uint32_t color, std::int32_t mode) override {
    Log("Rectangle", rect, color, mode);
  }
  void FillRectangle(const YRect& rect, std::uint32_t color, std::int32_t mode) override {
    Log("FillRectangle", rect, color, mode);
  }
  void FillRectangleGradient(const YRect& rect, std::uint32_t startColor, std::uint32_t endColor,
                             std::int32_t direction, std::int32_t mode) override {
    Log("FillRectangleGradient", rect, startColor, endColor, direction, mode);
  }
  void RoundRectangle(const YRect& rect, std::int32_t cornerSize, std::uint32_t color, std::int32_t mode) override {
    Log("RoundRectangle", rect, cornerSize, color, mode);
  }
  void FillRoundRectangle(const YRect& rect, std::int32_t cornerSize, std::uint32_t color,
                          std::int32_t mode) override {
    Log("FillRoundRectangle", rect, cornerSize, color, mode);
  }
  void Circle(YPoint centre, std::int32_t radius, std::uint32_t color, std::int32_t mode) override {
    Log("Circle", centre, radius, color, mode);
  }
  void FillCircle(YPoint centre, std::int32_t radius, std::uint32_t color, std::int32_t mode) override {
    Log("FillCircle", centre, radius, color, mode);
  }
  void FillTriangle(YPoint a, YPoint b, YPoint c, std::uint32_t color, std::int32_t mode) override {
    Log("FillTriangle", a, b, c, color, mode);
  }
  // The points are written out during the call, so the line stays right when the caller reuses or
  // frees its buffer.
  void PolyLine(std::span<const YPoint> points, const YPen& pen, YPoint offset) override {
    Log("PolyLine", points, pen, offset);
  }
  void PolyLineF(std::span<const YPointF> points, const YPen& pen, YPoint offset) override {
    Log("PolyLineF", points, pen, offset);
  }
  void FillPolygon(std::span<const YPoint> points, std::uint32_t color, std::int32_t mode, YPoint offset) override {
    Log("FillPolygon", points, color, mode, offset);
  }
  void FillPolygon(std::span<const YPointF> points, std::uint32_t color, std::int32_t mode, YPoint offset) override {
    Log("FillPolygonF", points, color, mode, offset);
  }
  void PaintHorizontalPolyLine(std::span<const YPointF> points, const YPen& pen, YPoint offset) override {
    Log("PaintHorizontalPolyLine", points, pen, offset);
  }
  // The list arrives by non-const reference but is only read here, so the caller gets it back
  // unchanged.
  void PaintHorizontalGraph(YAlignedArray<YPointF, 32>& points, std::int32_t baseLevel, const YColorSource&,
                            std::int32_t mode, YPoint offset) override {
    Log("PaintHorizontalGraph", Points(points), baseLevel, mode, offset);
  }
  void PaintHorizontalIntervalGraph(YAlignedArray<YPointF, 32>& points, const YAlignedArray<YPointF, 32>& lowerPoints,
                                    std::uint32_t color, std::int32_t mode, YPoint offset) override {
    Log("PaintHorizontalIntervalGraph", Points(points), Points(lowerPoints), color, mode, offset);
  }
  void SetPixel(YPoint point, std::uint32_t color) override { Log("SetPixel", point, color); }

 private:
  static void Put(std::ostream& out, const YRect& r) {
    out << '(' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << ')';
  }
  static void Put(std::ostream& out, const YRectF& r) {
    out << '(' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << ')';
  }
  static void Put(std::ostream& out, YPoint p) { out << '(' << p.x << ',' << p.y << ')'; }
  static void Put(std::ostream& out, YPointF p) { out << '(' << p.x << ',' << p.y << ')'; }
  // The pen's colour is in hex without the 0x that a separate colour argument gets: 0x00FF8000
  // starts as "pen(ff8000,".
  static void Put(std::ostream& out, const YPen& pen) {
    out << "pen(" << std::hex << pen.color << std::dec << ',' << pen.width << ',' << pen.paintMode << ')';
  }
  // Template deduction does not look through conversions, so an array passed straight to Log would
  // not match the span overload of Put. The view owns nothing and is valid only while the list
  // lives and keeps its storage; the callers use it within one statement.
  static std::span<const YPointF> Points(const YAlignedArray<YPointF, 32>& list) {
    return {list.GetItems(), static_cast<std::size_t>(list.GetCount())};
  }
  // No separator is needed, as each point brings its own parentheses: two points give
  // "[(0,0)(5,5)]", an empty span gives "[]".
  template <class Point>
  static void Put(std::ostream& out, std::span<const Point> points) {
    out << '[';
    for (const Point& point : points) Put(out, point);
    out << ']';
  }
  // Leading zeros are dropped: 0x00FF8000 becomes 0xff8000. The hex setting sticks to the stream,
  // so without the switch back to decimal the next coordinates would come out in hex.
  static void Put(std::ostream& out, std::uint32_t value) { out << "0x" << std::hex << value << std::dec; }
  // Streamed directly, a byte would appear as a character: 65 as the letter A.
  static void Put(std::ostream& out, std::uint8_t value) { out << static_cast<int>(value); }
  static void Put(std::ostream& out, std::int32_t value) { out << value; }
  // Default stream precision, six significant digits: 0.123456789 is logged as 0.123457, so
  // smaller differences do not show.
  static void Put(std::ostream& out, double value) { out << value; }
  static void Put(std::ostream& out, float value) { out << value; }
  static void Put(std::ostream& out, const std::string& value) { out << '"' << value << '"'; }

  // The arguments keep their exact types up to Put, so changing a parameter from signed to
  // unsigned changes the text from decimal to hex. The fold runs from left to right and puts a
  // space before each argument: SetPixel at (3,4) with colour 255 gives "SetPixel (3,4) 0xff", and
  // a call without arguments is just its name.
  template <class... Arguments>
  void Log(const char* name, const Arguments&... arguments) {
    std::ostringstream out;
    out << name;
    ((out << ' ', Put(out, arguments)), ...);
    calls.push_back(out.str());
  }
};
