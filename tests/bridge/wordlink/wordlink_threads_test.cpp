// A WordLink run reads the model on its own thread while the main thread
// edits it: every snapshot a reader takes is a whole state, and nothing races
// (this test is the one the thread sanitizer build watches).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

#include "bridge/wordlink/wordlink_fixture.h"

namespace vestamar::test {
namespace {

using bridge::VWordLinkDataType;

// What must hold of every snapshot; empty when it does.
std::string Fault(const VWordLinkDataType::VerbOrders& orders) {
  const auto& order = orders.defaultVerbOrder;
  const auto inDefault = [&](const bridge::WordLinkVerbRef& verb) {
    return std::find(order.begin(), order.end(), verb) != order.end();
  };
  for (const auto& [id, verb] : orders.verbMap) {
    if (!inDefault(verb)) return "resource verb " + id + " not in the default order";
    if (verb->resourceID() != id) return "resource verb " + id + " filed under another ID";
  }
  for (const auto& verb : orders.userPromotedVerbOrder) {
    if (!inDefault(verb)) return "promoted verb " + verb->name() + " not in the default order";
  }
  for (std::size_t i = 1; i < order.size(); ++i) {
    if (bridge::WordLinkVerbGoesBefore(*order[i], *order[i - 1]))
      return "default order unsorted at " + std::to_string(i);
  }
  return {};
}

TEST(WordLinkThreads, AReaderSeesWholeStatesWhileTheMainThreadEdits) {
  WordLinkLibrary library;
  library.writeVerbs(
      VerbEntry("bible", "SearchLibrary", "0", "50", "command|name=SearchLibrary", "<title>Search My Library</title>"));
  const auto model = library.build();
  model->addResourceInfo({Resource("R:0", "R 0", {Rated("bible", 50)})});

  std::atomic<bool> done{false};
  std::atomic<int> reads{0};
  std::string fault;
  std::thread reader([&] {
    while (!done.load()) {
      // As a run does: the data type by reference, its snapshot once.
      const auto bible = model->dataTypeForReference("bible+kjv.43.3.16");
      if (!bible) {
        fault = "no bible data type";
        return;
      }
      const auto orders = bible->orders();
      if (std::string found = Fault(*orders); !found.empty()) {
        fault = found;
        return;
      }
      int enabled = 0;
      for (const auto& verb : orders->defaultVerbOrder) enabled += verb->enabled() ? 1 : 0;
      (void)enabled;
      // Held: the map a snapshot points to goes with the snapshot.
      const auto map = model->dataTypeMap();
      for (const auto& [name, dataType] : *map) (void)dataType->verbCount();
      ++reads;
    }
  });

  constexpr int kRounds = 60;
  for (int round = 1; round <= kRounds; ++round) {
    const std::string id = "R:" + std::to_string(round);
    model->addResourceInfo({Resource(id, "R " + std::to_string(kRounds - round), {Rated("bible", round % 90)}),
                            Resource("R:0", "R 0", {Rated("bible+kjv", 50 + round)})});
    const auto bible = model->dataTypeForReference("bible.1");
    bible->promoteVerbAtDefaultIndex(static_cast<std::size_t>(round) % bible->verbCount());
    bible->disableDefaultVerbAtIndex(static_cast<std::size_t>(round * 7) % bible->verbCount());
    bible->setResourceIDAsTopUserPromotion(id);
    if (round % 5 == 0) bible->removeVerbAtUserPromotedIndex(0);
    if (round % 3 == 0) bible->increasePriorityOfVerbAtIndex(1);
    if (round % 10 == 0) bible->enableAllDefaultVerbs();
  }
  // The reader had its turns while the edits ran, and after.
  while (reads.load() < 10) std::this_thread::yield();
  done = true;
  reader.join();
  EXPECT_EQ(fault, "");
  const auto bible = model->dataTypeForReference("bible.1");
  EXPECT_EQ(bible->verbCount(), kRounds + 2u) << "one verb per resource, and SearchLibrary";
  EXPECT_EQ(bible->verbForResourceID("R:0")->priority(), (50 + kRounds) * 100) << "upgraded each round";
  EXPECT_EQ(Fault(*bible->orders()), "");
}

}  // namespace
}  // namespace vestamar::test
