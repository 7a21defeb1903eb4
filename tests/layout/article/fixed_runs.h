// Runs of fixed size and a paragraph whose style and floats a test sets, laid
// out at one device unit a twip, for the line builder, position, drawing and
// hit-test tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "layout/article/para.h"
#include "layout/runs/end_of_paragraph_run.h"
#include "layout/runs/run.h"
#include "layout/style/para_style.h"
#include "layout/winsys/dc.h"

namespace layout_testing {

// `length` positions over `width` units, spread evenly; drawing fills its box
// so that call lists show where it went.
class FixedRun : public CRun {
 public:
  FixedRun(std::int32_t length, std::int32_t width, std::int32_t height, std::uint16_t state = 0,
           std::uint16_t flags = 0)
      : length_(length) {
    m_nWidth = width;
    m_nHeight = height;
    m_wState = state;
    m_wFlags = flags;
  }
  std::int32_t GetLength() const override { return length_; }
  void Measure(CDC*) override {}
  bool CanBreakBefore() const override { return breakBefore; }
  bool CanBreakAfter() const override { return breakAfter; }
  std::int32_t PositionToX(CDC*, std::int32_t position) override {
    return length_ == 0 ? 0 : m_nWidth * std::clamp(position, 0, length_) / length_;
  }
  std::int32_t XToNearestPosition(CDC*, std::int32_t x) override {
    if (m_nWidth == 0) return 0;
    return std::clamp((x * length_ + m_nWidth / 2) / m_nWidth, 0, length_);
  }
  std::int32_t XToPosition(CDC*, std::int32_t x) override {
    return m_nWidth == 0 ? 0 : std::clamp(x * length_ / m_nWidth, 0, length_ - 1);
  }
  bool Draw(CDC* dc, std::int32_t x, std::int32_t y, std::int32_t ascent, std::int32_t) override {
    drawnAt.push_back({x, y});
    if (dc != nullptr) dc->Rectangle(x, y - ascent, x + m_nWidth, y);
    return !stopDrawing;
  }

  std::vector<CPoint> drawnAt;
  bool stopDrawing = false;
  bool breakBefore = true;
  bool breakAfter = true;

 private:
  std::int32_t length_;
};

// A paragraph with its own style, laid out without a drawing context at 1440
// dots per inch, so that twips are device units.
class FixedPara : public CPara {
 public:
  FixedPara() {
    m_pStyle = &style;
    m_runs.clear();
    m_nLength = m_nIndexLength = 0;
  }
  FixedRun& Box(std::int32_t length, std::int32_t width, std::int32_t height = 20, std::uint16_t state = 0,
                std::uint16_t flags = 0) {
    return static_cast<FixedRun&>(Add(std::make_unique<FixedRun>(length, width, height, state, flags)));
  }
  CRun& Add(std::unique_ptr<CRun> run) {
    CRun& out = *run;
    AddRun(static_cast<std::ptrdiff_t>(GetRunCount()) - 1, std::move(run), true);
    return out;
  }
  // The end run, and the end mark's position.
  void End() {
    Add(std::make_unique<CEndOfParagraphRun>());
    ++m_nLength;
    ++m_nIndexLength;
  }
  std::int32_t LayOut(std::int32_t width) {
    m_nDpiX = m_nDpiY = 1440;
    m_nMinWidth = 0;
    m_nLayoutWidth = width;
    m_nTextTop = GetContentTop();
    MergeRuns(nullptr, width);
    m_lines.RemoveAll();
    return BuildLines(nullptr);
  }
  void SetLeftFloat(std::unique_ptr<CRun> run, std::int32_t width, std::int32_t extent) {
    m_pLeftFloat = std::move(run);
    m_leftFloat[0] = width;
    m_leftFloat[1] = extent;
  }
  void SetRightFloat(std::unique_ptr<CRun> run, std::int32_t width, std::int32_t extent) {
    m_pRightFloat = std::move(run);
    m_rightFloat[0] = width;
    m_rightFloat[1] = extent;
  }
  CLine& Line(std::size_t i) { return m_lines.GetAt(i); }

  CParaStyle style;
};

}  // namespace layout_testing
