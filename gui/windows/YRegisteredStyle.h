#pragma once

#include <cstdint>

class YXMLItem;

// What the window manager's shared-style registry knows of a style: how many users hold it, and
// whether a settings tree describes it. The style class derives from it.
class YRegisteredStyle {
 public:
  virtual ~YRegisteredStyle() = default;
  virtual bool MatchesSettings(YXMLItem& settings) = 0;

  std::int32_t GetReferenceCount() const { return referenceCount; }

 private:
  friend class YWindows;
  std::int32_t referenceCount = 0;
};
