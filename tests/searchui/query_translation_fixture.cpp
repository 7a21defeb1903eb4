/*
 * Translates parse trees with a canned data type manager, and runs the resulting query XML through
 * the search engine over an index built from a toy corpus. Reading a query is one shared step:
 * EngineReading stops there and reports the verdict, while EngineArticles goes on to walk the
 * results and names the articles found. The index is built once and shared by all queries of the
 * process, whereas each call makes a query object of its own and sets an English default locale
 * first.
 */
#include "query_translation_fixture.h"

#include <gtest/gtest.h>

#include <vector>

#include "ixbuild/builder.h"
#include "ixbuild/corpus_file.h"
#include "ixbuild/opened_index.h"
#include "searchindex/query/query.h"
#include "searchindex/query/query_document.h"
#include "searchindex/query/query_node.h"
#include "searchui/query/query_translation.h"
#include "support/english_default_locale.h"
#include "support/files.h"

namespace vestamar::test {

// Looks up "type|input" exactly, so "bible" with "Gen 1:1" gives bible.1.1.1 and a score of 100.
// Anything else comes back unchanged with score 0, which stands for a reference that does not
// parse.
bridge::ReferenceParse AliasDataTypes::parse(const std::string& dataType, const std::string& input,
                                             const std::string&) {
  static const std::map<std::string, std::string> kReferences = {
      {"bible|Gen 1:1", "bible.1.1.1"}, {"bible|John 3:16", "bible.43.3.16"}, {"strongs+h|7225", "strongs+h.7225"}};
  const auto found = kReferences.find(dataType + "|" + input);
  if (found == kReferences.end()) return {input, 0};
  return {found->second, 100};
}

// Records the language before looking, so failed lookups count too. An unknown alias gives an
// empty string; hg is known in any language.
std::string AliasDataTypes::getDataTypeFromAlias(const std::string& alias, const std::string& language) {
  aliasLanguages += language + ";";
  if (alias == "hg") return "strongs+h";
  if (alias == "Bible" && language == "en") return "bible";
  if (alias == "Bibel" && language == "de") return "bible";
  return {};
}

// The query is created in the document parsed here. EXPECT does not end the function, hence the
// separate return when the tree is not XML.
std::string TranslateTree(const std::string& tree, bridge::DataTypeManager& dataTypes) {
  std::string bytes = tree;
  XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(bytes.data(), static_cast<int>(bytes.size()), 0);
  EXPECT_FALSE(document.IsNull()) << tree;
  if (document.IsNull()) return {};
  searchui::QueryTranslator translator("en", &dataTypes);
  const XmlDom::XmlElement query = translator.TranslateQuery(document.GetDocumentElement(), document);
  if (query.IsNull()) return {};
  return query.GetXml().chars();
}

namespace {

// Built on first use and kept until the process ends.
vestamar::ixbuild::testing::OpenedIndex& ToyIndex() {
  static vestamar::ixbuild::testing::OpenedIndex index(vestamar::ixbuild::BuildIndex(
      vestamar::ixbuild::ReadCorpusFile(std::string(VESTAMAR_TEST_DATA_DIR) + "/ixbuild/toy_corpus.txt"),
      vestamar::ixbuild::BuildOptions()));
  return index;
}

// Reads the query into `query`; "" on success, else the engine's error.
std::string ReadQuery(const std::string& queryXml, SearchUtil::CQuery& query) {
  std::string bytes = "<qel-search-query>" + queryXml + "</qel-search-query>";
  XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(bytes.data(), static_cast<int>(bytes.size()), 0);
  if (document.IsNull()) return "not XML";
  std::string metadataText = readFileText(std::string(VESTAMAR_TEST_DATA_DIR) + "/searchindex/queries/metadata.xml");
  XmlDom::XmlDocument metadata = XmlDom::ParseXmlMemory(metadataText.data(), static_cast<int>(metadataText.size()), 0);
  const std::uint32_t mode = SearchUtil::ParseXmlQuery(query, document.GetDocumentElement(), nullptr,
                                                       metadata.GetDocumentElement());
  // Only mode 1 is success. A failure without error text is reported by its mode, so it cannot
  // pass for the empty string that means success.
  if (mode == 1) return {};
  const std::string error = query.ErrorText();
  return error.empty() ? "mode " + std::to_string(mode) : error;
}

}  // namespace

std::string EngineReading(const std::string& queryXml) {
  EnglishDefaultLocale english;
  SearchUtil::CQuery query(&ToyIndex().manager);
  return ReadQuery(queryXml, query);
}

std::set<std::string> EngineArticles(const std::string& queryXml) {
  // Indexed by the engine's document number, so the order must follow the corpus. A number past
  // the end is shown as "#5" and fails the comparison visibly.
  static const std::vector<std::string> kArticles = {"Gen.1", "Gen.2", "John.3", "John.11", "Ps.23"};
  EnglishDefaultLocale english;
  SearchUtil::CQuery query(&ToyIndex().manager);
  const std::string error = ReadQuery(queryXml, query);
  EXPECT_EQ(error, "") << queryXml;
  std::set<std::string> found;
  SearchUtil::CQueryNode* root = query.Root();
  while (error.empty() && root != nullptr && root->CurrentDocument() != SearchUtil::kNoQueryDocument) {
    const SearchUtil::CQueryResult& result = root->NextResult();
    // A result with neither hits nor a document-level match is no find. NextResult has already
    // moved on, so skipping cannot stall the loop.
    if (result.hits.empty() && !result.documentLevel) continue;
    found.insert(result.document < kArticles.size() ? kArticles[result.document]
                                                    : "#" + std::to_string(result.document));
  }
  return found;
}

}  // namespace vestamar::test
