#pragma once

#include <cstdint>

// The caption types of a control's caption (YControl::SetCaption, SetCaptionType).
inline constexpr std::int32_t kSmallCaption = 1;
inline constexpr std::int32_t kNormalCaption = 2;
