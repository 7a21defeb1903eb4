// The report windows' reference menu over references as pages send them:
// the input, split at newlines, gives the values of "ref", "ref2", ... of
// one "menu" command (any bytes). The menu is built over the real data type
// manager and a WordLink of the fuzzer's own (every reference gets verbs,
// some named by its own bytes), then every reference's Speed Search All
// Resources and Search... run. Every query document a search hands the
// results window must parse again with its root, term and range.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bridge/data_type_bridge.h"
#include "core/xml/xml_dom.h"
#include "entry_points.h"
#include "frontend/reports.h"
#include "frontend/searchui.h"
#include "fuzz_check.h"
#include "platform/ui/context_menu.h"
#include "reports/report_context_menu.h"

namespace {

using vestamar::fuzzing::Check;

std::string Chars(const XmlDom::XmlString& text) { return text.IsNull() ? std::string() : std::string(text.chars()); }

class CheckingAgent final : public searchui::SearchAgent {
 public:
  void setQuery(const XmlDom::XmlElement& query) override {
    std::string xml = Chars(query.GetXml());
    const XmlDom::XmlDocument again = XmlDom::ParseXmlBytes(xml.data(), static_cast<int>(xml.size()));
    Check(!again.IsNull());
    const XmlDom::XmlElement root = again.GetDocumentElement();
    Check(Chars(root.GetNodeName()) == "qel-search-query");
    Check(!root.FindChildElement("query").FindChildElement("term").IsNull());
    Check(root.FindChildElement("range").SelectNodes("resource").GetLength() == 2);
    ++queries;
  }
  std::int64_t totalResultCount() const override { return 0; }
  XmlDom::XmlElement results(const XmlDom::XmlElement&) override { return {}; }
  std::string getTermColor(const std::string&) override { return "#000000"; }
  int queries = 0;
};

class Results final : public reports::SearchResultsWindow {
 public:
  int searchStyle() const override { return 1; }
  searchui::SearchAgent* searchAgent() override { return &agent; }
  bool canGoPrevious() const override { return false; }
  bool canGoNext() const override { return false; }
  void previousSearchResult() override {}
  void nextSearchResult() override {}
  CheckingAgent agent;
};

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(report_context_menu)(const std::uint8_t* data, std::size_t size) {
  static bridge::DataTypeManagerBridge dataTypes;
  Results results;
  reports::ReportContextMenuServices services;
  services.dataTypes = [] { return &dataTypes; };
  services.wordLinkType = [](const std::string& reference) -> std::optional<bridge::WordLinkDataType> {
    if (reference.empty()) return std::nullopt;
    bridge::WordLinkDataType type{reference.substr(0, reference.find('.')), "", "", "Type", {}, {}};
    type.defaultVerbs = {{reference, reference, reference, true}, {"Parallel", "Parallel", std::nullopt, true}};
    type.userPromotedVerbs = {{reference, "Again", std::nullopt, false}};
    return type;
  };
  services.resultsWindowForSearch = [&results]() -> reports::SearchResultsWindow* { return &results; };
  services.installedResourceIDs = [] { return std::vector<std::string>{"SAMPLE:KJV", "A\"<&>"}; };
  reports::ReportContextMenu menu(services);

  shell::VVestamarParameters command("menu");
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::size_t references = 0;
  for (std::size_t at = 0; at <= text.size() && references < 16;) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    command.setValue(text.substr(at, end - at), references == 0 ? "ref" : "ref" + std::to_string(references + 1));
    ++references;
    at = end + 1;
  }
  const std::shared_ptr<platform::ui::Menu> built = menu.reloadContextMenu(command);
  Check(built != nullptr && built->entries.size() == 3 + references);
  platform::ui::ContextMenu shown(built, [&menu] { return std::vector<platform::ui::MenuTarget*>{&menu}; });
  shown.validate();
  for (std::size_t i = 1; i <= references; ++i) {
    const std::string id = "reference" + std::to_string(i);
    Check(shown.choose(id + "/" + id + ".searchAll"));
    Check(shown.choose(id + "/" + id + ".search"));
  }
  Check(results.agent.queries == static_cast<int>(references));
  return 0;
}
