// Calls the home page's fifteen page methods with arbitrary arguments (texts
// of any length and bytes, numbers, null, truth values, lists) over the
// report tests' fakes, and lets the topic agents report and finish at any
// point. The input is a run of steps, each a byte picking the step:
//   step % 18 below 15: that method of `HomePage`, then a count byte (% 4)
//   of arguments, each a kind byte (% 5: text of a length byte and its
//   bytes, number, null, truth value, a list of one text) and its bytes;
//   15: the latest topic agent reports a resource (a text); 16: it
//   finishes; 17: the news feeds change (a text as the first feed's news).
// After each step: every address handed to the desktop is a web or mail
// address and every query document given to an agent parses.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "entry_points.h"
#include "fuzz_check.h"
#include "platform/web/link_policy.h"
#include "reports/home_page/home_page_fixture.h"

namespace {

using platform::ScriptValue;

using vestamar::fuzzing::Check;

bool Parses(std::string xml) {
  if (xml.empty()) return true;
  return !XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0).IsNull();
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(home_page)(const std::uint8_t* data, std::size_t size) {
  auto world = std::make_unique<vestamar::test::HomePageWorld>();
  world->installed = {{"HVR:23.0.3", {}}, {"SAMPLE:EASTON", {"Bible--Dictionaries"}}};
  world->withNews = true;
  auto page = world->open();
  const std::shared_ptr<platform::ScriptHostObject> root =
      page->webView()->scriptEngine()->global("HomePage").asHostObject();
  Check(root != nullptr);
  const auto methods = root->scriptClass().methods;
  Check(methods.size() == 15);
  std::size_t at = 0;
  auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
  auto text = [&] {
    const std::size_t length = next();
    std::string made;
    for (std::size_t i = 0; i < length && at < size; ++i) made.push_back(static_cast<char>(next()));
    return made;
  };
  auto value = [&]() -> ScriptValue {
    switch (next() % 5) {
      case 0:
        return ScriptValue::string(text());
      case 1:
        return ScriptValue::number(static_cast<double>(static_cast<std::int8_t>(next())) * 1e13);
      case 2:
        return ScriptValue::null();
      case 3:
        return ScriptValue::boolean((next() & 1) != 0);
      default:
        return ScriptValue::list({ScriptValue::string(text())});
    }
  };
  for (int steps = 0; at < size && steps < 48; ++steps) {
    const std::uint8_t step = next() % 18;
    if (step < 15) {
      std::vector<ScriptValue> arguments;
      for (int count = next() % 4; count > 0; --count) arguments.push_back(value());
      methods[step].call(*root, arguments);
    } else if (step == 15) {
      const std::string resource = text();
      if (!world->agents.empty() && world->agents.back()->delegate != nullptr) {
        auto& agent = *world->agents.back();
        agent.found[resource] = {{"1", resource}};
        agent.delegate->searchAgentResultsForResource(agent, resource, 1, 1, 1);
      }
    } else if (step == 16) {
      if (!world->agents.empty() && world->agents.back()->delegate != nullptr) {
        auto& agent = *world->agents.back();
        agent.delegate->searchAgentComplete(agent);
      }
    } else {
      world->news.first = text();
      world->notifications.post({shell::kNewsFeedUpdatedNotification, "feeds"});
    }
    world->toolkit.fakeLoop().turn();
    for (const std::string& address : world->toolkit.openedAddresses()) Check(web::opensInBrowser(address));
    for (const auto& agent : world->agents) Check(Parses(agent->queryXml));
    Check(Parses(world->libraryAgent.queryXml));
  }
  world->closeAll();
  return 0;
}
