#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/YString.h"
#include "storage/resources/YResourceLibrary.h"

class YStream;

// The standard icons (a 13 and a 26 pixel table, one zlib "MASK" stream per icon) and the
// standard cursors (zlib TGA, 64 x 64) that every style shows, taken from the module's built-in
// "ystyle" definition. Styles share one copy while any of them holds it.
class YStyleImageTables {
 public:
  explicit YStyleImageTables(std::unique_ptr<YResourceLibrary> library);

  // The tables of the resource store's "ystyle" definition; null when it has none or it cannot
  // be read.
  static std::shared_ptr<YStyleImageTables> Acquire();

  // The stream of the icon of the 13 or 26 pixel table, or of the cursor; null when absent. The
  // stream is the resource's own: one reader at a time.
  YStream* OpenIcon(std::int32_t set, std::int32_t index);
  YStream* OpenCursor(std::int32_t index);

  // "icon13/close", "cursor4": the resource names the tables are stored under.
  static YString IconResourceName(std::int32_t set, std::int32_t index);
  static YString CursorResourceName(std::int32_t index);

 private:
  YStream* Open(const YString& name);

  std::unique_ptr<YResourceLibrary> library;
};
