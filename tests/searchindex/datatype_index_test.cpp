/*
 * Builds data type indexes in memory and checks their look-ups, searches and additions. Opened
 * sorts and ranks a list of keys, writes them as a one-level index file, and opens that file with
 * a comparison double attached, so each test can ask the resulting index questions. Most
 * expectations come from a linear scan: the same dotted comparison is applied to each key, Keeps
 * decides from the flags, and the set must equal what Searched collects. The other tests cover
 * repeated look-ups, narrowed intersect searches and their log line, damaged records, and keys
 * added in shuffled order.
 */
#include "searchindex/datatype_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/log/loglib.h"
#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "searchindex/format_error.h"
#include "searchindex/index_file.h"
#include "searchindex/posting_list.h"
#include "support/data_type_manager_double.h"
#include "support/datatype_index_writer.h"
#include "support/ix_writer.h"

namespace {

using SearchUtil::CDatatypeIndex;
using SearchUtil::CDatatypeIndex1P;
using SearchUtil::CDatatypeIndex1R;
using SearchUtil::CPostingsEntry;
using vestamar::test::Bytes;
using vestamar::test::CompareDottedReferences;
using vestamar::test::DataTypeDoubleSettings;
using vestamar::test::DataTypeManagerDouble;
using vestamar::test::DatatypeIndexContent;
using vestamar::test::DatatypeIndexEntry;

// Entries are stored without their type, while the comparison and the index's look-ups are given
// the whole reference, so "2.2" under "bible" has to become "bible.2.2" first.
std::u16string Whole(const std::u16string& type, const std::u16string& key) { return type + u"." + key; }

// An index of one data type over the given keys (without the type), sorted
// and ranked under the double's compare; each key's postings hold one
// document, its position in `keys`.
struct Opened {
  // The steps depend on each other: the bytes must be complete before the input wraps them, and
  // the manager needs both the file and the comparison link before ReadHeader.
  Opened(std::u16string type, const std::vector<std::u16string>& keys, bool range,
         DataTypeDoubleSettings settings = {}, unsigned fanOut = 4)
      : dtm(settings) {
    DatatypeIndexContent content;
    content.dataType = type;
    content.header.signature = range ? "1R" : "1P";
    content.rangeTree = range;
    content.fanOut = fanOut;
    std::vector<std::size_t> order(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) order[i] = i;
    // Takes positions in `keys`, not in the sorted order; the flags describe the first key as seen
    // from the second.
    const auto flags = [&](std::size_t a, std::size_t b) {
      return CompareDottedReferences(Whole(type, keys[a]).c_str(), Whole(type, keys[b]).c_str());
    };
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      const std::uint32_t f = flags(a, b);
      // An earlier start wins, and between equal starts the earlier end. The index is searched in
      // this order, and FindOrAddKeepsOrderAndFindsEveryKey checks neighbours with the same
      // condition, so the two have to change together.
      return (f & dtCompareStartsBefore) || ((f & dtCompareStartsEqual) && (f & dtCompareEndsBefore));
    });
    for (const std::size_t i : order) {
      DatatypeIndexEntry entry;
      entry.key = keys[i];
      // Document numbers count from 1 and follow the caller's order: keys[0] gets document 1
      // wherever sorting puts its entry. That leaves 0 free to mean "no list" in
      // RepeatedLookUpsAnswerAsTheFirst.
      entry.documents = {{static_cast<std::uint32_t>(i + 1), {{5, 1, 0, 0, 0, 0, 0}}}};
      // The end rank is the number of keys that this one ends after. For 1.1.1 and 1.1.2 the ranks
      // are 0 and 1, and keys that end together share a rank. Comparing each pair is quadratic,
      // which is fine for the few hundred keys used here.
      for (std::size_t j = 0; j < keys.size(); ++j)
        if (flags(i, j) & dtCompareEndsAfter) ++entry.end;
      content.entries.push_back(std::move(entry));
    }
    bytes = vestamar::test::IxWriter(3).level(1000).subIndex("dt", vestamar::test::datatypeIndexRecord(content)).build();
    source = std::make_unique<input::MemFile<util::op::Noop>>(bytes.data(), bytes.size());
    file = std::make_unique<SearchUtil::CIndexFile>(*source);
    manager.Attach(*file);
    manager.SetDataTypeManager(SearchUtil::CDataTypeManagerLink(&dtm));
    // A constructor cannot use the ASSERT macros, which return from the function, so a failed
    // header is only recorded here; the tests then check index() for null themselves.
    EXPECT_TRUE(manager.ReadHeader());
  }
  // Gives null both when there is no sub-index "dt" and when it is of another class, so callers
  // check before using it.
  CDatatypeIndex* index() { return dynamic_cast<CDatatypeIndex*>(manager.FindIndex("dt")); }

  // Members are destroyed in reverse order: the manager goes first, then the file, the input, the
  // bytes and the double. Each has to stay below whatever it was built on or attached to.
  DataTypeManagerDouble dtm;
  Bytes bytes;
  std::unique_ptr<input::MemFile<util::op::Noop>> source;
  std::unique_ptr<SearchUtil::CIndexFile> file;
  SearchUtil::CIndexManager manager;
};

