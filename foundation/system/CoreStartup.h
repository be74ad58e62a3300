#pragma once

#include "foundation/system/YFileFilter.h"
#include "foundation/system/YStartupSequence.h"

// The core start-up runs when the library loads, before the host calls anything, in this order:
// the framework state, the global event queue, the 28 code-page codecs with their records, the
// file-type filter lists, the block pool. It starts no thread and opens no file. At unload the
// teardowns run in the reverse order: pooled blocks freed, filter lists emptied, the framework
// state's workers stopped; the objects themselves go after that, again in reverse order.
//
// These are defined with the framework state (YLibraryGlobals.cpp), so every program that uses
// the framework links the start-up in.

// The sequence as it ran (for checking the order); valid once the library has loaded.
YStartupSequence& CoreStartupSequence();

// The predefined lists, one filter each: "Audio files" (wav;rf64;yaf;aif;aiff;mp3;flac), "Image
// files" (png;jpg;jpeg;tga;yimg) and "Text files" (txt;rtf;doc;pdf).
const YFileFilterList& AudioFileFilters();
const YFileFilterList& ImageFileFilters();
const YFileFilterList& TextFileFilters();
