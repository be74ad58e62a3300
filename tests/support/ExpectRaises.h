#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "foundation/system/YException.h"
#include "support/StringPrinting.h"

// Fails unless the call raises a YException with exactly this message and code, and an empty
// context.
inline void ExpectRaises(const std::function<void()>& call, const char* message, std::int32_t code) {
  try {
    call();
    ADD_FAILURE() << "no exception, expected: " << message;
  } catch (const YException& error) {
    EXPECT_EQ(Printable(error.GetMessage()), message);
    EXPECT_EQ(error.GetCode(), code) << message;
    EXPECT_TRUE(error.GetContext().IsEmpty()) << message;
  }
}
