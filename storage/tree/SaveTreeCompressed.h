#pragma once

#include <cstdint>

class YStream;
class YXMLItem;

// The tree as YXMLItem::SaveToStream(target, true) writes it, through zlib at the level of
// zlibSetting (see YZLIBStream::Open): a state saved often can trade a little size for time, and
// every level reads back alike. The XML form that "DisableYBX" asks for keeps the stored level.
void SaveTreeCompressed(const YXMLItem& tree, YStream& target, std::int32_t zlibSetting);
// The same for a tree that nothing reads afterwards (a state save's): each item below the root is
// freed once it is written, so the tree is not read again to be destroyed; the root is left with
// its own value and attributes. The XML form is written from the whole tree, which stays.
void SaveTreeCompressedFreeing(YXMLItem& tree, YStream& target, std::int32_t zlibSetting);
