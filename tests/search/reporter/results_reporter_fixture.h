// Hand-filled results of two resources for the results reporter: "res.alpha"
// with scores, titles of every kind and an article index behind it, and
// "res.beta" stored without scores; term lists of the same two; a context
// double whose parse-render service and resources the tests choose.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/com/component.h"
#include "core/com/wide_str.h"
#include "core/interfaces/datatypes.h"
#include "core/xml/xml_dom.h"
#include "indexes/article/article_index.h"
#include "indexes/loaded_index_file.h"
#include "search/reporter/search_results_context.h"
#include "search/reporter/search_results_reporter.h"
#include "search/results/search_results.h"
#include "search/results/term_list_results.h"
#include "support/article_index_writer.h"

namespace reporter_test {

using KardoRes::ResourceResults;
using KardoRes::SearchResult;
using SearchUtil::CArticleOffsetRange;

struct HitPlace {
  std::uint32_t article;
  std::uint32_t offset;
  std::uint32_t length;
  std::vector<std::int32_t> terms;
};

inline SearchResult& AddResult(ResourceResults& record, std::uint32_t article, std::uint32_t offset,
                               std::uint16_t score, std::u16string title, std::u16string language,
                               const std::vector<HitPlace>& hits) {
  SearchResult& result = record.GetResult(article, offset);
  result.score = score;
  result.title = unicode::ustring(title.c_str());
  result.language = unicode::ustring(language.c_str());
  for (const HitPlace& hit : hits) {
    for (std::int32_t term : hit.terms) result.AddHit(hit.article, hit.offset, hit.length, std::to_string(term));
  }
  return result;
}

// alpha, in place order: (1,0) score 80 "Grace & truth" in "en", two hits;
// (2,0) score 40, the encoded reference Gen 1:1, one hit; (3,10) score 95,
// no stored title, five hits. In score order: (3,10), (1,0), (2,0).
// beta, without scores: (5,0) "Beta <one>", one hit; (6,3) no title, one hit.
// Totals: 5 results, 10 hits.
inline void FillTwoResources(KardoRes::SearchResults& results) {
  auto alpha = std::make_unique<ResourceResults>(u"res.alpha");
  AddResult(*alpha, 1, 0, 80, u"Grace & truth", u"en", {{1, 5, 3, {1}}, {1, 9, 2, {2, 3}}});
  AddResult(*alpha, 2, 0, 40, u"\u0001bible.1.1.1", u"", {{2, 4, 5, {1}}});
  AddResult(*alpha, 3, 10, 95, u"", u"",
            {{3, 12, 4, {2}}, {3, 20, 1, {1}}, {3, 30, 2, {3}}, {3, 40, 2, {1, 2}}, {3, 50, 1, {4}}});
  alpha->Finish();
  auto beta = std::make_unique<ResourceResults>(u"res.beta");
  beta->SetSort(false);
  AddResult(*beta, 5, 0, 7, u"Beta <one>", u"", {{5, 1, 2, {1}}});
  AddResult(*beta, 6, 3, 9, u"", u"", {{6, 3, 1, {1}}});
  beta->Finish();
  results.Add(std::move(alpha));
  results.Add(std::move(beta));
}

// alpha: "grace" (text), "logos" (topic), a term without text, "zeta" of an
// unknown type; beta: "amen" (reference). Four terms with text.
inline void FillTwoTermLists(KardoRes::TermListResults& terms) {
  auto alpha = std::make_unique<KardoRes::TermListResourceData>(u"res.alpha");
  alpha->AddTerm(u"grace", 2);
  alpha->AddTerm(u"logos", 3);
  alpha->AddTerm(u"", 2);
  alpha->AddTerm(u"zeta", 7);
  alpha->Finish();
  auto beta = std::make_unique<KardoRes::TermListResourceData>(u"res.beta");
  beta->AddTerm(u"amen", 1);
  beta->Finish();
  terms.Add(std::move(alpha));
  terms.Add(std::move(beta));
}

// The outline the article index writer takes, and one heading of it.
template <class F>
struct WriterOutline;
template <class R, class W, class O>
struct WriterOutline<R (*)(W, O)> {
  using type = std::remove_cvref_t<O>;
};
using Outline = WriterOutline<decltype(&vestamar::test::addArticleIndex)>::type;
using Heading = decltype(Outline::headers)::value_type;

// Articles 0 to 6; article 3 begins under the heading "Psalms".
inline Outline AlphaOutline() {
  Outline outline;
  outline.articleCount = 7;
  Heading front;
  front.article = 0;
  front.title = u"Front";
  Heading psalms;
  psalms.article = 3;
  psalms.title = u"Psalms";
  outline.headers = {front, psalms};
  outline.articleToHdr = std::vector<std::int32_t>{0, 0, 0, 1, 1, 1, 1};
  return outline;
}

// A resource with an article index, a reference at article 3 (or a failure
// when asked to throw) and nothing else.
class ResourceDouble : public KardoRes::IReportedResource {
 public:
  ResourceDouble() : file_(Build()) { index_.Open(nullptr, &file_.file, "\\"); }

