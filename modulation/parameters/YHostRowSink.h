#pragma once

#include <functional>

#include "foundation/text/YString.h"

class YParameter;

// Takes one host row: the parameter and the group text it is named under.
using YHostRowSink = std::function<void(YParameter& parameter, const YString& group)>;
