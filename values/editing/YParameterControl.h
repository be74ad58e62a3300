#pragma once

// What a parameter needs of the control attached to it; the control base implements it.
class YParameterControl {
 public:
  virtual void SetEnabled(bool enabled) = 0;
  // True when the visibility changed.
  virtual bool SetVisible(bool visible) = 0;

 protected:
  ~YParameterControl() = default;
};
