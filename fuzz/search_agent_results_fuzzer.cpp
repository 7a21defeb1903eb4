// Runs a search agent's two readers over what a page may hand them: the
// bytes up to the first NUL are the template of results(); after it, eight
// bytes give the start and count of getResultData() (little endian) and the
// rest, split at line feeds, its data names. The agent's searcher holds
// fixed result sets (a scored resource and an unscored one, both reported,
// and one reported without results). Either call may end in the agent's
// own parameter checks and assertions, never in anything else.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/log/log.h"
#include "entry_points.h"
#include "platform/fake_event_loop.h"
#include "platform/main_thread.h"
#include "platform/notification_center.h"
#include "platform/script_value.h"
#include "search/background/tarnwell_searcher.h"
#include "search/notifications/search_notifications.h"
#include "search/results/resource_results.h"
#include "searchui/agent/search_agent.h"

namespace {

std::unique_ptr<KardoRes::ResourceResults> Record(const char16_t* id, bool scored, std::uint32_t results) {
  auto record = std::make_unique<KardoRes::ResourceResults>(unicode::ustring(id));
  for (std::uint32_t i = 0; i < results; ++i) {
    KardoRes::SearchResult& result = record->GetResult(i + 1, 10 * i);
    result.score = static_cast<std::uint16_t>(100 - 7 * i);
    result.title = unicode::ustring(u"Title");
    result.language = unicode::ustring(u"en");
    result.AddHit(0, 2 * i, 3, "t1");
    if (i % 2 == 1) result.AddHit(1, 4, 5, "t2");
  }
  record->SetSort(scored);
  record->Finish();
  return record;
}

void Report(const std::string& name, const std::string& id, std::int32_t count, std::int32_t hits) {
  platform::NotificationCenter::defaultCenter().post(
      {.name = KardoRes::kSearchResultChangedNotification,
       .object = name,
       .userInfo = {{KardoRes::kResourceIdKey, id}, {KardoRes::kResultCountKey, count}, {KardoRes::kHitCountKey, hits}}});
}

searchui::VSearchAgent& Agent() {
  static std::shared_ptr<searchui::VSearchAgent> agent = [] {
    platform::MainThread::setUp();
    // Its console lines would be most of the run's time.
    ExcludeLogFacility("SearchAgent");
    static platform::FakeEventLoop loop;
    searchui::VSearchAgent::Engine engine;
    engine.searchers = [](const std::string& name) {
      auto searcher = std::make_unique<KardoRes::CTarnwellSearcher>(name.c_str());
      searcher->GetSearchResults().Add(Record(u"VM:A", true, 4));
      searcher->GetSearchResults().Add(Record(u"VM:B", false, 2));
      searcher->Pause();  // never searches
      return searcher;
    };
    engine.references = [](const std::string&) { return nullptr; };
    auto made = searchui::VSearchAgent::create(loop, nullptr, engine);
    const std::string query =
        "<qel-search-query><range><resource resource-id=\"VM:A\"/></range></qel-search-query>";
    const XmlDom::XmlDocument document = XmlDom::ParseXmlBytes(query.data(), static_cast<int>(query.size()));
    made->setQuery(document.GetDocumentElement());
    made->startSearch();
    Report(made->notificationName(), "VM:A", 4, 6);
    Report(made->notificationName(), "VM:B", 2, 3);
    Report(made->notificationName(), "VM:C", 0, 0);
    return made;
  }();
  return *agent;
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(search_agent_results)(const std::uint8_t* data, std::size_t size) {
  if (size > 16384) return 0;
  searchui::VSearchAgent& agent = Agent();
  const char* bytes = reinterpret_cast<const char*>(data);
  const void* nul = std::memchr(bytes, 0, size);
  const std::size_t templateSize = nul != nullptr ? static_cast<const char*>(nul) - bytes : size;

  const XmlDom::XmlDocument document = XmlDom::ParseXmlBytes(bytes, static_cast<int>(templateSize));
  if (!document.IsNull() && !document.GetDocumentElement().IsNull()) {
    try {
      const XmlDom::XmlElement filled = agent.results(document.GetDocumentElement());
      if (filled.IsNull() || !(filled.GetNodeName() == "qel-search-results")) __builtin_trap();
      (void)filled.GetXml();
    } catch (const platform::ScriptException&) {
      // A check or an assertion of the agent.
    }
  }

  if (nul == nullptr) return 0;
  std::size_t at = templateSize + 1;
  std::int32_t window[2] = {0, 0};
  for (std::int32_t& value : window) {
    std::uint32_t read = 0;
    for (int b = 0; b < 4 && at < size; ++b, ++at) read |= std::uint32_t{data[at]} << (8 * b);
    value = static_cast<std::int32_t>(read);
  }
  std::vector<std::string> names;
  std::string name;
  for (; at < size; ++at) {
    if (bytes[at] == '\n') {
      names.push_back(std::move(name));
      name.clear();
    } else {
      name += bytes[at];
    }
  }
  names.push_back(name);
  for (const char* resource : {"VM:A", "VM:B", "VM:C"}) {
    try {
      const std::vector<std::string> values = agent.getResultData(resource, names, window[0], window[1]);
      // Never more than one value per name for each result that exists.
      if (values.size() > names.size() * 4) __builtin_trap();
    } catch (const platform::ScriptException&) {
    }
  }
  return 0;
}
