// The KJV as a resource of our own format, in both variants: the committed
// excerpt always; the whole KJV (the "kjv" entry "kjv_resource_tests") when
// Debian's SWORD packages are installed. Each variant is opened by path and
// through the driver, and every verse's span, as the variant's index gives
// it, is copied as plain text and compared with the export's verse.
#include "kjvimport/kjv_resource.h"

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "article_text.h"
#include "core/interfaces/resource.h"
#include "core/unicode/utf8.h"
#include "indexes/article/article_index.h"
#include "indexes/book/bk_index.h"
#include "kjvimport/osis_reader.h"
#include "kjvimport_test_data.h"
#include "layout/article/article.h"
#include "layout/article/para_list.h"
#include "layout/title/title.h"
#include "real_kjv.h"
#include "refs/system/bible_reference_data.h"
#include "resource/contents/window_contents.h"
#include "resource/contents/kardo_resource_contents_impl.h"
#include "resource/driver/kardo_resource_driver.h"
#include "resource/kardo/kardo_resource.h"
#include "resource/stock/stock_indexes.h"
#include "searchindex/navigation_index.h"
#include "support/data_type_manager_double.h"
#include "support/files.h"
#include "support/stand_in_driver.h"
#include "support/temp_home.h"

namespace vestamar::kjvimport {
namespace {

namespace fs = std::filesystem;
using KardoRes::CKardoResource;
using ::testing::HasSubstr;

std::string ResourceNarrow(const unicode::ustring& text) {
  return UnicodeRangeToUTF8(text.c_str(), text.c_str() + text.size());
}

struct VariantCase {
  ResourceVariant variant;
  const char* name;
  std::int32_t searchIndexVersion;
};

constexpr VariantCase kVariants[] = {{ResourceVariant::kLegacy, "legacy", 0},
                                     {ResourceVariant::kStock, "stock", kStockSearchIndexVersion}};

// "bible.B.C.V" of a verse.
std::u16string VerseReference(const Verse& verse) {
  return unicode::Utf16("bible." + std::to_string(verse.book) + "." + std::to_string(verse.chapter) + "." +
                      std::to_string(verse.verse));
}

// A resource file opened through the driver, as the driver opens one at a
// location: by path, then attached.
class DriverOpened {
 public:
  explicit DriverOpened(const fs::path& file) {
    const std::u16string path = unicode::Utf16(file.string());
    void* out = nullptr;
    result = driver_.OpenResourceAtPath(path.c_str(), nullptr, nullptr, IID_IUnknown, &out);
    if (result != S_OK) return;
    resource = dynamic_cast<CKardoResource*>(static_cast<IUnknown*>(out));
    if (resource != nullptr) driver_.InitializeResource(static_cast<IUnknown*>(out));
  }

  HRESULT result = E_FAIL;
  CKardoResource* resource = nullptr;  // owned by the driver

