// The imported KJV as a resource window's resource object sees it, through
// fake front-end services: a verse's places are found with the window's
// limit in both variants, and in the stock variant a step by verse crosses
// a chapter end both ways. The committed excerpt always; the whole KJV's
// stock variant (the "kjv" entry "kjv_resource_tests") when Debian's SWORD
// packages are installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/com/wide_str.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "kjvimport/kjv_resource.h"
#include "kjvimport/osis_reader.h"
#include "kjv_window_services.h"
#include "kjvimport_test_data.h"
#include "layout/title/title.h"
#include "real_kjv.h"
#include "refs/system/bible_reference_data.h"
#include "resource/stock/stock_indexes.h"
#include "resource/window/window_resource.h"
#include "support/data_type_manager_double.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace vestamar::kjvimport {
namespace {

namespace fs = std::filesystem;

std::string WindowNarrow(const char16_t* text) {
  return text != nullptr ? UnicodeRangeToUTF8(std::u16string_view(text)) : std::string("<null>");
}

struct WindowVariant {
  ResourceVariant variant;
  const char* name;
};

constexpr WindowVariant kWindowVariants[] = {{ResourceVariant::kLegacy, "legacy"}, {ResourceVariant::kStock, "stock"}};

// A resource file opened as the resource window opens it.
class KjvWindow : public test::OpenedKjvWindow {
 public:
  KjvWindow(const fs::path& file, ResourceVariant variant) : OpenedKjvWindow(file, variant) {}

  // The first place of a reference, through the window's own call.
  bool PlaceOf(const std::string& reference, std::int32_t& article, std::int32_t& offset) {
    std::uint32_t count = 0;
    char16_t** places = nullptr;
    const std::u16string text = unicode::Utf16(reference);
    if (resource->GetReferencePositions(text.c_str(), 40, 0, &count, &places) != S_OK || count == 0) return false;
    WideStrListHolder held(places, count);
    SearchUtil::CArticleOffsetRange range;
    if (!resource->ParsePosition(places[0], range)) return false;
    article = static_cast<std::int32_t>(range.StartArticle());
    offset = static_cast<std::int32_t>(range.StartOffset());
    return true;
  }

  std::string VerseAt(std::int32_t article, std::int32_t offset) {
    std::vector<unicode::ustring> found;
    resource->DoFindReferences(
        SearchUtil::CArticleOffsetRange(static_cast<std::uint32_t>(article), static_cast<std::uint32_t>(offset), 0),
        unicode::ustring(u"bible"), false, found);
    return found.empty() ? std::string() : UnicodeRangeToUTF8(found.front().c_str(), found.front().c_str() + found.front().size());
  }

  // The verse one "bible-verse" step away (relation 3 previous, 4 next).
  std::string Step(const std::string& from, std::uint32_t relation) {
    std::int32_t article = 0;
    std::int32_t offset = 0;
    if (!PlaceOf(from, article, offset)) return "no place of " + from;
    std::int32_t toArticle = -1;
    std::int32_t toOffset = -1;
    if (!resource->GetRelativePosition(article, offset, relation, u"bible-verse", toArticle, toOffset))
      return "no step";
    return VerseAt(toArticle, toOffset);
  }

};

void ExpectPlacesOfJohn316(KjvWindow& window) {
  std::uint32_t count = 0;
  char16_t** places = nullptr;
  ASSERT_EQ(window.resource->GetReferencePositions(u"bible.64.3.16", 40, 0, &count, &places), S_OK);
  WideStrListHolder held(places, count);
  ASSERT_EQ(count, 1u);
  SearchUtil::CArticleOffsetRange range;
  ASSERT_TRUE(window.resource->ParsePosition(places[0], range)) << WindowNarrow(places[0]);
  EXPECT_EQ(window.VerseAt(static_cast<std::int32_t>(range.StartArticle()),
                           static_cast<std::int32_t>(range.StartOffset())),
            "bible.64.3.16");
}

class KjvWindowResource : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(refs::LoadBibleReferenceData()); }

  vestamar::test::TempHome home_;
};

// The excerpt holds Gen 1:1-5 and Gen 2:4, and John 3:16-17.
TEST_F(KjvWindowResource, ExcerptVerseStepsAndPlaces) {
  for (const WindowVariant& variant : kWindowVariants) {
    SCOPED_TRACE(variant.name);
    const fs::path file = home_.root() / variant.name / "kjv.qelres";
    ImportKjvResource(test::RawExcerpt(), file, variant.variant);
    KjvWindow window(file, variant.variant);
    ASSERT_EQ(window.resource->HasStockIndexes(), variant.variant == ResourceVariant::kStock ? 2 : 0);
    ExpectPlacesOfJohn316(window);
    if (variant.variant == ResourceVariant::kStock) {
      EXPECT_EQ(window.Step("bible.1.1.5", 4), "bible.1.2.4");
      EXPECT_EQ(window.Step("bible.1.2.4", 3), "bible.1.1.5");
      EXPECT_EQ(window.Step("bible.1.1.2", 4), "bible.1.1.3");
    } else {
      // Text ranges move by references through the stock indexes only.
      EXPECT_EQ(window.Step("bible.1.1.5", 4), "no step");
    }
  }
}

class RealKjvResourceWindow : public KjvWindowResource {
 protected:
  void SetUp() override {
    if (!test::RealKjvExport().skipReason.empty()) GTEST_SKIP() << test::RealKjvExport().skipReason;
  }
};

// The stock variant alone: the title-based one answers the same places as
// the excerpt shows, and building the whole KJV twice doubles the time.
TEST_F(RealKjvResourceWindow, VerseStepsCrossChapterEndsAndJohn316HasOnePlace) {
  const fs::path file = home_.root() / "stock" / "kjv.qelres";
  vestamar::test::writeFile(file, test::RealKjvResource(ResourceVariant::kStock));
  KjvWindow window(file, ResourceVariant::kStock);
  ExpectPlacesOfJohn316(window);
  EXPECT_EQ(window.Step("bible.1.1.31", 4), "bible.1.2.1");
  EXPECT_EQ(window.Step("bible.1.2.1", 3), "bible.1.1.31");
  EXPECT_EQ(window.Step("bible.64.3.36", 4), "bible.64.4.1");
}

}  // namespace
}  // namespace vestamar::kjvimport
