// Drives the compared versions and the passage in all versions windows over
// the tests' fixture (Bibles A, B and C, a stub page) with arbitrary page
// answers, stored preferences, sheet edits and script calls. The first byte
// picks the window (even: compared versions, odd: all versions); the rest is
// a run of steps, each a byte picking the step and its operands.
//
// Compared versions, step % 6: 0 the page's next answer to each option query
// (for each a kind byte % 6: text with a length byte, a signed number, NaN,
// null, a list, a truth value); 1 open the sheet; 2 click an option's box
// (byte % 3); 3 OK; 4 Cancel; 5 QueryActionText with a text. After an OK
// the page heard "ActiveVersions:…", then at most one toggle per option, in
// the order case, marks, punctuation.
//
// All versions: before the window, "UncheckedVersions" and "BibleTextOnly"
// as texts (each a length byte and its bytes). Then, step % 8: 0 open the
// sheet; 1 set a row's box (signed row, truth byte); 2 Check All; 3 Clear
// All; 4 OK; 5 Cancel; 6 toggle Bible Text Only; 7 QueryActionText with a
// text. The states stay one 0 or 1 per Bible; Cancel brings back the states
// of the opening; a changed OK stores and sends the same installed IDs, in
// list order.
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "entry_points.h"
#include "fuzz_check.h"
#include "platform/script_value.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_window.h"
#include "reports/compare_versions/compare_versions_controller.h"
#include "reports/in_all_versions/in_all_versions_controller.h"
#include "reports/parallel_versions/parallel_versions_fixture.h"

namespace {

using platform::ScriptValue;
using Compare = reports::VCompareParallelBibleVersionsController;
using AllVersions = reports::VPassageInAllVersionsController;

constexpr const char* kStub = R"(
this.UI = {
  enabled: {},
  actions: [],
  OnQueryActionText: function (action) { return action === 'ActiveVersions' ? 'A;C' : undefined; },
  OnIsActionEnabled: function (action) { return UI.enabled[action]; },
  OnExecuteAction: function (action) { UI.actions.push(String(action)); }
};
)";

using vestamar::fuzzing::Check;

struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  std::uint8_t next() { return at < size ? data[at++] : 0; }
  std::string text() {
    const std::size_t length = next();
    std::string made;
    for (std::size_t i = 0; i < length && at < size; ++i) made.push_back(static_cast<char>(next()));
    return made;
  }
  bool more() const { return at < size; }
};

std::vector<std::string> Actions(platform::ScriptEngine& page) {
  const platform::ScriptResult result = page.evaluate("UI.actions.join('\\n'); ", "f.js");
  std::vector<std::string> actions;
  if (result.failed() || !result.value().isString()) return actions;
  const std::string joined = result.value().asString();
  std::size_t start = 0;
  while (!joined.empty() && start <= joined.size()) {
    std::size_t end = joined.find('\n', start);
    if (end == std::string::npos) end = joined.size();
    actions.push_back(joined.substr(start, end - start));
    start = end + 1;
  }
  page.evaluate("UI.actions = [];", "f.js");
  return actions;
}

template <class Window>
void Query(Window& window, const std::string& action) {
  for (const platform::ScriptMethod& method : window.scriptClass().methods) {
    if (std::string(method.name) != "QueryActionText") continue;
    try {
      const ScriptValue answer = method.call(window, std::vector<ScriptValue>{ScriptValue::string(action)});
      Check(answer.isString() || answer.isNull() || answer.isUndefined());
    } catch (const platform::ScriptException&) {
    }
  }
}

ScriptValue Answer(Input& in) {
  switch (in.next() % 6) {
    case 0:
      return ScriptValue::string(in.text());
    case 1:
      return ScriptValue::number(static_cast<std::int8_t>(in.next()));
    case 2:
      return ScriptValue::number(std::nan(""));
    case 3:
      return ScriptValue::null();
    case 4:
      return ScriptValue::list({ScriptValue::number(1)});
    default:
      return ScriptValue::boolean(in.next() % 2 == 0);
  }
}

