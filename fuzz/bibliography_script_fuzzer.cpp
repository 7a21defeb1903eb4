// Drives the bibliography window's script methods with arbitrary arguments
// over the tests' fakes (two user collections, one citation format). The
// input is a run of calls, each a byte picking the call, a byte picking the
// argument's kind and, for text, a length byte and that many bytes:
//   call % 7: SetSortBy, SetStyle, SetCollection, GetSelectedCollectionTitle,
//             GetResourceCollection, the page's hit count then
//             UpdateCommandBars, the store's collections changing;
//   kind % 6: text, none (no argument), null, undefined, a number, a list.
// After each call the pull-down shows one of its entries' titles or its
// title entry, the selected entries lie within their pop-ups, and a call
// the window refused changed nothing.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "entry_points.h"
#include "fuzz_check.h"
#include "platform/script_value.h"
#include "reports/bibliography_fixture.h"
#include "script_call_input.h"

namespace {

using platform::ScriptValue;
using Window = reports::VBibliographyReportController;

constexpr const char* kCalls[] = {"SetSortBy", "SetStyle", "SetCollection", "GetSelectedCollectionTitle",
                                  "GetResourceCollection"};

struct Shown {
  std::vector<std::string> entries;
  std::string title;
  int collection, style, sort;
  std::string status;
  bool operator==(const Shown&) const = default;
};

Shown ShownBy(Window& window) {
  return {window.collectionEntries(), window.collectionTitle(), window.selectedCollection(),
          window.selectedStyle(),     window.selectedSort(),    window.statusText()};
}

using vestamar::fuzzing::Check;

void CheckConsistent(Window& window) {
  const auto entries = window.collectionEntries();
  const int collection = window.selectedCollection();
  Check(collection >= -1 && collection < static_cast<int>(entries.size()));
  Check(collection != 0 && (collection < 0 || entries[static_cast<std::size_t>(collection)] != "-"));
  Check(window.selectedStyle() >= 0 && window.selectedStyle() < static_cast<int>(window.citationList().size()));
  Check(window.selectedSort() == 0 || window.selectedSort() == 1);
}

const platform::ScriptMethod* BibliographyMethod(Window& window, const char* name) {
  for (const platform::ScriptMethod& method : window.scriptClass().methods)
    if (std::string(method.name) == name) return &method;
  return nullptr;
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(bibliography_script)(const std::uint8_t* data, std::size_t size) {
  static auto* world = [] {
    auto* made = new vestamar::test::BibliographyWorld();
    made->catalogue.add("KJV", "King James Version", {"Anonymous"});
    made->catalogue.add("WEB", "World English Bible", {});
    made->formats = {{"Standard", "Standard"}};
    return made;
  }();
  world->collections = {{"Psalms", {"KJV"}}, {"Say \"hi\"", {"WEB", "KJV"}}};
  auto window = world->open();
  vestamar::fuzzing::ScriptCallInput input(data, size);
  for (int calls = 0; input.more() && calls < 64; ++calls) {
    const int call = input.next() % 7;
    const int kind = input.next() % 6;
    std::vector<ScriptValue> arguments =
        input.arguments(kind, 1e7, ScriptValue::list({ScriptValue::string("ALL:all")}));
    const Shown before = ShownBy(*window);
    if (call == 5) {
      window->webView()->scriptEngine()->setGlobal("hitCount", arguments.empty() ? ScriptValue() : arguments[0]);
      window->updateCommandBars();
    } else if (call == 6) {
      std::vector<std::pair<std::string, std::vector<std::string>>> now;
      if (!arguments.empty() && arguments[0].isString()) now.push_back({arguments[0].asString(), {"KJV"}});
      world->collectionsChanged(now);
    } else {
      const platform::ScriptMethod* method = BibliographyMethod(*window, kCalls[call]);
      Check(method != nullptr);
      try {
        const ScriptValue answer = method->call(*window, arguments);
        // A refusal changes nothing.
        if (answer.isBoolean() && !answer.asBoolean()) Check(ShownBy(*window) == before);
      } catch (const platform::ScriptException&) {
        Check(ShownBy(*window) == before);
      }
    }
    CheckConsistent(*window);
  }
  window->window()->close();
  window.reset();
  // The page and the controller go on the loop's next turn.
  world->toolkit.loop().runFor(std::chrono::milliseconds(1));
  return 0;
}
