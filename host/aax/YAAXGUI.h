#pragma once

#include <cstdint>

#include "platform/aax/AAXEffectGUI.h"

class YAudioPluginAAXAdapter;
class YModule;

// The GUI object of one AAX instance: binds itself to the instance's adapter, lets the plug-in
// make its editor, embeds the editor into the host's view and reports its size. It holds a
// reference to its module for its whole life. The binding is undone by whichever of GUI and
// adapter goes first.
class YAAXGUI final : public AAX_CEffectGUI {
 public:
  // The module of the name (made when missing) and a GUI holding it; null when either fails.
  static YAAXGUI* Create(const char* moduleName);
  ~YAAXGUI() override;

  // {height, width} of the editor (its collapsed size when collapsed); -20004 without a bound
  // adapter or an editor.
  AAX_Result GetViewSize(AAX_Point* size) const override;
  AAX_Result ParameterUpdated(AAX_CParamID) override { return AAX_SUCCESS; }
  AAX_Result SetControlHighlightInfo(AAX_CParamID, bool, std::int32_t) override { return AAX_SUCCESS; }

  // The instance's adapter, not owned; null until bound and after the adapter went.
  YAudioPluginAAXAdapter* adapter = nullptr;

 protected:
  void CreateViewContents() override;
  void CreateViewContainer() override;
  void DeleteViewContainer() override;

 private:
  explicit YAAXGUI(YModule* module) : module(module) {}

  YModule* module;
};
