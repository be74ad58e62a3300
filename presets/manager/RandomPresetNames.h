#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

// Made-up preset names of two words from the word lists "WORDLIST1.txt" (first words) and
// "WORDLIST2.txt" (second words), plain text with one word or phrase a line. The user data
// folder's copy of a list wins over the one installed in the shared data folder.

// The path of a list: the user's copy when it exists, else the shared one.
YString GetWordListPath(std::int32_t list);
// A line of the list drawn with the shared random state, trimmed: the line after the one the
// drawn byte falls in, so the first line is never drawn. Raises the file's open message, or
// "Could not load a line from stream." for an empty file or a draw in its last line. Lines are
// read up to 64 KiB.
YString DrawRandomWord(std::int32_t list);
// A word of list 2, then one of list 1, joined as "<first> <second>", in lower case but for a
// capital first letter: "BRIGHT" and "Pad" give "Bright pad".
YString MakeRandomPresetName();
