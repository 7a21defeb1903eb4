// Drives the auto-lookup window over the report tests' fixture (resource
// windows of the test's own, a recording page) with arbitrary window keys
// and titles and arbitrary page answers. The input is a run of steps, each
// a byte picking the step and its operands:
//   step % 7: 0 open a resource window (key and title texts, a byte whose
//             low bit makes it a substitute page); 1 close one (index);
//             2 activate one (index); 3 the page's answer to both enabled
//             queries (a kind byte % 6: text, number, null, undefined, a
//             list, a truth value); 4 choose a pop-up row (signed byte);
//             5 press an item (index % 6); 6 the list changed.
// After each step the pop-up lists each key once, none empty, no substitute
// page; a chosen row is a listed window and Go is enabled exactly when one
// is listed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "entry_points.h"
#include "fuzz_check.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_toolbar.h"
#include "reports/auto_lookup/auto_lookup_fixture.h"

namespace {

using platform::ScriptValue;
using Lookup = reports::VAutoLookupReportController;

using vestamar::fuzzing::Check;

void CheckList(vestamar::test::AutoLookupWorld& world, vestamar::test::RecordedLookup& report) {
  const std::vector<std::string>& keys = report.openWindowIDs();
  const std::vector<std::string> titles = report.entryTitles();
  Check(keys.size() == titles.size());
  Check(std::set<std::string>(keys.begin(), keys.end()).size() == keys.size());
  for (const std::string& title : titles) Check(!title.empty());
  for (const std::string& key : keys) {
    Check(!key.empty());
    bool shows = false;
    for (const auto& window : world.resources)
      if (window->windowKey() == key && !window->substitute) shows = true;
    Check(shows);
  }
  auto& bar = static_cast<platform::ui::FakeToolbar&>(*report.window()->toolbar());
  bar.validateNow();
  Check(bar.isItemEnabled(Lookup::kGoItem) == !keys.empty());
  if (keys.empty()) Check(report.selectedWindowKey().empty());
  if (!keys.empty()) Check(!report.selectedWindowKey().empty());
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(auto_lookup)(const std::uint8_t* data, std::size_t size) {
  auto world = std::make_unique<vestamar::test::AutoLookupWorld>();
  auto report = world->open();
  platform::ScriptEngine& page = *report->webView()->scriptEngine();
  // Windows closed stay alive until the end: the lists only forget them.
  std::vector<vestamar::test::LookupResourceWindow*> open;
  std::size_t at = 0;
  auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
  auto text = [&] {
    const std::size_t length = next() % 32;
    std::string made;
    for (std::size_t i = 0; i < length && at < size; ++i) made.push_back(static_cast<char>(next()));
    return made;
  };
  for (int steps = 0; at < size && steps < 64; ++steps) {
    switch (next() % 7) {
      case 0: {
        const std::string key = text();
        const std::string title = text();
        open.push_back(&world->openResource(key, title, (next() & 1) != 0));
        break;
      }
      case 1:
        if (!open.empty()) {
          const std::size_t index = next() % open.size();
          world->closeResource(*open[index]);
          open.erase(open.begin() + static_cast<std::ptrdiff_t>(index));
        }
        break;
      case 2:
        if (!open.empty()) world->activate(*open[next() % open.size()]);
        break;
      case 3: {
        ScriptValue answer;
        switch (next() % 6) {
          case 0:
            answer = ScriptValue::string(text());
            break;
          case 1:
            answer = ScriptValue::number(static_cast<std::int8_t>(next()));
            break;
          case 2:
            answer = ScriptValue::null();
            break;
          case 3:
            answer = ScriptValue();
            break;
          case 4:
            answer = ScriptValue::list({ScriptValue::string("x"), ScriptValue::number(1)});
            break;
          default:
            answer = ScriptValue::boolean(next() % 2 == 0);
            break;
        }
        page.setGlobal("fuzzAnswer", answer);
        page.evaluate("enabled['Commands.CanGoToPrevious'] = fuzzAnswer; enabled['Commands.CanGoToNext'] = fuzzAnswer;",
                      "f.js");
        break;
      }
      case 4:
        static_cast<platform::ui::FakeControl&>(*report->window()->control(Lookup::kPopUpId))
            .clickRow(static_cast<std::int8_t>(next()));
        break;
      case 5: {
        static const char* const kItems[] = {Lookup::kGoItem,   Lookup::kShowContextItem, Lookup::kPreviousItem,
                                             Lookup::kNextItem, Lookup::kHelpItem,        Lookup::kResourceItem};
        auto& bar = static_cast<platform::ui::FakeToolbar&>(*report->window()->toolbar());
        bar.validateNow();
        bar.press(kItems[next() % 6]);
        break;
      }
      default:
        world->listChanged();
        break;
    }
    CheckList(*world, *report);
  }
  report->window()->close();
  report.reset();
  world->opened.clear();
  world->toolkit.fakeLoop().turn();
  return 0;
}