  CTitle* GetSearchTitle() override { return nullptr; }
  indexes::CArticleIndex* GetArticleIndex() override { return &index_; }
  std::uint32_t GetTitleWord() override { return 0; }
  std::string GetMapName() override { return {}; }
  std::int32_t LookupReference(const unicode::ustring&, std::int32_t, std::vector<CArticleOffsetRange>*) override {
    return 0;
  }
  void ReferencesAt(const unicode::ustring&, const CArticleOffsetRange&, std::vector<unicode::ustring>&) override {}
  unicode::ustring ReferenceForPosition(const CArticleOffsetRange& place) override {
    if (throwOnReference) throw std::runtime_error("reference look-up broke");
    asked.push_back(place);
    return place.StartArticle() == 3 ? unicode::ustring(u"page.12") : unicode::ustring();
  }

  bool throwOnReference = false;
  std::vector<CArticleOffsetRange> asked;

 private:
  static vestamar::test::IndexFileWriter Build() {
    vestamar::test::IndexFileWriter writer;
    vestamar::test::addArticleIndex(writer, AlphaOutline());
    return writer;
  }
  indexes::testing::LoadedIndexFile file_;
  indexes::CArticleIndex index_;
};

// A parse-render service that renders a reference as the given markup, or
// fails.
class RenderDouble final : public Component<RenderDouble, IQelDataTypeParseRender> {
 public:
  HRESULT Parse(const char16_t*, const char16_t*, const char16_t*, char16_t**, int32_t*) override { return E_FAIL; }
  HRESULT Render(const char16_t* reference, const char16_t* language, const char16_t* style, char16_t** text) override {
    renders.emplace_back(std::u16string(reference) + u"|" + language + u"|" + style);
    if (markup.empty()) return E_FAIL;
    *text = WideStrDup(markup.c_str());
    return S_OK;
  }
  HRESULT MultiParse(const char16_t*, const char16_t*, const char16_t*, uint32_t*, char16_t***, int32_t*) override {
    return E_FAIL;
  }
  HRESULT MultiRender(uint32_t, const char16_t* const*, const char16_t*, const char16_t*, char16_t**) override {
    return E_FAIL;
  }

  std::u16string markup;  // empty: Render fails
  std::vector<std::u16string> renders;
};

class ContextDouble : public KardoRes::ISearchResultsContext {
 public:
  IUnknown* GetResourceDriver() override { return nullptr; }
  IQelDataTypeParseRender* QueryParseRender() override {
    ++serviceRequests;
    return parseRender;
  }
  unicode::ustring GetDriverLanguage() override { return unicode::ustring(language.c_str()); }
  KardoRes::IReportedResource* OpenResultResource(const unicode::ustring& identifier) override {
    opened.emplace_back(identifier.view());
    return identifier.view() == u"res.alpha" ? &alpha : nullptr;
  }

  IQelDataTypeParseRender* parseRender = nullptr;
  std::u16string language;
  ResourceDouble alpha;
  std::vector<std::u16string> opened;
  int serviceRequests = 0;
};

// The document's root after its one request child was filled.
struct Filled {
  std::string xml;
  HRESULT answer = S_OK;
};

inline Filled FillDocument(KardoRes::CKardoSearchResultsReporter& reporter, const std::string& request) {
  std::string text = "<qel-search-results>" + request + "</qel-search-results>";
  XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(text.data(), static_cast<int>(text.size()), 0);
  EXPECT_FALSE(document.IsNull()) << request;
  if (document.IsNull()) return {};
  XmlDom::XmlElement root = document.GetDocumentElement();
  Filled filled;
  filled.answer = reporter.FillRequest(XmlDom::XmlElement(root.GetFirstChild()));
  const XmlDom::XmlString xml = root.GetXml();
  filled.xml = xml.IsNull() ? std::string() : std::string(xml.chars());
  const std::string open = "<qel-search-results>";
  const std::string close = "</qel-search-results>";
  if (filled.xml.rfind(open, 0) == 0 && filled.xml.size() >= open.size() + close.size()) {
    filled.xml = filled.xml.substr(open.size(), filled.xml.size() - open.size() - close.size());
  }
  return filled;
}

}  // namespace reporter_test
