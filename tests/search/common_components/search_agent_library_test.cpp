// The search agent over the library's own librarian: as the system is
// built no driver or resource offers a search factory, so the agent makes
// nothing; with a factory given to the driver (or to each resource) it
// runs the resource search object of our format and reads its results.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/com/class_registry.h"
#include "core/com/not_provided.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/librarian.h"
#include "core/interfaces/search.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "library/common_components.h"
#include "search/agent/qel_search_agent.h"
#include "support/english_default_locale.h"
#include "tarnwell_library.h"

namespace {

using tarnwell_test::kKjvId;
using tarnwell_test::kToyOneId;
using tarnwell_test::kToyTwoId;
using tarnwell_test::kUnknownId;

constexpr char kAgentLibrarian[] = "Tests.AgentLibrarian";

// Makes the resource search object of our format by its ProgID.
class KardoSearchFactory final : public Component<KardoSearchFactory, IQelResourceSearchFactory> {
 public:
  HRESULT CreateSearch(InterfaceId iid, void** out) override {
    *out = nullptr;
    ++made;
    std::unique_ptr<IUnknown> search(CreateObjectByName(GetClassRegistry(), CLSID_KardoRes_KardoResourceSearch));
    if (search == nullptr) return E_FAIL;
    const HRESULT hr = search->QueryInterface(iid, out);
    if (*out != nullptr) search.release();
    return hr;
  }
  int made = 0;
};

// The library's librarian, except that the driver it hands out, or each
// resource it opens, is the factory above.
class FactoryLibrarian final : public Component<FactoryLibrarian, IQelLibrarian, IQelLibrarianResourceInfo>,
                               public NotProvidedSlots<kAgentLibrarian, IQelLibrarian> {
 public:
  explicit FactoryLibrarian(bool perResource) : perResource_(perResource) {}
  HRESULT Initialize(IUnknown*) override { return S_OK; }
  HRESULT GetLibraryUser(InterfaceId iid, void** out) override { return Real()->GetLibraryUser(iid, out); }
  HRESULT GetResourceDriver(const char16_t* name, InterfaceId iid, void** out) override {
    if (perResource_) return Real()->GetResourceDriver(name, iid, out);
    return factory.QueryInterface(iid, out);
  }
  HRESULT OpenResource(const char16_t* id, InterfaceId iid, void** out) override {
    if (!perResource_) return Real()->OpenResource(id, iid, out);
    // Known to the catalogue: the agent gets a factory of its own for it.
    WideStrArrayHolder driver;
    if (Real()->GetResourceDriverId(id, driver.receive()) != S_OK || driver.get() == nullptr) return S_FALSE;
    opened_.push_back(std::make_unique<KardoSearchFactory>());
    return opened_.back()->QueryInterface(iid, out);
  }
  HRESULT GetResourceDriverId(const char16_t* id, char16_t** driver) override {
    return Real()->GetResourceDriverId(id, driver);
  }
  HRESULT GetResourceTitles(const char16_t* id, char16_t** title, char16_t** sortTitle) override {
    return Real()->GetResourceTitles(id, title, sortTitle);
  }
  HRESULT GetResourceAvailability(std::uint32_t count, const char16_t* const* ids, std::uint8_t* out) override {
    return Info()->GetResourceAvailability(count, ids, out);
  }
  HRESULT GetResources(std::uint32_t count, const char16_t* const* ids, InterfaceId iid, void** out) override {
    return Info()->GetResources(count, ids, iid, out);
  }
  HRESULT FindResources(XmlDom::XmlElement* filter, InterfaceId iid, void** out) override {
    return Info()->FindResources(filter, iid, out);
  }
  HRESULT GetResourceId(const char16_t* id, char16_t** stored) override { return Info()->GetResourceId(id, stored); }

  KardoSearchFactory factory;

 private:
  static IQelLibrarian* Real() { return GetLibrarian(); }
  static IQelLibrarianResourceInfo* Info() { return InterfaceCast<IQelLibrarianResourceInfo>(GetLibrarian()); }
  bool perResource_;
  // Like a driver, the librarian keeps what it opened.
  std::vector<std::unique_ptr<KardoSearchFactory>> opened_;
};

std::string Narrow(const char16_t* text) {
  return text == nullptr ? std::string() : UnicodeRangeToUTF8(std::u16string_view(text));
}

class SearchAgentLibrary : public testing::Test {
 protected:
  SearchAgentLibrary() : object_(CreateObjectByName(GetClassRegistry(), "SearchAgent.QelSearchAgent")) {
    agent = dynamic_cast<SearchAgent::CQelSearchAgent*>(object_.get());
  }

