/*
 * Exercises ustring, a counted UTF-16 string that also keeps a terminator, through construction,
 * editing, searching, comparing, moving and tag removal. Results are mostly read back through
 * view(), which spans size() units, so an embedded 0 counts in the check instead of ending it. One
 * helper builds a string with such a 0, which separates the operations that copy a block from
 * those that copy unit by unit and drop it. The other helper pins the message of a range error.
 * The tests share no strings, so they can run in any order.
 */
#include "core/unicode/ustring.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using unicode::ustring;

namespace {

// 'a', 'b', 0, 'c': a string holding an embedded 0 unit (made by a block copy).
ustring withEmbeddedZero() {
  const char16_t units[] = {u'a', u'b', 0, u'c'};
  // The pointer pair copies all four units. Passing a pointer and a count of 4 would drop the 0
  // and leave abc, which makes this constructor essential to the helper.
  return ustring(units, units + 4);
}

// Compares the message as well as the type, because the text tells a position checked against a
// source string (s.size()) from one checked against the string itself (this->size()). FAIL()
// returns from the enclosing function, so this helper has to return void.
void expectOutOfRange(const std::function<void()>& action, const std::string& what) {
  try {
    action();
    FAIL() << "no exception, expected " << what;
  } catch (const std::out_of_range& e) {
    EXPECT_EQ(what, e.what());
  }
}

}  // namespace

TEST(UString, EmptyStringIsTerminated) {
  ustring empty;
  EXPECT_EQ(0u, empty.size());
  EXPECT_TRUE(empty.empty());
  ASSERT_NE(nullptr, empty.c_str());
  EXPECT_EQ(0, empty.c_str()[0]);
  // end() is the address of the terminator, so in an empty string it equals the start.
  EXPECT_EQ(empty.c_str(), empty.end());

  // Emptied after holding text: still a terminated empty text.
  ustring s(u"abc");
  s.clear();
  EXPECT_EQ(0u, s.size());
  EXPECT_EQ(0, *s.c_str());
  s.erase(0);
  EXPECT_EQ(0, *s.c_str());
}

TEST(UString, TerminatorSurvivesEveryEdit) {
  ustring s(u"hello");
  s.append(u" world");
  s.insert(0, u">> ", 0);
  // The insert count of 0 above took the whole text, giving >> hello world. This removes he, the
  // replace turns the two > into <<<, and the resizes pad to 20 units and then cut to 4, leaving
  // <<< and a space before the final push.
  s.erase(3, 2);
  s.replace(0, 2, ustring(u"<<<"));
  s.resize(20, u'x');
  s.resize(4);
  s.push_back(u'!');
  EXPECT_EQ(u"<<< !", s.view());
  EXPECT_EQ(0, s.c_str()[s.size()]);
  EXPECT_EQ(s.c_str() + s.size(), s.end());
}

TEST(UString, Constructors) {
  EXPECT_EQ(u"abc", ustring(u"abc").view());
  EXPECT_EQ(u"", ustring(static_cast<const char16_t*>(nullptr)).view());
  EXPECT_EQ(u"ab", ustring(u"abcdef", 2).view());
  // npos as the count means up to the terminator, not that many units.
  EXPECT_EQ(u"abcdef", ustring(u"abcdef", ustring::npos).view());
  EXPECT_EQ(u"", ustring(static_cast<const char16_t*>(nullptr), 3).view());
  EXPECT_EQ(u"xxx", ustring(3, u'x').view());
  // Filling with 0 units gives an empty string here, whereas resize and append with a 0 fill keep
  // them.
  EXPECT_EQ(u"", ustring(3, 0).view());
  EXPECT_EQ(u"cd", ustring(ustring(u"abcdef"), 2, 2).view());
  // The count is cut to what remains: from position 2 of six units, 1000 becomes 4.
  EXPECT_EQ(u"cdef", ustring(ustring(u"abcdef"), 2, 1000).view());
}

