#pragma once

#include "foundation/text/YString.h"

// Called with the path of every file access of a preset manager (queries, reads, writes, copies):
// how tests see that a manager touched no file. Null (the default) for none.
using YCollectionFileObserver = void (*)(const YString& path);
YCollectionFileObserver SetCollectionFileObserver(YCollectionFileObserver observer);
// Tells the installed observer.
void ObserveCollectionFile(const YString& path);
