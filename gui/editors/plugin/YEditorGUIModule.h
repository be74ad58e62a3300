#pragma once

#include <cstdint>

class YControl;
class YWindowsModule;

// The GUI module that plug-in editor roots live in: made with the first root of the process (the
// window system on $DISPLAY unless one is installed already, the desktop control as the roots'
// parent, the GUI description language's creators) and closed with the last. A module that
// started the window system itself also makes its style (when none can be made, the reason is
// logged and the editors open without one) and puts the framework's own dialogs behind every
// dialog seam. While it runs, the text faces the editors no longer hold are kept (one set per
// process, whatever the instances), freed when it closes. GUI thread only.
class YEditorGUIModule {
 public:
  // Counts one more user, making the module for the first; passes on the window system's failure
  // ("Could not initialize the GUI subsystem. ...", already shown), counting nothing then.
  static void Acquire();
  static void Release();
  // The parent of editor roots: the module's desktop control; null while no module exists.
  static YControl* GetDesktop();
  static std::int32_t GetUserCount();
};

// One counted use of the editor GUI module for the life of the object.
class YEditorGUIReference {
 public:
  YEditorGUIReference() { YEditorGUIModule::Acquire(); }
  ~YEditorGUIReference() { YEditorGUIModule::Release(); }
  YEditorGUIReference(const YEditorGUIReference&) = delete;
  YEditorGUIReference& operator=(const YEditorGUIReference&) = delete;
};
