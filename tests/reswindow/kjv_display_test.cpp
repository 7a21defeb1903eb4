// The display over the imported KJV, opened as a resource window opens it:
// going to John 3:16 by its reference moves the window to the verse's
// article and offset, and the navigation cue runs 0.01 s later at the
// screen point of the verse. The committed excerpt always; the whole KJV
// (the "kjv" entry) when Debian's SWORD packages are installed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../kjvimport/kjvimport_test_data.h"
#include "../kjvimport/real_kjv.h"
#include "core/com/wide_str.h"
#include "display_fixture.h"
#include "kjvimport/kjv_resource.h"
#include "layout/title/title.h"
#include "refs/system/bible_reference_data.h"
#include "resource/stock/stock_indexes.h"
#include "resource/window/window_resource.h"
#include "support/data_type_manager_double.h"
#include "support/files.h"
#include "support/temp_home.h"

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

class KjvRecord final : public resource_window::InstalledResource, public resource_window::ResourceManager {
 public:
  KjvRecord() {
    std::string xml = "<qel-resource><manifest><search-index version=\"" +
                      std::to_string(vestamar::kjvimport::kStockSearchIndexVersion) +
                      "\"/></manifest></qel-resource>";
    document_ = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 1);
  }
  std::string version() const override { return "2024-01-01T00:00:00Z"; }
  const XmlDom::XmlDocument* metadataDocument() const override { return &document_; }
  const resource_window::InstalledResource* resourceForResourceID(const std::string& id) override {
    return id == vestamar::kjvimport::kKjvResourceId ? this : nullptr;
  }

 private:
  XmlDom::XmlDocument document_;
};

class KjvController final : public resource_window::Controller {
 public:
  std::string resourceID() const override { return vestamar::kjvimport::kKjvResourceId; }
};

// The stock variant's file opened as the resource window opens it, with a
// display hosted over it.
class KjvDisplay {
 public:
  explicit KjvDisplay(const fs::path& file) {
    CKardoResourceServices services;
    services.resources = &record_;
    services.usableDataTypes = []() -> IUnknown* { return nullptr; };
    resource = std::make_unique<::CKardoResource>(&controller_, services);
    const unicode::ustring path = U(file.string());
    EXPECT_EQ(resource->OpenByPath(path.c_str()), 0);
    auto title = std::make_unique<CTitle>(resource->contentEntry(), resource->indexEntry());
    EXPECT_TRUE(title->Open());
    resource->SetTitleObject(title.release());
    resource->Initialize();
    if (ResUtil::CStockIndex* index = resource->stockIndexes().GetIndex(0))
      index->SetDataTypeManager(SearchUtil::CDataTypeManagerLink(&dataTypes_));
    hosted = std::make_unique<HostedDisplay>(
        *resource->GetTitleObject(),
        [this](CKardoResourceDisplay& display) { resource->AttachControl(u"display", &display); }, nullptr);
  }
  ~KjvDisplay() { hosted.reset(); }

  // The verse's place, as the resource itself gives it.
  bool PlaceOf(const std::string& reference, std::uint32_t& article, std::uint32_t& offset) {
    std::uint32_t count = 0;
    char16_t** places = nullptr;
    const unicode::ustring text = U(reference);
    if (resource->GetReferencePositions(text.c_str(), 1, 0, &count, &places) != S_OK || count == 0) return false;
    WideStrListHolder held(places, count);
    SearchUtil::CArticleOffsetRange range;
    if (!resource->ParsePosition(places[0], range)) return false;
    article = range.StartArticle();
    offset = range.StartOffset();
    return true;
  }

  std::string VerseAt(std::uint32_t article, std::uint32_t offset) {
    std::vector<unicode::ustring> found;
    resource->DoFindReferences(SearchUtil::CArticleOffsetRange(article, offset, 0), unicode::ustring(u"bible"), false,
                               found);
    return found.empty() ? std::string() : N(found.front());
  }

  std::unique_ptr<::CKardoResource> resource;
  std::unique_ptr<HostedDisplay> hosted;

 private:
  KjvRecord record_;
  KjvController controller_;
  vestamar::test::DataTypeManagerDouble dataTypes_;
};

void ExpectGoesToJohn316(KjvDisplay& kjv) {
  CKardoResourceDisplay& display = *kjv.hosted->display;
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

  // Going there again does not move; the description names the chapter.
  EXPECT_EQ(0, display.GoToReference(U(kJohn316), {}, U("bible-verse"), 0));
  EXPECT_EQ(offset, display.GetOffset());
  EXPECT_TRUE(display.CannotGoToReference(U("bible.64.99.1"), {})) << "a chapter John does not have";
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
  vestamar::test::writeFile(file, vestamar::kjvimport::MakeKjvResource(vestamar::kjvimport::test::RealKjvVerses(),
                                                                       ResourceVariant::kStock));
  KjvDisplay kjv(file);
  ExpectGoesToJohn316(kjv);
}

}  // namespace
}  // namespace kjv_display_test