TEST(UString, EightBitTextIsWidenedAsSignedBytes) {
  EXPECT_EQ(u"abc", ustring("abc").view());
  // The byte 0xE9 is -23 as a signed char, and sign extension to 16 bits gives 0xFFE9 rather than
  // U+00E9. Bytes up to 0x7F keep their value.
  EXPECT_EQ(u"\uFFE9", ustring("\xE9").view());
  EXPECT_EQ(u"\uFF80\uFFFF\u007F", ustring("\x80\xFF\x7F").view());
  EXPECT_EQ(u"ab", ustring("abc", 2).view());
  // The 8-bit constructor drops 0 bytes; assign_bytes keeps them.
  EXPECT_EQ(u"ab", ustring("a\0b", 3).view());
  ustring s;
  s.assign_bytes("a\0\xE9", 3);
  EXPECT_EQ(std::u16string(u"a\0\uFFE9", 3), s.view());
}

TEST(UString, CopyingPositionPastTheEndThrows) {
  const ustring s(u"abc");
  // A position equal to size() is valid and yields an empty copy; only a position beyond it
  // throws.
  EXPECT_EQ(u"", ustring(s, s.size()).view());
  expectOutOfRange([&] { ustring(s, s.size() + 1); }, "pos > s.size()");
  // Self-assignment of a part goes through the same check, leaving s whole.
  ustring t(u"abc");
  expectOutOfRange([&] { t.assign(t, 4); }, "pos > s.size()");
  EXPECT_EQ(u"abc", t.view());
  // Source and destination are the same string, so the unit at index 1 has to survive until it has
  // been moved to the front.
  t.assign(t, 1, 1);
  EXPECT_EQ(u"b", t.view());
}

TEST(UString, ErasePositions) {
  struct Case {
    const char16_t* text;
    ustring::size_type pos, n;
    const char16_t* expected;
  } cases[] = {
      {u"abcdef", 2, 1000, u"ab"},
      {u"abcdef", 2, 2, u"abef"},
      {u"abcdef", 6, ustring::npos, u"abcdef"},  // at the end: removes nothing
      {u"abcdef", 0, ustring::npos, u""},
      {u"abcdef", 0, 0, u"abcdef"},
  };
  // The count is clipped to the units after pos: erasing 1000 from position 2 of abcdef removes
  // four and leaves ab.
  for (const Case& c : cases) {
    ustring s(c.text);
    s.erase(c.pos, c.n);
    EXPECT_EQ(c.expected, s.view()) << "erase(" << c.pos << ", " << c.n << ")";
  }
  ustring s(u"abcdef");
  // The position is checked before anything moves, so the text is still whole after the exception.
  expectOutOfRange([&] { s.erase(7); }, "pos > this->size()");
  EXPECT_EQ(u"abcdef", s.view());
  expectOutOfRange([&] { s.insert(7, u"x", 1); }, "pos > this->size()");
  expectOutOfRange([&] { s.substr(7); }, "pos > this->size()");
  // substring reports the message of the copying constructor, while substr reports a check against
  // its own string.
  expectOutOfRange([&] { s.substring(7); }, "pos > s.size()");
  EXPECT_EQ(u"ab", s.substr(0, 2).view());
}

TEST(UString, EmbeddedZeroRules) {
  const ustring zero = withEmbeddedZero();
  ASSERT_EQ(4u, zero.size());
  // The view runs over every unit, the 0 unit too, and stops before the terminator.
  EXPECT_EQ(std::u16string_view(u"ab\0c", 4), zero.view());
  // The view points into the string's own buffer, so it must not be kept across an edit.
  EXPECT_EQ(zero.c_str(), zero.view().data());
  EXPECT_TRUE(ustring().view().empty());

  // Block copies keep the 0 unit.
  ustring assigned;
  // Assignment keeps all four units, unlike the copy constructor tested below, so the two are not
  // interchangeable for text holding a 0.
  assigned = zero;
  EXPECT_EQ(4u, assigned.size());
  ustring moved{withEmbeddedZero()};
  EXPECT_EQ(4u, moved.size());
  ustring inserted(u"xy");
  inserted.insert(1, zero.c_str(), 4);
  EXPECT_EQ(std::u16string(u"xab\0cy", 6), inserted.view());
  ustring resized(u"ab");
  resized.resize(4, 0);
  EXPECT_EQ(4u, resized.size());
  ustring repeated(u"ab");
  repeated.append(2, 0);
  EXPECT_EQ(4u, repeated.size());
  EXPECT_EQ(0, repeated.compare(ustring(u"ab")));  // comparisons stop at the first 0

  // Unit-by-unit copies drop it.
  const ustring& source = zero;
  // Copy construction goes unit by unit: a, b, 0, c becomes abc and the size falls from 4 to 3.
  EXPECT_EQ(u"abc", ustring(source).view());
  EXPECT_EQ(u"bc", zero.substring(1).view());
  EXPECT_EQ(u"abc", ustring(zero.c_str(), 4).view());
  ustring appended;
  appended.append(zero);
  EXPECT_EQ(u"abc", appended.view());
  appended.append(zero.c_str(), 4);
  EXPECT_EQ(u"abcabc", appended.view());
  ustring pushed(u"ab");
  // Pushing a 0 changes nothing, so the size stays 2.
  pushed.push_back(0);
  EXPECT_EQ(u"ab", pushed.view());
  pushed.assign(3, 0);
  EXPECT_EQ(u"", pushed.view());

  // Forward searches stop at the first 0 unit, rfind of a unit does not.
  EXPECT_EQ(-1, zero.find(u'c'));
  // The forward search reports the embedded 0 at index 2 and never reaches c at index 3, while
  // rfind comes from the end and meets c first.
  EXPECT_EQ(2, zero.find(char16_t{0}));
  EXPECT_EQ(3, zero.rfind(u'c'));
  EXPECT_EQ(-1, zero.find(ustring(u"c")));
}

