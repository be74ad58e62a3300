#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "foundation/system/YException.h"
#include "support/StringPrinting.h"

// Checks that action raises a YException with exactly this message and code.
template <typename Action>
void ExpectYException(Action action, const std::string& message, std::int32_t code = kErrorGeneral) {
  try {
    action();
    ADD_FAILURE() << "no exception, expected \"" << message << '"';
  } catch (const YException& error) {
    EXPECT_EQ(Printable(error.GetMessage()), message);
    EXPECT_EQ(error.GetCode(), code);
    EXPECT_TRUE(error.GetContext().IsEmpty());
  }
}