void DriveCompare(vestamar::test::ParallelVersionsWorld& world, Input& in) {
  auto window = world.make<Compare>([] { return vestamar::test::kBiblesABC; },
                                    "report|name=ReportParallelVersesCompare|passage=bible.64.3.16",
                                    "Reports/ParallelVersesCompare.html");
  window->loadPage();
  platform::ScriptEngine& page = *window->webView()->scriptEngine();
  page.evaluate(kStub, "stub.js");
  auto& sheet = world.toolkit.window(Compare::kSheetId);
  for (int steps = 0; in.more() && steps < 64; ++steps) {
    switch (in.next() % 6) {
      case 0:
        for (const Compare::Option& option : Compare::kOptions) {
          page.setGlobal("fuzzAnswer", Answer(in));
          page.evaluate(std::string("UI.enabled['") + option.query + "'] = fuzzAnswer;", "f.js");
        }
        break;
      case 1:
        window->openPropertiesSheet();
        break;
      case 2:
        sheet.fakeControl(Compare::kOptions[in.next() % 3].checkId).toggle();
        break;
      case 3: {
        const bool shown = window->isSheetShown();
        Actions(page);
        sheet.fakeControl(Compare::kOKId).click({2, 2});
        const std::vector<std::string> sent = Actions(page);
        if (!shown) {
          Check(sent.empty());
          break;
        }
        Check(!sent.empty() && sent[0] == "ActiveVersions:A;C");
        std::size_t option = 0;
        for (std::size_t i = 1; i < sent.size(); ++i) {
          while (option < Compare::kOptions.size() && sent[i] != Compare::kOptions[option].toggle) ++option;
          Check(option < Compare::kOptions.size());
          ++option;
        }
        break;
      }
      case 4:
        Actions(page);
        sheet.fakeControl(Compare::kCancelId).click({2, 2});
        Check(Actions(page).empty());
        break;
      default:
        Query(*window, in.text());
        break;
    }
    for (int state : window->previousStates()) Check(state == 0 || state == 1);
  }
  window->window()->close();
}

void DriveAllVersions(vestamar::test::ParallelVersionsWorld& world, Input& in) {
  auto stored = world.application->userPreferences(AllVersions::kPreferencesPath);
  stored->setValue(AllVersions::kPreferencesKey, AllVersions::kUncheckedValue, in.text());
  stored->setValue(AllVersions::kPreferencesKey, AllVersions::kBibleTextOnlyValue, in.text());
  auto window =
      world.make<AllVersions>([] { return vestamar::test::kBiblesABC; },
                              "report|name=ReportInAllVersions|passage=bible.64.3.16", "Reports/InAllVersions.html", 2);
  platform::ScriptEngine& page = *window->webView()->scriptEngine();
  page.evaluate(kStub, "stub.js");
  auto& sheet = world.toolkit.window(AllVersions::kSheetId);
  std::vector<int> opened = window->availableBibleState();
  for (int steps = 0; in.more() && steps < 64; ++steps) {
    switch (in.next() % 8) {
      case 0:
        if (!window->isSheetShown()) opened = window->availableBibleState();
        window->openPropertiesSheet();
        break;
      case 1: {
        const int row = static_cast<std::int8_t>(in.next());
        window->setObjectValue(AllVersions::kSelectedColumn, row, in.next() % 2 == 0);
        break;
      }
      case 2:
        window->checkAll();
        break;
      case 3:
        window->clearAll();
        break;
      case 4: {
        const bool shown = window->isSheetShown();
        const bool changed = window->availableBibleState() != opened;
        Actions(page);
        sheet.fakeControl(AllVersions::kOKId).click({2, 2});
        const std::vector<std::string> sent = Actions(page);
        if (!shown || !changed) {
          Check(sent.empty());
          break;
        }
        std::string expected;
        for (std::size_t i = 0; i < 3; ++i) {
          if (window->availableBibleState()[i] != 0) continue;
          if (!expected.empty()) expected += ';';
          expected += window->availableBibles()[i].resourceID;
        }
        Check(sent.size() == 1 && sent[0] == "SetUncheckedBibleVersions:" + expected);
        Check(stored->getValue(AllVersions::kPreferencesKey, AllVersions::kUncheckedValue, "?") == expected);
        break;
      }
      case 5: {
        const bool shown = window->isSheetShown();
        Actions(page);
        sheet.fakeControl(AllVersions::kCancelId).click({2, 2});
        Check(Actions(page).empty());
        if (shown) Check(window->availableBibleState() == opened);
        break;
      }
      case 6: {
        const bool before = window->showBibleTextOnly();
        window->toggleBibleTextOnly();
        Check(window->showBibleTextOnly() != before);
        Check(Actions(page) == std::vector<std::string>{"BibleTextOnly"});
        break;
      }
      default:
        Query(*window, in.text());
        break;
    }
    Check(window->availableBibleState().size() == 3);
    for (int state : window->availableBibleState()) Check(state == 0 || state == 1);
  }
  window->window()->close();
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(version_reports)(const std::uint8_t* data, std::size_t size) {
  static auto* world = new vestamar::test::ParallelVersionsWorld(std::filesystem::path(VESTAMAR_SOURCE_DIR) / "data");
  Input in{data, size};
  if (in.next() % 2 == 0)
    DriveCompare(*world, in);
  else
    DriveAllVersions(*world, in);
  world->toolkit.loop().runFor(std::chrono::milliseconds(1));
  return 0;
}
