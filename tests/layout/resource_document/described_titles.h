// Titles a resource document is built from, with the language list loaded
// (English "en-US", Greek "el") so that language tags are what a running
// library gives: titles with a MARC chunk, word indexes, index languages
// and fields, and the document's text read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../format/format_fixture.h"
#include "../format/language_list_once.h"
#include "../title/described_title_fixture.h"
#include "core/xml/xml_dom.h"

namespace resource_document_testing {

struct DescribedTitle : hvr_testing::BuiltTitle {
  bool marc = false;
  bool wordIndexes = false;       // the full-text index (flag bit 0)
  bool bibleWordIndexes = false;  // Bible text (flag bit 7)
  std::vector<std::uint16_t> indexLanguages;
  std::vector<std::string> fields;
};

inline std::unique_ptr<title_testing::TitleFiles> OpenDescribedTitle(const DescribedTitle& described) {
  auto file = hvr_testing::BuiltTitleFile(described);
  file.marc = described.marc;
  if (!described.fields.empty()) file.infoFields = described.fields;
  auto book = title_testing::BookFor(vestamar::test::titleFile(file).recordOffsets);
  book.wordIndexes = described.wordIndexes;
  book.bibleWordIndexes = described.bibleWordIndexes;
  if (!described.indexLanguages.empty()) book.languages = described.indexLanguages;
  auto files = title_testing::TitleFiles::Make(file, &book);
  files->object->Open();
  return files;
}

// Language tables and the language list, loaded before each test.
class DescribedTitleTest : public formattest::FormatTest {
 protected:
  void SetUp() override {
    FormatTest::SetUp();
    layout_testing::LoadLanguageListOnce(home_.root() / "system");
  }
};

inline std::string XmlText(const XmlDom::XmlNode& node) {
  const XmlDom::XmlString xml = node.GetXml();
  return xml.IsNull() ? std::string() : std::string(xml.chars());
}

}  // namespace resource_document_testing
