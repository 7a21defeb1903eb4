// Drives the exegetical guide's properties sheet over the tests' fakes with
// arbitrary page lists and count texts. The input is a run of calls, each a
// byte picking the call, a byte picking the argument's kind and, for text,
// a length byte and that many bytes:
//   call % 8: the page's resource titles, its resource IDs, its morphology
//             names and active resource (each the argument as any script
//             value), opening the sheet, typing into the common-lemma
//             count, typing into the WordLink limit, choosing a resource,
//             OK or Cancel (by the text's length);
//   kind % 5: text, none, null, undefined, a number.
// After each call the morphology pop-up is enabled exactly when it has
// entries, each count field holds nothing or a count in its range, and the
// stored counts are counts in range.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "entry_points.h"
#include "fuzz_check.h"
#include "platform/script_value.h"
#include "reports/exegetical_guide/exegetical_guide_fixture.h"
#include "script_call_input.h"
#include "shell/util/integer_formatter.h"

namespace {

using Guide = reports::VExegeticalGuideController;

using vestamar::fuzzing::Check;

bool InRange(const std::string& text, std::uint32_t length, bool emptyAllowed) {
  if (text.empty()) return emptyAllowed;
  shell::IntegerNumberFormatter formatter;
  formatter.setRange(1, length);
  return formatter.isPartialStringValid(text);
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(exegetical_guide_sheet)(const std::uint8_t* data, std::size_t size) {
  vestamar::test::ExegeticalGuideWorld world;
  vestamar::fuzzing::ScriptCallInput input(data, size);
  platform::ScriptEngine& engine = *world.window->webView()->scriptEngine();
  constexpr const char* kLists[] = {"lists.VersionTitles = [fuzzValue, 'Tagged Greek NT']",
                                    "lists.VersionIDs = [fuzzValue, 'SAMPLE:GNT']",
                                    "lists['MorphDataTypes:SAMPLE:GNT'] = [fuzzValue]; active = fuzzValue"};
  for (int calls = 0; input.more() && calls < 64; ++calls) {
    const int call = input.next() % 8;
    const int kind = input.next() % 5;
    std::vector<platform::ScriptValue> arguments = input.arguments(kind, 1);
    const platform::ScriptValue value = arguments.empty() ? platform::ScriptValue() : arguments[0];
    const std::string text = value.isString() ? value.asString() : std::string();
    if (call < 3) {
      engine.setGlobal("fuzzValue", value);
      engine.evaluate(kLists[call], "fuzz.js");
    } else if (call == 3) {
      world.window->openPropertiesSheet();
    } else if (call == 4 || call == 5) {
      if (world.window->isSheetOpen())
        world.control(call == 4 ? Guide::kFilterFieldId : Guide::kLimitFieldId).type(text);
    } else if (call == 6) {
      platform::ui::FakeControl& resources = world.control(Guide::kResourcePopUpId);
      if (world.window->isSheetOpen() && !resources.rows().empty())
        resources.clickRow(static_cast<int>(text.size() % resources.rows().size()));
    } else if (world.window->isSheetOpen()) {
      world.control(text.size() % 2 == 0 ? Guide::kOKId : Guide::kCancelId).click({1, 1});
    }
    platform::ui::FakeControl& morph = world.control(Guide::kMorphPopUpId);
    Check(morph.isEnabled() == !morph.rows().empty() || !world.window->resourceListsRead());
    Check(InRange(world.control(Guide::kFilterFieldId).text(), Guide::kFilterLength, true));
    Check(InRange(world.control(Guide::kLimitFieldId).text(), Guide::kLimitLength, true));
    for (const std::string& stored : world.storedValues()) {
      const std::size_t equals = stored.find('=');
      const std::string name = stored.substr(0, equals);
      if (name == Guide::kFilterName) Check(InRange(stored.substr(equals + 1), Guide::kFilterLength, false));
      if (name == Guide::kLimitName) Check(InRange(stored.substr(equals + 1), Guide::kLimitLength, false));
    }
  }
  return 0;
}