TEST(UString, AssignAndAppend) {
  ustring s(u"xyz");
  // For assign a count of 0 means no units; for insert it means the whole rest.
  s.assign(ustring(u"abc"), 1, 0);
  EXPECT_EQ(u"", s.view());
  s.assign(ustring(u"abc"), 1);
  EXPECT_EQ(u"bc", s.view());
  // With three arguments the second is a start position and the third a count: three units from
  // index 2 are cde.
  s.assign(u"abcdef", 2, 3);
  EXPECT_EQ(u"cde", s.view());
  s.assign(u"abcdef", 2);
  EXPECT_EQ(u"cdef", s.view());
  s.assign(static_cast<const char16_t*>(nullptr), 0);
  EXPECT_EQ(u"", s.view());

  ustring t;
  t.append(ustring(u"abcd"), 2);
  EXPECT_EQ(u"cd", t.view());
  expectOutOfRange([&] { t.append(ustring(u"ab"), 3); }, "pos > s.size()");
  t.append(static_cast<const char16_t*>(nullptr));
  EXPECT_EQ(u"cd", t.view());

  // Appending a string's own text.
  t.append(t);
  EXPECT_EQ(u"cdcd", t.view());
  // The source lies inside the buffer being extended, so it must stay readable if growth replaces
  // that buffer. Units 1 and 2 of cdcd are dc.
  t.append(t.c_str() + 1, 2);
  EXPECT_EQ(u"cdcddc", t.view());
  // Making room at the front shifts the very units being inserted. The result must still use the
  // old units 4 and 5, dc.
  t.insert(0, t.c_str() + 4, 2);
  EXPECT_EQ(u"dccdcddc", t.view());
  t.replace(0, 8, t);
  EXPECT_EQ(u"dccdcddc", t.view());
  t.assign(t.c_str() + 2, t.c_str() + 4);
  EXPECT_EQ(u"cd", t.view());

  EXPECT_EQ(u"abcd", (ustring(u"ab") + ustring(u"cd")).view());
}

TEST(UString, InsertCountZeroMeansWholeRest) {
  ustring s(u"ab");
  s.insert(1, ustring(u"XY"), 0, 0);
  EXPECT_EQ(u"aXYb", s.view());
  // Here 1 is the position in the source and the count is left out, so only Y goes in.
  s.insert(0, ustring(u"XY"), 1);
  EXPECT_EQ(u"YaXYb", s.view());
  s.insert(5, u"!", 0);
  EXPECT_EQ(u"YaXYb!", s.view());
  // Replaces the three units from index 1, aXY, with a single one, so the tail moves left.
  s.replace(1, 3, ustring(u"-"));
  EXPECT_EQ(u"Y-b!", s.view());
  expectOutOfRange([&] { s.insert(0, ustring(u"ab"), 3); }, "pos > s.size()");
}

