#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>

#include "platform/main_thread.h"
#include "platform/notification_center.h"

using platform::MainThread;
using platform::Notification;
using platform::NotificationCenter;
using platform::NotificationDelivery;

namespace {

constexpr int kPosts = 100000;

// What a search posts after each resource.
Notification searchResultChanged(std::int32_t resultCount) {
  return {.name = "SearchResultChanged",
          .object = "search-1",
          .userInfo = {{"ResultCount", resultCount}, {"HitCount", resultCount * 3}, {"ResourceID", "KJV"}},
          .deliverImmediately = true};
}

}  // namespace

// 100 000 posts, each delivered to two observers on the posting thread.
static void BM_NotificationPostToTwoObservers(benchmark::State& state) {
  NotificationCenter center;
  std::int64_t seen = 0;
  auto count = [&](const Notification&) { ++seen; };
  auto first = center.addObserver("SearchResultChanged", std::nullopt, NotificationDelivery::PostingThread, count);
  auto second = center.addObserver("SearchResultChanged", "search-1", NotificationDelivery::PostingThread, count);
  for (auto _ : state) {
    for (int i = 0; i < kPosts; ++i) center.post(searchResultChanged(i));
  }
  benchmark::DoNotOptimize(seen);
  state.SetItemsProcessed(state.iterations() * kPosts);
}
BENCHMARK(BM_NotificationPostToTwoObservers)->Unit(benchmark::kMillisecond);

// The same 100 000 posts made by a worker and delivered to two observers on
// the main thread (the benchmark's thread), which serves the queue while it
// waits for the worker: a search reporting to the front end.
static void BM_NotificationPostFromWorkerToTwoMainThreadObservers(benchmark::State& state) {
  MainThread::setUp();
  {
    NotificationCenter center;
    std::int64_t seen = 0;  // main thread only
    auto count = [&](const Notification&) { ++seen; };
    auto first = center.addObserver("SearchResultChanged", std::nullopt, NotificationDelivery::MainThread, count);
    auto second = center.addObserver("SearchResultChanged", "search-1", NotificationDelivery::MainThread, count);
    for (auto _ : state) {
      platform::WorkerThread worker([&] {
        for (int i = 0; i < kPosts; ++i) center.post(searchResultChanged(i));
      });
      worker.join();
      MainThread::pump();
    }
    if (seen != state.iterations() * kPosts * 2) state.SkipWithError("notifications went missing");
  }
  MainThread::shutDown();
  state.SetItemsProcessed(state.iterations() * kPosts);
}
BENCHMARK(BM_NotificationPostFromWorkerToTwoMainThreadObservers)->Unit(benchmark::kMillisecond)->UseRealTime();