 private:
  KardoRes::CKardoResourceDriver driver_;
};

// The span of a verse as the resource's own index gives it: the search
// index's "navindex" with a search-index version, else the title's book
// index (its ends stored inclusive) through the reference navigator.
bool VerseSpan(CKardoResource& resource, const Verse& verse, std::uint32_t& article, std::uint32_t& start,
               std::uint32_t& end) {
  if (resource.searchIndexVersion() != 0) {
    SearchUtil::CNavigationIndex* navigation = resource.stockIndexes().GetNavigationIndex(0);
    SearchUtil::CArticleOffsetRange range;
    if (navigation == nullptr || !navigation->GetReferenceRange(VerseReference(verse), range)) return false;
    if (range.StartArticle() != range.EndArticle()) return false;
    article = range.StartArticle();
    start = range.StartOffset();
    end = range.EndOffset();
    return true;
  }
  KardoRes::CReferenceNavigator* navigator = resource.referenceNavigator();
  KardoRes::ReferenceSpan span;
  const std::u16string reference = VerseReference(verse);
  if (navigator == nullptr || !navigator->FindReferenceSpan(std::string(reference.begin(), reference.end()), span))
    return false;
  if (span.startArticle != span.endArticle || span.startArticle < 0) return false;
  article = static_cast<std::uint32_t>(span.startArticle);
  start = static_cast<std::uint32_t>(span.startOffset);
  // The navigator's end is one past the stored (inclusive) end; an empty
  // verse is stored over its paragraph's end mark.
  end = verse.text.empty() ? start : static_cast<std::uint32_t>(span.endOffset);
  return true;
}

// The Bible reference at a position, as the resource's own index gives it.
std::string VerseAt(CKardoResource& resource, std::uint32_t article, std::uint32_t offset) {
  if (resource.searchIndexVersion() != 0) {
    SearchUtil::CNavigationIndex* navigation = resource.stockIndexes().GetNavigationIndex(0);
    std::vector<std::u16string> references;
    if (navigation != nullptr)
      navigation->GetReferencesInRange(u"bible", SearchUtil::CArticleOffsetRange(article, offset, article, offset + 1),
                                       references);
    std::string text;
    for (const std::u16string& reference : references)
      text += (text.empty() ? "" : " ") + UnicodeRangeToUTF8(reference);
    return text;
  }
  std::string text;
  KardoRes::CReferenceNavigator* navigator = resource.referenceNavigator();
  if (navigator != nullptr)
    navigator->GetReferenceTextAtOffset(static_cast<std::int32_t>(article), static_cast<std::int32_t>(offset), "bible",
                                        text);
  return text;
}

// Every verse's text at its span, copied as plain text from its article;
// the first few differences are reported.
void ExpectEveryVerseAtItsSpan(CKardoResource& resource, const BibleText& text) {
  ASSERT_NE(resource.title(), nullptr);
  std::unique_ptr<CArticle> article;
  std::uint32_t loaded = ~0u;
  int failures = 0;
  for (const Verse& verse : text.verses) {
    std::uint32_t at = 0, start = 0, end = 0;
    if (!VerseSpan(resource, verse, at, start, end)) {
      if (++failures <= 5) ADD_FAILURE() << "no span for " << verse.osisId;
      continue;
    }
    if (at != loaded) {
      article = std::make_unique<CArticle>();
      if (!resource.title()->LoadArticle(at, article.get(), nullptr, 0)) {
        if (++failures <= 5) ADD_FAILURE() << "article " << at << " of " << verse.osisId << " does not load";
        loaded = ~0u;
        continue;
      }
      loaded = at;
      // The outline counts each article's index positions as its header and
      // body lists have them.
      indexes::CArticleIndex* outline = resource.title()->GetBkIndex()->GetArticleIndex();
      const std::int32_t length = test::ArticleIndexLength(*article);
      if (outline->GetArticleLength(static_cast<std::int32_t>(at)) != length && ++failures <= 5)
        ADD_FAILURE() << "article " << at << " is " << length << " positions long, its outline says "
                      << outline->GetArticleLength(static_cast<std::int32_t>(at));
    }
    // Back from the verse's last position to its reference, through the
    // same index.
    const std::uint32_t last = end > start ? end - 1 : start;
    const std::string found = VerseAt(resource, at, last);
    if (found != ResourceNarrow(unicode::ustring(VerseReference(verse).c_str())) && ++failures <= 5)
      ADD_FAILURE() << verse.osisId << " at " << at << ":" << last << " gives the reference \"" << found << "\"";
    const std::string text = test::VerseSpanText(resource.title(), *article, start, end);
    const std::string expected = UnicodeRangeToUTF8(std::u16string_view(verse.text));
    if (text != expected && ++failures <= 5)
      ADD_FAILURE() << verse.osisId << " at " << at << ":" << start << "-" << end << ": \"" << text
                    << "\" instead of \"" << expected << "\"";
  }
  EXPECT_EQ(failures, 0);
}

struct Outline {
  std::vector<std::string> books;
  std::vector<std::size_t> chapters;  // per book
  std::string firstChapter;           // the label of the first book's first chapter
};

// The table of contents: the root's children and theirs, with labels.
Outline ReadOutline(IQelResourceContents& contents) {
  Outline outline;
  ContentsEntry root;
  EXPECT_EQ(contents.GetRootEntry(&root), S_OK);
  std::vector<ContentsEntry> books(100);
  std::uint32_t count = 0;
  EXPECT_EQ(contents.GetChildren(root, static_cast<std::uint32_t>(books.size()), books.data(), &count), S_OK);
  books.resize(count);
  for (const ContentsEntry& book : books) {
    ContentsEntryInfo info;
    EXPECT_EQ(contents.GetEntryInfo(1, &book, 0, kContentsInfoLabel, &info), S_OK);
    outline.books.push_back(ResourceNarrow(::WindowContents::GetPlainLabel(info.label.c_str())));
    std::vector<ContentsEntry> chapters(200);
    std::uint32_t chapterCount = 0;
    EXPECT_EQ(contents.GetChildren(book, static_cast<std::uint32_t>(chapters.size()), chapters.data(), &chapterCount),
              S_OK);
    outline.chapters.push_back(chapterCount);
    if (outline.firstChapter.empty() && chapterCount > 0) {
      ContentsEntryInfo first;
      EXPECT_EQ(contents.GetEntryInfo(1, &chapters[0], 0, kContentsInfoLabel, &first), S_OK);
      outline.firstChapter = ResourceNarrow(::WindowContents::GetPlainLabel(first.label.c_str()));
    }
  }
  return outline;
}

// What a resource of the text must answer, opened by path and through the
// driver: title, resource ID, search-index version, articles, the outline
// (books with their chapters) and every verse at its span.
struct Expected {
  std::uint32_t articles = 0;
  std::size_t books = 0;
  std::string firstBook;
  std::string firstChapter;
  std::string lastBook;
  std::size_t lastBookChapters = 0;
};

void CheckResource(const fs::path& file, const VariantCase& variant, const BibleText& text, const Expected& expected) {
  vestamar::test::StandInDriver parent((fs::path(file).parent_path() / "caches").string());
  CKardoResource byPath;
  byPath.SetParent(&parent);
  const std::u16string path = unicode::Utf16(file.string());
  ASSERT_EQ(byPath.OpenByPath(path.c_str()), 0);
  DriverOpened driven(file);
  ASSERT_EQ(driven.result, S_OK);
  ASSERT_NE(driven.resource, nullptr);
  // The library's data-type manager compares the references of the search
  // index; a double stands in for it.
  vestamar::test::DataTypeManagerDouble dataTypes;
  for (CKardoResource* resource : {&byPath, driven.resource}) {
    SCOPED_TRACE(resource == &byPath ? "by path" : "through the driver");
    ASSERT_EQ(resource->stockIndexes().GetIndexCount(), 1u);
    resource->stockIndexes().GetIndex(0)->SetDataTypeManager(SearchUtil::CDataTypeManagerLink(&dataTypes));
    ASSERT_NE(resource->title(), nullptr);
    EXPECT_EQ(ResourceNarrow(resource->GetTitleText()), "King James Version");
    EXPECT_EQ(ResourceNarrow(resource->GetResourceIDText()), kKjvResourceId);
    EXPECT_EQ(resource->searchIndexVersion(), variant.searchIndexVersion);
    EXPECT_EQ(resource->referenceNavigator() != nullptr, variant.searchIndexVersion == 0);
    EXPECT_EQ(resource->title()->GetArticleCount(), static_cast<std::int32_t>(expected.articles));
  }
  // The two objects read the same file: one walk over the verses suffices.
  ExpectEveryVerseAtItsSpan(*driven.resource, text);
  ASSERT_NE(driven.resource->contents(), nullptr);
  const Outline outline = ReadOutline(*driven.resource->contents());
  ASSERT_EQ(outline.books.size(), expected.books);
  EXPECT_EQ(outline.books.front(), expected.firstBook);
  EXPECT_EQ(outline.firstChapter, expected.firstChapter);
  EXPECT_EQ(outline.books.back(), expected.lastBook);
  EXPECT_EQ(outline.chapters.back(), expected.lastBookChapters);
  std::size_t chapters = 0;
  for (const std::size_t count : outline.chapters) chapters += count;
  EXPECT_EQ(chapters, expected.articles);
}

class KjvResource : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(refs::LoadBibleReferenceData()); }