// Books 1-3, their chapters 1-3 and verses 1-4: the spans a Bible's
// reference index holds.
std::vector<std::u16string> BibleSpans() {
  std::vector<std::u16string> keys;
  for (int book = 1; book <= 3; ++book) {
    // One character per number, so books, chapters and verses must stay below 10. The loops give 3
    // * (1 + 3 * (1 + 4)) = 48 keys, parents listed before their children; Opened does the real
    // sorting.
    const std::u16string b = std::u16string(1, static_cast<char16_t>(u'0' + book));
    keys.push_back(b);
    for (int chapter = 1; chapter <= 3; ++chapter) {
      const std::u16string c = b + u"." + std::u16string(1, static_cast<char16_t>(u'0' + chapter));
      keys.push_back(c);
      for (int verse = 1; verse <= 4; ++verse) keys.push_back(c + u"." + std::u16string(1, static_cast<char16_t>(u'0' + verse)));
    }
  }
  return keys;
}

// Collects the texts the search reports. A set drops their order and any repeats, so comparisons
// made with it are about which entries match.
std::set<std::u16string> Searched(CDatatypeIndex& index, const std::u16string& reference, int matchType) {
  std::set<std::u16string> found;
  index.Search(reference, matchType,
               [](const std::u16string& text, CPostingsEntry&, void* context) {
                 // The lambda captures nothing, so that it can be passed as a plain callback; the
                 // set travels through the context pointer instead.
                 static_cast<std::set<std::u16string>*>(context)->insert(text);
                 return true;
               },
               &found);
  return found;
}

// What each match type keeps, over the double's relation flags of an entry
// towards the query.
bool Keeps(int matchType, std::uint32_t f, bool rangeIndex) {
  // The flags read from the entry towards the query: for 17 the entry lies inside the query, for
  // 18 it contains it. Type 0 depends on the index, keeping intersecting entries in a range index
  // and all entries in the other kind.
  const auto has = [f](std::uint32_t bit) { return (f & bit) != 0; };
  switch (matchType) {
    case 0: return rangeIndex ? has(dtCompareIntersect) : true;
    case 3: return has(dtCompareEqual);
    case 6: return has(dtCompareGreaterThan);
    case 7: return has(dtCompareGreaterThan) || has(dtCompareEqual);
    case 8: case 11: return has(dtCompareIntersect);
    case 9: return has(dtCompareLessThan);
    case 10: return has(dtCompareLessThan) || has(dtCompareEqual);
    case 12: return !has(dtCompareEqual);
    case 17: return has(dtCompareLeftInRight);
    case 18: return has(dtCompareRightInLeft);
    default: return false;
  }
}

