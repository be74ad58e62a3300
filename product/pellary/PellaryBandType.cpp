/*
 * Defines the band keyword table, ready before any dynamic initialisation runs.
 */
#include "product/pellary/PellaryBandType.h"

constinit YKeywordTable<BandTypeCount> PellaryBandTypeKeywords{pellary_band_types::kKeywords.words};
