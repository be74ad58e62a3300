/*
 * Sets errno by hand and checks the text GetLastErrorText gives for it; 0, a code too large and a
 * negative one share a fixed fallback sentence.
 */
#include "foundation/system/ErrorText.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "support/StringPrinting.h"

namespace {

TEST(ErrorText, TheSystemsTextForTheLastErrorCode) {
  errno = ENOENT;
  EXPECT_EQ(GetLastErrorText(), YString("No such file or directory"));
  errno = EACCES;
  EXPECT_EQ(GetLastErrorText(), YString("Permission denied"));
}

TEST(ErrorText, CodesWithoutAText) {
  for (const int code : {0, 99999, -3}) {
    errno = code;
    EXPECT_EQ(GetLastErrorText(), YString("No error description available.")) << code;
  }
}

}  // namespace
