// Feeds arbitrary bytes to an indexed XML package inside a valid container:
// the first byte picks the part they replace (0 the package document, 1 an
// article, 2 "index.dat"), the rest are its bytes. The package is opened,
// described, its articles listed and read, and a one-word search run on the
// caller's thread. Results are codes; anything else is a crash.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/com/component.h"
#include "core/interfaces/component_links.h"
#include "core/interfaces/indexed_xml.h"
#include "core/interfaces/utility.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "entry_points.h"
#include "ixbuild/builder.h"
#include "ixbuild/laid_nodes.h"
#include "support/files.h"
#include "support/indexed_xml_package_writer.h"
#include "tools/indexed_xml/qel_indexed_xml.h"
#include "tools/indexed_xml/qel_indexed_xml_file_search.h"

namespace {

using vestamar::test::PackageArticle;

// Built once and shared by every run; the entry point changes a copy, so one input's replacement
// never reaches the next.
const std::vector<PackageArticle>& FuzzArticles() {
  static const std::vector<PackageArticle> articles = {
      {"one.xml", {"grace and peace", "to you"}},
      {"two.xml", {"amazing grace"}},
  };
  return articles;
}

// Indexes the same texts as FuzzArticles(), in the same order, so the two must be edited together.
// The 100 given to the corpus matches the maxOffset of "100" put in the package options.
const std::string& FuzzIndex() {
  static const std::string index = [] {
    std::vector<std::vector<std::u16string>> nodes = {{u"grace and peace", u"to you"}, {u"amazing grace"}};
    const auto bytes =
        vestamar::ixbuild::BuildIndex(vestamar::ixbuild::LaidNodesCorpus(nodes, 100), vestamar::ixbuild::BuildOptions{});
    return std::string(bytes.begin(), bytes.end());
  }();
  return index;
}

// The entry object's stand-in: a run gets no file manager, so nothing
// reaches the process's shared objects.
class NoServices final : public Component<NoServices, IQelServiceProvider> {
 public:
  // S_FALSE still passes a SUCCEEDED test, so the out pointer is cleared for callers that look at
  // it instead of comparing with S_OK.
  HRESULT QueryService(const char16_t*, InterfaceId, void** out) override {
    if (out != nullptr) *out = nullptr;
    return S_FALSE;
  }
};

// Names and metadata texts come back as arrays the caller owns, hence delete[].
void DiscardText(char16_t* text) { delete[] text; }

void ReadArticles(IQelIndexedXmlFileArticles& articles) {
  std::uint32_t count = 0;
  if (articles.GetCount(&count) != S_OK) return;
  // The count comes from the opened package, which the input may have shaped, so the cap bounds
  // the work of one run.
  for (std::uint32_t i = 0; i < count && i < 16; ++i) {
    void* out = nullptr;
    if (articles.GetItem(i, IID_IQelIndexedXmlFileArticle, &out) != S_OK || out == nullptr) continue;
    const std::unique_ptr<IQelIndexedXmlFileArticle> article(static_cast<IQelIndexedXmlFileArticle*>(out));
    char16_t* name = nullptr;
    if (article->GetName(&name) == S_OK) DiscardText(name);
    void* document = nullptr;
    // The out pointer is untyped; it needs its real type back before delete, so that the
    // destructor runs.
    if (article->GetXmlDocument(&document) == S_OK) delete static_cast<XmlDom::XmlDocument*>(document);
  }
}

void Describe(IQelHasMetadata& metadata) {
  char16_t* text = nullptr;
  // One pointer serves both calls: it is freed only after S_OK, and the next success overwrites
  // it.
  if (metadata.GetGuid(&text) == S_OK) DiscardText(text);
  if (metadata.GetName(&text) == S_OK) DiscardText(text);
  std::int32_t version = 0;
  metadata.GetVersion(&version);
  void* element = nullptr;
  if (metadata.GetMetadataElement(IID_IUnknown, &element) == S_OK) delete static_cast<XmlDom::XmlElement*>(element);
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(indexed_xml_package)(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 200000) return 0;
  // The container's writer stores no empty entries.
  if (size < 2) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<PackageArticle> articles = FuzzArticles();
  vestamar::test::PackageOptions options;
  options.maxOffset = "100";
  options.index = FuzzIndex();
  // A first byte of 4 gives 4 % 3 = 1 and replaces the entry of "one.xml". The index still
  // describes the old text then, so the reader also meets an index and an article that disagree.
  switch (data[0] % 3) {
    case 0: options.document = bytes; break;
    case 1: articles[0].entry = bytes; break;
    default: options.index = bytes; break;
  }
  const std::vector<std::uint8_t> package = vestamar::test::writeIndexedXmlPackage(articles, options);
  // The process id keeps fuzzers running side by side off each other's file; runs within one
  // process reuse the name.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("vestamar_fuzz_indexed_xml_" + std::to_string(getpid()) + ".qelixml");
  vestamar::test::writeFile(path, package);
  const std::string text = path.string();
  const std::u16string wide(UTF8ToUString(text.data(), text.size()).view());

  LibraryTools::CQelIndexedXml entry;
  void* out = nullptr;
  if (entry.OpenFilePath(wide.c_str(), IID_IQelIndexedXmlFile, &out) == S_OK && out != nullptr) {
    // Owns the file, while the two interface casts below only borrow it. Being declared before the
    // services and the search, it is destroyed after both.
    const std::unique_ptr<IQelIndexedXmlFile> file(static_cast<IQelIndexedXmlFile*>(out));
    if (auto* metadata = InterfaceCast<IQelHasMetadata>(file.get())) Describe(*metadata);
    if (auto* list = InterfaceCast<IQelIndexedXmlFileArticles>(file.get())) ReadArticles(*list);

    NoServices services;
    LibraryTools::CQelIndexedXmlFileSearch search;
    search.Attach(file.get(), &services, unicode::ustring(wide.c_str()));
    // "grace" occurs in both stock articles, so an unreplaced index has something to find.
    std::string query =
        "<qel-search-query><query type=\"vestamar\"><term match=\"full\">grace</term></query></qel-search-query>";
    const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(query.data(), static_cast<int>(query.size()), 0);
    XmlDom::XmlElement root = document.GetDocumentElement();
    search.SetQuery(&root);
    search.Start(false);
    std::uint32_t count = 0;
    search.GetResultCount(&count);
    std::vector<ResultRecord> records(count);
    std::uint32_t written = 0;
    // Only the first `written` records are filled, and their hits are released with free, not
    // delete.
    if (count != 0 && search.GetResults(0, count, records.data(), &written) == S_OK) {
      for (std::uint32_t i = 0; i < written; ++i) std::free(records[i].hits);
    }
  }
  // The error_code overload keeps a failed removal from throwing, which would count as a crash.
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  return 0;
}
