// ixsearch INDEX QUERY [--metadata FILE]
//
// Runs the query document QUERY over the search index INDEX and prints one
// line per matching document:
//   <document> <reference> <score> <unit>:<position>+<length> ...
// (the reference is the first "bible" reference where the document begins,
// or "-"), or, for a term-list query, one line per term:
//   term <type> <text>
// A file that cannot be read, an index that does not open or a query that
// fails prints the error and exits with 1; bad arguments exit with 2.
// Standard output holds only these lines: the engine's log lines go to
// standard error.
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "files/input/mmap_file.h"
#include "files/io/describe_load_error.h"
#include "searchindex/article_offset_range.h"
#include "searchindex/index_file.h"
#include "searchindex/index_manager.h"
#include "searchindex/navigation_index.h"
#include "searchindex/query/query_result.h"
#include "searchindex/searcher.h"
#include "support/data_type_manager_double.h"
#include "support/files.h"

namespace {

int Usage() {
  std::fputs("usage: ixsearch INDEX QUERY [--metadata FILE]\n", stderr);
  return 2;
}

int Fail(const std::string& text) {
  std::printf("error: %s\n", text.c_str());
  return 1;
}

XmlDom::XmlElement ParseFile(const std::string& path, std::string& error) {
  std::string text = vestamar::test::readFileText(path);
  const XmlDom::XmlDocument document = XmlDom::ParseXmlMemoryKeepBlanks(text.data(), static_cast<int>(text.size()), 0);
  if (document.IsNull()) {
    error = "not well-formed XML: " + path;
    return XmlDom::XmlElement();
  }
  return document.GetDocumentElement();
}

// The data type indexes take their comparisons from the manager's link when
// they load; a reference query later points the link at the process's
// shared data type manager, which knows none of this tool's data types. So
// every sub-index is opened first.
void OpenEveryIndex(SearchUtil::CIndexManager& manager) {
  for (const auto& entry : manager.Directory()) {
    SearchUtil::IndexName name = entry.name;
    name.back() = '\0';
    manager.FindIndex(name.data());
  }
}

class PrintingSearcher final : public SearchUtil::CSearcher {
 protected:
  bool OnResult(const SearchUtil::CQueryResult& result, std::int32_t score) override {
    std::string line = std::to_string(result.document) + " " + Reference(result) + " " + std::to_string(score);
    for (const SearchUtil::CQueryHit& hit : result.hits)
      line += " " + std::to_string(hit.unit) + ":" + std::to_string(hit.position) + "+" + std::to_string(hit.length);
    std::puts(line.c_str());
    return true;
  }
  bool OnHit(const unicode::ustring& text, std::uint32_t type) override {
    std::printf("term %u %s\n", type, UnicodeRangeToUTF8(text.view()).c_str());
    return true;
  }

 private:
  std::string Reference(const SearchUtil::CQueryResult& result) {
    if (result.unit == 0xFFFFFFFF) return "-";
    auto* navigation = dynamic_cast<SearchUtil::CNavigationIndex*>(Manager()->FindIndex("navindex"));
    if (navigation == nullptr || !navigation->HasDataType(u"bible")) return "-";
    std::vector<std::u16string> references;
    navigation->GetReferencesInRange(u"bible", SearchUtil::CArticleOffsetRange(result.unit, result.offset, 1),
                                     references);
    return references.empty() ? "-" : UnicodeRangeToUTF8(references.front());
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> paths;
  std::string metadataPath;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--metadata" && i + 1 < argc) {
      metadataPath = argv[++i];
    } else if (!argument.empty() && argument[0] != '-') {
      paths.push_back(argument);
    } else {
      return Usage();
    }
  }
  if (paths.size() != 2) return Usage();
  // The engine's stream logger writes to std::cout; the results alone go to
  // standard output (through stdio), so its lines go to standard error.
  std::cout.rdbuf(std::cerr.rdbuf());
  // Mapped like the product opens its files: a search reads a few pages of
  // the index, so copying all of it first would cost more than the search.
  input::MmapFile input;
  try {
    input.open(paths[0]);
  } catch (const std::exception& e) {
    return Fail(paths[0] + ": " + io::DescribeLoadError(e));
  }
  try {
    SearchUtil::CIndexFile file(input);
    vestamar::test::DataTypeManagerDouble dataTypes;
    SearchUtil::CIndexManager manager;
    manager.Attach(file);
    manager.SetDataTypeManager(SearchUtil::CDataTypeManagerLink(&dataTypes));
    if (!manager.ReadHeader()) return Fail("not a search index: " + paths[0]);
    OpenEveryIndex(manager);

    std::string error;
    const XmlDom::XmlElement query = ParseFile(paths[1], error);
    if (!error.empty()) return Fail(error);
    XmlDom::XmlElement metadata;
    if (!metadataPath.empty()) {
      metadata = ParseFile(metadataPath, error);
      if (!error.empty()) return Fail(error);
    }
    PrintingSearcher searcher;
    SearchUtil::CSearchRequest request;
    request.manager = &manager;
    request.query = &query;
    request.auxiliary = metadataPath.empty() ? nullptr : &metadata;
    const bool searched = searcher.Search(request);
    if (!searched) return Fail(searcher.ErrorText().empty() ? "the query was not read" : searcher.ErrorText());
    // A walk the budget stopped is no complete answer.
    if (!searcher.ErrorText().empty()) return Fail(searcher.ErrorText());
    return 0;
  } catch (const std::exception& e) {
    return Fail(io::DescribeLoadError(e));
  }
}
