// Doubles around the search agent: search objects that record what they are
// asked and fill result templates in a way a test can read back, drivers and
// resources with or without a search factory, and a librarian that knows
// resources, their drivers and the lists its resource filters select.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/com/component.h"
#include "core/com/not_provided.h"
#include "core/com/wide_str.h"
#include "core/interfaces/librarian.h"
#include "core/interfaces/search.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"

namespace search_agent_testing {

// What one search object saw; outlives the object, which the agent deletes.
struct SearchRecord {
  // MakeSearch sets this after copying any preset, so a preset need not fill it in. It is also the
  // prefix of each entry in World::calls, as in "b1#1.Start".
  std::string name;
  // GetState reports this number as it is. Start, Pause and Stop do not move it, so a test that
  // wants another state writes it here.
  std::int32_t state = 1;
  std::uint32_t results = 0;
  std::uint32_t hits = 0;
  HRESULT startAnswer = S_OK;
  HRESULT pauseAnswer = S_OK;
  HRESULT continueAnswer = S_OK;
  HRESULT stopAnswer = S_OK;
  HRESULT countsAnswer = S_OK;
  // E_NOTIMPL sends the agent to its own template.
  HRESULT exAnswer = S_OK;
  // Bare call names for this object alone; World::calls holds the same calls with the object's
  // name in front.
  std::vector<std::string> calls;
  std::string queryTag;
  int resultsAsked = 0;
  // Set by the FakeSearch destructor and still readable afterwards, because World::made shares
  // ownership of the record.
  bool deleted = false;
};

// Log of every call in order, over all search objects.
struct World {
  std::vector<std::string> calls;
  // In order of creation, with objects that are already deleted still listed.
  std::vector<std::shared_ptr<SearchRecord>> made;
  // Settings of the next objects made, by maker name.
  std::map<std::string, SearchRecord> settings;
  // Gives the oldest record of that name. Names can repeat: every OpenResource makes a new
  // FactoryDouble that counts from 1 again, so two starts over b1 both make a "b1#1". Use the
  // index into `made` to reach the later one.
  std::shared_ptr<SearchRecord> Find(const std::string& name) const {
    for (const auto& record : made)
      if (record->name == name) return record;
    return nullptr;
  }
};

// Null and empty text both come back as "", so a test that must tell them apart has to compare the
// pointer itself.
inline std::string Utf8(const char16_t* text) {
  return text != nullptr ? UnicodeRangeToUTF8(std::u16string_view(text)) : std::string();
}

// Fills a template simply enough to check: "count" and "hit-count" of every
// "results" get its own totals; under a "results" naming a resource, each
// "result" copy with a local window is written out as one "result" per
// index (article "a<i>", score, the children asked for, "by" its name).
class FakeSearch final
    : public Component<FakeSearch, IQelResourceSearch, IQelResourceSearchQuery, IQelResourceSearchResults,
                       IQelResourceSearchResultsEx> {
 public:
  FakeSearch(World& world, std::shared_ptr<SearchRecord> record) : world_(world), record_(std::move(record)) {}
  ~FakeSearch() override { record_->deleted = true; }

  // Not logged, so tests can compare the whole call list without depending on how often the agent
  // polls the state.
  HRESULT GetState(std::int32_t* state) override {
    *state = record_->state;
    return S_OK;
  }
  // Note logs before it hands back the answer, so a call set up to fail still shows in the lists.
  HRESULT Start() override { return Note("Start", record_->startAnswer); }
  HRESULT Pause() override { return Note("Pause", record_->pauseAnswer); }
  HRESULT Continue() override { return Note("Continue", record_->continueAnswer); }
  HRESULT Stop() override { return Note("Stop", record_->stopAnswer); }
  HRESULT Reset() override { return Note("Reset", S_OK); }
  HRESULT GetQuery(std::uint32_t, XmlDom::XmlElement** query) override {
    *query = nullptr;
    return S_OK;
  }
  // Only the tag name is kept, so the record does not depend on how long the query element lives.
  HRESULT SetQuery(const XmlDom::XmlElement* query) override {
    record_->queryTag = query != nullptr ? query->GetTagName().chars() : "";
    return Note("SetQuery", S_OK);
  }
  // Both totals are written even when countsAnswer is a failure. Like GetState, this call leaves
  // no trace in the logs.
  HRESULT GetCounts(std::uint32_t* results, std::uint32_t* hits) override {
    *results = record_->results;
    *hits = record_->hits;
    return record_->countsAnswer;
  }
  HRESULT GetResults(XmlDom::XmlElement* root) override {
    // Counted apart from the log so that a test can set it back to 0 between cases without losing
    // the call history.
    ++record_->resultsAsked;
    Note("GetResults", S_OK);
    for (XmlDom::XmlNode node = root->GetFirstChild(); !node.IsNull(); node = node.GetNextSibling()) {
      // Node type 1 is an element in the DOM; text and comments between the "results" are passed
      // over.
      if (node.GetNodeType() != 1) continue;
      XmlDom::XmlElement results(node);
      if (results.HasAttribute("count")) results.SetAttribute("count", std::to_string(record_->results).c_str());
      if (results.HasAttribute("hit-count")) results.SetAttribute("hit-count", std::to_string(record_->hits).c_str());
      // Collected before any row is written: WriteRows inserts siblings and removes the request,
      // which would upset a walk still going through the same child list.
      std::vector<XmlDom::XmlElement> children;
      for (XmlDom::XmlNode c = results.GetFirstChild(); !c.IsNull(); c = c.GetNextSibling())
        if (c.GetNodeType() == 1) children.emplace_back(c);
      // Without a resource name the windows stay exactly as the agent cut them, and that is what
      // the window tests compare.
      if (!results.HasAttribute("resource")) continue;
      for (XmlDom::XmlElement child : children) {
        if (child.HasAttribute("driver-index") || child.HasAttribute("resource-index")) WriteRows(results, child);
      }
    }
    return S_OK;
  }
  HRESULT GetResultResources(std::uint32_t* count, char16_t*** ids) override {
    *count = 0;
    *ids = nullptr;
    return E_NOTIMPL;
  }
  // The identifier is ignored, since a record holds one pair of totals. When exAnswer is not S_OK
  // the out values are left untouched.
  HRESULT GetResourceCounts(const char16_t*, std::uint32_t* results, std::uint32_t* hits) override {
    Note("GetResourceCounts", S_OK);
    if (record_->exAnswer != S_OK) return record_->exAnswer;
    *results = record_->results;
    *hits = record_->hits;
    return S_OK;
  }
  HRESULT GetResultData(const char16_t*, std::uint32_t nameCount, const char16_t* const*, std::uint32_t first,
                        std::uint32_t count, char16_t** values, std::uint32_t) override {
    Note("GetResultData", S_OK);
    if (record_->exAnswer != S_OK) return record_->exAnswer;
    // Row by row, with all names of one row side by side. With two names, first 1 and count 2,
    // values[3] is row 1, name 1, which reads "ex2.1".
    for (std::uint32_t row = 0; row < count; ++row)
      for (std::uint32_t n = 0; n < nameCount; ++n)
        values[row * nameCount + n] = NewWideText("ex" + std::to_string(first + row) + "." + std::to_string(n));
    return S_OK;
  }

 private:
  HRESULT Note(const char* call, HRESULT answer) {
    record_->calls.emplace_back(call);
    world_.calls.push_back(record_->name + "." + call);
    return answer;
  }

  // The rows of a window "A" or "A-B" as the reporter writes them.
  void WriteRows(XmlDom::XmlElement& results, XmlDom::XmlElement& request) {
    // A "resource-index" wins over a "driver-index" when a request carries both.
    XmlDom::XmlString window = request.GetAttribute("resource-index");
    if (window.IsNull()) window = request.GetAttribute("driver-index");
    // Read leniently and cut short: the fuzz program hands it any window.
    const char* at = window.chars();
    // Moves the shared pointer past all digits, but stops adding them once the value has reached
    // 100000, so it cannot overflow: "1234567" gives 123456, with the 7 read and dropped.
    auto number = [&at] {
      unsigned value = 0;
      for (; *at >= '0' && *at <= '9'; ++at) value = value < 100000 ? value * 10 + unsigned(*at - '0') : value;
      return value;
    };
    const unsigned first = number();
    // "2-4" gives rows 2 to 4, and "5" or a reversed "5-3" gives row 5 alone. At most 64 rows are
    // written: "0-500" ends at 63.
    const unsigned last = *at == '-' ? (++at, std::max(first, std::min(number(), first + 63))) : first;
    XmlDom::XmlDocument document = results.GetOwnerDocument();
    for (unsigned i = first; i <= last; ++i) {
      XmlDom::XmlElement row = document.CreateElement("result");
      row.SetAttribute("by", record_->name.c_str());
      if (request.HasAttribute("article")) row.SetAttribute("article", ("a" + std::to_string(i)).c_str());
      if (request.HasAttribute("score")) row.SetAttribute("score", std::to_string(100 - i).c_str());
      for (XmlDom::XmlNode c = request.GetFirstChild(); !c.IsNull(); c = c.GetNextSibling()) {
        XmlDom::XmlElement asked(c);
        const std::string tag = asked.GetTagName().chars();
        XmlDom::XmlElement made = document.CreateElement(tag.c_str());
        // Copied so that children with the same tag but different types can still be told apart in
        // a row.
        if (asked.HasAttribute("type")) made.SetAttribute("type", asked.GetAttribute("type"));
        if (tag == "title") {
          // The quote would end a single-quoted attribute if it were written out raw, so a reader
          // that builds markup from this value has to escape it.
          made.SetAttribute("xml:lang", "en' onload='x");
          // An element inside the title instead of plain text, so a reader that keeps only the
          // text would lose the "b".
          XmlDom::XmlElement bold = document.CreateElement("b");
          bold.AppendChild(document.CreateTextNode(("T" + std::to_string(i)).c_str()));
          made.AppendChild(bold);
        } else if (tag == "reference") {
          made.AppendChild(document.CreateTextNode(("r" + std::to_string(i)).c_str()));
        } else if (tag == "hits") {
          // One more than the index, so the row at index 1 reports 2 and cannot be mistaken for
          // its own index.
          if (asked.HasAttribute("hit-count")) made.SetAttribute("hit-count", std::to_string(i + 1).c_str());
          if (asked.HasAttribute("name")) {
            made.SetAttribute("name", asked.GetAttribute("name"));
            // Two positions for each row, so a test sees how several hits are joined: index 1 has
            // "1:0" and "1:1".
            for (unsigned h = 0; h < 2; ++h) {
              XmlDom::XmlElement hit = document.CreateElement("hit");
              hit.SetAttribute("pos", (std::to_string(i) + ":" + std::to_string(h)).c_str());
              made.AppendChild(hit);
            }
          }
        }
        // A tag that none of the branches knows is still added, as an empty element.
        row.AppendChild(made);
      }
      // Inserting before the request keeps the rows in ascending order at the place where the
      // request stood.
      results.InsertBefore(row, request);
    }
    // Has to come last: until here the request is both the insertion point and the source of the
    // children asked for.
    results.RemoveChild(request);
  }

  World& world_;
  std::shared_ptr<SearchRecord> record_;
};

// Records the object in World::made and returns it as a raw pointer for the caller to own.
inline IUnknown* MakeSearch(World& world, const std::string& name) {
  auto record = std::make_shared<SearchRecord>();
  const auto preset = world.settings.find(name);
  // A copy, so changing the settings later does not touch objects already made. The name is set
  // afterwards because the copy overwrites it.
  if (preset != world.settings.end()) *record = preset->second;
  record->name = name;
  world.made.push_back(record);
  return static_cast<IQelResourceSearch*>(new FakeSearch(world, record));
}

// A driver or resource with a search factory; each object it makes is
// named after it, with a running number.
class FactoryDouble final : public Component<FactoryDouble, IQelResourceSearchFactory> {
 public:
  FactoryDouble(World& world, std::string name) : world_(world), name_(std::move(name)) {}
  HRESULT CreateSearch(InterfaceId iid, void** out) override {
    *out = nullptr;
    // Leaves before the counter moves, so a failed request uses up no number and the next object
    // of a fresh factory is still "#1".
    if (fail) return E_FAIL;
    IUnknown* made = MakeSearch(world_, name_ + "#" + std::to_string(++made_));
    return made->QueryInterface(iid, out);
  }
  bool fail = false;

