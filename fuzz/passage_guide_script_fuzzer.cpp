// Drives the passage guide window's collection methods, QueryActionText and
// its sheet with arbitrary arguments over the tests' fakes: a store whose
// titles and resource IDs hold quotes, "<", "/" and control characters. The
// input is a run of calls, each a byte picking the call, a byte picking the
// argument's kind and, for text, a length byte and that many bytes:
//   call % 8: CollectionExists, GetCollectionSearchRange,
//             GetCollectionResources, QueryActionText, the store changing
//             (the text becomes a title), the sheet opening with a row
//             marked, OK, Cancel;
//   kind % 5: text, none (no argument), null, undefined, a number.
// After each call the table's rows are the store's titles in order, the
// pop-up's choice lies within it, and every search range read is a run of
// resource elements whose values hold no markup.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "entry_points.h"
#include "fuzz_check.h"
#include "platform/script_value.h"
#include "reports/passage_guide/passage_guide_fixture.h"
#include "script_call_input.h"

namespace {

using platform::ScriptValue;
using Guide = reports::VPassageGuideController;

using vestamar::fuzzing::Check;

// "<resource resource-id='…' />" repeated, each value free of markup: "&"
// starts one of the references the window writes.
void CheckRange(std::string_view range, std::size_t most) {
  constexpr std::string_view kOpen = "<resource resource-id='";
  constexpr std::string_view kClose = "' />";
  constexpr std::string_view kReferences[] = {"&amp;", "&lt;", "&gt;", "&apos;", "&quot;", "&#9;", "&#10;", "&#13;"};
  std::size_t count = 0;
  while (!range.empty()) {
    Check(range.starts_with(kOpen));
    range.remove_prefix(kOpen.size());
    const std::size_t end = range.find(kClose);
    Check(end != std::string_view::npos);
    std::string_view value = range.substr(0, end);
    range.remove_prefix(end + kClose.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(value[i]);
      Check(c >= 0x20 && c != '<' && c != '>' && c != '\'' && c != '"');
      if (c != '&') continue;
      bool known = false;
      for (std::string_view reference : kReferences) known = known || value.substr(i).starts_with(reference);
      Check(known);
    }
    ++count;
  }
  Check(count <= most);
}

const platform::ScriptMethod* GuideMethod(Guide& window, const char* name) {
  for (const platform::ScriptMethod& method : window.scriptClass().methods)
    if (std::string(method.name) == name) return &method;
  return nullptr;
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(passage_guide_script)(const std::uint8_t* data, std::size_t size) {
  static auto* world = [] {
    auto* made = new vestamar::test::PassageGuideWorld();
    made->catalogue.add("KJV", "King James Version", {});
    made->catalogue.add("A'B<C", "Hostile", {});
    made->catalogue.add("Q\"&>]]>", "Quoting", {});
    made->catalogue.add(std::string("x\x01y\tz", 6), "Control", {});
    return made;
  }();
  const vestamar::test::Titled initial = {{"Greek/Hebrew", {"KJV", "A'B<C"}},
                                          {"Say \"hi\" </script>", {"Q\"&>]]>", std::string("x\x01y\tz", 6)}},
                                          {"Empty", {}}};
  world->store.collections = initial;
  auto window = world->open();
  vestamar::fuzzing::ScriptCallInput input(data, size);
  constexpr const char* kMethods[] = {"CollectionExists", "GetCollectionSearchRange", "GetCollectionResources",
                                      "QueryActionText"};
  for (int calls = 0; input.more() && calls < 64; ++calls) {
    const int call = input.next() % 8;
    const int kind = input.next() % 5;
    std::vector<ScriptValue> arguments = input.arguments(kind, 1);
    const std::string text = !arguments.empty() && arguments[0].isString() ? arguments[0].asString() : std::string();
    if (call < 4) {
      const platform::ScriptMethod* method = GuideMethod(*window, kMethods[call]);
      Check(method != nullptr);
      arguments.resize(method->arity);
      try {
        const ScriptValue answer = method->call(*window, arguments);
        if (call == 1) {
          Check(answer.isString());
          CheckRange(answer.asString(), 2);
        }
      } catch (const platform::ScriptException&) {
        // Only an argument that is no text is refused.
        Check(arguments.empty() || !arguments[0].isString());
      }
    } else if (call == 4) {
      vestamar::test::Titled now = initial;
      if (!text.empty()) now.push_back({text, {"A'B<C"}});
      world->collectionsChanged(now);
    } else if (call == 5) {
      window->openPropertiesSheet();
      if (!window->rows().empty()) window->setRowSelected(static_cast<int>(text.size() % window->rows().size()), 1);
    } else if (call == 6) {
      window->acceptSheet();
    } else {
      window->cancelSheet();
    }
    const std::vector<std::string> titles = world->store.userDefinedCollectionsList();
    Check(window->rows().size() == titles.size());
    for (std::size_t i = 0; i < titles.size(); ++i) Check(window->rows()[i].title == titles[i]);
    const std::vector<std::string> entries = window->commentaryEntries();
    Check(!entries.empty() && entries.size() == (titles.empty() ? 1 : titles.size() + 2));
  }
  world->closeAll();
  window.reset();
  world->toolkit.loop().runFor(std::chrono::milliseconds(1));
  return 0;
}