TEST(UString, Resize) {
  ustring s(u"ab");
  // resize returns the address of the new terminator, which equals end().
  const char16_t* terminator = s.resize(5, u'x');
  EXPECT_EQ(u"abxxx", s.view());
  EXPECT_EQ(s.end(), terminator);
  EXPECT_EQ(0, *terminator);
  // When shrinking, the fill unit is not used.
  s.resize(1, u'x');
  EXPECT_EQ(u"a", s.view());
  ustring empty;
  EXPECT_EQ(0, *empty.resize(0));
}

TEST(UString, UnitSearches) {
  const ustring banana(u"banana");
  EXPECT_EQ(5, banana.rfind(u'a'));
  // The second argument is the last index considered: of the matches at 1, 3 and 5, only 1 is
  // left.
  EXPECT_EQ(1, banana.rfind(u'a', 2));
  EXPECT_EQ(-1, banana.rfind(u'x'));
  // Searching for 0 finds the terminator, so the answer is size() and not -1.
  EXPECT_EQ(6, banana.rfind(char16_t{0}));
  EXPECT_EQ(-1, ustring().rfind(u'a'));
  EXPECT_EQ(0, ustring().rfind(char16_t{0}));
  EXPECT_EQ(3, ustring(u"abc").find(char16_t{0}));
  EXPECT_EQ(1, banana.find(u'a'));
  EXPECT_EQ(3, banana.find(u'a', 2));
  EXPECT_EQ(-1, banana.find(u'x'));
  EXPECT_EQ(-1, banana.find(u'a', 100));  // past the end: nothing, not a read past it
}

