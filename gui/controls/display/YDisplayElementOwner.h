#pragma once

#include <cstdint>

#include "foundation/graphics/YPoint.h"
#include "foundation/graphics/YRect.h"
#include "foundation/text/YString.h"

class YDisplayElement;

// What display elements need of the graph control that holds them.
class YDisplayElementOwner {
 public:
  // Where elements draw, in owner coordinates (inclusive).
  virtual YRect GetPlotRect() const = 0;
  // The visible part of the data as fractions 0..1 (zoom and scroll).
  virtual void GetHorizontalView(double& start, double& end) const = 0;
  virtual void GetVerticalView(double& start, double& end) const = 0;
  // The owner's origin in window coordinates.
  virtual YPoint GetOrigin() const = 0;
  // The style's scaling of a length in pixels.
  virtual std::int32_t ScaleX(std::int32_t value) const = 0;
  virtual std::int32_t ScaleY(std::int32_t value) const = 0;
  // The hint text shown while dragging; resetting its place lets the owner put it by the pointer.
  virtual void SetHint(const YString& text) = 0;
  // Moves the pointer to a place in owner coordinates; false when warping is off or fails.
  virtual bool SetCursorPosition(YPoint& position) = 0;
  virtual void Invalidate() = 0;
  // The text of a value for markers that show the owner's values.
  virtual YString GetValueText(double value) const = 0;
  // Takes the element out of the element list without deleting it; false when it is not listed.
  virtual bool RemoveElement(YDisplayElement& element) = 0;
  // Adds the element to the edited graphs (flags 1: drawn as a graph); the owner lists it and
  // sets its Owner.
  virtual void AddGraph(YDisplayElement& element, std::int32_t flags) = 0;

 protected:
  ~YDisplayElementOwner() = default;
};
