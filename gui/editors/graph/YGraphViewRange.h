#pragma once

#include "analyzer/axes/YGraphZoomState.h"

// The visible window of a graph editor that an owner shares with it (BindViewRange): the
// analyzer's zoom record, with its store.
using YGraphViewRange = YGraphZoomState;
