#pragma once

#include <cstdint>

class YXMLItem;

// The switches of the product definition's root item that decide how multiparameters and presets
// behave.

// "presetfolders": preset folders are on unless it is 0; on when it is missing.
std::int32_t GetPresetFoldersSetting(YXMLItem& root);
// "publicmulti": the number of multiparameters, from the first, that presets and the comparison
// snapshots carry; 0 when it is missing.
std::int32_t GetPublicMultiSetting(YXMLItem& root);
