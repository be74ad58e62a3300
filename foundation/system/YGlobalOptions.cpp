/*
 * Holds the process's single options object, constructed on first call.
 */
#include "foundation/system/YGlobalOptions.h"

YGlobalOptions& GetGlobalOptions() {
  static YGlobalOptions options;
  return options;
}