 private:
  World& world_;
  std::string name_;
  int made_ = 0;
};

// Offers no search factory, which makes it the driver or resource that the agent cannot search
// through directly.
class PlainDouble final : public Component<PlainDouble> {};

// Named arrays because a string literal cannot be a template argument, and NotProvidedSlots takes
// its name as one.
inline constexpr char kAgentFakeLibrarian[] = "Tests.AgentFakeLibrarian";
inline constexpr char kAgentFakeResources[] = "Tests.AgentFakeResources";

class FakeResourceList final : public Component<FakeResourceList, IQelLibrarianResources>,
                               public NotProvidedSlots<kAgentFakeResources, IQelLibrarianResources> {
 public:
  // Each pair is a resource identifier followed by its driver identifier.
  explicit FakeResourceList(std::vector<std::pair<std::u16string, std::u16string>> items) : items_(std::move(items)) {}
  HRESULT GetCount(std::uint32_t* count) override {
    *count = static_cast<std::uint32_t>(items_.size());
    return S_OK;
  }
  // Stops at the end of the list and still answers S_OK; slots beyond it are not written.
  HRESULT GetResourceIds(std::uint32_t first, std::uint32_t count, char16_t** ids) override {
    for (std::uint32_t i = 0; i < count && first + i < items_.size(); ++i) ids[i] = WideStrDup(items_[first + i].first.c_str());
    return S_OK;
  }
  HRESULT GetResourceDriverIds(std::uint32_t first, std::uint32_t count, char16_t** ids) override {
    for (std::uint32_t i = 0; i < count && first + i < items_.size(); ++i) ids[i] = WideStrDup(items_[first + i].second.c_str());
    return S_OK;
  }
  HRESULT GetLocations(std::uint32_t, std::uint32_t, IUnknown**) override { return E_NOTIMPL; }

 private:
  std::vector<std::pair<std::u16string, std::u16string>> items_;
};

// Resources by identifier with their driver names; drivers by name (not
// owned); resource factories made on OpenResource for the identifiers named
// in `resourceFactories`. Filters select by their "name" attribute.
class FakeLibrarian final
    : public Component<FakeLibrarian, IQelLibrarian, IQelLibrarianResourceInfo, DIQelLibrarian>,
      public NotProvidedSlots<kAgentFakeLibrarian, IQelLibrarian, DIQelLibrarian> {
 public:
  explicit FakeLibrarian(World& world) : world_(world) {}

  HRESULT Initialize(IUnknown*) override { return E_NOTIMPL; }
  HRESULT GetLibraryUser(InterfaceId, void**) override { return E_FAIL; }
  // An unknown driver gives S_FALSE, which counts as success, so the caller has to look at the
  // pointer and not only at the result.
  HRESULT GetResourceDriver(const char16_t* name, InterfaceId iid, void** out) override {
    *out = nullptr;
    const auto found = drivers.find(name);
    if (found == drivers.end()) return S_FALSE;
    return found->second->QueryInterface(iid, out);
  }
  HRESULT OpenResource(const char16_t* id, InterfaceId iid, void** out) override {
    *out = nullptr;
    ++opened[id];
    if (resourceFactories.count(id) == 0) return S_FALSE;
    // Like a driver, the librarian keeps what it opened.
    IUnknown* made = resourceFactories.at(id) ? static_cast<IUnknown*>(new FactoryDouble(world_, Utf8(id)))
                                              : static_cast<IUnknown*>(new PlainDouble);
    // Kept until the librarian goes, so interface pointers handed out here stay valid for as long
    // as it lives.
    openedObjects.emplace_back(made);
    return made->QueryInterface(iid, out);
  }
  // Two different outcomes: E_FAIL is a librarian that cannot answer, S_FALSE with a null driver
  // is a resource it does not know.
  HRESULT GetResourceDriverId(const char16_t* id, char16_t** driver) override {
    *driver = nullptr;
    if (failDriverId) return E_FAIL;
    const auto found = resources.find(id);
    if (found == resources.end()) return S_FALSE;
    *driver = WideStrDup(found->second.c_str());
    return S_OK;
  }
  HRESULT GetResourceTitles(const char16_t*, char16_t**, char16_t**) override { return E_NOTIMPL; }
  HRESULT GetResourceAvailability(std::uint32_t, const char16_t* const*, std::uint8_t*) override { return E_NOTIMPL; }
  HRESULT GetResources(std::uint32_t, const char16_t* const*, InterfaceId, void**) override { return E_NOTIMPL; }
  HRESULT FindResources(XmlDom::XmlElement* filter, InterfaceId iid, void** out) override {
    *out = nullptr;
    const std::string name = filter->GetAttribute("name").IsNull() ? "" : filter->GetAttribute("name").chars();
    // A name without an entry gets an empty list from operator[], so an unknown filter selects
    // nothing instead of failing.
    auto* list = new FakeResourceList(filters[name]);
    return list->QueryInterface(iid, out);
  }
  HRESULT GetResourceId(const char16_t*, char16_t**) override { return E_NOTIMPL; }

  std::map<std::u16string, std::u16string> resources;
  std::map<std::u16string, IUnknown*> drivers;
  // Identifier -> whether the opened resource has a search factory.
  std::map<std::u16string, bool> resourceFactories;
  std::map<std::u16string, int> opened;
  std::vector<std::unique_ptr<IUnknown>> openedObjects;
  std::map<std::string, std::vector<std::pair<std::u16string, std::u16string>>> filters;
  bool failDriverId = false;

 private:
  World& world_;
};

}  // namespace search_agent_testing
