// Drives the results grids of pages the way a page script can: the bytes are
// a sequence of calls on one results grid and one reference grid, through
// their script tables, with column names, timeouts, indexes, directions and
// row lists taken from the input, over the grid tests' agent with fixed
// results. A call
// may fail as a script exception; anything else, or a read outside a grid,
// is a fault.
//
// Each call is an operation byte, then its arguments. An integer is one
// byte read as a signed value, or 0x7F followed by four bytes (little
// endian); a list is a count byte (up to 7) and that many integers.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/script/script_lists.h"
#include "entry_points.h"
#include "platform/script_value.h"
#include "searchui/grids/search_results_grids.h"
#include "searchui/search_results_grids_fixture.h"

namespace {

using platform::ScriptValue;

class GridsInput {
 public:
  GridsInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::int32_t integer() {
    const auto first = static_cast<std::int8_t>(byte());
    if (first != 0x7F) return first;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(byte()) << (8 * i);
    return static_cast<std::int32_t>(value);
  }
  ScriptValue integers() {
    auto list = std::make_shared<VIntegers>();
    for (int n = byte() % 8; n > 0; --n) list->addItem(integer());
    return ScriptValue::hostObject(std::move(list));
  }
  // A timeout of a few milliseconds at most, or already past.
  ScriptValue timeout() { return ScriptValue::number(static_cast<std::int8_t>(byte()) % 3); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

const char* const kColumnNames[] = {"ResourceID",        "ResourceTitle", "SearchArticle", "SearchHit",
                                    "SearchHitPosition", "TermID",        "TermIDs",       "Reference",
                                    "Reference:bible",   "Lemma",         "Surface",       "NoSuchColumn"};

ScriptValue Call(platform::ScriptHostObject& object, const char* name, std::vector<ScriptValue> arguments) {
  for (const platform::ScriptMethod& method : object.scriptClass().methods) {
    if (std::string(name) != method.name) continue;
    arguments.resize(method.arity);
    return method.call(object, arguments);
  }
  __builtin_trap();  // a method the tables should have
}

// The grid tests' fakes: R1 and R2 open, with lemmas and references at some
// hits; "Gone" cannot be opened.
search_results_grids_test::GridBench& Bench() {
  static auto* bench = [] {
    auto* made = new search_results_grids_test::GridBench;  // for the whole run
    made->resource[0].hitElements[u"w1"] = {grid_fakes::FakeElement{u"text.l1", 0, u"lemma"},
                                            grid_fakes::FakeElement{u"text.l2", 1, u"lemma"}};
    made->resource[0].hitElements[u"w2"] = {grid_fakes::FakeElement{u"text.l3", 0, u"lemma"}};
    made->resource[0].hitReferences[u"w1"] = u"bible.1.1.1";
    made->resource[0].hitReferences[u"w3"] = u"bible.1.1.3";
    made->resource[1].hitReferences[u"x"] = u"bible.1.1.2";
    made->librarian.titles[u"R1"] = {u"First", u"first"};
    using search_results_grids_test::Result;
    made->agent->add("Gone", {Result("F", "g", "t1", "bible.3.1.1")});
    made->agent->add("R1", {Result("A", "w1\tw2", "t1 t2\tt3", "bible.1.1.1"), Result("B", "", "", "bible.1.1.2"),
                            Result("A", "w1\t\tw3", "t4", "bible.1.1.1"), Result("C", "w2", "t1", "bible.2.1.1")});
    made->agent->add("R2", {Result("D", "x", "t9", "bible.1.1.2"), Result("E", "y\tz", "", "")});
    return made;
  }();
  return *bench;
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(search_results_grids_script)(const std::uint8_t* data, std::size_t size) {
  search_results_grids_test::GridBench& bench = Bench();
  bench.agent->requests.clear();
  GridsInput input(data, size);
  const ScriptValue agentValue = bench.agentValue();
  const std::shared_ptr<searchui::VSearchResultsGrid> made = bench.makeGrid();
  const std::shared_ptr<searchui::VSearchResultsReferenceGrid> madeReferences = bench.makeReferenceGrid();
  searchui::VSearchResultsGrid& grid = *made;
  searchui::VSearchResultsReferenceGrid& references = *madeReferences;
  for (int calls = 0; !input.done() && calls < 64; ++calls) {
    try {
      switch (input.byte() % 10) {
        case 0: {
          auto names = std::make_shared<VStrings>();
          for (int n = input.byte() % 6; n > 0; --n)
            names->addItem(kColumnNames[input.byte() % std::size(kColumnNames)]);
          Call(grid, "ProcessResults",
               {agentValue, ScriptValue::string("en"), ScriptValue::hostObject(names), input.timeout()});
          break;
        }
        case 1:
          Call(grid, "ContinueProcessing", {input.timeout()});
          break;
        case 2: {
          const ScriptValue columns = input.integers();
          const ScriptValue first = ScriptValue::number(input.integer());
          Call(grid, "GetCells", {columns, first, ScriptValue::number(input.integer())});
          break;
        }
        case 3: {
          const ScriptValue columns = input.integers();
          Call(grid, "Sort", {columns, input.integers()});
          break;
        }
        case 4: {
          const ScriptValue rows = input.integers();
          const ScriptValue columns = input.integers();
          Call(grid, "SortRowIndexes", {rows, columns, input.integers()});
          break;
        }
        case 5: {
          const ScriptValue columns = input.integers();
          const ScriptValue left = ScriptValue::number(input.integer());
          Call(grid, "CompareRows", {columns, left, ScriptValue::number(input.integer())});
          break;
        }
        case 6: {
          const ScriptValue columns = input.integers();
          const ScriptValue first = ScriptValue::number(input.integer());
          Call(grid, "FindUniqueRows", {columns, first, ScriptValue::number(input.integer())});
          break;
        }
        case 7: {
          auto filter = std::make_shared<VStrings>();
          if (input.byte() % 4 == 0) filter->addItem("bible.1");
          const char* const types[] = {"", "bible", "strongs"};
          Call(references, "ProcessResults",
               {agentValue, ScriptValue::string(types[input.byte() % 3]), ScriptValue::hostObject(filter),
                input.timeout()});
          break;
        }
        case 8:
          Call(references, "ContinueProcessing", {input.timeout()});
          break;
        default: {
          const ScriptValue reference = ScriptValue::number(input.integer());
          const ScriptValue resource = ScriptValue::number(input.integer());
          Call(references, "GetReferences", {});
          Call(references, "GetResourceIDs", {});
          Call(references, "GetReferenceArticle", {reference, resource});
          Call(references, "GetReferenceArticleHits", {reference, resource});
          Call(references, "GetReferenceArticleTermIds", {reference, resource});
          break;
        }
      }
    } catch (const platform::ScriptException&) {
      // A failed check: the call ends, the grids stay usable.
    }
    // Whatever happened, the grid answers its rows in full.
    std::vector<std::int32_t> all;
    for (std::int32_t c = 0; c < grid.getColumnCount(); ++c) all.push_back(c);
    const std::vector<std::string> cells = grid.getCells(all, 0, grid.getRowCount());
    if (cells.size() != all.size() * static_cast<std::size_t>(grid.getRowCount())) __builtin_trap();
  }
  return 0;
}
