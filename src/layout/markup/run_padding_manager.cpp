/*
 * Works out padding by comparing the borders of each run with those of the run before it. A border
 * new at this run pads its start, and one that has ended pads the end of the previous run, so
 * trail widths are written one call late. Room above and below is gathered as a maximum over the
 * line. Runs must come in reading order, with a reset between lines, and the previous run must
 * stay alive until the next one is added or the manager is reset.
 */
#include "layout/markup/run_padding_manager.h"

#include <algorithm>

#include "core/log/log.h"
#include "layout/runs/run.h"

namespace {

constexpr std::uint32_t kLeft = 0x01;
constexpr std::uint32_t kTop = 0x02;
constexpr std::uint32_t kRight = 0x04;
// Either of the two bits asks for room below.
constexpr std::uint32_t kBottom = 0x08 | 0x10;

// The annotation values the manager reads.
constexpr std::size_t kAnnotationFlags = 2;
constexpr std::size_t kAnnotationPosition = 3;
constexpr std::int32_t kEdgeFlags = 0x1 | 0x2;
constexpr std::int32_t kAbove = 1;
constexpr std::int32_t kBelow = 2;

// Annotations have no horizontal padding on this platform.
constexpr int kAnnotationEdgeNotice = 1125;

// Widths are stored in hundredths and the extent is cut to a whole number: style 1 with 2 lines
// and width 150 gives 2 * 1.5 + 1 = 4, while a single line of width 75 gives 0. The test above
// zero also keeps a negative extent from being cast to unsigned.
std::uint32_t ClampedExtent(const MarkupBorder& border) {
  const float extent = BorderExtent(border.style, border.lineCount, static_cast<float>(border.width) / 100.0f);
  return extent > 0.0f ? static_cast<std::uint32_t>(extent) : 0;
}

bool HasEdges(const MarkupAnnotation& annotation) { return (annotation.values[kAnnotationFlags] & kEdgeFlags) != 0; }

}  // namespace

float BorderExtent(std::int32_t style, std::uint32_t lineCount, float width) {
  // A border of no lines occupies nothing.
  if (lineCount == 0) return 0.0f;
  const auto n = static_cast<float>(lineCount);
  const float w = width;
  switch (style) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
      // Lines are one point apart: 3 lines of width 2 take 6 + 2 = 8.
      return n * w + (n - 1.0f);
    case 6:
      // The first line takes w + 3 and each further one 2(w + 1), so 2 lines of width 1 take 4 + 4
      // = 8.
      return (w + 3.0f) + 2.0f * (w + 1.0f) * (n - 1.0f);
    case 7:
      return (w + 3.0f) + (2.0f * w + 3.0f) * (n - 1.0f);
    case 8:
      return (w + 3.0f) + (2.0f * w + 1.0f) * (n - 1.0f);
    case 9:
      return n * w + 2.0f * w - 1.0f;
    default:
      return 0.0f;
  }
}

CRunPaddingManager::CRunPaddingManager(CDC* dc, bool rightToLeft) : dc_(dc), rightToLeft_(rightToLeft) { Reset(); }

CRunPaddingManager::~CRunPaddingManager() = default;

// The constructor calls this too, so the state exists before the first run. With the previous sets
// empty, a border that goes on from the last line counts as starting again.
void CRunPaddingManager::Reset() {
  state_ = std::make_unique<PaddingState>();
  topExtra_ = 0;
  bottomExtra_ = 0;
  lineHeight_ = -1;
  previousRun_ = nullptr;
}

// Borders that start or end together share their room: extents 4 and 7 give 7, not 11. A border
// also found in the other set goes on across the two runs and adds nothing.
std::uint32_t CRunPaddingManager::EdgePadding(const std::set<MarkupBorder>& from, const std::set<MarkupBorder>& without,
                                              std::uint32_t side) const {
  std::uint32_t padding = 0;
  for (const MarkupBorder& border : from) {
    if ((border.sides & side) == 0 || without.count(border) != 0) continue;
    padding = std::max(padding, ClampedExtent(border));
  }
  return padding;
}

void CRunPaddingManager::AddRun(CRun* run) {
  if (run == nullptr) return;
  const MarkupFormat* format = GetMarkupFormatList().Get(run->GetMarkupIndex());
  PaddingState& state = *state_;

  if (format != nullptr) {
    // Borders without a left or right side are left out here, as they need no room at a span's
    // ends; top and bottom sides are handled further down.
    for (const MarkupBorder& border : format->borders) {
      if ((border.sides & (kLeft | kRight)) != 0) state.currentBorders.insert(border);
    }
    for (const MarkupAnnotation& annotation : format->annotations) {
      if (HasEdges(annotation)) state.currentAnnotations.insert(annotation);
    }
  }
  // In right-to-left text a span begins at its right side, so the sides swap.
  const std::uint32_t startSide = rightToLeft_ ? kRight : kLeft;
  const std::uint32_t endSide = rightToLeft_ ? kLeft : kRight;
  // If the previous run had border A and this one has A and B, B alone pads the start and the end
  // padding is 0.
  const std::uint32_t start = EdgePadding(state.currentBorders, state.previousBorders, startSide);
  const std::uint32_t end = EdgePadding(state.previousBorders, state.currentBorders, endSide);
  const auto logEdges = [](const std::set<MarkupAnnotation>& from, const std::set<MarkupAnnotation>& without) {
    for (const MarkupAnnotation& annotation : from) {
      if (without.count(annotation) == 0) LogPortNotice(__FILE__, kAnnotationEdgeNotice);
    }
  };
  logEdges(state.currentAnnotations, state.previousAnnotations);
  logEdges(state.previousAnnotations, state.currentAnnotations);

  std::uint32_t top = 0;
  std::uint32_t bottom = 0;
  if (format != nullptr) {
    for (const MarkupBorder& border : format->borders) {
      if ((border.sides & (kTop | kBottom)) == 0) continue;
      const std::uint32_t extent = ClampedExtent(border);
      if ((border.sides & kTop) != 0) top = std::max(top, extent);
      if ((border.sides & kBottom) != 0) bottom = std::max(bottom, extent);
    }
    // Without a line height set, an annotation reserves the height of the run it belongs to; a
    // negative height counts as 0.
    const std::int32_t reserved = lineHeight_ > 0 ? lineHeight_ : run->GetHeight();
    const std::uint32_t height = reserved > 0 ? static_cast<std::uint32_t>(reserved) : 0;
    for (const MarkupAnnotation& annotation : format->annotations) {
      const std::int32_t position = annotation.values[kAnnotationPosition];
      if (position == kAbove) top = std::max(top, height);
      if (position == kBelow) bottom = std::max(bottom, height);
    }
  }

  // Written even when 0, which clears a width left from an earlier layout.
  run->SetLeadWidth(static_cast<std::int32_t>(start));
  if (previousRun_ != nullptr) previousRun_->SetTrailWidth(static_cast<std::int32_t>(end));
  topExtra_ = std::max(topExtra_, top);
  bottomExtra_ = std::max(bottomExtra_, bottom);

  // The old sets are emptied before the swap, so this run's spans become the previous ones and the
  // next call starts with empty current sets.
  state.previousBorders.clear();
  state.previousAnnotations.clear();
  std::swap(state.previousBorders, state.currentBorders);
  std::swap(state.previousAnnotations, state.currentAnnotations);
  previousRun_ = run;
}
