// What the results grids' tests share: an agent with fixed results per
// resource (and a record of what was asked of it), the grid tests' fake
// librarian and resources, and a row-by-row view of a grid's cells.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frontend/searchui.h"
#include "platform/script_value.h"
#include "searchui/grids/search_results_grids.h"
#include "support/data_type_manager_double.h"
#include "tools/grids/grid_fakes.h"

namespace search_results_grids_test {

// One result's values by data name ("article", "hits", "term-ids",
// "reference"); a name it lacks answers the empty text.
using Fields = std::map<std::string, std::string>;

Fields Result(const std::string& article, const std::string& hits, const std::string& termIds = {},
              const std::string& reference = {});

struct DataRequest {
  std::string resource;
  std::vector<std::string> names;
  std::int32_t start = 0, count = 0;
  bool operator==(const DataRequest&) const = default;
};

class FakeAgent final : public searchui::SearchAgent, public platform::ScriptHostObject {
 public:
  // Resources in the order getResultResources answers them.
  std::vector<std::pair<std::string, std::vector<Fields>>> resources;
  std::vector<DataRequest> requests;

  void add(const std::string& resourceID, std::vector<Fields> results) {
    resources.emplace_back(resourceID, std::move(results));
  }

  std::int64_t totalResultCount() const override;
  std::vector<std::string> getResultResources() const override;
  std::int32_t getResourceResultCount(const std::string& resourceID) override;
  std::vector<std::string> getResultData(const std::string& resourceID, const std::vector<std::string>& dataNames,
                                         std::int32_t start, std::int32_t count) override;
  XmlDom::XmlElement results(const XmlDom::XmlElement&) override { return {}; }
  std::string getTermColor(const std::string&) override { return "#000000"; }
  const platform::ScriptClass& scriptClass() const override;
};

// A clock that moves on one millisecond each time it is read.
struct SteppingClock {
  std::chrono::steady_clock::time_point now{};
  int reads = 0;
  LibraryTools::SliceDeadline::Clock clock() {
    return [this] {
      ++reads;
      const auto answer = now;
      now += std::chrono::milliseconds(1);
      return answer;
    };
  }
};

using Rows = std::vector<std::vector<std::string>>;

// Fake resources "R1" and "R2" behind a fake librarian, a dotted-reference
// comparison, and an agent.
class GridBench {
 public:
  GridBench();

  // A results grid over the fakes; `clock` null: the steady clock.
  std::shared_ptr<searchui::VSearchResultsGrid> makeGrid(LibraryTools::SliceDeadline::Clock clock = nullptr);
  std::shared_ptr<searchui::VSearchResultsReferenceGrid> makeReferenceGrid(
      LibraryTools::SliceDeadline::Clock clock = nullptr);
  // The agent as pages hand it over.
  platform::ScriptValue agentValue() { return platform::ScriptValue::hostObject(agent); }

  vestamar::test::DataTypeManagerDouble manager;
  grid_fakes::FakeParseRender parseRender;
  grid_fakes::FakeLibrarian librarian;
  grid_fakes::FakeResource resource[2];
  std::shared_ptr<FakeAgent> agent = std::make_shared<FakeAgent>();
};

// Every cell of every row.
Rows AllCells(const searchui::VSearchResultsGrid& grid);
// The cells of the columns, row by row.
Rows CellsOf(const searchui::VSearchResultsGrid& grid, const std::vector<std::int32_t>& columns);

}  // namespace search_results_grids_test
