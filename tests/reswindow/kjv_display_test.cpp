// The display over the imported KJV, opened as a resource window opens it:
// going to John 3:16 by its reference moves the window to the verse's
// article and offset, and the navigation cue runs 0.01 s later at the
// screen point of the verse. The committed excerpt always; the whole KJV
// (the "kjv" entry) when Debian's SWORD packages are installed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../kjvimport/kjv_window_services.h"
#include "../kjvimport/kjvimport_test_data.h"
#include "../kjvimport/real_kjv.h"
#include "core/com/wide_str.h"
#include "core/interfaces/resource_text_range.h"
#include "display_fixture.h"
#include "kjvimport/kjv_resource.h"
#include "layout/title/title.h"
#include "refs/system/bible_reference_data.h"
#include "resource/stock/stock_indexes.h"
#include "resource/window/window_resource.h"
#include "reswindow/textrange/window_text_range.h"
#include "support/data_type_manager_double.h"
#include "support/files.h"
#include "support/temp_home.h"
#include "swordimport/sample_import.h"
#include "swordimport/sample_modules.h"

namespace kjv_display_test {
namespace {

namespace fs = std::filesystem;
using reswindow_testing::HostedDisplay;
using reswindow_testing::N;
using reswindow_testing::U;
using vestamar::kjvimport::ResourceVariant;
using namespace std::chrono_literals;

// John 3:16 in this system's book numbering.
constexpr const char* kJohn316 = "bible.64.3.16";

// The stock variant's file opened as the resource window opens it, with a
// display hosted over it.
class KjvDisplay : public vestamar::kjvimport::test::OpenedKjvWindow {
 public:
  explicit KjvDisplay(const fs::path& file) : OpenedKjvWindow(file, ResourceVariant::kStock) {
    hosted = std::make_unique<HostedDisplay>(
        *resource->GetTitleObject(),
        [this](ResourceDisplay& display) { resource->AttachControl(u"display", &display); }, nullptr);
  }
  ~KjvDisplay() { hosted.reset(); }

  // The verse's place, as the resource itself gives it.
  bool PlaceOf(const std::string& reference, std::uint32_t& article, std::uint32_t& offset) {
    std::uint32_t length = 0;
    return PlaceOf(reference, article, offset, length);
  }
  bool PlaceOf(const std::string& reference, std::uint32_t& article, std::uint32_t& offset, std::uint32_t& length) {
    std::uint32_t count = 0;
    char16_t** places = nullptr;
    const unicode::ustring text = U(reference);
    if (resource->GetReferencePositions(text.c_str(), 1, 0, &count, &places) != S_OK || count == 0) return false;
    WideStrListHolder held(places, count);
    SearchUtil::CArticleOffsetRange range;
    if (!resource->ParsePosition(places[0], range)) return false;
    article = range.StartArticle();
    offset = range.StartOffset();
    length = range.EndOffset() - range.StartOffset();
    return true;
  }

  std::string VerseAt(std::uint32_t article, std::uint32_t offset) {
    std::vector<unicode::ustring> found;
    resource->DoFindReferences(SearchUtil::CArticleOffsetRange(article, offset, 0), unicode::ustring(u"bible"), false,
                               found);
    return found.empty() ? std::string() : N(found.front());
  }

  // A range of the resource's title over [offset, offset + length) of an
  // article, as a page's range of the resource gets one.
  std::unique_ptr<WindowTextRange> Range(std::uint32_t article, std::uint32_t offset, std::uint32_t length) {
    auto range = std::make_unique<WindowTextRange>();
    range->Init(resource.get(), resource->GetTitleObject());
    const std::string place =
        "HVR-AOL:" + std::to_string(article) + "." + std::to_string(offset) + "." + std::to_string(length);
    EXPECT_EQ(0, range->SetFromPositionString(U(place).c_str())) << place;
    return range;
  }

