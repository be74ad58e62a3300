#pragma once

// What a parameter needs of the control attached to it; the control base implements it.
class YParameterControl {
 public:
  virtual void SetEnabled(bool enabled) = 0;
  // True when the visibility changed.
  virtual bool SetVisible(bool visible) = 0;
  // The enabled flag alone, without what SetEnabled does besides (a section switch's control).
  virtual void SetEnabledFlag(bool enabled) { SetEnabled(enabled); }
  // The switched state of a control that has one (a check box); the others ignore it.
  virtual void SetSwitchedOn(bool) {}

 protected:
  ~YParameterControl() = default;
};