  vestamar::test::TempHome home_;
};

TEST_F(KjvResource, ExcerptOpensInBothVariants) {
  OsisBookNumbers books(test::DefaultNames());
  const BibleText text = ReadOsisExport(test::Excerpt(), books);
  for (const VariantCase& variant : kVariants) {
    SCOPED_TRACE(variant.name);
    const fs::path file = home_.root() / variant.name / "kjv.qelres";
    ImportKjvResource(test::RawExcerpt(), file, variant.variant);
    CheckResource(file, variant, text, Expected{9, 7, "Genesis", "Gen 1", "Revelation", 1});
  }
}

// The same text and options give the same bytes; the variants differ in the
// manifest alone.
TEST_F(KjvResource, OutputIsDeterministic) {
  OsisBookNumbers books(test::DefaultNames());
  const BibleText text = ReadOsisExport(test::Excerpt(), books);
  const std::vector<std::uint8_t> stock = MakeKjvResource(text, ResourceVariant::kStock);
  EXPECT_EQ(MakeKjvResource(text, ResourceVariant::kStock), stock);
  const std::vector<std::uint8_t> legacy = MakeKjvResource(text, ResourceVariant::kLegacy);
  EXPECT_NE(legacy, stock);
  EXPECT_EQ(legacy.size() + std::string(" version=\"2\"").size(), stock.size());
  // Both variants made from shared parts are the same bytes.
  const BibleResourceParts parts = MakeKjvResourceParts(text);
  EXPECT_EQ(MakeKjvResource(parts, ResourceVariant::kStock), stock);
  EXPECT_EQ(MakeKjvResource(parts, ResourceVariant::kLegacy), legacy);
}

