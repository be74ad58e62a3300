#pragma once

#include <cstdint>
#include <functional>

#include "foundation/text/YString.h"

class YException;
class YXMLItem;

// Exported preset folders (".ypresets": one folder's subtree as compressed YBX) and their import
// into a folder of a collection. Only trees in memory change here; the callers save.

// The file read whole into tree: any stored form, refused (tree as before) when damaged or nested
// deeper than a collection may be.
void ReadPresetExchangeFile(const YString& file, YXMLItem& tree);

// Every preset's "info" becomes the prefix followed by its old text, trimmed at both ends; an
// empty prefix changes nothing.
void PrefixPresetInformation(YXMLItem& tree, const YString& prefix);

// The folder's children replaced by copies of the imported root's children; the folder keeps its
// own name and attributes. Returns the presets now below it.
std::int32_t ReplaceFolderContents(YXMLItem& folder, const YXMLItem& imported);

// Merges every ".ypresets" below the disk folder (natural order) into the folder, adding every
// preset and grouping incoming folders by keyword. A file that fails goes to the callback and the
// next one follows. Returns the presets added.
std::int32_t ImportAllPresetFilesInto(YXMLItem& folder, const YString& diskFolder,
                                      const std::function<void(const YException&)>& failed);

// "Total: n\nUndefined: n\n\n" and one "name: count" line per author named after "Author: " in
// the information of the presets below the folder, sorted.
YString PresetAuthorsReport(YXMLItem& folder);
