#pragma once

#include <cstddef>
#include <memory>
#include <span>

class YResourceLibrary;

// The built-in style package ("ystyle") read ahead by an idle-priority thread that the plug-in's
// creation starts, so that the first style the editor makes finds its definition parsed while the
// host was still busy between making the plug-in and opening its editor. The GUI thread never
// waits for the read: it takes the package when the read has finished, else reads its own and the
// early one is dropped. At most one read is pending per process. Start comes from whichever thread
// a host creates a plug-in on, two hosts' at once among them; Take and Stop from the GUI thread.
// The three take turns under one lock; only the read runs on its own thread, over the package's
// compiled-in bytes and a library of its own, and never takes that lock. After the read the thread
// prepares what else the first open would make on the GUI thread, each taken there only when
// ready: the list of installed fonts. Last it maps in the pages of the constant data the caller
// named, which the first open reads (they are the program's own, so nothing is taken or freed).
class StylePackageReadAhead {
 public:
  // A block of the program's constant data, which lives as long as the program.
  struct ConstantBlock {
    const void* data = nullptr;
    std::size_t bytes = 0;
  };
  // Starts a read unless one is pending or its thread still runs; nothing starts when the store
  // has no package stored plain in the program (a package from a file is read where it is used).
  // The blocks stay the caller's and must live as long as the program.
  static void Start(std::span<const ConstantBlock> readFirst = {});
  // The package read ahead, handed over once; null while the read runs (which is then dropped),
  // after a failed read and when none was started.
  static std::unique_ptr<YResourceLibrary> Take();
  // Waits for a running read and drops a package nobody took: for the module's close, the
  // framework's stop and the process's end.
  static void Stop();
  // Whether a finished package waits to be taken, for tests.
  static bool IsReady();
  // Whether the read's thread still runs, for tests.
  static bool IsRunning();
};
