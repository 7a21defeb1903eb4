// Packages for the indexed XML tests: written into the test's home, their
// index built over the articles' nodes laid at node × max-offset, opened
// through the entry object.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/interfaces/indexed_xml.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "ixbuild/builder.h"
#include "ixbuild/laid_nodes.h"
#include "support/common_components_home.h"
#include "support/files.h"
#include "support/indexed_xml_package_writer.h"
#include "tools/indexed_xml/qel_indexed_xml.h"
#include "tools/indexed_xml/qel_indexed_xml_file_search.h"

namespace vestamar::test::indexed_xml {

// Five articles hold "grace" (the third twice); "still" lies at offset 37
// of node 2 of the second article.
inline std::vector<PackageArticle> StudyArticles() {
  return {
      {"intro.xml", {"In the beginning was the Word grace", "and the Word was with God"}},
      {"psalm.xml",
       {"The Lord is my shepherd grace", "I shall not want", "xx xx xx xx xx xx xx xx xx xx xx yyy still waters"}},
      {"b.xml", {"grace upon grace"}},
      {"c.xml", {"amazing", "grace"}},
      {"d.xml", {"saving grace"}},
      {"e.xml", {"nothing here"}},
  };
}

// "index.dat" over the articles' nodes at `spacing`.
inline std::string BuildPackageIndex(const std::vector<PackageArticle>& articles, std::uint32_t spacing,
                                     bool vzcs = false) {
  std::vector<std::vector<std::u16string>> nodes;
  for (const PackageArticle& article : articles) {
    std::vector<std::u16string> texts;
    for (const std::string& node : article.nodes) texts.emplace_back(UTF8ToUString(node.data(), node.size()).view());
    nodes.push_back(std::move(texts));
  }
  vestamar::ixbuild::BuildOptions options;
  options.vzcs = vzcs;
  const std::vector<std::uint8_t> bytes =
      vestamar::ixbuild::BuildIndex(vestamar::ixbuild::LaidNodesCorpus(nodes, spacing), options);
  return std::string(bytes.begin(), bytes.end());
}

// Writes the package under the test's home and answers its path.
inline std::u16string WritePackage(const std::string& fileName, const std::vector<PackageArticle>& articles,
                                   const PackageOptions& options) {
  const std::filesystem::path path = CommonComponentsHome() / "packages" / fileName;
  writeFile(path, writeIndexedXmlPackage(articles, options));
  const std::string text = path.string();
  return std::u16string(UTF8ToUString(text.data(), text.size()).view());
}

// The study package with its index at max-offset 1000.
inline std::u16string StudyPackage(const std::string& fileName = "study.qelixml") {
  PackageOptions options;
  options.index = BuildPackageIndex(StudyArticles(), 1000);
  return WritePackage(fileName, StudyArticles(), options);
}

template <class T>
std::unique_ptr<T> Owned(void* object) {
  return std::unique_ptr<T>(static_cast<T*>(object));
}

// A package opened through an entry object of its own.
struct OpenedPackage {
  explicit OpenedPackage(const std::u16string& path) {
    void* out = nullptr;
    result = entry.OpenFilePath(path.c_str(), IID_IQelIndexedXmlFile, &out);
    file.reset(static_cast<IQelIndexedXmlFile*>(out));
  }
  IQelIndexedXmlFile2& Package() const { return *dynamic_cast<IQelIndexedXmlFile2*>(file.get()); }
  LibraryTools::CQelIndexedXmlFile& Object() const { return *dynamic_cast<LibraryTools::CQelIndexedXmlFile*>(file.get()); }
  // A new search, as the class.
  std::unique_ptr<LibraryTools::CQelIndexedXmlFileSearch> NewSearch() const {
    void* out = nullptr;
    EXPECT_EQ(file->CreateSearch(IID_IQelIndexedXmlFileSearch, &out), S_OK);
    auto* search = static_cast<IQelIndexedXmlFileSearch*>(out);
    return std::unique_ptr<LibraryTools::CQelIndexedXmlFileSearch>(
        dynamic_cast<LibraryTools::CQelIndexedXmlFileSearch*>(search));
  }

  LibraryTools::CQelIndexedXml entry;
  HRESULT result = E_FAIL;
  std::unique_ptr<IQelIndexedXmlFile> file;
};

// A query document of one word.
inline XmlDom::XmlDocument WordQuery(const std::string& word) {
  std::string xml = "<qel-search-query><options/><query type=\"vestamar\"><term match=\"full\">" + word +
                    "</term></query></qel-search-query>";
  return XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
}

struct FoundResult {
  std::uint32_t document;
  std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>> hits;
  bool operator==(const FoundResult&) const = default;
};

// Every result of a finished search through GetResults.
inline std::vector<FoundResult> AllResults(IQelIndexedXmlFileSearch& search) {
  std::uint32_t count = 0;
  EXPECT_EQ(search.GetResultCount(&count), S_OK);
  std::vector<ResultRecord> records(count);
  std::uint32_t written = 0;
  EXPECT_EQ(search.GetResults(0, count, records.data(), &written), S_OK);
  EXPECT_EQ(written, count);
  std::vector<FoundResult> found;
  for (std::uint32_t i = 0; i < written; ++i) {
    FoundResult result{records[i].document, {}};
    for (std::uint32_t h = 0; h < records[i].hitCount; ++h)
      result.hits.emplace_back(records[i].hits[h].node, records[i].hits[h].offset, records[i].hits[h].length);
    std::free(records[i].hits);
    found.push_back(std::move(result));
  }
  return found;
}

}  // namespace vestamar::test::indexed_xml
