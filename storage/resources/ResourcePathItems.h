#pragma once

#include "foundation/text/YString.h"

class YStringList;
class YXMLItem;

// The items of a library definition for files on the disk, as the standard opener reads them:
// a child "dir" when path is a folder (IsDirectory), else "file", with the text attribute "path".
void AddPathItem(const YString& path, YXMLItem& parent);
// AddPathItem for each path, in order.
void AddPathItems(const YStringList& paths, YXMLItem& parent);
