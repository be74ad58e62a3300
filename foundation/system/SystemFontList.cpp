/*
 * Holds the process's one font list, built empty on first use.
 */
#include "foundation/system/SystemFontList.h"

YOwnedPointerArray<YSystemFontEntry>& SystemFontList() {
  static YOwnedPointerArray<YSystemFontEntry> list;
  return list;
}
