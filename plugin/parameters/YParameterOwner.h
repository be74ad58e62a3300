#pragma once

class YParameterBase;

// What a parameter needs of the plug-in that owns it; the plug-in base implements it.
class YParameterOwner {
 public:
  // Appends the parameter to the plug-in's list of all its parameters, once per naming.
  virtual void AppendParameter(YParameterBase* parameter) = 0;
  // Marks the plug-in's settings as changed since they were last stored.
  virtual void MarkSettingsChanged() = 0;

 protected:
  ~YParameterOwner() = default;
};
