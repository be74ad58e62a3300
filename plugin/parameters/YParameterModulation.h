#pragma once

// The modulation settings a continuous parameter may own; the modulation layer implements them.
class YParameterModulation {
 public:
  virtual ~YParameterModulation() = default;
};
