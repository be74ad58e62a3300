#pragma once

class YDirectoryTree;
class YFileList;
class YLayout;

// The command bars of folder trees and file lists. Every command works on the disk at once, then
// brings the tree or list up to date; failures show in the error box. Destructive steps ask first
// with "No" as the default. No command deletes or renames "/", a mounted drive, the user's home or
// one of its special folders (documents, desktop, downloads, music, videos, pictures), the user
// data folder, the temporary folder, a folder holding one of them (also when reached through a
// link), or the tree's root; none follows a symbolic link (a link is deleted as itself). Typed names are single names (folder
// creation allows a chain of them); names go into question mark-up escaped. GUI thread only.

// "Create", "Rename" and "Delete" under the tree (a new bottom side layout without one), and, for a
// tree without a fixed root, the quick paths "Root", "Home", "Desktop", "Documents" and
// "Downloads" with "Drives" and "Favourites" in a left side layout. Unbordered buttons show no
// background.
void AddDirectoryCommands(YDirectoryTree& tree, YLayout* layout, bool bordered);
// "Rename" and "Delete" under the file list.
void AddFileCommands(YFileList& list, YLayout* layout, bool bordered);

// The commands behind the buttons.
void CreateDirectoryCommand(YDirectoryTree& tree);
void RenameDirectoryCommand(YDirectoryTree& tree);
void DeleteDirectoryCommand(YDirectoryTree& tree);
void RenameSelectedFile(YFileList& list);
// Also the list's Delete key.
void DeleteSelectedFile(YFileList& list);
