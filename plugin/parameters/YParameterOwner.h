#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

class YDependantList;
class YParameterBase;

// What a parameter, a link or a link owner needs of the plug-in that owns it; the plug-in base
// implements it.
class YParameterOwner {
 public:
  // Appends the parameter to the plug-in's list of all its parameters, once per naming.
  virtual void AppendParameter(YParameterBase* parameter) = 0;
  // Marks the plug-in's settings as changed since they were last stored.
  virtual void MarkSettingsChanged() = 0;

  // The rows of the host parameter table, in index order.
  virtual std::int32_t GetHostRowCount() const = 0;
  // The parameter of a row; null when the row is outside the table.
  virtual YParameterBase* GetHostRowParameter(std::int32_t row) const = 0;
  // The row whose parameter has this name; when none has, the row found through the plug-in's
  // translations of old parameter names, whose current name then goes to currentName when given.
  // Negative when nothing matches.
  virtual std::int32_t TranslateLegacyParameterName(const YString& name, YString* currentName) = 0;

  virtual std::int32_t GetMultiParameterCount() const = 0;
  // The bound value of the "Value" parameter of a multiparameter; 0 outside the list.
  virtual double GetMultiParameterValue(std::int32_t index) const = 0;
  // The multiparameters to update after this one; null outside the list.
  virtual YDependantList* GetMultiParameterDependants(std::int32_t index) = 0;

 protected:
  ~YParameterOwner() = default;
};
