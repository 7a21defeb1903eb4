/*
 * Checks how terms are read from an index file in encodings 0, 2 and 4, and how terms compare. The
 * support writer encodes a text, readTerm opens the bytes as a file in memory, and the tests look
 * at both the text and the position after it, where the next read would start. Damaged text gives
 * a shorter term, an unknown encoding a null term, and a count that runs past the end an
 * exception.
 */
#include "searchindex/term.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "support/btree_writer.h"
#include "support/byte_writer.h"

namespace {

using SearchUtil::CIndexFile;
using SearchUtil::CTerm;
using SearchUtil::CTermIO;
using vestamar::test::Bytes;

// Reads one term in `encoding` from `bytes` (padded so the file opens).
CTerm readTerm(Bytes bytes, int encoding, std::uint32_t* consumed = nullptr) {
  const std::size_t stored = bytes.size();
  // The filler is not 0, so a reader that runs past the term picks up extra units or a wrong
  // position instead of stopping by luck.
  bytes.resize(stored + 4, 0xEE);
  input::MemFile<util::op::Noop> in(bytes.data(), bytes.size());
  CIndexFile file(in);
  // Starts with a text of its own, so a null or empty result must come from Read.
  CTerm term(u"sentinel");
  CTermIO(encoding).Read(file, term);
  if (consumed != nullptr) *consumed = file.Tell();
  return term;
}

TEST(TermIO, RoundTripsEveryEncoding) {
  // The empty term must come back empty and not null, and the 300 units of the last one need a
  // length that does not fit in one byte.
  const std::u16string terms[] = {u"", u"love", u"λόγος", u"\U00010380\U00010381",  // Ugaritic
                                  u"\u05D0\u05D1\u05D2 \u05D3", std::u16string(300, u'\u4E00')};
  for (const int encoding : {0, 2, 4}) {
    for (const auto& text : terms) {
      SCOPED_TRACE(encoding);
      const Bytes stored = vestamar::test::encodeTerm(text, encoding);
      std::uint32_t consumed = 0;
      const CTerm term = readTerm(stored, encoding, &consumed);
      EXPECT_FALSE(term.IsNull());
      EXPECT_EQ(term.View(), text);
      EXPECT_EQ(consumed, stored.size()) << "the reader stops at the term's end";
    }
  }
}

TEST(TermIO, SupplementaryScsuTermsComeOutWhole) {
  // A run of Ugaritic letters: after the window is set, each letter is one
  // byte but two units, more than a unit per byte.
  std::u16string text;
  // Sixteen letters make 32 units; the first, U+10380, becomes 0xD800 0xDF80.
  for (char32_t c = 0x10380; c < 0x10390; ++c) {
    text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
  }
  const Bytes stored = vestamar::test::termEncoding4(text);
  // If the writer stopped packing this tightly, the test would still pass without reaching the
  // case it is meant for.
  ASSERT_LT(stored.size(), text.size()) << "the fixture must pack more units than bytes";
  EXPECT_EQ(readTerm(stored, 4).View(), text);
}

TEST(TermIO, UnknownEncodingReadsNothingAndGivesNull) {
  // 99 cannot be mistaken for the expected 0, so the value must have been set from the file
  // position.
  std::uint32_t consumed = 99;
  const CTerm term = readTerm({0x02, 'a', 'b'}, 6, &consumed);
  EXPECT_TRUE(term.IsNull());
  EXPECT_EQ(term.c_str(), nullptr);
  EXPECT_EQ(consumed, 0u);
}

// Both terms announce three bytes; what can be decoded before the damage is kept, and no exception
// is thrown.
TEST(TermIO, MalformedUtf8KeepsWhatCameBefore) {
  // 0xFF announces five trailing bytes that the term does not have.
  EXPECT_EQ(readTerm({0x03, 'a', 'b', 0xFF}, 2).View(), u"ab");
  // A 0 byte ends the term.
  EXPECT_EQ(readTerm({0x03, 'a', 0x00, 'b'}, 2).View(), u"a");
}

TEST(TermIO, CountsPastTheEndThrowAndMoveNothing) {
  for (const int encoding : {0, 2, 4}) {
    SCOPED_TRACE(encoding);
    // Each count claims far more than the one or two bytes behind it.
    Bytes bytes = encoding == 0 ? Bytes{0xFF, 0x7F, 'a', 0} : Bytes{0xFF, 0xFF, 0x03, 'a'};
    input::MemFile<util::op::Noop> in(bytes.data(), bytes.size());
    CIndexFile file(in);
    CTerm term;
    EXPECT_THROW(CTermIO(encoding).Read(file, term), io::Exception);
    // The count itself could be read, yet the position must be back where it was before the call.
    EXPECT_EQ(file.Tell(), 0u);
  }
}

TEST(Term, OrdersByUnsignedUnitsWithNullFirst) {
  const CTerm null;
  EXPECT_TRUE(null < CTerm(u""));
  EXPECT_TRUE(null == CTerm());
  // Compared as signed 16-bit numbers, 0xFFFF would be -1 and sort before z.
  EXPECT_TRUE(CTerm(u"z") < CTerm(u"\uFFFF"));
  EXPECT_TRUE(CTerm(u"ab") < CTerm(u"abc"));
  EXPECT_TRUE(CTerm(std::u16string_view(u"ab\0c", 4)) == CTerm(u"ab")) << "a 0 unit ends a term";
}

}  // namespace
