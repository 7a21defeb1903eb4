// The imported KJV opened by its ID through the resource driver, asked
// where each verse lies and what stands there, in both variants.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../resource/driver/driver_fakes.h"
#include "article_text.h"
#include "core/com/wide_str.h"
#include "core/unicode/utf8.h"
#include "kjvimport/kjv_resource.h"
#include "layout/article/article.h"
#include "layout/article/para_list.h"
#include "layout/title/title.h"
#include "real_kjv.h"
#include "refs/system/bible_reference_data.h"
#include "resource/driver/kardo_resource_driver.h"
#include "resource/kardo/kardo_resource.h"
#include "resource/stock/stock_indexes.h"
#include "support/data_type_manager_double.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace kjv_operations_test {

namespace fs = std::filesystem;
using KardoRes::CKardoResource;
using vestamar::kjvimport::BibleText;
using vestamar::kjvimport::ResourceVariant;
using vestamar::kjvimport::Verse;

// A null string becomes "<null>", which equals no reference, so results can be compared and
// printed without a check first.
std::string OperationsNarrow(const char16_t* text) {
  return text == nullptr ? std::string("<null>") : UnicodeRangeToUTF8(std::u16string_view(text));
}

unicode::ustring OperationsWide(const std::string& text) { return UTF8ToUString(text.data(), text.size()); }

// Joins book, chapter and verse with dots: book 1, chapter 3, verse 16 gives "bible.1.3.16". The
// round trip is compared with exactly this text.
unicode::ustring ReferenceOf(const Verse& verse) {
  return OperationsWide("bible." + std::to_string(verse.book) + "." + std::to_string(verse.chapter) + "." +
                        std::to_string(verse.verse));
}

// The text of the index positions [start, end) of an article.
std::string VerseText(CKardoResource& resource, std::uint32_t articleNumber, std::uint32_t start, std::uint32_t end) {
  CArticle article;
  // A failed load comes back as text, so the caller's comparison fails and shows why.
  if (!resource.title()->LoadArticle(articleNumber, &article, nullptr, 0)) return "<no article>";
  return vestamar::kjvimport::test::VerseSpanText(resource.title(), article, start, end);
}

class RealKjvOperations : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(refs::LoadBibleReferenceData()); }
  void SetUp() override {
    if (!vestamar::kjvimport::test::RealKjvExport().skipReason.empty())
      GTEST_SKIP() << vestamar::kjvimport::test::RealKjvExport().skipReason;
  }

  // The variant written and opened by its ID through a driver of its own
  // (a driver keeps the first resource it opened under an ID).
  CKardoResource* OpenVariant(ResourceVariant variant, const char* name) {
    // Each variant gets a directory of its own under the temporary home, so the second file does
    // not overwrite the first while the first driver still exists.
    const fs::path file = home_.root() / name / "kjv.qelres";
    vestamar::test::writeFile(file, vestamar::kjvimport::test::RealKjvResource(variant));
    const unicode::ustring path = OperationsWide(file.string());
    // The assignment replaces the ID's earlier locations, so the driver made next is led to this
    // variant's file.
    librarian_.locations[u"VM:KJV-STRONGS"] = {{std::u16string(path.c_str(), path.size()), 0, 1, 1}};
    drivers_.push_back(std::make_unique<KardoRes::CKardoResourceDriver>());
    drivers_.back()->SetParent(librarian_.unknown());
    void* out = nullptr;
    // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and this
    // function has to return a pointer.
    EXPECT_EQ(drivers_.back()->Open(u"VM:KJV-STRONGS", nullptr, IID_IUnknown, &out), S_OK);
    // Null when nothing was handed out or the object is of another class; the test asserts on the
    // pointer before using it.
    auto* resource = dynamic_cast<CKardoResource*>(static_cast<IUnknown*>(out));
    if (resource != nullptr && resource->stockIndexes().GetIndexCount() > 0)
      resource->stockIndexes().GetIndex(0)->SetDataTypeManager(SearchUtil::CDataTypeManagerLink(&dataTypes_));
    return resource;
  }

  vestamar::test::TempHome home_;
  vestamar::test::DriverFakeLibrarian librarian_;
  vestamar::test::DataTypeManagerDouble dataTypes_;
  // Declared last so that the drivers are destroyed first: they and their resources were given the
  // librarian and the data-type double above, which have to outlive them. Keeping the drivers here
  // also lets a returned resource pointer be used after OpenVariant ends.
  std::vector<std::unique_ptr<KardoRes::CKardoResourceDriver>> drivers_;
};

TEST_F(RealKjvOperations, EveryVerseToItsPositionAndBack) {
  const BibleText& text = vestamar::kjvimport::test::RealKjvVerses();
  const struct {
    ResourceVariant variant;
    const char* name;
    std::int32_t version;
  } variants[] = {{ResourceVariant::kLegacy, "legacy", 0},
                  {ResourceVariant::kStock, "stock", vestamar::kjvimport::kStockSearchIndexVersion}};
  for (const auto& v : variants) {
    SCOPED_TRACE(v.name);
    CKardoResource* resource = OpenVariant(v.variant, v.name);
    ASSERT_NE(resource, nullptr);
    // Both variants answer to the same ID, so the version, 0 for the legacy one, shows that the
    // intended file was opened.
    EXPECT_EQ(resource->searchIndexVersion(), v.version);
    int wrong = 0;
    for (const Verse& verse : text.verses) {
      const unicode::ustring reference = ReferenceOf(verse);
      WideStrArrayHolder position;
      WideStrArrayHolder back;
      const HRESULT placed = resource->ConvertReferenceToPosition(reference.c_str(), 0, position.receive());
      // The way back is tried only from a position that was found; otherwise E_FAIL takes its
      // place, so the one test of named below catches a failure in either direction.
      const HRESULT named =
          placed == S_OK ? resource->ConvertPositionToReference(position.get(), u"bible", 0, back.receive()) : E_FAIL;
      if (named != S_OK || OperationsNarrow(back.get()) != OperationsNarrow(reference.c_str())) {
        // Failing verses are all counted, while only the first ten are written out.
        if (++wrong <= 10)
          ADD_FAILURE() << OperationsNarrow(reference.c_str()) << " -> " << OperationsNarrow(position.get()) << " -> "
                        << OperationsNarrow(back.get());
      }
    }
    EXPECT_EQ(wrong, 0);

    // John 3:16: its place, as long as its text, holds that text.
    const Verse* john = nullptr;
    for (const Verse& verse : text.verses)
      if (verse.osisId == "John.3.16") john = &verse;
    ASSERT_NE(john, nullptr);
    WideStrArrayHolder position;
    ASSERT_EQ(resource->ConvertReferenceToPosition(ReferenceOf(*john).c_str(), 0, position.receive()), S_OK);
    SearchUtil::CArticleOffsetRange place;
    ASSERT_TRUE(resource->ParsePosition(position.get(), place));
    // The end is worked out from the verse's length, with one index position per UTF-16 unit: a
    // start of 100 and 120 units give [100, 220). A place that starts too early or too late
    // therefore yields different text.
    const std::uint32_t end = place.StartOffset() + static_cast<std::uint32_t>(john->text.size());
    EXPECT_EQ(VerseText(*resource, place.StartArticle(), place.StartOffset(), end), UnicodeRangeToUTF8(john->text));
  }
}

}  // namespace kjv_operations_test