TEST(UString, StringSearchesFollowStandardSemantics) {
  // An empty needle matches at its start position up to and including size(), so 3 and 6 return
  // themselves and 7 gives -1.
  const ustring text(u"abcabc");
  struct Case {
    const char* name;
    // A limit includes its own index: last_of before 3 finds the a at 3. For rfind it bounds where
    // a match starts, so bc at 4 is passed over for the one at 1.
    int32_t got, expected;
  } cases[] = {
      {"find", text.find(ustring(u"bc")), 1},
      {"find from", text.find(ustring(u"bc"), 2), 4},
      {"find absent", text.find(ustring(u"x")), -1},
      {"find empty", text.find(ustring(), 3), 3},
      {"find empty at end", text.find(ustring(), 6), 6},
      {"find empty past end", text.find(ustring(), 7), -1},
      {"find too long", text.find(ustring(u"abc"), 4), -1},
      {"rfind", text.rfind(ustring(u"bc")), 4},
      {"rfind before", text.rfind(ustring(u"bc"), 3), 1},
      {"rfind empty", text.rfind(ustring()), 6},
      {"first_of", text.find_first_of(ustring(u"cb")), 1},
      {"first_of empty set", text.find_first_of(ustring()), -1},
      {"last_of", text.find_last_of(ustring(u"ab")), 4},
      {"last_of before", text.find_last_of(ustring(u"ab"), 3), 3},
      {"first_not_of", text.find_first_not_of(ustring(u"ab")), 2},
      {"first_not_of all", text.find_first_not_of(ustring(u"abc")), -1},
      {"last_not_of", text.find_last_not_of(ustring(u"c")), 4},
      {"last_not_of before", text.find_last_not_of(ustring(u"ab"), 1), -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, c.got) << c.name;
}

TEST(UString, CompareIsCodeUnitOrder) {
  EXPECT_LT(ustring(u"B").compare(ustring(u"a")), 0);
  // By unit value 0xD800 precedes 0xE000. Code point order would put surrogate pairs after U+E000,
  // so sorted data depends on this rule.
  EXPECT_LT(ustring(u"\xD800").compare(ustring(u"\xE000")), 0);
  // The result is the difference of the first unequal units, here -1. When one text ends first,
  // its terminator takes part, so abc against ab gives the value of c.
  EXPECT_EQ(u'c' - u'd', ustring(u"abc").compare(ustring(u"abd")));
  EXPECT_EQ(u'c', ustring(u"abc").compare(ustring(u"ab")));
  EXPECT_EQ(0, ustring(u"abc").compare(u"abc"));
  EXPECT_EQ(u'a', ustring(u"a").compare(static_cast<const char16_t*>(nullptr)));
  // Units compare as unsigned: 0xFFFF minus 0 is 65535, not -1.
  EXPECT_EQ(0xFFFF, ustring(u"\xFFFF").compare(ustring()));

  // Entries go in out of order; the map's default ordering must bring them back as B (0x42), b
  // (0x62), 0xE000.
  std::map<ustring, int> ordered{{ustring(u"b"), 2}, {ustring(u"B"), 1}, {ustring(u"\xE000"), 3}};
  std::vector<int> order;
  for (const auto& entry : ordered) order.push_back(entry.second);
  EXPECT_EQ((std::vector<int>{1, 2, 3}), order);
  EXPECT_TRUE(ustring(u"x") == ustring(u"x"));
  EXPECT_FALSE(ustring(u"x") == ustring(u"xy"));
}

TEST(UString, MovedFromStringIsEmptyAndUsable) {
  ustring a(u"text");
  // The source must be left with size 0 and a readable terminator, so that it can be appended to
  // without being assigned first.
  ustring b(std::move(a));
  EXPECT_EQ(u"text", b.view());
  EXPECT_EQ(0u, a.size());  // NOLINT: checking the moved-from state on purpose
  EXPECT_EQ(0, *a.c_str());
  a.append(u"again");
  EXPECT_EQ(u"again", a.view());

  std::vector<ustring> many;
  // Copy construction would drop the 0 and leave 3 units, so a size of 4 proves that elements were
  // moved. std::vector moves on growth only if the move constructor is noexcept or no copy is
  // possible, so losing noexcept would fail here.
  for (int i = 0; i < 100; ++i) many.push_back(withEmbeddedZero());
  for (const ustring& s : many) EXPECT_EQ(4u, s.size());  // growth moves, not copies
}

TEST(UString, IndexedAddress) {
  const ustring s(u"abc");
  EXPECT_EQ(s.c_str() + 2, s.c_str(2));
  // An index equal to size() addresses the terminator and is allowed; one more throws.
  EXPECT_EQ(s.end(), s.c_str(3));
  expectOutOfRange([&] { s.c_str(4); }, "pos > this->size()");
}

TEST(UString, GrowthPastTheIndexRangeIsRefused) {
  // Search results are signed 32-bit, so a string never grows past that;
  // the checks come before any allocation.
  ustring s(u"ab");
  EXPECT_THROW(s.resize(ustring::max_size + 1), std::length_error);
  EXPECT_THROW(s.reserve(ustring::max_size + 1), std::length_error);
  // The count alone is within the limit, but added to the two units present it is not, so the
  // check has to cover the sum.
  EXPECT_THROW(s.append(ustring::max_size, u'x'), std::length_error);
  // The count decides, not the three units the text really has.
  EXPECT_THROW(s.insert(1, u"xyz", ustring::max_size), std::length_error);
  EXPECT_EQ(u"ab", s.view());
}

namespace {

TEST(UStringStripLanguageTags, RemovesTagPairsInPlace) {
  // 0xDB40 with a low half of 0xDC00 + n encodes U+E0000 + n, so these pairs are U+E0001, U+E0065,
  // U+E006E and U+E007F. Both halves must go together, or a lone surrogate would stay behind.
  const char16_t tagged[] = {u'a', 0xDB40, 0xDC01, 0xDB40, 0xDC65, 0xDB40, 0xDC6E, u'b', 0xDB40, 0xDC7F, 0};
  ustring s(tagged);
  s.strip_language_tags();
  EXPECT_EQ(u"ab", s.view());

  ustring untouched(u"no tags here");
  untouched.strip_language_tags();
  EXPECT_EQ(u"no tags here", untouched.view());

  // Nothing here is a tag: 0xDC80 gives U+E0080, just above the removed values, and the other two
  // 0xDB40 units have no low half, one being followed by x and one by the terminator.
  const char16_t others[] = {0xDB40, 0xDC80, 0xDB40, u'x', 0xDB40, 0};
  ustring kept(others);
  kept.strip_language_tags();
  EXPECT_EQ(std::u16string(others), kept.view());

  const char16_t onlyTags[] = {0xDB40, 0xDC01, 0xDB40, 0xDC7F, 0};
  ustring emptied(onlyTags);
  emptied.strip_language_tags();
  EXPECT_TRUE(emptied.empty());
  EXPECT_EQ(0, emptied.c_str()[0]);
}

}  // namespace
