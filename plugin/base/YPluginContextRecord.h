#pragma once

#include <cstdint>
#include <memory>

#include "foundation/memory/YOwnedObjectSlot.h"
#include "foundation/text/YString.h"

struct YTransportRecord;

// The processing options of a plug-in, shared by a container with its contained modules (each
// module points its sharedContext at its container's record). The option values are stored with
// the plug-in's global settings and processing options.
struct YPluginContextRecord {
  YPluginContextRecord() = default;
  YPluginContextRecord(const YPluginContextRecord&) = delete;
  YPluginContextRecord& operator=(const YPluginContextRecord&) = delete;

  // Four small entries of flags and counters whose meaning their users fix.
  std::int32_t entries[4] = {0, 0, 0, 0};
  bool editorOpen = false;
  std::uint8_t sincInterpolation = 0;
  std::uint8_t synchronizePhase = 0;
  // An object a table build makes on demand; deleted with the record.
  std::unique_ptr<YOwnedObjectSlot::Object> table;
  // The transport in effect: the plug-in base points it at its own record.
  YTransportRecord* transport = nullptr;
  YString texts[3];

  // Largest sub-block while modulation runs, in real time and offline.
  std::int32_t maxLFOBlockSize = 32;
  std::int32_t maxLFOBlockSizeOffline = 2048;
  // The further option values, in their stored order.
  std::uint8_t optionFlagsA[4] = {1, 1, 1, 1};
  std::uint8_t optionFlagsB[2] = {1, 1};
  std::int32_t optionValueA = 4;
  std::int32_t optionValueB = 32;
  std::uint8_t optionFlagsC[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  std::int32_t optionValueC = 8;
  std::int32_t optionValueD = 8;
  std::uint8_t optionFlagsD[3] = {1, 1, 1};
};
