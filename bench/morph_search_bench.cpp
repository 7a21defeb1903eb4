// The morphological search dialog's word list: merging a second resource's
// terms into a first one's (5,000 each, half of them shared), and a
// keystroke in the form field until the list holds an agent's answer.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "frontend/bridge.h"
#include "frontend/data_types.h"
#include "platform/notification_center.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_table_view.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/user_defaults.h"
#include "searchui/dialogs/morph_search.h"
#include "support/temp_home.h"

namespace {

// Sorted lemma-like terms: "ag0000" ... with `step` between numbers.
std::vector<std::string> Terms(int count, int first, int step) {
  std::vector<std::string> terms;
  terms.reserve(static_cast<std::size_t>(count));
  char text[16];
  for (int i = 0; i < count; ++i) {
    // Padding to five digits makes string order match number order for numbers from 0 to 99999:
    // 998 becomes "ag00998" and sorts before "ag01000". Even the longest int fits the 16 bytes
    // with its terminator.
    std::snprintf(text, sizeof text, "ag%05d", first + i * step);
    terms.emplace_back(text);
  }
  return terms;
}

void BM_MergeTwoTermLists(benchmark::State& state) {
  // This list holds the even numbers from 0 to 9998, the second every number from 5000 to 9999, so
  // they share the 2500 even ones from 5000 up.
  const std::vector<std::string> first = Terms(5000, 0, 2);
  const std::vector<std::string> second = Terms(5000, 5000, 1);  // half of them in the first
  std::size_t merged = 0;
  for (auto _ : state) {
    // Both vectors start empty in each pass and go to both merges, so the second call continues
    // from what the first left in them. Declared outside the loop, they would carry one pass's
    // terms into the next.
    std::vector<std::string> list;
    std::vector<std::string> keys;
    searchui::MergeTermList(list, keys, first);
    searchui::MergeTermList(list, keys, second);
    merged = list.size();
    benchmark::DoNotOptimize(list.data());
  }
  // 5000 + 5000 less the 2500 shared terms gives 7500. The test runs once, after the loop, on the
  // last pass's size, so it adds nothing to the timing.
  if (merged != 7500) state.SkipWithError("the merge lost or doubled terms");
  state.counters["terms"] = static_cast<double>(merged);
}
BENCHMARK(BM_MergeTwoTermLists)->Unit(benchmark::kMillisecond);

// Gives fixed answers whatever the arguments. Its type name is also the key in the map from Tools,
// and its two resource ids are the ones AnsweringAgent reports; change them together.
class Morphology final : public bridge::MorphUtil {
 public:
  std::vector<std::string> getDataTypes(const std::string&) override { return {"hvr-morph+el"}; }
  std::string getLanguageForDataType(const std::string&) override { return "el"; }
  std::vector<std::string> getResourcesOfDataType(const std::string&) override { return {"B:ONE", "B:TWO"}; }
  bool isMorphBibleResource(const std::string&) override { return true; }
  std::vector<std::string> getDataTypesInUse() override { return {"hvr-morph+el"}; }
  std::vector<std::string> getMorphResources() override { return {"B:ONE", "B:TWO"}; }
};

class DataTypes final : public bridge::DataTypeManager {
 public:
  // The input comes back unchanged as the reference, and render returns its reference as it is, so
  // text passes through both untouched.
  bridge::ReferenceParse parse(const std::string&, const std::string& input, const std::string&) override {
    return {input, 0};
  }
  std::string render(const std::string& reference, const std::string&, const std::string&) override {
    return reference;
  }
  std::uint32_t compare(const std::string&, const std::string&, std::uint32_t) override { return 0; }
  std::string getDataTypeFromAlias(const std::string&, const std::string&) override { return {}; }
  bool hasDataType(const std::string&) override { return true; }
  std::string pathToDataType(const std::string&) override { return {}; }
  std::string getUsableDataType(const std::string& name) override { return name; }
  std::string dataTypeTitle(const std::string&, const std::string&) override { return "Greek"; }
};

class Tools final : public bridge::BibleTools {
 public:
  std::vector<BibleRange> bibleRanges() const override { return {}; }
  std::map<std::string, std::string> morphDataTypeToUIMap() const override {
    return {{"hvr-morph+el", "/data/Shell/Morphology/hvr-morph-el.html"}};
  }
  std::map<std::string, std::string> morphDataTypeToAgreementUIMap() const override { return {}; }
};

// Answers each search at once with two Bibles' terms.
class AnsweringAgent final : public searchui::SearchAgent {
 public:
  explicit AnsweringAgent(searchui::SearchAgentDelegate* delegate) : delegate_(delegate) {}
  // Both reports are made before this returns, so the agent needs no thread or event loop. They
  // carry an id and numbers but no terms; those are handed out by topicResultsForResourceID.
  void startSearch() override {
    delegate_->searchAgentResultsForResource(*this, "B:ONE", 1, 1, 1);
    delegate_->searchAgentResultsForResource(*this, "B:TWO", 1, 1, 1);
  }
  void setDelegate(searchui::SearchAgentDelegate* delegate) override { delegate_ = delegate; }
  // An id other than "B:ONE" gets the second list. The result is a copy of 200 strings, so its
  // cost counts wherever a timed keystroke leads here.
  std::vector<std::string> topicResultsForResourceID(const std::string& id) override {
    return id == "B:ONE" ? one_ : two_;
  }
  std::int64_t totalResultCount() const override { return 0; }
  XmlDom::XmlElement results(const XmlDom::XmlElement&) override { return {}; }
  std::string getTermColor(const std::string&) override { return "#000000"; }

