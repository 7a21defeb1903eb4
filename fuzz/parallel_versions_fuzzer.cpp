// Drives the parallel versions window over the tests' fixture (Bibles A, B
// and C, a stub page) with arbitrary page answers, table edits and script
// calls. The input is a run of steps, each a byte picking the step and its
// operands:
//   step % 8: 0 the page's next "ActiveVersions" answer (a kind byte % 5:
//             text with a length byte, a number, null, a list, a truth
//             value); 1 open the sheet; 2 choose a pop-up item (row, item);
//             3 click a row's Remove (row); 4 set a value straight (column
//             % 3: "Bibles", "Remove", another; row and value as signed
//             bytes); 5 OK; 6 Cancel; 7 QueryActionText with a text.
// After each step the table holds one row per chosen version and the add
// row, whose Remove is disabled; OK sends "ActiveVersions:" and installed
// IDs only, one per row that shows a version.
#include <chrono>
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
#include "platform/ui/fake/fake_table_view.h"
#include "platform/ui/fake/fake_window.h"
#include "reports/parallel_versions/parallel_versions_fixture.h"

namespace {

using platform::ScriptValue;
using Window = reports::VParallelBibleVersionsController;

using vestamar::fuzzing::Check;

std::string Sent(Window& window) {
  const platform::ScriptResult result =
      window.webView()->scriptEngine()->evaluate("UI.actions.length ? UI.actions[UI.actions.length - 1] : ''", "f.js");
  return result.failed() ? std::string("?") : result.value().asString();
}

void CheckTable(Window& window, platform::ui::FakeTableView& table) {
  const std::vector<unsigned>& rows = window.versionsTable().selectedBibleVersions();
  if (!window.isSheetShown()) return;
  Check(table.numberOfRows() == static_cast<int>(rows.size()) + 1);
  const int add = table.numberOfRows() - 1;
  Check(table.cell("Bibles", add).text == "Choose a version...");
  Check(!table.cell("Remove", add).enabled);
  for (int row = 0; row < add; ++row) Check(table.cell("Remove", row).enabled);
}

void CheckSent(const std::string& sent, const std::vector<unsigned>& rows) {
  Check(sent.rfind("ActiveVersions:", 0) == 0);
  const std::string ids = sent.substr(15);
  std::size_t shown = 0;
  for (unsigned position : rows) shown += position >= 1 && position <= 3 ? 1 : 0;
  Check(ids.size() == (shown == 0 ? 0 : shown * 2 - 1));
  for (std::size_t at = 0; at < ids.size(); ++at) {
    if (at % 2 == 0)
      Check(ids[at] >= 'A' && ids[at] <= 'C');
    else
      Check(ids[at] == ';');
  }
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(parallel_versions)(const std::uint8_t* data, std::size_t size) {
  static auto* world = new vestamar::test::ParallelVersionsWorld(std::filesystem::path(VESTAMAR_SOURCE_DIR) / "data");
  auto window = world->open([] { return vestamar::test::kBiblesABC; });
  auto& table = *world->toolkit.window(Window::kSheetId).fakeControl(Window::kTableId).fakeTable();
  auto& sheet = world->toolkit.window(Window::kSheetId);
  platform::ScriptEngine& page = *window->webView()->scriptEngine();
  std::size_t at = 0;
  auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
  auto text = [&] {
    const std::size_t length = next();
    std::string made;
    for (std::size_t i = 0; i < length && at < size; ++i) made.push_back(static_cast<char>(next()));
    return made;
  };
  for (int steps = 0; at < size && steps < 64; ++steps) {
    switch (next() % 8) {
      case 0: {
        ScriptValue answer;
        switch (next() % 5) {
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
            answer = ScriptValue::list({ScriptValue::string("A"), ScriptValue::string("B")});
            break;
          default:
            answer = ScriptValue::boolean(next() % 2 == 0);
            break;
        }
        page.setGlobal("fuzzAnswer", answer);
        page.evaluate("UI.answer = fuzzAnswer;", "f.js");
        break;
      }
      case 1:
        window->openPropertiesSheet();
        break;
      case 2: {
        const int row = next() % 8;
        table.choosePopUpItem("Bibles", row, static_cast<std::int8_t>(next()));
        break;
      }
      case 3:
        table.clickButton("Remove", next() % 8);
        break;
      case 4: {
        static const char* const kColumns[] = {"Bibles", "Remove", "Notes"};
        const char* column = kColumns[next() % 3];
        const int row = static_cast<std::int8_t>(next());
        const int value = static_cast<std::int8_t>(next());
        const std::vector<unsigned> before = window->versionsTable().selectedBibleVersions();
        const bool changed = window->versionsTable().setObjectValue(column, row, value);
        if (!changed) Check(window->versionsTable().selectedBibleVersions() == before);
        break;
      }
      case 5: {
        const bool shown = window->isSheetShown();
        const std::vector<unsigned> rows = window->versionsTable().selectedBibleVersions();
        sheet.fakeControl(Window::kOKId).click({2, 2});
        if (shown) CheckSent(Sent(*window), rows);
        Check(!window->isSheetShown());
        break;
      }
      case 6:
        sheet.fakeControl(Window::kCancelId).click({2, 2});
        break;
      default: {
        const std::string action = text();
        for (const platform::ScriptMethod& method : window->scriptClass().methods) {
          if (std::string(method.name) != "QueryActionText") continue;
          try {
            const ScriptValue answer = method.call(*window, std::vector<ScriptValue>{ScriptValue::string(action)});
            Check(answer.isString() || answer.isNull() || answer.isUndefined());
          } catch (const platform::ScriptException&) {
          }
        }
        break;
      }
    }
    CheckTable(*window, table);
  }
  window->window()->close();
  window.reset();
  world->toolkit.loop().runFor(std::chrono::milliseconds(1));
  return 0;
}
