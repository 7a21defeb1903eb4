// The results grids of pages in the program: the conformance script
// tests/js/application/program/search_results_grids.js searches the sample
// KJV and WEB for "love" through a page's own agent, builds both grids
// through ActiveXObject and checks them against what the importer's oracle
// finds in the two excerpts.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kjvimport/kjv_oracle.h"
#include "kjvimport/kjvimport_test_data.h"
#include "kjvimport/osis_ids.h"
#include "kjvimport/sword_export.h"
#include "program_fixture.h"
#include "searchui/love_and_world_oracle.h"
#include "searchui/query/advanced_query_parser.h"

namespace program_testing {
namespace {

namespace fs = std::filesystem;

using vestamar::test::LoveFound;

LoveFound LoveIn(const fs::path& osisFile) {
  return vestamar::test::LoveFromOracle(vestamar::test::readFileText(osisFile));
}

std::string Joined(const std::set<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts) joined += (joined.empty() ? "" : ",") + text;
  return joined;
}

struct GridsExpectation {
  std::string query;
  LoveFound kjv, web;
};

class GridsHost final : public platform::ScriptHostObject {
 public:
  explicit GridsHost(const GridsExpectation& expected) : expected(expected) {}
  const platform::ScriptClass& scriptClass() const override;
  const GridsExpectation& expected;
};

const GridsExpectation& GridsExpected(platform::ScriptHostObject& self) {
  return static_cast<GridsHost&>(self).expected;
}

const platform::ScriptProperty kGridsHostProperties[] = {
    {"Query",
     [](platform::ScriptHostObject& self) { return platform::ScriptValue::string(GridsExpected(self).query); }},
    {"Hits",
     [](platform::ScriptHostObject& self) {
       return platform::ScriptValue::number(GridsExpected(self).kjv.hits + GridsExpected(self).web.hits);
     }},
    {"KjvVerses",
     [](platform::ScriptHostObject& self) {
       return platform::ScriptValue::string(Joined(GridsExpected(self).kjv.verses));
     }},
    {"WebVerses",
     [](platform::ScriptHostObject& self) {
       return platform::ScriptValue::string(Joined(GridsExpected(self).web.verses));
     }},
};
const platform::ScriptClass kGridsHostClass{"GridsHost", {}, kGridsHostProperties};
const platform::ScriptClass& GridsHost::scriptClass() const { return kGridsHostClass; }

TEST(ProgramResultsGrids, ConformanceScriptOverTheSampleBibles) {
  ProgramInProcess program;
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  const fs::path data(VESTAMAR_TEST_DATA_DIR);
  GridsExpectation expected;
  expected.query = searchui::TranslateAdvancedQueryText(std::string_view("love"), "en");
  expected.kjv = LoveIn(data / "kjv" / "excerpt.osis.xml");
  expected.web = LoveIn(data / "sword" / "web_excerpt.osis.xml");
  ASSERT_FALSE(expected.query.empty());
  ASSERT_GT(expected.kjv.hits, 0);
  ASSERT_GT(expected.web.hits, 0);

  const std::unique_ptr<platform::ScriptContext> page = program.page();
  page->setGlobal("Host", platform::ScriptValue::hostObject(std::make_shared<GridsHost>(expected)));
  const fs::path file = data / ".." / "js" / "application" / "program" / "search_results_grids.js";
  const auto result = page->evaluate(vestamar::test::readFileText(file), "search_results_grids.js");
  EXPECT_FALSE(result.failed()) << result.failure().line << ": " << result.failure().message;
  page->setGlobal("Application", platform::ScriptValue::null());
}

}  // namespace
}  // namespace program_testing
