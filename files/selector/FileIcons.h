#pragma once

#include "foundation/text/YString.h"

class YBitmap;

// The icon shown before a folder or file name in folder trees and file lists, shared by every
// caller (never freed or changed by them) and kept until the process ends:
// - an existing folder takes the ".directoryicon" PNG of itself or of the nearest folder above it
//   that has one; a picture that cannot be read, or is over 1 MiB, gives null (no icon) and is
//   tried again next time;
// - else a folder takes the profile, documents, downloads or desktop icon when it is that user
//   folder (case folded), or the folder icon;
// - a file (or a path that names no folder) takes the audio, image or text icon by its extension,
//   or the file icon.
// Built-in icons are 32 x 32 pixels drawn at 16 x 16 logical units, and so is a folder picture
// wider than 19 pixels; a narrower one keeps its size. GUI thread only.
const YBitmap* GetFileIcon(const YString& path);
