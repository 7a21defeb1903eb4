// The search agent spreading result templates over four search objects
// that found 10 000 results between them, found in 40 runs (each object
// reports 250 more at each of ten count requests): a template of 100
// windows of 100 results, a template asking for everything, and the count
// request that grows the run table.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/com/class_registry.h"
#include "core/xml/xml_dom.h"
#include "search/agent/qel_search_agent.h"
#include "../tests/search/agent/agent_doubles.h"

namespace {

using namespace search_agent_testing;

// With four search objects these give 4 * 10 * 250 = 10,000 results. The windows and item counts
// below spell that total out, so a change here must be carried there.
constexpr std::uint32_t kRounds = 10;
constexpr std::uint32_t kPerRound = 250;

// Members are destroyed in reverse order: the agent's object goes first, while the query and the
// doubles it was handed still exist.
struct AgentBench {
  AgentBench() : librarian(world), wide(world, "A") {
    librarian.drivers[u"Drv.A"] = &wide;
    librarian.drivers[u"Drv.B"] = &plain;
    librarian.resources[u"a1"] = u"Drv.A";
    for (const char16_t* id : {u"b1", u"b2", u"b3"}) {
      librarian.resources[id] = u"Drv.B";
      librarian.resourceFactories[id] = true;
    }
    std::string xml =
        "<qel-search-query><range><resource resource-id='a1' driver='D'/><resource resource-id='b1' driver='D'/>"
        "<resource resource-id='b2' driver='D'/><resource resource-id='b3' driver='D'/></range></qel-search-query>";
    query = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
    queryRoot = query.GetDocumentElement();
    object.reset(CreateObjectByName(GetClassRegistry(), "SearchAgent.QelSearchAgent"));
    agent = dynamic_cast<SearchAgent::CQelSearchAgent*>(object.get());
    agent->SetLibrarian(static_cast<IQelLibrarian*>(&librarian));
    agent->SetQuery(&queryRoot);
    agent->Start();
    Grow();
  }

  // Brings the agent to the same state each time: old records are zeroed, the query is set afresh,
  // and ten rounds of counting follow. After the first round each live object has 250 results,
  // after the tenth 2,500.
  void Grow() {
    for (auto& record : world.made) record->results = 0;
    agent->SetQuery(&queryRoot);  // forgets the objects and their runs
    agent->Start();
    for (std::uint32_t round = 0; round < kRounds; ++round) {
      // The results are added a portion at a time, before each count request; added all at once
      // they would be found in one run per object instead of ten.
      for (auto& record : world.made)
        if (!record->deleted) record->results += kPerRound;
      std::uint32_t results = 0;
      std::uint32_t hits = 0;
      agent->GetCounts(&results, &hits);
    }
  }

  World world;
  FakeLibrarian librarian;
  FactoryDouble wide;
  PlainDouble plain;
  XmlDom::XmlDocument query;
  XmlDom::XmlElement queryRoot;
  std::unique_ptr<IUnknown> object;
  SearchAgent::CQelSearchAgent* agent = nullptr;
};

// Built on the first call, which the benchmarks make before their timed loops, and then shared.
// Grow leaves the same 10,000 results behind, so the benchmarks do not depend on their order.
AgentBench& Fixture() {
  static AgentBench fixture;
  return fixture;
}

XmlDom::XmlDocument Template(const std::string& inside) {
  std::string xml = "<qel-search-results><results count=''>" + inside + "</results></qel-search-results>";
  return XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
}

void BM_SearchAgentGetResultsWindows(benchmark::State& state) {
  AgentBench& fixture = Fixture();
  std::string windows;
  // k = 0 gives 0-99 and k = 99 gives 9900-9999: both ends count, and the windows cover the
  // results without gap or overlap.
  for (std::uint32_t k = 0; k < 100; ++k) {
    windows += "<result index='" + std::to_string(k * 100) + "-" + std::to_string(k * 100 + 99) + "' article=''/>";
  }
  for (auto _ : state) {
    // GetResults is handed a newly parsed template in each pass, so the parse is part of the
    // measured time.
    XmlDom::XmlDocument document = Template(windows);
    XmlDom::XmlElement root = document.GetDocumentElement();
    benchmark::DoNotOptimize(fixture.agent->GetResults(&root));
    fixture.world.calls.clear();
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_SearchAgentGetResultsWindows);

void BM_SearchAgentGetResultsWhole(benchmark::State& state) {
  AgentBench& fixture = Fixture();
  for (auto _ : state) {
    XmlDom::XmlDocument document = Template("<result index='0-' article=''><title/></result>");
    XmlDom::XmlElement root = document.GetDocumentElement();
    benchmark::DoNotOptimize(fixture.agent->GetResults(&root));
    fixture.world.calls.clear();
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_SearchAgentGetResultsWhole);

void BM_SearchAgentCountRuns(benchmark::State& state) {
  AgentBench& fixture = Fixture();
  for (auto _ : state) {
    fixture.Grow();
    fixture.world.calls.clear();
  }
  // An item is one count request, but the time also covers resetting the agent with SetQuery and
  // Start.
  state.SetItemsProcessed(state.iterations() * kRounds);
}
BENCHMARK(BM_SearchAgentCountRuns);

}  // namespace
