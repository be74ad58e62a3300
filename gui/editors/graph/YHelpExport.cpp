/*
 * Holds one shared integer, zero until written through the returned reference.
 */
#include "gui/editors/graph/YHelpExport.h"

std::int32_t& HelpExportMode() {
  static std::int32_t mode = 0;
  return mode;
}
