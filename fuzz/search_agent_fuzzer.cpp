// Drives the search agent with an arbitrary range and an arbitrary results
// template over search object doubles: the input is UTF-8 markup of the
// range's content, a NUL byte, then the content of a "qel-search-results"
// template. Resources whose identifier starts with "a" belong to a driver
// whose factory serves all its resources, the others to a driver whose
// resources each have a factory; "t" identifiers send the agent to its own
// template for per-resource reads. Each search object finds more results
// every time its counts are asked.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/com/class_registry.h"
#include "core/com/wide_str.h"
#include "core/interfaces/utility.h"
#include "core/xml/xml_dom.h"
#include "entry_points.h"
#include "search/agent/qel_search_agent.h"
#include "../tests/search/agent/agent_doubles.h"

namespace {

using namespace search_agent_testing;

// Knows every resource: the driver by the identifier's first letter.
class AnyLibrarian final : public Component<AnyLibrarian, IQelLibrarian, IQelLibrarianResourceInfo>,
                           public NotProvidedSlots<kAgentFakeLibrarian, IQelLibrarian> {
 public:
  explicit AnyLibrarian(World& world) : world_(world), wide_(world, "A") {}
  HRESULT Initialize(IUnknown*) override { return E_NOTIMPL; }
  HRESULT GetLibraryUser(InterfaceId, void**) override { return E_FAIL; }
  HRESULT GetResourceDriver(const char16_t* name, InterfaceId iid, void** out) override {
    *out = nullptr;
    if (std::u16string_view(name) == u"Drv.A") return wide_.QueryInterface(iid, out);
    return plain_.QueryInterface(iid, out);
  }
  HRESULT OpenResource(const char16_t* id, InterfaceId iid, void** out) override {
    *out = nullptr;
    if (id[0] == u'x') return S_FALSE;
    opened_.push_back(std::make_unique<FactoryDouble>(world_, id[0] == u't' ? "t" : "r"));
    return opened_.back()->QueryInterface(iid, out);
  }
  HRESULT GetResourceDriverId(const char16_t* id, char16_t** driver) override {
    *driver = nullptr;
    if (id[0] == 0 || id[0] == u'u') return S_FALSE;
    *driver = WideStrDup(id[0] == u'a' ? u"Drv.A" : u"Drv.B");
    return S_OK;
  }
  HRESULT GetResourceTitles(const char16_t*, char16_t**, char16_t**) override { return E_NOTIMPL; }
  HRESULT GetResourceAvailability(std::uint32_t, const char16_t* const*, std::uint8_t*) override { return E_NOTIMPL; }
  HRESULT GetResources(std::uint32_t, const char16_t* const*, InterfaceId, void**) override { return E_NOTIMPL; }
  HRESULT FindResources(XmlDom::XmlElement*, InterfaceId iid, void** out) override {
    return (new FakeResourceList({{u"a9", u"drv.a"}, {u"b9", u"ß"}}))->QueryInterface(iid, out);
  }
  HRESULT GetResourceId(const char16_t*, char16_t**) override { return E_NOTIMPL; }

 private:
  World& world_;
  FactoryDouble wide_;
  PlainDouble plain_;
  std::vector<std::unique_ptr<FactoryDouble>> opened_;
};

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(search_agent)(const std::uint8_t* data, std::size_t size) {
  if (size > 16384) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find('\0');
  std::string range = "<qel-search-query><range>" + input.substr(0, cut) + "</range></qel-search-query>";
  std::string results = "<qel-search-results>" + (cut == std::string::npos ? std::string() : input.substr(cut + 1)) +
                        "</qel-search-results>";
  World world;
  world.settings["t#1"].exAnswer = E_NOTIMPL;
  AnyLibrarian librarian(world);
  std::unique_ptr<IUnknown> object(CreateObjectByName(GetClassRegistry(), "SearchAgent.QelSearchAgent"));
  auto* agent = dynamic_cast<SearchAgent::CQelSearchAgent*>(object.get());
  if (agent == nullptr) return 0;
  XmlDom::XmlDocument query = XmlDom::ParseXmlMemory(range.data(), static_cast<int>(range.size()), 0);
  if (query.IsNull()) return 0;
  XmlDom::XmlElement queryRoot = query.GetDocumentElement();
  agent->SetLibrarian(static_cast<IQelLibrarian*>(&librarian));
  agent->SetQuery(&queryRoot);
  if (agent->Start() != S_OK) return 0;
  for (std::size_t i = 0; i < world.made.size(); ++i) world.made[i]->results = static_cast<std::uint32_t>(i + 2);
  std::uint32_t resultCount = 0;
  std::uint32_t hitCount = 0;
  agent->GetCounts(&resultCount, &hitCount);
  for (const auto& record : world.made) record->results += 3;

  XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(results.data(), static_cast<int>(results.size()), 0);
  if (!document.IsNull()) {
    XmlDom::XmlElement root = document.GetDocumentElement();
    XmlDom::XmlElement* filled = nullptr;
    static_cast<DIQelSearchAgent*>(agent)->GetResults(&root, 0, &filled);
    if (filled != nullptr) (void)filled->GetXml();
    delete filled;
    agent->GetResults(&root);
    (void)root.GetXml();
  }

  // Per-resource reads of every mapped resource, through the objects and
  // through the agent's own template.
  std::unique_ptr<IUnknown> names(CreateObjectByName(GetClassRegistry(), "Utility.QelStrings"));
  const char16_t* nameTexts[] = {u"article", u"title", u"hits:1", u"reference:bible", u"hit-count", u"term-ids:"};
  InterfaceCast<IQelStrings>(names.get())->SetStrings(0, 0, 6, nameTexts);
  for (const auto& [id, index] : agent->ResourceMap()) {
    std::uint32_t count = 0;
    agent->GetResourceResultCount(id.c_str(), &count);
    DIQelStrings* values = nullptr;
    static_cast<DIQelSearchAgent2*>(agent)->GetResultData(id.c_str(), names.get(), 0, -1, 0, &values);
    const std::unique_ptr<IUnknown> held(values);
  }
  DIQelStrings* resources = nullptr;
  static_cast<DIQelSearchAgent2*>(agent)->GetResultResources(&resources);
  const std::unique_ptr<IUnknown> heldResources(resources);
  agent->Pause();
  agent->Continue();
  agent->Stop();
  return 0;
}
