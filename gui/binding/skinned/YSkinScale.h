#pragma once

// The factors by which a skinned control multiplies the sizes its template gives, per axis; the
// definition reader sets them before the template is read.
class YSkinScale {
 public:
  void SetScale(double x, double y) { scaleX = x, scaleY = y; }

 protected:
  double scaleX = 1.0;
  double scaleY = 1.0;
};
