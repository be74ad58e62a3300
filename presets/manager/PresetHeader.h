#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

class YControl;
class YXMLItem;

// The first step of storing a preset. Quiet: true at once, nothing written. Otherwise asks for
// the name (the given one, else "Preset " and count + 1) and the information (the item's "info"),
// again while the name is confirmed empty; false on Cancel, else writes "name" and "info".
bool StorePresetHeader(YXMLItem& item, std::int32_t count, YControl* parent, bool quiet, const YString& name);

// How the name and information are asked for: true when confirmed. The edit dialog with the
// information field unless a test installs its own (null restores the dialog).
using YPresetNameAsker = bool (*)(YControl* parent, YString& name, YString& information);
YPresetNameAsker SetPresetNameAsker(YPresetNameAsker asker);

// The header request of the store that a preset manager runs: owners' header steps take their
// count, parent, quiet flag and proposed name from it. GUI thread only; scopes nest.
struct YPresetHeaderRequest {
  std::int32_t count = 0;
  YControl* parent = nullptr;
  bool quiet = false;
  YString name;
};
class YPresetHeaderScope {
 public:
  explicit YPresetHeaderScope(const YPresetHeaderRequest& request);
  ~YPresetHeaderScope();
  YPresetHeaderScope(const YPresetHeaderScope&) = delete;
  YPresetHeaderScope& operator=(const YPresetHeaderScope&) = delete;

  // The innermost open request, null outside every scope.
  static const YPresetHeaderRequest* Current();

 private:
  const YPresetHeaderRequest* previous;
};