  HRESULT Start(IUnknown* librarian, const std::string& range, const std::string& word = "God") {
    std::string xml = "<qel-search-query>" + tarnwell_test::WordQuery(word) + "<range>" + range +
                      "</range></qel-search-query>";
    query = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
    root = query.GetDocumentElement();
    EXPECT_EQ(agent->SetLibrarian(librarian), S_OK);
    EXPECT_EQ(agent->SetQuery(&root), S_OK);
    return agent->Start();
  }

  static std::string Resource(const std::string& id) {
    return "<resource resource-id=\"" + id + "\" driver=\"KardoRes.KardoResourceDriver\"/>";
  }

  // Waits until every search object has finished.
  void WaitForTheEnd() {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::int32_t state = -1;
    while (std::chrono::steady_clock::now() < limit) {
      ASSERT_EQ(agent->GetState(&state), S_OK);
      if (state == kResourceSearchFinished) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(state, kResourceSearchFinished);
  }

  std::pair<std::uint32_t, std::uint32_t> ResourceCounts(const std::string& id) {
    const unicode::ustring wide = UTF8ToUString(id.data(), id.size());
    std::uint32_t r = 0;
    std::uint32_t h = 0;
    EXPECT_EQ(agent->GetResourceCounts(wide.c_str(), &r, &h), S_OK);
    return {r, h};
  }

  vestamar::test::EnglishDefaultLocale english_;
  std::unique_ptr<IUnknown> object_;
  SearchAgent::CQelSearchAgent* agent = nullptr;
  XmlDom::XmlDocument query;
  XmlDom::XmlElement root;
};

TEST_F(SearchAgentLibrary, WithoutAFactoryNothingIsSearched) {
  EXPECT_EQ(Start(GetLibrarian(), Resource(kKjvId) + Resource(kToyTwoId) + Resource(kUnknownId)), S_OK);
  EXPECT_TRUE(agent->Entries().empty());
  std::int32_t state = 0;
  EXPECT_EQ(agent->GetState(&state), S_OK);
  EXPECT_EQ(state, 4);
  std::uint32_t results = 7;
  std::uint32_t hits = 7;
  EXPECT_EQ(agent->GetCounts(&results, &hits), S_OK);
  EXPECT_EQ(results, 0u);
  EXPECT_EQ(hits, 0u);
}

TEST_F(SearchAgentLibrary, AFilterExpandsThroughTheLibrarian) {
  EXPECT_EQ(Start(GetLibrarian(), "<resource-filter/>"), S_OK);
  // Every resource the catalogue lists is added, under the librarian's
  // name of its driver.
  const XmlDom::XmlElement kjv(
      root.SelectSingleNode(("range/resource[@resource-id='" + std::string(kKjvId) + "']").c_str()));
  ASSERT_FALSE(kjv.IsNull()) << root.GetXml().chars();
  EXPECT_STREQ(kjv.GetAttribute("driver").chars(), "KardoRes.KardoResourceDriver");
  EXPECT_TRUE(agent->Entries().empty());
}

TEST_F(SearchAgentLibrary, ADriverFactoryRunsOneSearchOverItsResources) {
  FactoryLibrarian librarian(false);
  ASSERT_EQ(Start(static_cast<IQelLibrarian*>(&librarian),
                  Resource(kToyTwoId) + Resource(kUnknownId) + Resource(kToyOneId)),
            S_OK);
  EXPECT_EQ(librarian.factory.made, 1);
  ASSERT_EQ(agent->Entries().size(), 1u);
  WaitForTheEnd();
  std::uint32_t results = 0;
  std::uint32_t hits = 0;
  ASSERT_EQ(agent->GetCounts(&results, &hits), S_OK);
  const auto [twoResults, twoHits] = ResourceCounts(kToyTwoId);
  const auto [oneResults, oneHits] = ResourceCounts(kToyOneId);
  EXPECT_GT(twoResults, 0u);
  EXPECT_EQ(results, twoResults + oneResults);
  EXPECT_EQ(hits, twoHits + oneHits);

  // Through the agent's template: the counts of one resource.
  std::string xml = "<qel-search-results><results resource=\"" + std::string(kToyTwoId) +
                    "\" count=\"\"><result index=\"0\" article=\"\"/></results></qel-search-results>";
  XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
  XmlDom::XmlElement template_ = document.GetDocumentElement();
  ASSERT_EQ(agent->GetResults(&template_), S_OK);
  const std::string filled = template_.GetXml().chars();
  EXPECT_NE(filled.find("count=\"" + std::to_string(twoResults) + "\""), std::string::npos) << filled;
  EXPECT_NE(filled.find("article=\"HVR-AOL:"), std::string::npos) << filled;

  const char16_t* names[] = {u"article"};
  char16_t* values[1] = {nullptr};
  const unicode::ustring wide = UTF8ToUString(kToyTwoId, std::strlen(kToyTwoId));
  ASSERT_EQ(agent->GetResultData(wide.c_str(), 1, names, 0, 1, values, 0), S_OK);
  const WideStrArrayHolder held(values[0]);
  EXPECT_EQ(Narrow(values[0]).rfind("HVR-AOL:", 0), 0u) << Narrow(values[0]);
}

// Two per-resource objects, each given the query narrowed to its own
// resource: each resource is counted once, and the merged counts are what
// one driver-wide search over both finds. (Handed the whole range, each
// object searched both resources and the merged counts doubled.)
TEST_F(SearchAgentLibrary, ResourceFactoriesEachSearchTheirOwnResource) {
  FactoryLibrarian driverWide(false);
  ASSERT_EQ(Start(static_cast<IQelLibrarian*>(&driverWide), Resource(kToyOneId) + Resource(kToyTwoId)), S_OK);
  WaitForTheEnd();
  std::uint32_t singleResults = 0;
  std::uint32_t singleHits = 0;
  ASSERT_EQ(agent->GetCounts(&singleResults, &singleHits), S_OK);

  FactoryLibrarian librarian(true);
  ASSERT_EQ(Start(static_cast<IQelLibrarian*>(&librarian), Resource(kToyOneId) + Resource(kToyTwoId)), S_OK);
  ASSERT_EQ(agent->Entries().size(), 2u);
  WaitForTheEnd();
  std::uint32_t results = 0;
  std::uint32_t hits = 0;
  ASSERT_EQ(agent->GetCounts(&results, &hits), S_OK);
  const auto one = ResourceCounts(kToyOneId);
  const auto two = ResourceCounts(kToyTwoId);
  EXPECT_GT(one.first, 0u);
  EXPECT_EQ(one, two) << "the same corpus finds the same";
  EXPECT_EQ(results, one.first + two.first);
  EXPECT_EQ(hits, one.second + two.second);
  EXPECT_EQ(results, singleResults);
  EXPECT_EQ(hits, singleHits);
  // Each object's query names its own resource only; the agent's query keeps both.
  for (const SearchAgent::SearchEntry& entry : agent->Entries()) {
    const XmlDom::XmlNodeList named = entry.queryHandle->SelectNodes("range//resource/@resource-id");
    ASSERT_EQ(named.GetLength(), 1u);
    EXPECT_EQ(std::string(XmlDom::XmlAttr(named.GetItem(0)).GetValue().chars()), Narrow(entry.resourceId.c_str()));
  }
  EXPECT_EQ(root.SelectNodes("range//resource").GetLength(), 2u);
  // The run table reaches each object: two runs, one per object.
  ASSERT_EQ(agent->Segments().size(), 3u);
  EXPECT_EQ(agent->Segments()[1].searchIndex, 0u);
  EXPECT_EQ(agent->Segments()[2].searchIndex, 1u);
}

// The flags word of GetResults is passed on to nothing: any flags give the
// same filled document.
TEST_F(SearchAgentLibrary, GetResultsFlagsChangeNothing) {
  FactoryLibrarian librarian(true);
  ASSERT_EQ(Start(static_cast<IQelLibrarian*>(&librarian), Resource(kToyOneId) + Resource(kToyTwoId)), S_OK);
  WaitForTheEnd();
  std::string xml =
      "<qel-search-results><results count=\"\" hit-count=\"\"><result index=\"0\" article=\"\"/>"
      "</results><results resource=\"" +
      std::string(kToyTwoId) +
      "\" count=\"\"><result index=\"0\" article=\"\"/><result index=\"1\" article=\"\"/>"
      "</results></qel-search-results>";
  XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
  XmlDom::XmlElement request = document.GetDocumentElement();
  std::vector<std::string> filled;
  for (const std::uint32_t flags : {0u, 1u, 0x80000000u, 0xFFFFFFFFu}) {
    XmlDom::XmlElement* answer = nullptr;
    ASSERT_EQ(agent->GetResults(&request, flags, &answer), S_OK) << flags;
    ASSERT_NE(answer, nullptr);
    const std::unique_ptr<XmlDom::XmlElement> held(answer);
    filled.push_back(held->GetXml().chars());
  }
  EXPECT_NE(filled[0].find("article=\"HVR-AOL:"), std::string::npos) << filled[0];
  for (const std::string& one : filled) EXPECT_EQ(one, filled[0]);
}

}  // namespace