  std::unique_ptr<HostedDisplay> hosted;
};

void ExpectGoesToJohn316(KjvDisplay& kjv) {
  ResourceDisplay& display = *kjv.hosted->display;
  std::uint32_t article = 0;
  std::uint32_t offset = 0;
  ASSERT_TRUE(kjv.PlaceOf(kJohn316, article, offset));
  ASSERT_FALSE(display.CannotGoToReference(U(kJohn316), {}));
  ASSERT_EQ(0, display.GoToReference(U(kJohn316), {}, U("bible-verse"), 0));
  EXPECT_EQ(article, display.GetArticle());
  EXPECT_EQ(offset, display.GetOffset());
  EXPECT_EQ(kJohn316, kjv.VerseAt(display.GetArticle(), display.GetOffset()));
  EXPECT_EQ(article, kjv.hosted->window->GetCurrentArticle());

  // The cue, once, 0.01 s later, at the screen point of the verse.
  kjv.hosted->loop.advance(9ms);
  EXPECT_TRUE(kjv.hosted->executor.commands.empty());
  kjv.hosted->loop.advance(1ms);
  CPoint verse = kjv.hosted->window->GetCaretPoint();
  kjv.hosted->window->ClientToScreen(&verse);
  EXPECT_EQ((std::vector<std::string>{"cue|type=navigation|x=" + std::to_string(verse.x) +
                                      "|y=" + std::to_string(verse.y)}),
            kjv.hosted->TakeCommands());

  // Going there again does not move, and says so.
  EXPECT_EQ(1, display.GoToReference(U(kJohn316), {}, U("bible-verse"), 0));
  EXPECT_EQ(offset, display.GetOffset());
  EXPECT_TRUE(display.CannotGoToReference(U("bible.64.99.1"), {})) << "a chapter John does not have";
}

// Where a range's start lies: its article and offset.
std::pair<std::uint32_t, std::uint32_t> StartPlace(const WindowTextRange& range) {
  std::uint32_t article = 0;
  std::int32_t offset = 0;
  std::int32_t length = 0;
  range.GetStart(article, offset, length);
  return {article, static_cast<std::uint32_t>(offset)};
}

// Where a range's start lies, as the verse the resource finds there.
std::string StartVerse(KjvDisplay& kjv, const WindowTextRange& range) {
  const auto [article, offset] = StartPlace(range);
  return kjv.VerseAt(article, offset);
}

// The bible references of a range over John 3:16 and the start of 3:17 (a
// verse's place is where it starts), and the data-type references of 3:16.
void ExpectJohn316References(KjvDisplay& kjv) {
  std::uint32_t article = 0;
  std::uint32_t offset = 0;
  std::uint32_t article17 = 0;
  std::uint32_t offset17 = 0;
  ASSERT_TRUE(kjv.PlaceOf(kJohn316, article, offset));
  ASSERT_TRUE(kjv.PlaceOf("bible.64.3.17", article17, offset17));
  ASSERT_EQ(article, article17);
  ASSERT_LT(offset, offset17);
  struct Case {
    const char* name;
    std::uint32_t length;
    std::vector<std::string> references;
  };
  const Case cases[] = {
      {"within John 3:16", offset17 - offset - 1, {"bible.64.3.16"}},
      {"into John 3:17", offset17 - offset + 10, {"bible.64.3.16", "bible.64.3.17"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto range = kjv.Range(article, offset, c.length);
    std::vector<unicode::ustring> found;
    EXPECT_EQ(c.references.size(), range->FindReferences(u"bible", 10, found));
    std::vector<std::string> names;
    for (const unicode::ustring& reference : found) names.push_back(N(reference));
    EXPECT_EQ(c.references, names);
  }

  auto verse = kjv.Range(article, offset, offset17 - offset - 1);
  std::vector<unicode::ustring> typed;
  const std::uint32_t count = verse->GetDataTypeReferences(typed);
  EXPECT_EQ(count, typed.size());
  EXPECT_FALSE(typed.empty());
}

struct MoveCase {
  const char* name;
  const char* from;    // a verse
  std::uint32_t into;  // positions into it
  const char16_t* unit;
  std::int32_t count;
  const char* lands;  // the verse at the start afterwards, moved there at its start
  std::int32_t operation = kTextRangeMoveByCount;
};

void ExpectMoves(KjvDisplay& kjv, const std::vector<MoveCase>& cases) {
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::uint32_t article = 0;
    std::uint32_t offset = 0;
    ASSERT_TRUE(kjv.PlaceOf(c.from, article, offset));
    auto range = kjv.Range(article, offset + c.into, 0);
    std::int32_t moved = -1;
    ASSERT_EQ(S_OK, range->Move(true, c.unit, c.operation, c.count, &moved));
    EXPECT_EQ(1, moved);
    std::uint32_t landsArticle = 0;
    std::uint32_t landsOffset = 0;
    ASSERT_TRUE(kjv.PlaceOf(c.lands, landsArticle, landsOffset));
    EXPECT_EQ(std::make_pair(landsArticle, landsOffset), StartPlace(*range));
    EXPECT_EQ(c.lands, StartVerse(kjv, *range));
  }
}

// The window's own chapter steps from the first verse to the end: every
// step lands on the next chapter's first verse, and a step past the last
// chapter answers "not moved" and leaves the window where it was.
void ExpectWalksChapterByChapter(KjvDisplay& kjv, const std::vector<std::string>& chapterStarts) {
  ASSERT_FALSE(chapterStarts.empty());
  ResourceDisplay& display = *kjv.hosted->display;
  std::uint32_t article = 0;
  std::uint32_t offset = 0;
  ASSERT_TRUE(kjv.PlaceOf(chapterStarts.front(), article, offset));
  // The window may open there already: then nothing moves.
  display.GoToPosition(U("HVR-AOL:" + std::to_string(article) + "." + std::to_string(offset) + ".0"), {});
  ASSERT_EQ(article, display.GetArticle());
  ASSERT_EQ(offset, display.GetOffset());
  std::vector<std::string> landed = {kjv.VerseAt(display.GetArticle(), display.GetOffset())};
  while (display.GoToRelative(ResourceDisplay::kNext, U("bible-chapter")) == 0) {
    landed.push_back(kjv.VerseAt(display.GetArticle(), display.GetOffset()));
    // The window shows what it says it shows.
    ASSERT_EQ(display.GetArticle(), static_cast<std::uint32_t>(kjv.hosted->window->GetCurrentArticle()));
    if (landed.size() > chapterStarts.size()) break;
  }
  EXPECT_EQ(chapterStarts, landed);
  EXPECT_EQ(chapterStarts.back(), kjv.VerseAt(display.GetArticle(), display.GetOffset()));
}

// The first verse of every chapter, in order.
std::vector<std::string> ChapterStarts(const vestamar::kjvimport::BibleText& text) {
  std::vector<std::string> starts;
  int book = 0;
  int chapter = 0;
  for (const vestamar::kjvimport::Verse& verse : text.verses) {
    if (verse.book == book && verse.chapter == chapter) continue;
    book = verse.book;
    chapter = verse.chapter;
    starts.push_back("bible." + std::to_string(book) + "." + std::to_string(chapter) + "." +
                     std::to_string(verse.verse));
  }
  return starts;
}

const std::vector<MoveCase> kVerseMoves = {
    {"verse back from a verse's middle: its start", "bible.64.3.16", 5, u"sr:bible:3", -1, "bible.64.3.16"},
    {"verse back from a verse's start: the verse before", "bible.64.3.16", 0, u"sr:bible:3", -1, "bible.64.3.15"},
    {"verse forward from a verse's middle", "bible.64.3.16", 5, u"sr:bible:3", 1, "bible.64.3.17"},
    {"verse back from a chapter's first verse: the chapter before", "bible.64.3.1", 0, u"sr:bible:3", -1,
     "bible.64.2.25"},
};

// The first and last units of a stock Bible, from John 3:16: Genesis 1:1
// whatever the level; the start of the last verse, and of the last chapter
// and book (given).
std::vector<MoveCase> FirstAndLast(const char* lastChapter, const char* lastBook) {
  return {
      {"the first verse", kJohn316, 5, u"sr:bible:3", 0, "bible.1.1.1", kTextRangeMoveToFirst},
      {"the first book", kJohn316, 5, u"sr:bible:1", 0, "bible.1.1.1", kTextRangeMoveToFirst},
      {"the last verse", kJohn316, 5, u"sr:bible:3", 0, "bible.87.22.21", kTextRangeMoveToLast},
      {"the last chapter", kJohn316, 5, u"sr:bible:2", 0, lastChapter, kTextRangeMoveToLast},
      {"the last book", kJohn316, 5, u"sr:bible:1", 0, lastBook, kTextRangeMoveToLast},
  };
}

class KjvDisplayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(refs::LoadBibleReferenceData()); }
  vestamar::test::TempHome home_;
};

TEST_F(KjvDisplayTest, ExcerptGoesToJohn316) {
  const fs::path file = home_.root() / "kjv.qelres";
  vestamar::kjvimport::ImportKjvResource(vestamar::kjvimport::test::RawExcerpt(), file, ResourceVariant::kStock);
  KjvDisplay kjv(file);
  ExpectGoesToJohn316(kjv);
  ExpectJohn316References(kjv);
}

// The excerpt's few verses: a chapter or book step goes by the unit asked
// for, not by one verse, and first and last find the excerpt's ends.
TEST_F(KjvDisplayTest, ExcerptStepsByChapterAndBook) {
  const fs::path file = home_.root() / "kjv.qelres";
  vestamar::kjvimport::ImportKjvResource(vestamar::kjvimport::test::RawExcerpt(), file, ResourceVariant::kStock);
  KjvDisplay kjv(file);
  ExpectMoves(kjv, {
                       {"chapter back from a verse's middle", "bible.1.1.3", 5, u"sr:bible:2", -1, "bible.1.1.1"},
                       {"chapter back from a chapter's start", "bible.1.2.4", 0, u"sr:bible:2", -1, "bible.1.1.1"},
                       {"chapter forward", "bible.1.1.2", 5, u"sr:bible:2", 1, "bible.1.2.4"},
                       {"book back from a verse's middle", "bible.2.20.2", 5, u"sr:bible:1", -1, "bible.2.6.2"},
                       {"book forward", "bible.64.3.16", 5, u"sr:bible:1", 1, "bible.66.8.26"},
                       {"book forward from a book's last chapter", "bible.66.8.28", 5, u"sr:bible:1", 1,
                        "bible.78.1.25"},
                       {"verse back across a book", "bible.2.6.2", 0, u"sr:bible:3", -1, "bible.1.2.4"},
                   });
  ExpectMoves(kjv, FirstAndLast("bible.87.22.21", "bible.87.22.21"));

  // A data type the resource does not index has no first or last unit.
  std::uint32_t article = 0;
  std::uint32_t offset = 0;
  ASSERT_TRUE(kjv.PlaceOf(kJohn316, article, offset));
  for (const std::int32_t operation : {kTextRangeMoveToFirst, kTextRangeMoveToLast}) {
    auto range = kjv.Range(article, offset, 0);
    std::int32_t moved = -1;
    ASSERT_EQ(S_OK, range->Move(true, u"sr:page:1", operation, 0, &moved));
    EXPECT_EQ(0, moved);
    EXPECT_EQ(kJohn316, StartVerse(kjv, *range));
  }
}

TEST_F(KjvDisplayTest, ExcerptWalksChapterByChapter) {
  const fs::path file = home_.root() / "kjv.qelres";
  vestamar::kjvimport::ImportKjvResource(vestamar::kjvimport::test::RawExcerpt(), file, ResourceVariant::kStock);
  KjvDisplay kjv(file);
  ExpectWalksChapterByChapter(kjv, {"bible.1.1.1", "bible.1.2.4", "bible.2.6.2", "bible.2.20.2", "bible.19.3.1",
                                    "bible.64.3.16", "bible.66.8.26", "bible.78.1.25", "bible.87.22.21"});
}

// At either end of the Bible a step outward finds no unit: the window says
// it cannot go there, answers "not moved" to the step and stays; a step
// inward still goes. A range moved past the last chapter stays too, and a
// longer step stops at the last chapter.
TEST_F(KjvDisplayTest, ExcerptStepsNoFurtherThanTheEnds) {
  const fs::path file = home_.root() / "kjv.qelres";
  vestamar::kjvimport::ImportKjvResource(vestamar::kjvimport::test::RawExcerpt(), file, ResourceVariant::kStock);
  KjvDisplay kjv(file);
  ResourceDisplay& display = *kjv.hosted->display;
  struct Case {
    const char* from;
    std::uint32_t into;
    std::uint32_t outward;
    std::uint32_t inward;
  };
  const Case cases[] = {
      {"bible.1.1.1", 0, ResourceDisplay::kPrevious, ResourceDisplay::kNext},
      {"bible.87.22.21", 0, ResourceDisplay::kNext, ResourceDisplay::kPrevious},
      {"bible.87.22.21", 5, ResourceDisplay::kNext, ResourceDisplay::kPrevious},
  };
  for (const Case& c : cases) {
    for (const char* unit : {"bible-book", "bible-chapter", "bible-verse"}) {
      SCOPED_TRACE(std::string(c.from) + " +" + std::to_string(c.into) + " by " + unit);
      std::uint32_t article = 0;
      std::uint32_t offset = 0;
      ASSERT_TRUE(kjv.PlaceOf(c.from, article, offset));
      offset += c.into;
      display.GoToPosition(U("HVR-AOL:" + std::to_string(article) + "." + std::to_string(offset) + ".0"), {});
      ASSERT_EQ(offset, display.GetOffset());
      EXPECT_TRUE(display.CannotGoRelative(c.outward, U(unit)));
      EXPECT_EQ(1, display.GoToRelative(c.outward, U(unit)));
      EXPECT_EQ(article, display.GetArticle());
      EXPECT_EQ(offset, display.GetOffset());
      EXPECT_FALSE(display.CannotGoRelative(c.inward, U(unit)));
    }
  }

  std::uint32_t article = 0;
  std::uint32_t offset = 0;
  ASSERT_TRUE(kjv.PlaceOf("bible.87.22.21", article, offset));
  for (const std::int32_t count : {1, 3}) {
    auto range = kjv.Range(article, offset, 0);
    std::int32_t moved = -1;
    ASSERT_EQ(S_OK, range->Move(true, u"sr:bible:2", kTextRangeMoveByCount, count, &moved));
    EXPECT_EQ(0, moved);
    EXPECT_EQ(std::make_pair(article, offset), StartPlace(*range));
  }
  ExpectMoves(kjv,
              {{"two chapters forward from the last but one", "bible.78.1.25", 0, u"sr:bible:2", 2, "bible.87.22.21"}});
}

// The sample library's KJV, imported as scripts/run imports it, walked from
// Genesis 1 to Revelation 22 (entry reswindow_sample_tests, label "sample";
// ./scripts/test --sample sets VESTAMAR_SAMPLE_TESTS).
TEST_F(KjvDisplayTest, SampleKjvWalksChapterByChapter) {
  if (std::getenv("VESTAMAR_SAMPLE_TESTS") == nullptr) GTEST_SKIP() << "set by ./scripts/test --sample";
  const auto& exported = vestamar::kjvimport::test::RealKjvExport();
  if (!exported.skipReason.empty()) GTEST_SKIP() << exported.skipReason;
  const fs::path file = home_.root() / "Resources" / "KJV.qelhvr";
  std::ostringstream log;
  vestamar::swordimport::ImportSample(*vestamar::swordimport::FindSampleModule("KJV"), file, {}, log);
  KjvDisplay kjv(file);
  const std::vector<std::string> starts = ChapterStarts(vestamar::kjvimport::test::RealKjvVerses());
  ASSERT_EQ(1189u, starts.size());
  EXPECT_EQ("bible.87.22.1", starts.back());
  ExpectWalksChapterByChapter(kjv, starts);
}

// In the sample KJV's continuous text, Home and End (the vertical bar's top
// and bottom) reach the Bible's first chapter, Genesis 1:1 at the top under
// its heading, and its last, Revelation 22:21 shown at the bottom.
TEST_F(KjvDisplayTest, SampleKjvHomeAndEndReachTheBiblesEnds) {
  if (std::getenv("VESTAMAR_SAMPLE_TESTS") == nullptr) GTEST_SKIP() << "set by ./scripts/test --sample";
  const auto& exported = vestamar::kjvimport::test::RealKjvExport();
  if (!exported.skipReason.empty()) GTEST_SKIP() << exported.skipReason;
  const fs::path file = home_.root() / "Resources" / "KJV.qelhvr";
  std::ostringstream log;
  vestamar::swordimport::ImportSample(*vestamar::swordimport::FindSampleModule("KJV"), file, {}, log);
  KjvDisplay kjv(file);
  ResourceDisplay& display = *kjv.hosted->display;
  CFEdit& window = *kjv.hosted->window;
  ASSERT_EQ(0, display.GoToReference(U(kJohn316), {}, {}, 0));

  window.WindowProc(WM_KEYDOWN, 36, 0);  // Home
  std::uint32_t genesis = 0;
  std::uint32_t first = 0;
  ASSERT_TRUE(kjv.PlaceOf("bible.1.1.1", genesis, first));
  std::uint32_t article = ~0u;
  std::int32_t offset = -1;
  window.GetTopArticlePosition(&article, &offset);
  EXPECT_EQ(genesis, article);
  EXPECT_LE(offset, static_cast<std::int32_t>(first));

  window.WindowProc(WM_KEYDOWN, 35, 0);  // End
  std::uint32_t revelation = 0;
  std::uint32_t last = 0;
  std::uint32_t length = 0;
  ASSERT_TRUE(kjv.PlaceOf("bible.87.22.21", revelation, last, length));
  EXPECT_EQ(revelation, static_cast<std::uint32_t>(window.GetCurrentArticle()));
  window.GetTopArticlePosition(&article, &offset);
  EXPECT_EQ(revelation, article);
  EXPECT_LT(offset, static_cast<std::int32_t>(last));
}

class RealKjvDisplayTest : public KjvDisplayTest {
 protected:
  void SetUp() override {
    const auto& kjv = vestamar::kjvimport::test::RealKjvExport();
    if (!kjv.skipReason.empty()) GTEST_SKIP() << kjv.skipReason;
  }
};

TEST_F(RealKjvDisplayTest, GoesToJohn316) {
  const fs::path file = home_.root() / "kjv.qelres";
  vestamar::test::writeFile(file, vestamar::kjvimport::test::RealKjvResource(ResourceVariant::kStock));
  KjvDisplay kjv(file);
  ExpectGoesToJohn316(kjv);
  ExpectJohn316References(kjv);
  ExpectMoves(kjv, kVerseMoves);
}

// The library's Bible data type declares its references a numeric
// hierarchy; with that, chapter and book steps and first and last move by
// the unit asked for.
TEST_F(RealKjvDisplayTest, StepsByChapterAndBookAndFindsTheVerseElements) {
  const fs::path file = home_.root() / "kjv.qelres";
  vestamar::test::writeFile(file, vestamar::kjvimport::test::RealKjvResource(ResourceVariant::kStock));
  KjvDisplay kjv(file);
  ExpectMoves(kjv, {
                       {"chapter back from a verse's middle: the chapter's start", "bible.64.3.16", 5, u"sr:bible:2",
                        -1, "bible.64.3.1"},
                       {"chapter back from a chapter's start: the chapter before", "bible.64.3.1", 0, u"sr:bible:2",
                        -1, "bible.64.2.1"},
                       {"book back from a verse's middle: the book's start", "bible.64.3.16", 5, u"sr:bible:1", -1,
                        "bible.64.1.1"},
                       {"book back from a book's start: the book before", "bible.64.1.1", 0, u"sr:bible:1", -1,
                        "bible.63.1.1"},
                       {"chapter forward from a verse's middle", "bible.64.3.16", 5, u"sr:bible:2", 1,
                        "bible.64.4.1"},
                       {"book forward from a verse's middle", "bible.64.3.16", 5, u"sr:bible:1", 1,
                        "bible.65.1.1"},
                   });
  ExpectMoves(kjv, FirstAndLast("bible.87.22.1", "bible.87.1.1"));
  std::uint32_t article = 0;
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  ASSERT_TRUE(kjv.PlaceOf(kJohn316, article, offset, length));
  std::uint32_t offset17 = 0;
  ASSERT_TRUE(kjv.PlaceOf("bible.64.3.17", article, offset17));
  auto verse = kjv.Range(article, offset, offset17 - offset - 1);
  std::vector<WindowTextRangeElement> elements;
  ASSERT_EQ(S_OK, verse->GetReferenceInfo(nullptr, elements));
  ASSERT_FALSE(elements.empty());
  for (const WindowTextRangeElement& element : elements)
    EXPECT_EQ(0u, element.reference.find(u"strongs+")) << N(element.reference);
  EXPECT_FALSE(verse->GetFieldNames().empty());
}

}  // namespace
}  // namespace kjv_display_test