TEST(DatatypeIndex, KeysLoseTheirTypeOrNameTheOtherType) {
  Opened opened(u"bible", {u"1.1.1"}, false);
  CDatatypeIndex* index = opened.index();
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->GetTypePrefix(), u"bible.");
  struct Case {
    std::u16string key, split, otherType, stripped;
  } cases[] = {
      {u"bible.19.23.1", u"19.23.1", u"", u"19.23.1"},
      {u"strongs.123", u".123", u"strongs", u"strongs.123"},
      {u"strongs", u"", u"strongs", u"strongs"},  // no "." at all: empty remainder
      {u"bible", u"", u"bible", u"bible"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key.begin(), c.key.end()));
    // Only a leading "bible." is removed. A key of another type comes back whole from StripType,
    // while SplitKey returns what follows the type name with its dot, ".123" for "strongs.123".
    // The bare word "bible" has no dot, so it too counts as another type's name.
    EXPECT_EQ(index->StripType(c.key), c.stripped);
    EXPECT_EQ(index->SplitKey(c.key), c.split);
    // A key of the index's own type has no other type to report, so GetOtherType is not checked
    // for it.
    if (!c.otherType.empty()) {
      EXPECT_EQ(index->GetOtherType(), c.otherType);
    }
  }
}

// Strong's numbers 1-40: the points a "1P" index holds.
std::vector<std::u16string> StrongsNumbers() {
  std::vector<std::u16string> keys;
  for (int i = 1; i <= 40; ++i) {
    std::u16string key;
    for (const char c : std::to_string(i)) key.push_back(static_cast<char16_t>(c));
    keys.push_back(key);
  }
  return keys;
}

TEST(DatatypeIndex, EveryMatchTypeAgreesWithALinearScan) {
  struct Shape {
    bool range;
    std::u16string type;
    std::vector<std::u16string> keys, queries;
  } shapes[] = {
      {false, u"strongs", StrongsNumbers(),
       {u"strongs.1", u"strongs.17", u"strongs.40", u"strongs.41", u"strongs.0", u"strongs.10-20", u"strongs.5-strongs.5"}},
      {true, u"bible", BibleSpans(),
       {u"bible.2.2.2", u"bible.2.2", u"bible.2", u"bible.1.3.4-2.1.1", u"bible.1.1.1", u"bible.3.3.4", u"bible.4.1",
        u"bible.2.2.3-2.3.1"}},
      // A "1P" index whose keys nest: earlier, longer keys reach past later
      // ones, so a walk by starts must not pass them by.
      {false, u"bible", BibleSpans(),
       {u"bible.2.2.2", u"bible.2.2", u"bible.2", u"bible.1.3.4-2.1.1", u"bible.1.1.1", u"bible.3.3.4", u"bible.4.1",
        u"bible.2.2.3-2.3.1", u"bible.2.1.4-2.3.1", u"bible.0.1"}},
  };
  for (const Shape& shape : shapes) {
    // The same keys are laid out in a deeper tree with fan-out 3 than with 16, so a walk that goes
    // wrong at a node boundary shows up in at least one of them. With 25 queries and 11 match
    // types this makes 550 searches.
    for (const unsigned fanOut : {3u, 16u}) {
      Opened opened(shape.type, shape.keys, shape.range, {}, fanOut);
      CDatatypeIndex* index = opened.index();
      ASSERT_NE(index, nullptr);
      for (const int matchType : {0, 3, 6, 7, 8, 9, 10, 11, 12, 17, 18}) {
        for (const std::u16string& query : shape.queries) {
          SCOPED_TRACE(testing::Message() << (shape.range ? "1R" : "1P") << " fan-out " << fanOut << " match type "
                                          << matchType << " query " << std::string(query.begin(), query.end()));
          std::set<std::u16string> expected;
          for (const std::u16string& key : shape.keys) {
            const std::u16string whole = Whole(shape.type, key);
            // The entry is on the left and the query on the right. Swapping them would exchange
            // less with greater and match type 17 with 18.
            if (Keeps(matchType, CompareDottedReferences(whole.c_str(), query.c_str()), shape.range))
              expected.insert(whole);
          }
          EXPECT_EQ(Searched(*index, query, matchType), expected);
        }
      }
    }
  }
}

