#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

// How much a typed text resembles a name (a bank name): 0 for no resemblance. A name that
// contains the text, or is contained in it, scores 1000 per matched unit minus both lengths, so
// the closer fit wins; otherwise every word of the name adds the length of its longest leading
// part that occurs somewhere in the text. Letter case (A to Z) is ignored.
std::int32_t ScoreNameMatch(const YString& candidate, const YString& text);

// The length of the longest leading run of candidate[wordStart .. wordStart + wordLength) that
// occurs at some position of text, A to Z compared without case; 0 when wordLength < 1.
std::int32_t LongestWordPrefixMatch(const YString& candidate, std::int32_t wordStart, const YString& text,
                                    std::int32_t wordLength);