// Each failure names its cause and leaves no file, not even over an older
// one: the export, its reading and the reference map come first.
TEST_F(KjvResource, FailuresWriteNothing) {
  const fs::path sword = home_.root() / "sword";
  vestamar::test::writeFile(sword / "mods.d" / "kjv.conf", "[engKJV2006eb]\nAbbreviation=KJV\n");
  const auto standIn = [&](const std::string& name, const std::string& body) {
    const fs::path program = home_.root() / name;
    vestamar::test::writeFile(program, "#!/bin/sh\n" + body + "\n");
    ::chmod(program.c_str(), 0755);
    return program.string();
  };
  const fs::path excerpt = fs::path(VESTAMAR_TEST_DATA_DIR) / "kjv" / "excerpt.osis.xml";
  std::string unknownVerse = test::RawExcerpt();
  unknownVerse.replace(unknownVerse.find("osisID=\"Ps.3.2\""), 15, "osisID=\"Psx.3.2\"");
  std::string outsideTheMap = test::RawExcerpt();
  const std::string lastVerse = "osisID=\"Rev.22.21\"";
  outsideTheMap.replace(outsideTheMap.find(lastVerse), lastVerse.size(), "osisID=\"Rev.22.99\"");
  struct Case {
    const char* name;
    std::string program;  // a stand-in exporter, or none: the export below
    std::string osis;
    const char* message;
  };
  const Case cases[] = {
      {"cut off by the exporter",
       standIn("cut", "head -c " + std::to_string(test::RawExcerpt().size() / 2) + " '" + excerpt.string() + "'"), "",
       "not well-formed XML"},
      {"exporter fails", standIn("fail", "echo 'no module' >&2; exit 3"), "", "exited with status 3: no module"},
      {"missing exporter", (home_.root() / "no-such-mod2osis").string(), "", "libsword-utils"},
      {"unknown verse id", "", unknownVerse, "unknown verse id \"Psx.3.2\""},
      {"verse outside the reference map", "", outsideTheMap, "verse Rev.22.99 is not in the reference map"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = home_.root() / "out" / (std::string(c.name) + ".qelres");
    const std::string message = test::ImportErrorOf([&] {
      ImportOptions options;
      options.swordRoot = sword;
      std::string osis = c.osis;
      if (!c.program.empty()) {
        options.exporter.program = c.program;
        osis = ExportKjv(options);
      }
      ImportKjvResource(osis, file, ResourceVariant::kStock, options);
    });
    EXPECT_THAT(message, HasSubstr(c.message));
    EXPECT_FALSE(fs::exists(file));
  }
  // An older file stays as it was.
  const fs::path kept = home_.root() / "out" / "kept.qelres";
  vestamar::test::writeFile(kept, "older");
  EXPECT_THROW(ImportKjvResource(unknownVerse, kept, ResourceVariant::kLegacy), ImportError);
  EXPECT_EQ(vestamar::test::readFileText(kept), "older");
}

// The whole KJV: 1 189 chapters in 66 books, every verse at its span.
class RealKjvResource : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(refs::LoadBibleReferenceData()); }
  void SetUp() override {
    if (!test::RealKjvExport().skipReason.empty()) GTEST_SKIP() << test::RealKjvExport().skipReason;
  }

  vestamar::test::TempHome home_;
};

TEST_F(RealKjvResource, OpensInBothVariantsWithEveryVerseAtItsSpan) {
  const BibleText& text = test::RealKjvVerses();
  for (const VariantCase& variant : kVariants) {
    SCOPED_TRACE(variant.name);
    const fs::path file = home_.root() / variant.name / "kjv.qelres";
    vestamar::test::writeFile(file, test::RealKjvResource(variant.variant));
    CheckResource(file, variant, text, Expected{1189, 66, "Genesis", "Gen 1", "Revelation", 22});
  }
}

}  // namespace
}  // namespace vestamar::kjvimport