TEST(DatatypeIndex, FindGivesTheEntrysPostings) {
  const std::vector<std::u16string> strongs = StrongsNumbers();
  for (const bool range : {false, true}) {
    Opened opened(u"strongs", strongs, range);
    CDatatypeIndex* index = opened.index();
    ASSERT_NE(index, nullptr);
    for (std::size_t i = 0; i < strongs.size(); ++i) {
      SearchUtil::CPostingList* postings = index->Find(u"strongs." + strongs[i]);
      ASSERT_NE(postings, nullptr) << i;
      EXPECT_EQ(postings->DocumentCount(), 1u);
    }
    // One number past the last stored key, 40, and one before the first: a miss at either end of
    // the tree gives null, not the nearest entry.
    EXPECT_EQ(index->Find(u"strongs.99"), nullptr);
    EXPECT_EQ(index->Find(u"strongs.0"), nullptr);
  }
}

// Look-ups of a key already found answer as the first did: written another
// way, with the comparison failing, and after entries were added in memory
// (which moves the entries the earlier look-ups found).
TEST(DatatypeIndex, RepeatedLookUpsAnswerAsTheFirst) {
  for (const bool range : {false, true}) {
    SCOPED_TRACE(range ? "1R" : "1P");
    const std::u16string type = range ? u"bible" : u"strongs";
    const std::vector<std::u16string> stored = range ? BibleSpans() : StrongsNumbers();
    Opened opened(type, stored, range, {}, 3);
    CDatatypeIndex* index = opened.index();
    ASSERT_NE(index, nullptr);
    std::map<std::u16string, SearchUtil::CPostingList*> first;
    // These pointers are the yardstick for the rest of the test: later look-ups must return the
    // very same list objects, not merely equal ones.
    for (const std::u16string& key : stored) first[key] = index->Find(Whole(type, key));
    for (const std::u16string& key : stored) {
      ASSERT_NE(first[key], nullptr);
      EXPECT_EQ(index->Find(Whole(type, key)), first[key]);
      EXPECT_EQ(Searched(*index, Whole(type, key), 3), std::set<std::u16string>{Whole(type, key)});
    }
    // Leading zeros: the same reference under the comparison, another text.
    const std::u16string zeros = range ? u"02.03.4" : u"017";
    const std::u16string plain = range ? u"2.3.4" : u"17";
    EXPECT_EQ(index->Find(Whole(type, zeros)), first[plain]);
    EXPECT_EQ(Searched(*index, Whole(type, zeros), 3), std::set<std::u16string>{Whole(type, plain)});

    // A failing comparison: what an index never searched before answers.
    DataTypeDoubleSettings failingSettings;
    failingSettings.failCompares = true;
    // The control: an index over the same keys whose comparison fails from its first look-up, so
    // it has no earlier answer to draw on.
    Opened failing(type, stored, range, failingSettings, 3);
    // The double is switched after the index has already found each key. If a remembered result
    // were returned without comparing, the answers would differ from the control's.
    opened.dtm.settings.failCompares = true;
    // The two indexes own different list objects, so pointers cannot be compared between them; the
    // current document can, with 0 standing for a null list.
    const auto documentOf = [](SearchUtil::CPostingList* list) { return list == nullptr ? 0u : list->CurrentDocument(); };
    for (const std::u16string& key : stored)
      EXPECT_EQ(documentOf(index->Find(Whole(type, key))), documentOf(failing.index()->Find(Whole(type, key))));
    EXPECT_EQ(Searched(*index, Whole(type, plain), 3), Searched(*failing.index(), Whole(type, plain), 3));
    // Comparisons have to work again before keys are added, since their places in the order depend
    // on them.
    opened.dtm.settings.failCompares = false;

    // The new keys fall at different places: in the range index one after the last book and two
    // between stored verses, in the other one before 1 and two after 40. Each starts with an empty
    // list.
    const std::u16string added[] = {range ? u"4.1.1" : u"41", range ? u"1.1.5" : u"0", range ? u"2.2.9" : u"99"};
    for (const std::u16string& key : added) EXPECT_EQ(index->FindOrAdd(Whole(type, key)).DocumentCount(), 0u);
    // Adding may move entries but must not move their posting lists, because callers keep pointers
    // to them.
    for (const std::u16string& key : stored) EXPECT_EQ(index->Find(Whole(type, key)), first[key]);
    for (const std::u16string& key : added) EXPECT_EQ(&index->FindOrAdd(Whole(type, key)), index->Find(Whole(type, key)));
  }
}

