/*
 * Sends a YException with a context, a formatted message and a code through two nested handlers,
 * and checks that a copy kept outside them still has all three. It also checks what an exception
 * holds when the context or the code is left out.
 */
#include "foundation/system/YException.h"

#include <gtest/gtest.h>

#include <optional>

#include "foundation/text/YFormatter.h"
#include "support/StringPrinting.h"

namespace {

TEST(Exception, SurvivesCopyingWhileItPropagates) {
  const std::string path(100, 'p');
  std::optional<YException> kept;
  try {
    try {
      throw YException(YString("reading"),
                       StartFormat("Error reading from file \"{0}\", error \"{1}\".")
                           .ArgString(YString::FromLatin1(path.c_str()))
                           .ArgString(YString("No such file or directory")),
                       kErrorStreamData);
    } catch (const YException& exception) {
      // This builds a second exception object from the caught one. A plain rethrow would pass on
      // the same object and leave the copying untested.
      throw YException(exception);
    }
  } catch (const YException& exception) {
    kept.emplace(exception);
  }
  // The raised objects are gone; the copy holds its own references to the texts.
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->GetContext(), YString("reading"));
  EXPECT_EQ(kept->GetMessage(),
            YString::FromLatin1(("Error reading from file \"" + path + "\", error \"No such file or directory\".").c_str()));
  EXPECT_EQ(kept->GetCode(), kErrorStreamData);
}

TEST(Exception, EveryRaiseWithoutContextHasAnEmptyOne) {
  const YException plain(YString("Invalid seek origin."), kErrorInvalidArgument);
  EXPECT_TRUE(plain.GetContext().IsEmpty());
  EXPECT_EQ(plain.GetCode(), kErrorInvalidArgument);
  // With no code given, the code is kErrorGeneral, and the formatter can be passed directly as the
  // message.
  const YException formatted(StartFormat("No codec found for encoding {0}.").ArgString(YString("koi9")));
  EXPECT_TRUE(formatted.GetContext().IsEmpty());
  EXPECT_EQ(formatted.GetMessage(), YString("No codec found for encoding koi9."));
  EXPECT_EQ(formatted.GetCode(), kErrorGeneral);
}

}  // namespace
