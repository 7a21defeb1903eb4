/*
 * Sets up the state the browser tests run on and turns what the browsers produce back into plain
 * strings. The constructor fills the catalogue first and only then creates and registers the
 * collections. Agents made through services() take copies of the fixture's answers and topics, so
 * a test fills those tables before the browser asks for an agent. The free functions read a
 * query's XML or a recorded command for comparison.
 */
#include "browsers_fixture.h"

namespace browsers_testing {
namespace {

XmlDom::XmlDocument Parsed(const std::string& xml) {
  std::string bytes = xml;
  return XmlDom::ParseXmlMemory(bytes.data(), static_cast<int>(bytes.size()), 0);
}

}  // namespace

std::vector<std::string> RangeOf(const std::string& queryXml) {
  const XmlDom::XmlDocument document = Parsed(queryXml);
  if (document.IsNull()) return {"not XML"};
  std::vector<std::string> ids;
  // The path starts at the document element, so only a range that is its direct child counts.
  XmlDom::XmlNodeList nodes = document.GetDocumentElement().SelectNodes("range/resource");
  for (XmlDom::XmlNode node = nodes.NextNode(); !node.IsNull(); node = nodes.NextNode())
    ids.emplace_back(XmlDom::XmlElement(node).GetAttribute("resource-id").chars());
  return ids;
}

std::optional<std::string> QueryValue(const std::string& queryXml, const char* xpath) {
  const XmlDom::XmlDocument document = Parsed(queryXml);
  if (document.IsNull()) return std::nullopt;
  const XmlDom::XmlNode node = document.GetDocumentElement().SelectSingleNode(xpath);
  if (node.IsNull()) return std::nullopt;
  const XmlDom::XmlString text = node.GetText();
  // A node without text gives an empty string, which a test can tell from nullopt for no node.
  return text.IsNull() ? std::string() : std::string(text.chars());
}

BrowsersFixture::BrowsersFixture() {
  catalogue.add("SAMPLE:KJV", "King James Version", "King James");
  catalogue.add("SAMPLE:WEB", "World English Bible", "World English");
  catalogue.add("SAMPLE:StrongsGreek", "Strong's Greek Dictionary", "strong's greek");
  // Sorts with the KJV: rows of the two keep their arrival order.
  catalogue.add("SAMPLE:ASV", "American Standard Version", "King James");
  collections = std::make_unique<searchui::VCollections>(
      searchui::CollectionsServices{toolkit, center, home.root() / "vestamar" / "Collections"});
  collectionsRegistered = std::make_unique<frontend::Registration<searchui::Collections>>(*collections);
}

BrowsersFixture::~BrowsersFixture() = default;

searchui::BrowserServices BrowsersFixture::services() {
  searchui::BrowserServices services{toolkit, defaults, center};
  // The lambda captures the fixture itself, so the fixture must outlive whoever holds these
  // services.
  services.makeAgent = [this](searchui::SearchAgentDelegate* delegate) {
    auto agent = std::make_shared<ScriptedAgent>();
    agent->answers = answers;
    agent->topics = topics;
    agent->setDelegate(delegate);
    agents.push_back(agent);
    return agent;
  };
  return services;
}

std::string JumpOf(const shell::VVestamarParameters& command) {
  // A command with only res set to SAMPLE:KJV gives "? SAMPLE:KJV - -".
  return command.getValue("").value_or("?") + " " + command.getValue("res").value_or("-") + " " +
         command.getValue("art").value_or("-") + " " + command.getValue("hit").value_or("-");
}

}  // namespace browsers_testing