TEST(DatatypeIndex, NarrowIntersectSearchesInsideTheParentUnit) {
  // The scope drops the last number on each side of the range: 19.23.1-19.23.5 becomes
  // 19.23-19.23. A side with a single number stays as it is, so "bible.19" and "bible.1-2" do not
  // change. A hyphen inside the type name, as in "bible+Test-Map", does not divide a range.
  struct Scope {
    std::u16string reference, scope;
  } scopes[] = {
      {u"bible.19.23.1", u"bible.19.23"},
      {u"bible.19.23.1-19.23.5", u"bible.19.23-19.23"},
      {u"bible.19", u"bible.19"},
      {u"bible.19.23", u"bible.19"},
      {u"bible.1.2.3.4-5.6.7.8", u"bible.1.2.3-5.6.7"},
      {u"bible.1-2", u"bible.1-2"},
      {u"bible+Test-Map.19.23.1", u"bible+Test-Map.19.23"},
      {u"bible+Test-Map.19.23.1-19.23.5", u"bible+Test-Map.19.23-19.23"},
  };
  for (const Scope& s : scopes) EXPECT_EQ(SearchUtil::NarrowIntersectScope(s.reference), s.scope);

  DataTypeDoubleSettings narrow;
  narrow.narrowIntersect = "true";
  Opened opened(u"bible", BibleSpans(), true, narrow, 3);
  // IsNarrowIntersect is asked of the range index class, so the cast goes further than index()
  // does.
  auto* index = dynamic_cast<CDatatypeIndex1R*>(opened.index());
  ASSERT_NE(index, nullptr);
  ASSERT_TRUE(index->IsNarrowIntersect());
  for (const std::u16string query : {u"bible.2.2.2", u"bible.2.2.1-2.2.3", u"bible.2.2", u"bible.2"}) {
    SCOPED_TRACE(std::string(query.begin(), query.end()));
    const std::u16string scope = SearchUtil::NarrowIntersectScope(query);
    std::set<std::u16string> expected;
    for (const std::u16string& key : BibleSpans()) {
      const std::u16string whole = Whole(u"bible", key);
      // An entry must lie inside the scope and also touch the query. For 2.2.2 the scope is 2.2:
      // chapter 2.2 passes both tests, verse 2.2.1 lies in the scope but misses the query, and
      // book 2 touches the query but is larger than the scope.
      if ((CompareDottedReferences(whole.c_str(), scope.c_str()) & dtCompareLeftInRight) &&
          (CompareDottedReferences(whole.c_str(), query.c_str()) & dtCompareIntersect))
        expected.insert(whole);
    }
    ::loglib::Logger& logger = ::loglib::Logger::instance();
    // The logger is one object for the whole process, so its trace switch is put back after the
    // search; otherwise later tests would run with tracing on.
    const bool traceWas = logger.traceOn();
    logger.setTraceOn(true);
    testing::internal::CaptureStdout();
    const std::set<std::u16string> found = Searched(*index, query, 11);
    const std::string log = testing::internal::GetCapturedStdout();
    logger.setTraceOn(traceWas);
    EXPECT_EQ(found, expected);
    const std::string q(query.begin(), query.end()), sc(scope.begin(), scope.end());
    // The line is matched character for character. Its parts join without spaces, so for
    // bible.2.2.2 it contains "bible.2.2.2requested".
    EXPECT_NE(log.find("'narrow-intersect' search for " + q + "requested; searching for subset of " + sc +
                       "that intersects ." + q + "\n"),
              std::string::npos)
        << log;
  }
  // A verse: the chapter and the verse, not the book.
  EXPECT_EQ(Searched(*index, u"bible.2.2.2", 11), (std::set<std::u16string>{u"bible.2.2", u"bible.2.2.2"}));
}

