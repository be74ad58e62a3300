#pragma once

#include <cstdint>

class YStream;
class YXMLItem;

// The tree as YXMLItem::SaveToStream(target, true) writes it, through zlib at the level of
// zlibSetting (see YZLIBStream::Open): a state saved often can trade a little size for time, and
// every level reads back alike. The XML form that "DisableYBX" asks for keeps the stored level.
void SaveTreeCompressed(const YXMLItem& tree, YStream& target, std::int32_t zlibSetting);
