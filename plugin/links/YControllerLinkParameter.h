#pragma once

#include <cstdint>

#include "plugin/links/YLinkValueParameter.h"

class YParameterOwner;

// The link value parameter that links and MIDI controllers hold: its texts are those of the
// host-table row whose index the owner keeps, under a lock the owner chooses. Without a plug-in,
// without an index or with the index outside the table, or when that row is this parameter
// itself, it reads as a percentage.
class YControllerLinkParameter final : public YLinkValueParameter, private YLinkTextSource {
 public:
  YControllerLinkParameter() { Value.Source = this; }
  YControllerLinkParameter(const YControllerLinkParameter&) = delete;
  YControllerLinkParameter& operator=(const YControllerLinkParameter&) = delete;

  // The row's parameter, or null.
  YParameterBase* GetTextProvider() const override;
  YLockable* GetTextLock() const override { return TextLock; }

  YParameterOwner* TextPlugin = nullptr;
  const std::int32_t* TargetIndex = nullptr;
  YLockable* TextLock = nullptr;
};