// Exits 0 when a narrow-intersect search finds the chapter and the verse
// and its log is empty exactly when `silent`.
[[noreturn]] void NarrowIntersectUnderLogger(const char* noise, const char* debug, bool silent) {
  ::setenv("LOGLIB_NOISE", noise, 1);
  ::setenv("LOGLIB_DEBUG", debug, 1);
  // Both variables are set before the index is opened and searched, because the logger's first use
  // settles what it reads from them.
  DataTypeDoubleSettings narrow;
  narrow.narrowIntersect = "true";
  Opened opened(u"bible", BibleSpans(), true, narrow, 3);
  testing::internal::CaptureStdout();
  const std::set<std::u16string> found = Searched(*opened.index(), u"bible.2.2.2", 11);
  const std::string log = testing::internal::GetCapturedStdout();
  const std::set<std::u16string> expected = {u"bible.2.2", u"bible.2.2.2"};
  // The process succeeds only if the entries are right and the log is empty or not as asked. The
  // exit code is all that the parent test sees.
  std::exit(found == expected && log.empty() == silent ? 0 : 1);
}

// The stream logger reads LOGLIB_NOISE and LOGLIB_DEBUG once, so each case
// runs in a fresh process: the narrow-intersect line is written only with
// the debug switch on, and never by a quiet logger.
TEST(DatatypeIndexDeathTest, NarrowIntersectWritesItsLineOnlyWithTheDebugSwitchOn) {
  // This style runs the test program again for each death test instead of only forking, so the
  // child does not inherit a logger that an earlier test has already set up.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(NarrowIntersectUnderLogger("quiet", "0", true), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(NarrowIntersectUnderLogger("quiet", "1", true), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(NarrowIntersectUnderLogger("noisy", "0", true), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(NarrowIntersectUnderLogger("chatty", "on", false), ::testing::ExitedWithCode(0), "");
}

TEST(DatatypeIndex, WithoutAComparisonNothingRelates) {
  // A manager without a link: the index compares nothing.
  vestamar::test::IxWriter writer(3);
  DatatypeIndexContent content;
  content.dataType = u"bible";
  content.entries = {{u"1.1.1", {{1, {{5, 1, 0, 0, 0, 0, 0}}}}, 0}};
  const Bytes bytes = writer.level(10).subIndex("dt", vestamar::test::datatypeIndexRecord(content)).build();
  input::MemFile<util::op::Noop> source(bytes.data(), bytes.size());
  SearchUtil::CIndexFile file(source);
  SearchUtil::CIndexManager manager;
  manager.Attach(file);
  ASSERT_TRUE(manager.ReadHeader());
  auto* index = dynamic_cast<CDatatypeIndex*>(manager.FindIndex("dt"));
  ASSERT_NE(index, nullptr);
  // The queried key is stored, yet even an equality search finds nothing, since equality too is
  // decided by the missing comparison.
  EXPECT_TRUE(Searched(*index, u"bible.1.1.1", 3).empty());
}

