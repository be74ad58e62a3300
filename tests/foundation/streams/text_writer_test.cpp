/*
 * Follows text through YTextWriter: the codec turns it into bytes, a buffer collects them, and
 * they reach the target when it runs full or the writer is closed or destroyed.
 */
#include "foundation/streams/YTextWriter.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/text/YUTF16Codec.h"
#include "foundation/text/YUTF8Codec.h"
#include "support/Bytes.h"
#include "support/StringPrinting.h"
#include "support/TestStreams.h"

namespace {

TEST(TextWriter, EncodesLinesThroughTheBuffer) {
  RecordingStream target;
  YTextWriter out(target, YUTF8Codec::Get(), 16);
  out.Write("caf");
  out.Write(Units(u"\u00E9"));
  out.WriteLine(" ok");
  // The 3 + 2 + 4 = 9 bytes so far fit into the 16; the next line adds 13 and forces a write
  // before Close.
  EXPECT_TRUE(target.writes.empty());
  out.WriteLine(Units(u"\u20AC\u20AC\u20AC\u20AC"));
  out.Close();
  EXPECT_EQ(Hex(target.bytes), Hex("caf\xC3\xA9 ok\n\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\n"));
  EXPECT_GT(target.writes.size(), 1u);
}

TEST(TextWriter, WritesTheCodecHeaderFirst) {
  RecordingStream target;
  {
    YTextWriter out(target, YUTF16Codec::Get());
    out.WriteLine("a");
  }
  // The literal is split because the a would otherwise be read as a further digit of \xFE.
  EXPECT_EQ(Hex(target.bytes), Hex(std::string("\xFF\xFE" "a\0\n\0", 6)));
}

}  // namespace
