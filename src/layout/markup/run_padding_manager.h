// CRunPaddingManager: the room that bordered and annotated markup needs
// around runs while a paragraph is laid out into lines. The line builder
// hands it every run in reading order; it writes each run's start padding
// (lead width) and the previous run's end padding (trail width) where a
// bordered span starts or ends, and keeps the largest room needed above and
// below the line being built. A reset starts the next line.
#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "layout/format/markup_format.h"

class CDC;
class CRun;

// The room a border takes, in points: style 1 to 9 with a line count of at
// least 1 and a width in points; other styles and a line count of 0 take
// none.
float BorderExtent(std::int32_t style, std::uint32_t lineCount, float width);

class CRunPaddingManager {
 public:
  CRunPaddingManager(CDC* dc, bool rightToLeft);
  CRunPaddingManager(const CRunPaddingManager&) = delete;
  CRunPaddingManager& operator=(const CRunPaddingManager&) = delete;
  virtual ~CRunPaddingManager();

  // The next line: no previous run, no room, line height -1.
  void Reset();
  // The height an annotation reserves; at or below 0 the run's own height.
  void SetLineHeight(std::int32_t height) { lineHeight_ = height; }
  // A null run is ignored.
  void AddRun(CRun* run);
  std::uint32_t GetTopPadding() const { return topExtra_; }
  std::uint32_t GetBottomPadding() const { return bottomExtra_; }

 private:
  // The spans open at the current and at the previous run.
  struct PaddingState {
    std::set<MarkupBorder> currentBorders;
    std::set<MarkupBorder> previousBorders;
    std::set<MarkupAnnotation> currentAnnotations;
    std::set<MarkupAnnotation> previousAnnotations;
  };

  std::uint32_t EdgePadding(const std::set<MarkupBorder>& from, const std::set<MarkupBorder>& without,
                            std::uint32_t side) const;

  std::uint32_t topExtra_ = 0;
  std::uint32_t bottomExtra_ = 0;
  std::int32_t lineHeight_ = -1;
  CRun* previousRun_ = nullptr;
  CDC* dc_;
  bool rightToLeft_;
  std::unique_ptr<PaddingState> state_;
};