TEST(DatatypeIndex, HostileRecordsFailCleanly) {
  struct Case {
    const char* what;
    std::function<void(DatatypeIndexContent&)> spoil;
  } cases[] = {
      {"tree offset past the file", [](DatatypeIndexContent& c) { c.treeOffset = 0x7FFFFFF0; }},
      {"name longer than the file", [](DatatypeIndexContent& c) { c.nameUnits = 0xFFFF; }},
      {"tree offset inside the header", [](DatatypeIndexContent& c) { c.treeOffset = 2; }},
  };
  for (const Case& c : cases) {
    for (const bool range : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.what << (range ? " 1R" : " 1P"));
      DatatypeIndexContent content;
      content.dataType = u"bible";
      content.rangeTree = range;
      content.header.signature = range ? "1R" : "1P";
      content.entries = {{u"1.1.1", {{1, {{5, 1, 0, 0, 0, 0, 0}}}}, 0}, {u"1.1.2", {{2, {{5, 1, 0, 0, 0, 0, 0}}}}, 1}};
      // The content is valid up to here and each case changes one field. The damage is confined to
      // the sub-index record, so ReadHeader below must still succeed.
      c.spoil(content);
      const Bytes bytes = vestamar::test::IxWriter(3).level(10).subIndex("dt", vestamar::test::datatypeIndexRecord(content)).build();
      input::MemFile<util::op::Noop> source(bytes.data(), bytes.size());
      SearchUtil::CIndexFile file(source);
      DataTypeManagerDouble dtm;
      SearchUtil::CIndexManager manager;
      manager.Attach(file);
      manager.SetDataTypeManager(SearchUtil::CDataTypeManagerLink(&dtm));
      ASSERT_TRUE(manager.ReadHeader());
      try {
        // Opening the sub-index is inside the try because a bad offset or length may already be
        // noticed there. A null index, an ordinary return and an io::Exception all pass; an
        // exception of another type fails the test.
        if (auto* index = dynamic_cast<CDatatypeIndex*>(manager.FindIndex("dt"))) {
          for (const int matchType : {0, 3, 8, 12, 17, 18}) Searched(*index, u"bible.1.1", matchType);
          index->Find(u"bible.1.1.1");
        }
      } catch (const io::Exception&) {
        // Overruns and format errors are the clean failures.
      }
    }
  }
}

// Strong's numbers 1-500, or 5 books with 9 chapters of 10 verses each
// (500 spans).
std::vector<std::u16string> FiveHundredKeys(bool range) {
  std::vector<std::u16string> keys;
  // Unlike the single characters in BibleSpans, this allows numbers of several digits, which verse
  // 10 needs. The spans add up to 5 * (1 + 9 * (1 + 10)) = 500.
  const auto text = [](int n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
  };
  if (!range) {
    for (int i = 1; i <= 500; ++i) keys.push_back(text(i));
    return keys;
  }
  for (int book = 1; book <= 5; ++book) {
    keys.push_back(text(book));
    for (int chapter = 1; chapter <= 9; ++chapter) {
      keys.push_back(text(book) + u"." + text(chapter));
      for (int verse = 1; verse <= 10; ++verse) keys.push_back(text(book) + u"." + text(chapter) + u"." + text(verse));
    }
  }
  return keys;
}

