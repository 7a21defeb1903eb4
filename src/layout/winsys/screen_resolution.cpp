#include "layout/winsys/screen_resolution.h"

#include <atomic>
#include <cstdint>

#include "layout/winsys/dc.h"

namespace {

// Written by the main thread's drawing code, read anywhere.
std::atomic<int> g_resolutionX{0};
std::atomic<int> g_resolutionY{0};

// In 64 bits so that a large length cannot overflow on the way; a result
// beyond 32 bits wraps.
int PointsToPixels(int points, int resolution) {
  return static_cast<int>(static_cast<std::int64_t>(points) * resolution / 72);
}

}  // namespace

void UpdateScreenResolution(const CDC* dc) {
  g_resolutionX.store(GetDeviceCaps(dc, 0), std::memory_order_relaxed);
  g_resolutionY.store(GetDeviceCaps(dc, 1), std::memory_order_relaxed);
}

int PointsToPixelsX(int points, const CDC* dc) {
  if (dc != nullptr) UpdateScreenResolution(dc);
  return PointsToPixels(points, g_resolutionX.load(std::memory_order_relaxed));
}

int PointsToPixelsY(int points, const CDC* dc) {
  if (dc != nullptr) UpdateScreenResolution(dc);
  return PointsToPixels(points, g_resolutionY.load(std::memory_order_relaxed));
}
