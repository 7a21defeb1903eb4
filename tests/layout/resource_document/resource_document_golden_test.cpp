// Whole resource documents built from titles, compared with the committed
// documents of tests/data/layout/resource_documents: a system title, the
// KJV title made from the committed cut, and a plain book with fields.
// VESTAMAR_UPDATE_GOLDENS=1 (as scripts/update-goldens sets it) rewrites
// them instead; review the diff before committing it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../article/kjv_article.h"
#include "../title/title_fixture.h"
#include "described_titles.h"
#include "kjvimport/kjv_title.h"
#include "layout/resource_document/resource_document_builder.h"
#include "refs/system/bible_reference_data.h"
#include "support/files.h"
#include "support/golden_text.h"

namespace resource_document_golden_test {

namespace fs = std::filesystem;

using resource_document_testing::DescribedTitle;
using resource_document_testing::OpenDescribedTitle;
using resource_document_testing::XmlText;

const fs::path kGoldenDocuments = fs::path(VESTAMAR_TEST_DATA_DIR) / "layout" / "resource_documents";

std::vector<unicode::ustring> Names(std::initializer_list<const char16_t*> names) {
  std::vector<unicode::ustring> out;
  for (const char16_t* name : names) out.emplace_back(name);
  return out;
}

// One element a line, so that a difference names its place.
std::string Lines(const std::string& xml) {
  std::string out;
  for (std::size_t i = 0; i < xml.size(); ++i) {
    if (xml[i] == '<' && i > 0 && xml[i - 1] == '>') out += '\n';
    out += xml[i];
  }
  return out + '\n';
}

class ResourceDocumentGoldenTest : public resource_document_testing::DescribedTitleTest {
 protected:
  // Before any test's home replaces the system folder the KJV cut and the
  // reference data are read from.
  static void SetUpTestSuite() {
    ASSERT_TRUE(refs::LoadBibleReferenceData());
    kjv_ = new vestamar::kjvimport::KjvTitle(vestamar::kjvimport::MakeKjvTitle(layout_testing::Psalm119John3()));
  }
  static void TearDownTestSuite() {
    delete kjv_;
    kjv_ = nullptr;
  }

  static inline vestamar::kjvimport::KjvTitle* kjv_ = nullptr;

  static void ExpectGolden(const XmlDom::XmlElement& root, const std::string& name) {
    ASSERT_FALSE(root.IsNull());
    const std::string text = Lines(XmlText(root));
    EXPECT_EQ("", vestamar::test::GoldenTextMismatch(kGoldenDocuments / (name + ".xml"), text));
  }
};

TEST_F(ResourceDocumentGoldenTest, SystemTitle) {
  DescribedTitle system;
  system.type = 1001;
  system.subtype = 1;
  system.resourceName = "QWSystem";
  system.title = u"system resource";
  system.abbreviation = u"SYS";
  system.date = 9000;
  auto files = OpenDescribedTitle(system);
  ExpectGolden(HvrUtil::BuildResourceDocument(files->object.get(), nullptr), "system_title");
}

TEST_F(ResourceDocumentGoldenTest, KjvTitle) {
  ASSERT_NE(kjv_, nullptr);
  title_testing::TitleFiles files(kjv_->title, kjv_->index);
  ASSERT_TRUE(files.object->Open());
  const auto dataTypes = Names({u"bible+kjv", u"bible", u"text+en", u"strongs"});
  ExpectGolden(HvrUtil::BuildResourceDocument(files.object.get(), &dataTypes), "kjv_title");
}

// A book with the full-text index, a copyright, an author and fields, two
// of which the built-in descriptions know.
TEST_F(ResourceDocumentGoldenTest, PlainBook) {
  DescribedTitle book;
  book.type = 6;
  book.subtype = 70;
  book.resourceName = "Schaff";
  book.title = u"history of the christian church|Schaff";
  book.subtitle = u"volume 4";
  book.author = u"Philip Schaff";
  book.copyright = u"\x0001\x0409" u"Copyright 1910 by Charles Scribner's Sons\x0002";
  book.abbreviation = u"HCC";
  book.date = 10000;
  book.wordIndexes = true;
  book.fields = {"surface", "footnote", "O'Brien's notes"};
  auto files = OpenDescribedTitle(book);
  const auto dataTypes = Names({u"text", u"text2"});
  ExpectGolden(HvrUtil::BuildResourceDocument(files->object.get(), &dataTypes), "plain_book");
}

}  // namespace resource_document_golden_test
