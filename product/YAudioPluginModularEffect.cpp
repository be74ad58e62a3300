#include "product/YAudioPluginModularEffect.h"

YAudioPluginModularEffect::YAudioPluginModularEffect(const YPluginCreationInfo& info)
    : YAudioPluginModular(info), sideChainInputName("Sidechain") {
  SetPluginName(YString("YXXX"), YString());
  features.multiParameterCount = 32;
  features.lfoCount = 4;
  inputBusCount = 2;
}