TEST(DatatypeIndex, FindOrAddKeepsOrderAndFindsEveryKey) {
  struct Case {
    bool range;
    std::size_t storedEvery;  // 0: an empty tree
    unsigned fanOut;
  } const cases[] = {{false, 0, 4}, {false, 3, 200}, {true, 50, 3}, {true, 3, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.range ? "1R" : "1P") << ", every " << c.storedEvery << " key stored, fan-out "
                                    << c.fanOut);
    const std::u16string type = c.range ? u"bible" : u"strongs";
    const std::vector<std::u16string> keys = FiveHundredKeys(c.range);
    std::vector<std::u16string> stored;
    std::set<std::u16string> storedSet;
    // The test for 0 comes first because a step of 0 would never end the loop. A step of 3 stores
    // 167 keys and leaves 333 to add; a step of 50 stores ten spans, beginning with 1, 1.5.5 and
    // 2.
    for (std::size_t i = 0; c.storedEvery != 0 && i < keys.size(); i += c.storedEvery) {
      stored.push_back(keys[i]);
      storedSet.insert(keys[i]);
    }
    Opened opened(type, stored, c.range, {}, c.fanOut);
    CDatatypeIndex* index = opened.index();
    ASSERT_NE(index, nullptr);

    std::vector<std::u16string> shuffled = keys;
    // The fixed seed keeps the insertion order the same from run to run, so a failure can be
    // repeated.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(12));
    std::map<std::u16string, SearchUtil::CPostingList*> lists;
    for (const std::u16string& key : shuffled) {
      SearchUtil::CPostingList& list = index->FindOrAdd(Whole(type, key));
      // A stored entry keeps its postings; a new one starts empty.
      ASSERT_EQ(list.DocumentCount(), storedSet.count(key)) << std::string(key.begin(), key.end());
      // The address is kept while the remaining keys are added; the look-ups further down require
      // that it still belongs to the same key.
      lists[key] = &list;
    }

    // In order, each once.
    std::vector<std::u16string> walked;
    // Generic because the two index classes have trees of different types. The stored keys lack
    // the type, so it is put back for the comparison.
    const auto walk = [&](auto& tree) {
      for (auto it = tree.Begin(); !it.IsEnd(); it = tree.Next(it)) walked.push_back(Whole(type, std::u16string(it.GetKey().View())));
    };
    if (auto* p = dynamic_cast<CDatatypeIndex1P*>(index)) walk(p->GetTree());
    if (auto* r = dynamic_cast<CDatatypeIndex1R*>(index)) walk(r->GetTree());
    ASSERT_EQ(walked.size(), keys.size());
    // Each neighbour must come strictly before the next, which rules out duplicates; together with
    // the size check above, each key appears exactly once.
    for (std::size_t i = 1; i < walked.size(); ++i) {
      const std::uint32_t f = CompareDottedReferences(walked[i - 1].c_str(), walked[i].c_str());
      ASSERT_TRUE((f & dtCompareStartsBefore) || ((f & dtCompareStartsEqual) && (f & dtCompareEndsBefore)))
          << std::string(walked[i].begin(), walked[i].end());
    }

    // Found again, the same list each time.
    for (const std::u16string& key : keys) {
      ASSERT_EQ(index->Find(Whole(type, key)), lists[key]);
      ASSERT_EQ(&index->FindOrAdd(Whole(type, key)), lists[key]);
    }

    // Searches see the added entries where they belong.
    const std::u16string queries[] = {Whole(type, u"3"), Whole(type, u"4.9.10"), Whole(type, u"1.2.3-1.3.2")};
    // The scan runs over all 500 keys, stored and added alike, so an entry that was added but left
    // out of the range a search walks would be missing from the result.
    for (const int matchType : {0, 3, 6, 8, 17, 18}) {
      for (const std::u16string& query : queries) {
        SCOPED_TRACE(testing::Message() << "match type " << matchType << " query " << std::string(query.begin(), query.end()));
        std::set<std::u16string> expected;
        for (const std::u16string& key : keys) {
          const std::u16string whole = Whole(type, key);
          if (Keeps(matchType, CompareDottedReferences(whole.c_str(), query.c_str()), c.range)) expected.insert(whole);
        }
        EXPECT_EQ(Searched(*index, query, matchType), expected);
      }
    }
  }
}

}  // namespace
