/*
 * Binds each marker directly to the host's own value, so a drag changes the host, which must
 * outlive the markers.
 */
#include "gui/controls/display/YModulationHostMarkers.h"

#include "modulation/modulators/YModulationHost.h"

YModulationHostMarkers::YModulationHostMarkers(YModulationHost& host) {
  for (int k = 0; k < kCount; ++k) {
    Markers[k].Value = &host.Guides[k];
    Markers[k].StyleColorIndex = 2;
    Markers[k].OwnColor = 0x00FFFFFF;
  }
}
