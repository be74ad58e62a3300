#pragma once

#include "plugin/base/YAudioPluginBase.h"

// Raises a plug-in's host-send depth for as long as it lives, so no parameter value travels to the
// host meanwhile; lowering it again never leaves it below 0.
class HostSendScope {
 public:
  explicit HostSendScope(YAudioPluginBase& plugin) : plugin(plugin) { plugin.RaiseHostSendDepth(); }
  ~HostSendScope() { plugin.LowerHostSendDepth(); }
  HostSendScope(const HostSendScope&) = delete;
  HostSendScope& operator=(const HostSendScope&) = delete;

 private:
  YAudioPluginBase& plugin;
};
