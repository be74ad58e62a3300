#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

class YStringList;

// How YFile::Execute and its web and mail forms reach the system: a program started with an
// argument vector, or a target handed to the desktop's opener (xdg-open) as its one argument.
// Tests install a recording opener in place of the system's.
class YShellOpener {
 public:
  virtual ~YShellOpener() = default;

  // Starts program with the arguments (null for none), each one argument of its own, never
  // through a shell; workingFolder (when not empty) applies to the program only. With wait the
  // program's exit code, else its process id; -1 when it cannot be started.
  virtual std::int64_t StartProgram(const YString& program, const YStringList* arguments,
                                    const YString& workingFolder, bool wait) = 0;
  // Opens target with the application the desktop associates with it; the result as above.
  virtual std::int64_t OpenAssociated(const YString& target, const YString& workingFolder, bool wait) = 0;

  // The opener in use: the system's unless one is installed.
  static YShellOpener& Get();
  // Installs opener (null for the system's again) and returns the one it replaces (null when
  // that was the system's). Not for use while another thread executes.
  static YShellOpener* Install(YShellOpener* opener);
};
