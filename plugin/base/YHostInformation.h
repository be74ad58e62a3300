#pragma once

#include "foundation/text/YString.h"

// What the interface knows of its host: the plug-in format ("VST", "VST3" or "AAX"), the host
// application's name, the track name, and two texts that belong to the adapters.
struct YHostInformation {
  YString formatName;
  YString hostName;
  YString trackName;
  YString adapterTexts[2];
};
