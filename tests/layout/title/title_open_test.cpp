/*
 * Checks CTitle from opening to article loading, over title files and book indexes that the tests
 * build as bytes. A test usually takes a TitleFileSpec from TitleWith, changes the fields it is
 * about, has TitleFiles turn it into a title, calls Open() and then checks getters or LoadArticle.
 * The later tests damage the title file, the tables or single records and expect a false result
 * with the target article reset. The Bible reference data are shared by the whole suite, so a test
 * that replaces them has to load them again before it ends.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/log/loglib.h"
#include "indexes/book/bk_index.h"
#include "layout/article/para.h"
#include "layout/article/para_list.h"
#include "layout/format/format_list.h"
#include "layout/interlinear/interlinear_data.h"
#include "layout/runs/char_run.h"
#include "layout/runs/end_of_paragraph_run.h"
#include "layout/style/para_style_table.h"
#include "refs/system/bible_reference_data.h"
#include "support/captured_log.h"
#include "support/temp_home.h"
#include "title_fixture.h"

namespace {

using title_testing::TextArticle;
using title_testing::TitleFiles;
using title_testing::TitleWith;
using vestamar::test::AnchorSpec;
using vestamar::test::articleRecord;
using vestamar::test::ArticleSpec;
using vestamar::test::bookIndexFile;
using vestamar::test::BookIndexSpec;
using vestamar::test::CapturedLog;
using vestamar::test::ContextIndexSpec;
using vestamar::test::InterlinearFields;
using vestamar::test::InterlinearLineFields;
using vestamar::test::LemmaFontFields;
using vestamar::test::paragraphEntry;
using vestamar::test::ParagraphSpec;
using vestamar::test::ParaListSpec;
using vestamar::test::TempHome;
using vestamar::test::TitleArticleFields;
using vestamar::test::TitleDataFields;
using vestamar::test::titleFile;
using vestamar::test::TitleFileBytes;
using vestamar::test::TitleFileSpec;
using vestamar::test::TitleVersionFields;
using vestamar::test::WordLinkFields;

class TitleOpenTest : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite. Without these data the book index stays
  // unopened and no article loads, as WithoutAnyMapTheBookStaysUnopened shows.
  static void SetUpTestSuite() { ASSERT_TRUE(refs::LoadBibleReferenceData()); }

  // The last letter of the text names the record: Articles(3) holds "Article A", "Article B" and
  // "Article C", so a test can tell from the text alone which record was loaded.
  static std::vector<std::vector<std::uint8_t>> Articles(int n) {
    std::vector<std::vector<std::uint8_t>> records;
    for (int i = 0; i < n; ++i) records.push_back(TextArticle(u"Article " + std::u16string(1, u'A' + i)));
    return records;
  }

  // The result owns both files as well as the title, and the title keeps pointers to those files,
  // so hold on to it for as long as the title is used. A wrong Open() result is only an EXPECT,
  // because ASSERT cannot be used in a function that returns a value.
  static std::unique_ptr<TitleFiles> Opened(const TitleFileSpec& spec, bool expected = true) {
    auto files = TitleFiles::Make(spec);
    EXPECT_EQ(files->object->Open(), expected);
    return files;
  }

  // The text of the body's first text run.
  static std::u16string BodyText(const CArticle& article) {
    const CParaList* body = article.GetBodyParaList();
    // A missing or empty body gives an empty string, so the caller sees an ordinary text mismatch
    // instead of a crash.
    if (body == nullptr || body->GetCount() == 0) return {};
    const CPara* para = body->GetAt(0);
    std::u16string text;
    // Appends the text of each CCharRun of paragraph 0 in run order. Runs of other types, such as
    // the end-of-paragraph run, add nothing.
    for (std::size_t i = 0; i < para->GetRunCount(); ++i) {
      const CRun* run = para->GetRun(i);
      if (run->GetObjectType() != MFCObjectType::CharRun) continue;
      // The type check above is what makes this static_cast valid.
      const CLString& runText = static_cast<const CCharRun*>(run)->GetText();
      for (int k = 0; k < runText.GetLength(); ++k) text.push_back(runText.GetAt(k));
    }
    return text;
  }
};

TEST_F(TitleOpenTest, ArticleRangeFollowsTheNumberingFlag) {
  struct Case {
    std::uint32_t flags, count, first, last;
    std::int32_t wantFirst, wantLast, wantCount;
  };
  // With 0x40 set the range is counted from zero and the stored first and last are ignored: a
  // count of 10 gives 0 to 9. With it clear, first and last are used as stored and the count
  // follows from them: 7 - 3 + 1 = 5, not the stored 10.
  const Case cases[] = {
      {0x40, 10, 3, 7, 0, 9, 10},
      {0x00, 10, 3, 7, 3, 7, 5},
  };
  for (const Case& c : cases) {
    // The file holds a single record in both rows, so the getters must be reporting the numbers of
    // the title data and not a count of records.
    TitleFileSpec spec = TitleWith(Articles(1));
    spec.titleData->titleFlags = c.flags;
    spec.titleData->articleCount = c.count;
    spec.titleData->firstArticle = c.first;
    spec.titleData->lastArticle = c.last;
    auto files = Opened(spec);
    const CTitle& title = *files->object;
    EXPECT_EQ(title.GetFirstArticle(), c.wantFirst) << c.flags;
    EXPECT_EQ(title.GetLastArticle(), c.wantLast) << c.flags;
    EXPECT_EQ(title.GetArticleCount(), c.wantCount) << c.flags;
  }
}

TEST_F(TitleOpenTest, TextOptionsComeFromTheOptionWord) {
  struct Case {
    std::uint32_t options;
    unsigned want;
  };
  // Rows without bit 0x800 give 7, whether the 0x7000 bits are set or clear. Rows with it fit bits
  // 12 to 14 with the middle one flipped: 0x800 gives 0 xor 2 = 2, 0x1800 gives 1 xor 2 = 3, and
  // 0x7800 gives 7 xor 2 = 5.
  const Case cases[] = {{0x800, 0x2}, {0x7800, 0x5}, {0x7000, 7}, {0, 7}, {0x1800, 0x3}};
  for (const Case& c : cases) {
    TitleFileSpec spec = TitleWith(Articles(1));
    spec.titleData->options = c.options;
    auto files = Opened(spec);
    EXPECT_EQ(files->object->GetTextOptions(), c.want) << std::hex << c.options;
    // Deriving the text options must leave the stored word as it was.
    EXPECT_EQ(files->object->GetOptions(), c.options);
  }
}

TEST_F(TitleOpenTest, TitleDataAndInformationAreRead) {
  TitleFileSpec spec = TitleWith(Articles(3));
  spec.version = TitleVersionFields{1, 2, 77, 9000};
  // Both fonts are stored under the same name, so the checks below can show that the renaming
  // depends on the font's role and not on its name alone.
  spec.lemmaFonts = LemmaFontFields{4104, "Hebrew", 1032, "Hebrew"};
  spec.wordLink = WordLinkFields{"Strong", 1031, "Times"};
  spec.marc = true;
  spec.infoFields = std::vector<std::string>{"info"};
  spec.miscFields = std::vector<std::string>{"bible", "", "jesus"};
  spec.displayLevels = std::vector<std::string>{"book", "chapter"};
  TitleDataFields& data = *spec.titleData;
  data.defaultArticle = 2;
  // The Bible navigation option is left out on purpose of the check below that IsBibleNavigated()
  // is false.
  data.options = CTitle::kContinuousText | CTitle::kWindowOption;
  data.bandColorMask = 0x0A;
  for (int i = 0; i < 6; ++i) data.bandColors[i] = 0x100u + static_cast<std::uint32_t>(i);
  data.codeCharacters = "<>[]";
  data.title = u"The Title";
  data.abbreviation = u"TT";
  data.texts[1] = u"Copyright";
  data.texts[2] = u"Author";
  data.texts[3] = u"Subtitle";
  auto files = Opened(spec);
  CTitle& title = *files->object;
  EXPECT_EQ(title.GetVersion().subtype, 2);
  EXPECT_EQ(title.GetVersion().publisher, 77u);
  EXPECT_EQ(title.GetVersion().date, 9000);
  EXPECT_EQ(title.GetLemmaFontName(), "*BHS Hebrew");
  EXPECT_EQ(title.GetGlossFontName(), "Hebrew") << "only the lemma font is renamed";
  const CTitle::FontMaps maps = title.GetFontMaps();
  EXPECT_EQ(maps.lemmaLanguage, 4104);
  EXPECT_EQ(maps.glossLanguage, 1032);
  EXPECT_EQ(title.GetWordLinkName(), "Strong");
  EXPECT_EQ(title.GetWordLinkLanguage(), 1031);
  EXPECT_TRUE(title.HasMarcRecord());
  // "misc" replaces the information list's fields; empty names are skipped.
  EXPECT_EQ(title.GetFieldCount(), 2);
  // Field numbers start at 1 and are given after the empty name is dropped: "bible" is 1 and
  // "jesus" is 2.
  EXPECT_EQ(title.GetFieldName(2), "jesus");
  // Display levels count from 0, unlike field numbers: "book" is 0 and "chapter" is 1.
  EXPECT_EQ(title.GetDisplayLevel("chapter", false), 1);
  EXPECT_EQ(title.GetDefaultArticle(), 2u);
  EXPECT_TRUE(title.IsContinuousText());
  EXPECT_FALSE(title.IsBibleNavigated());
  EXPECT_TRUE(title.GetWindowOption());
  EXPECT_EQ(title.GetBandColorMask(), 0x0Au);
  // The colour index is the position of the lowest set bit: 0x0C has bits 2 and 3, so colour 2,
  // 0x102, is returned. The title's own mask 0x0A lacks bit 2, so it does not filter the lookup.
  // Bit 5 of 0x20 is the last of the six colours; 0x40 points past them and 0 has no bit, so both
  // give 0.
  EXPECT_EQ(title.GetBandColor(0x0C), 0x102u) << "the lowest set bit wins";
  EXPECT_EQ(title.GetBandColor(0x20), 0x105u);
  EXPECT_EQ(title.GetBandColor(0x40), 0u);
  EXPECT_EQ(title.GetBandColor(0), 0u);
  EXPECT_EQ(title.GetMarkerCharacter(2), '[');
  // Position 12 is past the four stored characters and gives 0.
  EXPECT_EQ(title.GetMarkerCharacter(12), 0);
  EXPECT_EQ(title.GetTitle().GetText(), unicode::ustring(u"The Title"));
  EXPECT_EQ(title.GetAbbreviation().GetText(), unicode::ustring(u"TT"));
  EXPECT_EQ(title.GetCopyright().GetText(), unicode::ustring(u"Copyright"));
  EXPECT_EQ(title.GetAuthor().GetText(), unicode::ustring(u"Author"));
  EXPECT_EQ(title.GetSubtitle().GetText(), unicode::ustring(u"Subtitle"));
  EXPECT_EQ(title.GetResourceName(), "Sample");
  ASSERT_NE(title.GetFormatList(), nullptr);
  EXPECT_NE(title.GetStyleTable(), nullptr);
  EXPECT_NE(title.GetNamedFormat("default"), nullptr);
  EXPECT_TRUE(title.HasBookIndexEntries());
  // The title refers to the very files it was given and not to copies, so they must outlive it.
  EXPECT_EQ(title.GetTitleFile(), &files->titleFile);
  EXPECT_EQ(title.GetIndexFile(), &files->indexFile);
}

TEST_F(TitleOpenTest, ReferenceMapNamesAreNormalised) {
  const std::pair<std::string, std::string> cases[] = {
      {" Default ", ""}, {"NRSV Apoc", "nrsvapoc"}, {"default", ""}, {"", ""}};
  // Names are lower-cased and lose their spaces, and "default" then becomes the empty name, so "
  // Default " and "" end up the same.
  for (const auto& [stored, want] : cases) {
    TitleFileSpec spec = TitleWith(Articles(1));
    spec.titleData->refMapName = stored;
    auto files = Opened(spec);
    EXPECT_EQ(files->object->GetRefMapName(), want) << stored;
    EXPECT_NE(files->object->GetBkIndex()->GetRefMap(), nullptr) << "an unknown map falls back to the default";
  }
}

TEST_F(TitleOpenTest, IlinIsReadOverIli2) {
  InterlinearLineFields lemma;
  lemma.language = 4104;
  lemma.displayName = u"Lemma";
  InterlinearLineFields gloss;
  gloss.displayName = u"English Gloss";
  gloss.visible = false;
  InterlinearFields ilin;
  ilin.lines = {lemma, gloss};
  InterlinearLineFields named;
  named.lineFlags = 0;
  named.fieldMask = 6;
  named.name = u"Morph";
  InterlinearFields ili2;
  ili2.format = 3;
  ili2.lines = {named};

  TitleFileSpec both = TitleWith(Articles(1));
  both.ilin = ilin;
  both.ili2 = ili2;
  auto files = Opened(both);
  CInterlinearData* data = files->object->GetInterlinearData(false);
  ASSERT_NE(data, nullptr);
  // The version tells which chunk was used: 1 here, while the ili2 data carry format 3.
  EXPECT_EQ(data->GetVersion(), 1);
  ASSERT_EQ(data->GetLineCount(), 2);
  EXPECT_EQ(data->GetOrderEntry(0), 0);
  EXPECT_EQ(data->GetOrderEntry(1), 1 + CInterlinearData::kSwitchedOff);
  EXPECT_EQ(data->GetOriginalLanguage(), 4104);
  EXPECT_EQ(data->GetGlossLine(), 1);
  EXPECT_EQ(data->GetLine(0)->fields, files->object->GetFieldBit("lemma"));
  EXPECT_EQ(data->GetLine(1)->fields, files->object->GetFieldBit("gloss"));
  // Rules out that the gloss comparison above passed only because both sides were 0.
  EXPECT_NE(files->object->GetFieldBit("gloss"), 0u);

  TitleFileSpec only2 = TitleWith(Articles(1));
  only2.ili2 = ili2;
  auto second = Opened(only2);
  data = second->object->GetInterlinearData(false);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->GetVersion(), 3);
  ASSERT_EQ(data->GetLineCount(), 1);
  EXPECT_EQ(data->GetLine(0)->nameText, unicode::ustring(u"Morph")) << "format 3 names come only from ili2";
  // In format 3 the stored field mask is taken over as it is.
  EXPECT_EQ(data->GetLine(0)->fields, 6u);
  EXPECT_EQ(data->GetOrderEntry(0), CInterlinearData::kSwitchedOff);

  TitleFileSpec none = TitleWith(Articles(1));
  auto third = Opened(none);
  EXPECT_EQ(third->object->GetInterlinearData(false), nullptr);
  // With true the title makes the data it lacks and keeps them, so the next call with false
  // returns the same pointer.
  CInterlinearData* made = third->object->GetInterlinearData(true);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(third->object->GetInterlinearData(false), made);
}

TEST_F(TitleOpenTest, LoadArticleClampsTheNumberAndTakesTheDefault) {
  // Plain and imploded records must give the same articles.
  for (const bool imploded : {false, true}) {
    TitleFileSpec spec = TitleWith(Articles(4), imploded);
    spec.titleData->defaultArticle = 2;
    auto files = Opened(spec);
    CTitle& title = *files->object;
    // 0xFFFFFFFF asks for the default article, here 2. Other numbers are clamped to the last of
    // the four articles, so 4 and 9 both load 3.
    const std::pair<std::uint32_t, std::int32_t> cases[] = {{0, 0}, {0xFFFFFFFF, 2}, {3, 3}, {4, 3}, {9, 3}};
    for (const auto& [asked, loaded] : cases) {
      // A null target loads into the title's own current article.
      ASSERT_TRUE(title.LoadArticle(asked, nullptr, nullptr, 0)) << asked;
      const CArticle& article = title.GetCurrentArticle();
      EXPECT_EQ(article.GetArticleNumber(), loaded) << asked;
      EXPECT_EQ(BodyText(article), u"Article " + std::u16string(1, u'A' + loaded)) << asked;
      EXPECT_EQ(article.GetTitle(), &title);
    }
    // The end run of the body's last paragraph is marked.
    const CParaList* body = title.GetCurrentArticle().GetBodyParaList();
    const CPara* last = body->GetAt(body->GetCount() - 1);
    const CRun* end = last->GetRun(last->GetRunCount() - 1);
    ASSERT_EQ(end->GetObjectType(), MFCObjectType::EndOfParagraphRun);
    EXPECT_TRUE(static_cast<const CEndOfParagraphRun*>(end)->IsLastParagraph());
    // Into a target of the caller's.
    CArticle mine;
    // The caller's article is declared after the files, so it is destroyed before the title it was
    // loaded from.
    ASSERT_TRUE(title.LoadArticle(1, &mine, nullptr, 0));
    EXPECT_EQ(BodyText(mine), u"Article B");
    title.ReleaseCurrentArticle();
    EXPECT_EQ(title.GetCurrentArticle().GetBodyParaList(), nullptr);
  }
}

TEST_F(TitleOpenTest, AnchorsOfLoadedArticlesAreShared) {
  ArticleSpec spec;
  // Anchors are numbered on from the first: "a" is 10 and "b" is 11. The lookups of 9 and 12 below
  // test both edges of that range.
  spec.firstAnchor = 10;
  spec.anchors = std::vector<AnchorSpec>{{"a", 1, 2, std::nullopt}, {"b", 3, 4, std::nullopt}};
  ParaListSpec body;
  body.entries.push_back(paragraphEntry(ParagraphSpec{}));
  body.totalLength = 1;
  spec.body = body;
  auto records = Articles(2);
  // Placed after the two plain records, so this is article 2.
  records.push_back(articleRecord(spec));
  auto files = Opened(TitleWith(records));
  CTitle& title = *files->object;
  EXPECT_EQ(title.GetArticleMap(), nullptr) << "made on first use";
  EXPECT_EQ(title.FindAnchor(10), nullptr);

  auto first = std::make_unique<CArticle>();
  auto second = std::make_unique<CArticle>();
  ASSERT_TRUE(title.LoadArticle(2, first.get(), nullptr, 0));
  // Loading the same article again adds a use to its map entry instead of making a second entry.
  ASSERT_TRUE(title.LoadArticle(2, second.get(), nullptr, 0));
  ASSERT_NE(title.GetArticleMap(), nullptr);
  ASSERT_NE(title.GetArticleMap()->Find(2), nullptr);
  EXPECT_EQ(title.GetArticleMap()->Find(2)->useCount, 2);
  ASSERT_NE(title.FindAnchor(11), nullptr);
  EXPECT_EQ(title.FindAnchor(11)->strName, "b");
  EXPECT_EQ(title.FindAnchor(12), nullptr);
  EXPECT_EQ(title.FindAnchor(9), nullptr);
  EXPECT_EQ(title.FindAnchor(0xFFFFFFFF), nullptr);

  // Destroying an article gives back its use in the title's map, so the title must still exist at
  // this point. The anchors stay findable until the last use is gone.
  first.reset();
  EXPECT_EQ(title.GetArticleMap()->Find(2)->useCount, 1) << "one release keeps the entry";
  second.reset();
  EXPECT_EQ(title.GetArticleMap()->Find(2), nullptr);
  EXPECT_EQ(title.FindAnchor(10), nullptr);

  // -1 drops the whole map; later releases find none.
  ASSERT_TRUE(title.LoadArticle(2, nullptr, nullptr, 0));
  // The current article is still loaded here. Its own release afterwards must cope with the
  // missing map and must not make a new one.
  title.ReleaseArticle(0xFFFFFFFF);
  EXPECT_EQ(title.GetArticleMap(), nullptr);
  title.ReleaseCurrentArticle();
  EXPECT_EQ(title.GetArticleMap(), nullptr);
}

TEST_F(TitleOpenTest, LoadArticleByContext) {
  TitleFileSpec spec = TitleWith(Articles(3));
  // The title is built first because the book index needs its record offsets. The context names
  // also have to go into the index, so the files are put together by hand.
  TitleFileBytes written = titleFile(spec);
  BookIndexSpec book = title_testing::BookFor(written.recordOffsets);
  ContextIndexSpec contexts;
  // Each context name leads to an article number: "second" loads article 1.
  contexts.contexts = {{"intro", 0}, {"second", 1}, {"third", 2}};
  book.contexts = contexts;
  TitleFiles files(std::move(written.bytes), bookIndexFile(book).build());
  ASSERT_TRUE(files.object->Open());
  CArticle article;
  ASSERT_TRUE(files.object->LoadArticleByContext("second", &article, nullptr));
  EXPECT_EQ(article.GetArticleNumber(), 1);
  EXPECT_FALSE(files.object->LoadArticleByContext("missing", &article, nullptr));
  EXPECT_EQ(article.GetArticleNumber(), 1) << "an unknown name leaves the article alone";
}

TEST_F(TitleOpenTest, MarcRecordIsNotProvided) {
  auto files = Opened(TitleWith(Articles(1)));
  // Set up before the call so that the line it logs ends up in log.text().
  CapturedLog log(7, CapturedLog::StandardError::kSwallow);
  std::string text;
  EXPECT_FALSE(files->object->GetMarcRecord(text));
  EXPECT_TRUE(text.empty());
  EXPECT_NE(log.text().find("PORT"), std::string::npos) << log.text();
}

TEST_F(TitleOpenTest, UnreadableInformationAndMissingTables) {
  // A field name past 1023 bytes makes the information unreadable.
  TitleFileSpec longName = TitleWith(Articles(2));
  longName.infoFields = std::vector<std::string>{std::string(1024, 'x')};
  TitleFileSpec noTables = TitleWith(Articles(2));
  // One spec has no ttbl chunk at all and the next has it cut to 20 bytes; both must end in the
  // same trace line.
  noTables.ttbl.reset();
  TitleFileSpec cutTables = TitleWith(Articles(2));
  cutTables.ttbl->cutTo = 20;
  const std::pair<const TitleFileSpec*, std::string> cases[] = {
      {&longName, "Failed to read title information from LISTINFO subchunk."},
      {&noTables, "err CTitle::Open() couldn't read in tables."},
      {&cutTables, "err CTitle::Open() couldn't read in tables."}};
  // The lines are trace entries, written only with the debug switch on.
  loglib::Logger& logger = loglib::Logger::instance();
  // The logger is shared by the whole process, so its switch is put back after the loop. The loop
  // uses only EXPECT, since a failing ASSERT would return before that.
  const bool traceBefore = logger.traceOn();
  logger.setTraceOn(true);
  for (const auto& [spec, line] : cases) {
    auto files = TitleFiles::Make(*spec);
    testing::internal::CaptureStdout();
    // The result is stored so that the capture ends before any check can print.
    const bool opened = files->object->Open();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(opened) << "the book index opened";
    EXPECT_NE(out.find(line), std::string::npos) << out;
    EXPECT_EQ(files->object->GetFormatList(), nullptr);
    EXPECT_EQ(files->object->GetStyleTable(), nullptr);
    // A failure at this stage stops the reading before the title data, so the getters below report
    // starting values: the article count is 1 although the file holds two articles.
    EXPECT_EQ(files->object->GetResourceName(), "") << "the title data are not read";
    EXPECT_EQ(files->object->GetTextOptions(), 7u);
    EXPECT_EQ(files->object->GetArticleCount(), 1) << "fixed initial words";
    EXPECT_NE(files->object->GetBkIndex(), nullptr);
  }
  logger.setTraceOn(traceBefore);
  // A name of exactly 1023 bytes is kept.
  TitleFileSpec longest = TitleWith(Articles(1));
  longest.infoFields = std::vector<std::string>{std::string(1023, 'x')};
  auto files = Opened(longest);
  EXPECT_EQ(files->object->GetFieldName(1).size(), 1023u);
}

TEST_F(TitleOpenTest, WithoutAnyMapTheBookStaysUnopened) {
  const TitleFileSpec spec = TitleWith(Articles(1));
  {
    // A home without reference data makes the load fail and leaves the process with no maps for
    // the rest of this test.
    TempHome empty;
    EXPECT_FALSE(refs::LoadBibleReferenceData(empty.root()));
  }
  auto files = TitleFiles::Make(spec);
  // Open() answers true if either the tables or the book index could be read. Here only the tables
  // are; with the tables removed as well, the second title answers false.
  EXPECT_TRUE(files->object->Open()) << "the tables were read";
  EXPECT_EQ(files->object->GetBkIndex()->GetArticleIndex(), nullptr);
  EXPECT_FALSE(files->object->LoadArticle(0, nullptr, nullptr, 0));
  TitleFileSpec noTables = spec;
  noTables.ttbl.reset();
  auto second = TitleFiles::Make(noTables);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(second->object->Open()) << "the book index result";
  testing::internal::GetCapturedStdout();
  // Puts the shared data back for the tests that follow. The checks before it are all EXPECT, so a
  // failure among them cannot skip this step.
  ASSERT_TRUE(refs::LoadBibleReferenceData());
}

// A failed load resets the target: the previous article never passes for
// the new one.
TEST_F(TitleOpenTest, HostileRecordsFailCleanly) {
  struct Case {
    const char* name;
    TitleArticleFields fields;
  };
  const std::vector<std::uint8_t> record = TextArticle(u"Hostile");
  // Starts each row from the same well-formed record and changes only the fields the row is about,
  // so that a failed load can be put down to them.
  auto with = [&](auto change) {
    TitleArticleFields f;
    f.data = record;
    change(f);
    return f;
  };
  const Case cases[] = {
      {"length past the chunk", with([](TitleArticleFields& f) { f.length = 5000; })},
      {"huge length", with([](TitleArticleFields& f) { f.length = 0xFFFFFFF0; })},
      {"kind 7", with([](TitleArticleFields& f) { f.kind = 7; })},
      {"packed past the chunk", with([](TitleArticleFields& f) {
         f.imploded = true;
         f.packedLength = 100000;
       })},
      {"huge expanded length", with([](TitleArticleFields& f) {
         f.imploded = true;
         f.length = 0x7FFFFFFF;
       })},
      {"stream shorter than L", with([](TitleArticleFields& f) {
         f.imploded = true;
         // States ten bytes more than the stream expands to.
         f.length = static_cast<std::uint32_t>(f.data.size() + 10);
       })},
      {"stream longer than L", with([](TitleArticleFields& f) {
         f.imploded = true;
         // States three bytes fewer than the stream expands to; leftover output must fail the load
         // just as missing output does.
         f.length = static_cast<std::uint32_t>(f.data.size() - 3);
       })},
      {"stream cut", with([](TitleArticleFields& f) {
         f.imploded = true;
         f.cutPackedTo = 4;
       })},
  };
  for (const Case& c : cases) {
    TitleFileSpec spec = TitleWith(Articles(1));
    // The damaged record becomes article 1, behind the good article 0.
    spec.articles->push_back(c.fields);
    auto files = Opened(spec);
    CTitle& title = *files->object;
    CapturedLog log(3, CapturedLog::StandardError::kSwallow);
    // Fills the current article first. Without this, the checks below could not tell a reset
    // article from one that was never loaded.
    ASSERT_TRUE(title.LoadArticle(0, nullptr, nullptr, 0)) << c.name;
    EXPECT_FALSE(title.LoadArticle(1, nullptr, nullptr, 0)) << c.name;
    EXPECT_EQ(title.GetCurrentArticle().GetArticleNumber(), CArticle::kNoNumber) << c.name;
    EXPECT_EQ(title.GetCurrentArticle().GetBodyParaList(), nullptr) << c.name;
    EXPECT_NE(log.text().find("Cannot load article 1 of Sample"), std::string::npos) << c.name << log.text();
  }
}

TEST_F(TitleOpenTest, MissingArticleChunkOrNoArticles) {
  TitleFileSpec noTart = TitleWith(Articles(2));
  // The index lists two articles while the title file has no article chunk, so Open() succeeds and
  // only the load fails.
  std::vector<std::uint32_t> offsets = {0, 0};
  noTart.articles.reset();
  BookIndexSpec book = title_testing::BookFor(offsets);
  auto files = TitleFiles::Make(noTart, &book);
  ASSERT_TRUE(files->object->Open());
  CArticle article;
  EXPECT_FALSE(files->object->LoadArticle(0, &article, nullptr, 0));
  EXPECT_EQ(article.GetArticleNumber(), CArticle::kNoNumber);

  // The reverse case: the file holds an article but the index lists none, so there is nothing to
  // load.
  BookIndexSpec empty = title_testing::BookFor({});
  auto none = TitleFiles::Make(TitleWith(Articles(1)), &empty);
  ASSERT_TRUE(none->object->Open());
  EXPECT_FALSE(none->object->LoadArticle(0, &article, nullptr, 0));
}

// The outer chunk's length must match the file to the byte, so no cut of
// the title file reads a single chunk: each one cannot open the title's
// chunks at all and opens on its book index alone (Open answers true, as it
// does for a title without a file), and neither article loads. Only the whole
// file, the last row, opens its chunks and loads both articles.
TEST_F(TitleOpenTest, EveryTruncationOfTheTitleFailsCleanly) {
  TitleFileSpec spec = TitleWith(Articles(2));
  spec.lemmaFonts = LemmaFontFields{4104, "Hebrew", 1033, "Greek"};
  spec.miscFields = std::vector<std::string>{"bible"};
  TitleFileBytes written = titleFile(spec);
  const std::size_t size = written.bytes.size();
  // Bytes 4 to 7 are read next, so the file must have at least eight.
  ASSERT_GE(size, 8u);
  // The length is stored low byte first and leaves out the eight bytes of the chunk's own header.
  // Bytes 20 01 00 00 would mean 0x120 = 288, for a file of 296 bytes.
  const std::uint32_t outerLength = static_cast<std::uint32_t>(written.bytes[4]) |
                                    static_cast<std::uint32_t>(written.bytes[5]) << 8 |
                                    static_cast<std::uint32_t>(written.bytes[6]) << 16 |
                                    static_cast<std::uint32_t>(written.bytes[7]) << 24;
  ASSERT_EQ(std::size_t{outerLength} + 8, size) << "the outer chunk holds the whole file";
  ASSERT_EQ(written.recordOffsets.size(), 2u);
  // Built from the offsets of the whole file and used for each cut, so the title file is the only
  // thing that differs between rows.
  const std::vector<std::uint8_t> index = bookIndexFile(title_testing::BookFor(written.recordOffsets)).build();
  CapturedLog log(3, CapturedLog::StandardError::kSwallow);
  // gtest allows one stdout capture at a time, so this one has to be ended after the loop. The
  // loop therefore uses only EXPECT, which does not return early.
  testing::internal::CaptureStdout();
  std::vector<std::size_t> cuts;
  // Takes every third length below the full size; the full size is added separately and so occurs
  // once.
  for (std::size_t cut = 0; cut < size; cut += 3) cuts.push_back(cut);
  cuts.push_back(size);
  for (const std::size_t cut : cuts) {
    SCOPED_TRACE(testing::Message() << "cut at " << cut << " of " << size);
    const bool whole = cut == size;
    TitleFiles files(std::vector<std::uint8_t>(written.bytes.begin(), written.bytes.begin() + cut), index);
    EXPECT_TRUE(files.object->Open());
    EXPECT_EQ(files.object->LoadArticle(1, nullptr, nullptr, 0), whole);
    // Article 0 is loaded last, which is why the whole file leaves 0 as the current number.
    EXPECT_EQ(files.object->LoadArticle(0, nullptr, nullptr, 0), whole);
    EXPECT_EQ(files.object->GetCurrentArticle().GetArticleNumber(), whole ? 0 : CArticle::kNoNumber);
  }
  testing::internal::GetCapturedStdout();
}

TEST_F(TitleOpenTest, EveryTruncationOfARecordFailsCleanly) {
  const std::vector<std::uint8_t> record = TextArticle(u"Cut short somewhere");
  CapturedLog log(3, CapturedLog::StandardError::kSwallow);
  for (std::size_t cut = 0; cut < record.size(); ++cut) {
    // Only the record is cut; the title file around it is built to match, so Open() succeeds and
    // the failure must come from reading the article. The first cut is an empty record.
    auto files = Opened(TitleWith({std::vector<std::uint8_t>(record.begin(), record.begin() + cut)}));
    EXPECT_FALSE(files->object->LoadArticle(0, nullptr, nullptr, 0)) << cut;
    EXPECT_EQ(files->object->GetCurrentArticle().GetArticleNumber(), CArticle::kNoNumber);
  }
}

TEST_F(TitleOpenTest, DestroyingTheTitleWithArticlesLoaded) {
  auto files = Opened(TitleWith(Articles(3)));
  ASSERT_TRUE(files->object->LoadArticle(1, nullptr, nullptr, 0));
  auto cached = HvrUtil::NewArticle();
  ASSERT_TRUE(files->object->LoadArticle(2, cached.get(), nullptr, 0));
  // Checked before the release below: if the cache does not take the article, the unique_ptr still
  // frees it.
  ASSERT_NE(files->object->GetArticleCache().AddArticle(cached.get()), nullptr);
  // The cache owns the article now; keeping it here as well would delete it twice.
  cached.release();
  files->object.reset();  // the sanitizer build checks the order
}

}  // namespace
