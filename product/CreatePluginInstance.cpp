/*
 * The one-argument overload hands a captureless lambda, which converts to the plain maker pointer,
 * to the overload that catches, so construction and error reporting stay separate.
 */
#include "product/CreatePluginInstance.h"

#include "foundation/system/MessageBox.h"
#include "foundation/system/YException.h"
#include "foundation/text/YFormatter.h"
#include "product/CustomPlugin.h"

YAudioPlugin* CreatePluginInstance(const YPluginCreationInfo& info) {
  return CreatePluginInstance(info, [](const YPluginCreationInfo& record) -> YAudioPlugin* {
    return new CustomPlugin(record);
  });
}

YAudioPlugin* CreatePluginInstance(const YPluginCreationInfo& info, YPluginMaker make) {
  try {
    return make(info);
  } catch (const YException& error) {
    ShowErrorMessage(StartFormat(YString("Could not create plugin {0}.\n\nError: {1}"))
                         .ArgString(info.moduleName)
                         .ArgString(error.GetMessage())
                         .GetResult());
    // A bare throw passes on the original object, its derived type intact.
    throw;
  }
}
