/*
 * Checks small helpers that order font map names, order and compare reference texts, and read
 * index keys. A fake compare and a fake index file feed the helpers chosen answers or failures, so
 * each result can be traced to one input. The last test repeats the key reading with a real index
 * file over bytes in memory.
 */
#include "library/neighbouring_tools.h"

#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "core/com/component.h"
#include "core/util/op.h"
#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "searchindex/index_file.h"

namespace vestamar::test {
namespace {

TEST(CompareFontMapNames, OrdersByUnsignedUnits) {
  // Code units must compare as unsigned: 0x8000 comes after 0x7FFF, although as a signed 16-bit
  // value it would be negative and come first. Case is not folded, so "Z" (0x5A) comes before "a"
  // (0x61), and a shorter text comes before a longer one it begins.
  const struct {
    const char16_t* a;
    const char16_t* b;
    std::int32_t expected;
  } cases[] = {
      {u"Greek", u"Greek", 0},       {u"", u"", 0},          {u"", u"A", -1},
      {u"Greek", u"GreekX", -1},     {u"GreekX", u"Greek", 1}, {u"Z", u"a", -1},
      {u"a\u00E9", u"az", 1},        {u"a\u8000", u"a\u7FFF", 1}, {u"\uFFFF", u"\u0041", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(CompareFontMapNames(c.a, c.b), c.expected);
}

// Answers the bits it is given for the next call, or fails without any.
class FakeCompare final : public Component<FakeCompare, IQelDataTypeCompare> {
 public:
  // The mask is recorded before the failure check, so tests can see it even for a failed call. On
  // failure the relations are left unwritten, and the caller sees whatever it stored there
  // beforehand.
  HRESULT Compare(const char16_t*, const char16_t*, std::uint32_t mask, std::uint32_t* relations) override {
    askedMask = mask;
    if (fail) return E_FAIL;
    *relations = answer;
    return S_OK;
  }
  std::uint32_t answer = 0;
  std::uint32_t askedMask = 0;
  bool fail = false;
};

TEST(OrderReferenceTexts, BeginningThenEndThenEquality) {
  const struct {
    std::uint32_t answer;
    bool fail;
    std::int32_t expected;
  } cases[] = {
      {dtCompareStartsBefore, false, -1},                       // begins earlier, whatever its end
      {dtCompareStartsEqual | dtCompareEndsBefore, false, -1},  // same beginning, ends earlier
      {dtCompareEqual | dtCompareStartsEqual, false, 0},
      {dtCompareStartsEqual, false, 1},                         // same beginning, later end
      {0, false, 1},                                            // begins later
      {0, true, 1},                                             // the compare fails
  };
  FakeCompare compare;
  // The fake ignores both texts; the order comes from its prepared answer alone.
  const unicode::ustring left(u"Gen 1:1");
  const unicode::ustring right(u"Gen 1:2");
  for (const auto& c : cases) {
    compare.answer = c.answer;
    compare.fail = c.fail;
    EXPECT_EQ(OrderReferenceTexts(compare, left, right), c.expected) << c.answer;
    // The same set of relations is asked for in every case, including the one that fails.
    EXPECT_EQ(compare.askedMask, 0x2C1u);
  }
}

TEST(CompareReferenceTexts, AnswersWhatTheCompareStoresForTheMask) {
  FakeCompare compare;
  compare.answer = dtCompareLessThan | dtCompareIntersect;
  EXPECT_EQ(CompareReferenceTexts(compare, u"Gen 1", u"Gen 1:3", dtCompareLessThan | dtCompareIntersect),
            dtCompareLessThan | dtCompareIntersect);
  EXPECT_EQ(compare.askedMask, dtCompareLessThan | dtCompareIntersect);
  // The earlier answer is still set, but a failing compare does not store it. The result 0 thus
  // comes from the helper's own starting value.
  compare.fail = true;
  EXPECT_EQ(CompareReferenceTexts(compare, u"Gen 1", u"Gen 1:3", dtCompareEqual), 0u) << "nothing stored";
}

// ReadIndexKey accepts any file type with a matching ReadString, so this small type can take the
// real file's place. It throws before it touches the text.
struct FakeIndexFile {
  void ReadString(unicode::ustring& text) {
    if (fail) throw std::runtime_error("read past the end");
    text = stored;
  }
  unicode::ustring stored;
  bool fail = false;
};

TEST(ReadIndexKey, ReplacesTheTargetOnlyWhenTheReadSucceeds) {
  PericopeIndexEntry entry;
  EXPECT_TRUE(entry.key.empty());
  EXPECT_EQ(entry.value, 0u);

  FakeIndexFile file;
  entry.key = u"old";
  ReadIndexKey(file, entry.key);
  EXPECT_TRUE(entry.key.empty()) << "a stored empty text";

  file.stored = u"Matt 5:1-12";
  ReadIndexKey(file, entry.key);
  EXPECT_EQ(entry.key, unicode::ustring(u"Matt 5:1-12"));

  file.fail = true;
  EXPECT_THROW(ReadIndexKey(file, entry.key), std::runtime_error);
  EXPECT_EQ(entry.key, unicode::ustring(u"Matt 5:1-12"));
}

// The pericope sets read their keys from a search index file: a 7-bit byte
// count, then UTF-8.
TEST(ReadIndexKey, ReadsTheKeysOfAnIndexFile) {
  // Each read goes on where the last one ended: the first takes 1 byte, the second 1 + 5 with the
  // trailing space, and the third finds a count and two letters.
  const std::vector<std::uint8_t> bytes = {0x00, 0x05, 'J', 'o', 'h', 'n', ' ', 0x09, 'T', 'r'};
  input::MemFile<util::op::Noop> source(bytes.data(), bytes.size());
  SearchUtil::CIndexFile file(source);
  unicode::ustring key(u"old");
  ReadIndexKey(file, key);
  EXPECT_TRUE(key.empty()) << "byte count 0";
  ReadIndexKey(file, key);
  EXPECT_EQ(key, unicode::ustring(u"John "));
  EXPECT_THROW(ReadIndexKey(file, key), io::OverrunError) << "9 bytes claimed, 2 left";
  // The failed read must not leave a partial "Tr" in the key.
  EXPECT_EQ(key, unicode::ustring(u"John "));
}

}  // namespace
}  // namespace vestamar::test