 private:
  // Borrowed, not owned: it must be set and still alive whenever startSearch runs.
  searchui::SearchAgentDelegate* delegate_;
  // Even numbers from 0 to 398, against 100 to 299 in the other list. The 100 even numbers from
  // 100 to 298 are in both, which leaves 300 different terms.
  std::vector<std::string> one_ = Terms(200, 0, 2);
  std::vector<std::string> two_ = Terms(200, 100, 1);
};

void BM_FormKeystrokeToWordList(benchmark::State& state) {
  vestamar::test::TempHome home;
  platform::ui::FakeToolkit toolkit;
  platform::UserDefaults defaults(home.root() / "defaults.plist");
  platform::NotificationCenter center;
  Morphology morphology;
  DataTypes dataTypes;
  Tools tools;
  // Declared after the objects passed to it, so it is destroyed before them. The lambda makes an
  // AnsweringAgent for the delegate it is handed.
  searchui::VMorphBibleSearchController dialog(
      {toolkit, defaults, center, morphology, dataTypes, tools, nullptr,
       [](searchui::SearchAgentDelegate* delegate) { return std::make_shared<AnsweringAgent>(delegate); }});
  // The field and the table are looked up once, before the loop, to keep the lookups out of the
  // timing.
  platform::ui::FakeControl& form = toolkit.window("morphSearchPanel").fakeControl("formField");
  platform::ui::FakeTableView& words = *toolkit.window("morphSearchPanel").fakeControl("wordlistTable").fakeTable();
  bool alternate = false;
  for (auto _ : state) {
    // Flipped before use, so the first pass types "ag" and the second "ag0".
    alternate = !alternate;
    form.type(alternate ? "ag" : "ag0");  // a new prefix each time
    benchmark::DoNotOptimize(words.numberOfRows());
  }
  // Every term begins with both prefixes, since the numbers stay below 400, so 300 rows are
  // expected whichever one was typed last.
  if (words.numberOfRows() != 300) state.SkipWithError("the word list was not filled");
  state.counters["rows"] = words.numberOfRows();
}
BENCHMARK(BM_FormKeystrokeToWordList)->Unit(benchmark::kMillisecond);

}  // namespace
