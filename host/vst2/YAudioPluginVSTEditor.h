#pragma once

#include "host/vst2/YAudioPluginVSTAdapter.h"

// The VST 2.4 editor object: sizes, opens, closes and idles the plug-in's editor root inside the
// window the host gives, and passes the host's key strokes to it. Made by the adapter's
// constructor and deleted with it; the editor root itself belongs to the plug-in.
class YAudioPluginVSTAdapter::YEditor : public YVSTEditorBase {
 public:
  explicit YEditor(YAudioPluginVSTAdapter* adapter) : YVSTEditorBase(adapter), adapter(adapter) {}

  bool getRect(vst2::Rect** rect) override;
  bool open(void* parent) override;
  void close() override;
  void idle() override;
  bool onKeyDown(vst2::KeyCode& key) override;
  bool onKeyUp(vst2::KeyCode& key) override;

 private:
  bool OnKey(vst2::KeyCode& key, bool down, const char* label);

  YAudioPluginVSTAdapter* adapter;
  // Handed to the host by getRect; valid as long as the editor.
  vst2::Rect rectangle{};
};
