#pragma once

// The element creators of "directorytree" (decorated, at the computer's top level),
// "filelistbox" (with icons) and "fileselector" (the standard flags, at the top level, every
// file). Install runs once at start-up, before descriptions are read; Uninstall puts the plain
// controls back.
namespace FileSelectorElements {

void Install();
void Uninstall();

}  // namespace FileSelectorElements
