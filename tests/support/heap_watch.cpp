/*
 * Counts heap use through sanitizer hooks that feed global counters. Opening a HeapWatch resets
 * the counters and switches counting on; destroying it switches counting off. The hooks are
 * installed once, at the first call of available(), and do nothing while no watch is open.
 */
#include "support/heap_watch.h"

#include <algorithm>
#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
#define VESTAMAR_HEAP_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VESTAMAR_HEAP_HOOKS 1
#endif
#endif

#ifdef VESTAMAR_HEAP_HOOKS
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                              void (*free_hook)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* p);
}
#endif

namespace vestamar::test {
namespace {

// One watch at a time; the hooks run on every thread, hence atomics.
std::atomic<bool> g_watching{false};
std::atomic<std::int64_t> g_live{0};
std::atomic<std::int64_t> g_peak{0};
std::atomic<std::uint64_t> g_allocations{0};

#ifdef VESTAMAR_HEAP_HOOKS
void onMalloc(const volatile void*, std::size_t size) {
  if (!g_watching.load(std::memory_order_relaxed)) return;
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // fetch_add gives the value before the addition, so the size is added again for the live count
  // after this allocation.
  const std::int64_t live = g_live.fetch_add(static_cast<std::int64_t>(size)) + static_cast<std::int64_t>(size);
  std::int64_t peak = g_peak.load();
  // A failed exchange loads the current peak into peak, so the loop ends once another thread has
  // stored one at least as high.
  while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
  }
}

void onFree(const volatile void* pointer) {
  if (!g_watching.load(std::memory_order_relaxed) || pointer == nullptr) return;
  g_live.fetch_sub(static_cast<std::int64_t>(__sanitizer_get_allocated_size(pointer)));
}

bool installHooks() { return __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0; }
#else
bool installHooks() { return false; }
#endif

}  // namespace

bool HeapWatch::available() {
  // A local static is initialised once, even with several threads calling.
  static const bool installed = installHooks();
  return installed;
}

HeapWatch::HeapWatch() {
  if (!available()) return;
  g_live = 0;
  g_peak = 0;
  g_allocations = 0;
  // Comes last, so that counting starts from cleared figures.
  g_watching = true;
}

HeapWatch::~HeapWatch() { g_watching = false; }

std::uint64_t HeapWatch::peakBytes() const { return static_cast<std::uint64_t>(std::max<std::int64_t>(g_peak, 0)); }

std::uint64_t HeapWatch::allocations() const { return g_allocations; }

std::int64_t HeapWatch::liveBytes() const { return g_live; }

}  // namespace vestamar::test
