// Drives the search results reporter with arbitrary requests and data names
// over fixed results of two resources (one without scores). The first byte
// picks the mode:
//   0: the rest is UTF-8 markup of one results request, filled in results mode;
//   1: the same in term-list mode;
//   2: the rest is 16-bit units (little endian), data names separated by
//      U+000A, asked of both resources for a window of four results.
// The titles hold an encoded reference whose rendering is the rest of the
// input, so that title markup is arbitrary too.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/com/component.h"
#include "core/com/wide_str.h"
#include "core/interfaces/datatypes.h"
#include "core/xml/xml_dom.h"
#include "entry_points.h"
#include "search/reporter/search_results_context.h"
#include "search/reporter/search_results_reporter.h"
#include "search/results/search_results.h"
#include "search/results/term_list_results.h"

namespace {

using KardoRes::ResourceResults;

// Stands in for the data type service: rendering succeeds, while parsing and the multi-value calls
// fail with E_FAIL.
class FuzzRender final : public Component<FuzzRender, IQelDataTypeParseRender> {
 public:
  HRESULT Parse(const char16_t*, const char16_t*, const char16_t*, char16_t**, int32_t*) override { return E_FAIL; }
  // The reference and its type are ignored, so whatever is rendered comes out as the same markup.
  // The caller gets its own copy, cut at the first NUL unit because only c_str() is passed. In
  // mode 2 nothing fills markup, so the result is empty.
  HRESULT Render(const char16_t*, const char16_t*, const char16_t*, char16_t** text) override {
    *text = WideStrDup(markup.c_str());
    return S_OK;
  }
  HRESULT MultiParse(const char16_t*, const char16_t*, const char16_t*, uint32_t*, char16_t***, int32_t*) override {
    return E_FAIL;
  }
  HRESULT MultiRender(uint32_t, const char16_t* const*, const char16_t*, const char16_t*, char16_t**) override {
    return E_FAIL;
  }
  std::u16string markup;
};

class FuzzReportedResource final : public KardoRes::IReportedResource {
 public:
  CTitle* GetSearchTitle() override { return nullptr; }
  indexes::CArticleIndex* GetArticleIndex() override { return nullptr; }
  std::uint32_t GetTitleWord() override { return 0; }
  std::string GetMapName() override { return {}; }
  std::int32_t LookupReference(const unicode::ustring&, std::int32_t,
                               std::vector<SearchUtil::CArticleOffsetRange>*) override {
    // Reports nothing found and leaves the output ranges untouched.
    return 0;
  }
  void ReferencesAt(const unicode::ustring&, const SearchUtil::CArticleOffsetRange&,
                    std::vector<unicode::ustring>&) override {}
  unicode::ustring ReferenceForPosition(const SearchUtil::CArticleOffsetRange&) override { return u"page.7"; }
};

class FuzzContext final : public KardoRes::ISearchResultsContext {
 public:
  IUnknown* GetResourceDriver() override { return nullptr; }
  IQelDataTypeParseRender* QueryParseRender() override { return &render; }
  unicode::ustring GetDriverLanguage() override { return u"en"; }
  // Any id, known or not, opens the same resource. It is a member of the context, so the pointer
  // is good only while the context lives.
  KardoRes::IReportedResource* OpenResultResource(const unicode::ustring&) override { return &resource; }
  FuzzRender render;
  FuzzReportedResource resource;
};

void AddResult(ResourceResults& record, std::uint32_t article, std::uint16_t score, const char16_t* title,
               std::uint32_t hits) {
  KardoRes::SearchResult& result = record.GetResult(article, 0);
  result.score = score;
  result.title = title;
  result.language = u"en";
  // Five hits get the second arguments 0, 4, 8, 12 and 16 and the last arguments "0", "1", "2",
  // "0" and "1", so a last argument repeats from the fourth hit on.
  for (std::uint32_t n = 0; n < hits; ++n) result.AddHit(article, n * 4, 3, std::to_string(n % 3));
}

struct Fixture {
  Fixture() {
    auto alpha = std::make_unique<ResourceResults>(u"res.alpha");
    AddResult(*alpha, 1, 80, u"One & two", 2);
    AddResult(*alpha, 2, 40, u"\u0001bible.1.1.1", 1);
    AddResult(*alpha, 3, 95, u"", 5);
    alpha->Finish();
    auto beta = std::make_unique<ResourceResults>(u"res.beta");
    beta->SetSort(false);
    AddResult(*beta, 5, 7, u"Beta", 1);
    beta->Finish();
    results.Add(std::move(alpha));
    results.Add(std::move(beta));
    // Only res.alpha has a term list; res.beta has results but no terms.
    auto words = std::make_unique<KardoRes::TermListResourceData>(u"res.alpha");
    words->AddTerm(u"grace", 2);
    words->AddTerm(u"", 3);
    words->Finish();
    terms.Add(std::move(words));
  }
  KardoRes::SearchResults results;
  KardoRes::TermListResults terms;
};

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(search_results_reporter)(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 16384) return 0;
  // Built on the first call and shared by all later ones, whereas the context and reporter are
  // made anew for each input.
  static Fixture fixture;
  FuzzContext context;
  const std::uint8_t mode = data[0] % 3;
  if (mode < 2) {
    std::string text = "<qel-search-results>";
    text.append(reinterpret_cast<const char*>(data + 1), size - 1);
    text += "</qel-search-results>";
    // Each byte becomes one unit here, while the XML parser reads the same bytes as UTF-8: C3 A9
    // is two units in the markup but one character in the request.
    for (std::size_t i = 1; i < size; ++i) context.render.markup.push_back(static_cast<char16_t>(data[i]));
    XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(text.data(), static_cast<int>(text.size()), 0);
    if (document.IsNull()) return 0;
    XmlDom::XmlElement root = document.GetDocumentElement();
    // Gathered before any is filled, so the sibling walk does not depend on what filling does to
    // the tree.
    std::vector<XmlDom::XmlNode> requests;
    for (XmlDom::XmlNode child = root.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
      // Node type 1 is an element; text and comments between requests are skipped, as each kept
      // node is wrapped as an XmlElement below.
      if (child.GetNodeType() == 1) requests.push_back(child);
    }
    // The reporter of one call, as the search object makes it.
    KardoRes::CKardoSearchResultsReporter reporter(&fixture.results, &fixture.terms, mode == 1);
    reporter.Bind(&context);
    for (const XmlDom::XmlNode& request : requests) reporter.FillRequest(XmlDom::XmlElement(request));
    (void)root.GetXml();
    return 0;
  }
  // Starting with one empty name means n separators give n + 1 names, and an input of just the
  // mode byte asks for one empty name.
  std::vector<std::u16string> names(1);
  // An odd last byte is dropped.
  for (std::size_t i = 1; i + 1 < size; i += 2) {
    const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (unit == u'\n') {
      names.emplace_back();
    } else {
      names.back().push_back(unit);
    }
  }
  std::vector<const char16_t*> pointers;
  // Taken only once all names are complete, since growing the vector or a string can move the
  // characters.
  for (const std::u16string& name : names) pointers.push_back(name.c_str());
  KardoRes::CKardoSearchResultsReporter reporter(&fixture.results, &fixture.terms, false);
  reporter.Bind(&context);
  for (const char16_t* resource : {u"res.alpha", u"res.beta"}) {
    // One slot per name and result, so three names need 12. The window of four exceeds both
    // resources, which hold three results and one; slots left unwritten stay null, which delete[]
    // accepts.
    std::vector<char16_t*> values(pointers.size() * 4, nullptr);
    reporter.GetResultData(resource, static_cast<std::uint32_t>(pointers.size()), pointers.data(), 0, 4,
                           values.data());
    for (char16_t* value : values) delete[] value;
  }
  return 0;
}
