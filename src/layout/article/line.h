// CLine: one line of a laid-out paragraph, the runs it holds (as places in
// the paragraph's run list), its positions and its box. CLineList owns the
// lines of one layout in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/collections/object.h"

class CLine : public CObject {
 public:
  // The end place of a line that runs to the end of the run list.
  static constexpr std::size_t kNoRun = static_cast<std::size_t>(-1);

  // The count values get one more on the last line, for the end mark.
  CLine(std::size_t firstRun, std::size_t endRun, std::int32_t start, std::int32_t indexStart, std::int32_t count,
        std::int32_t indexCount, std::int32_t left, std::int32_t room, std::int32_t lineHeight, std::int32_t ascent,
        bool last, std::int32_t padAbove, std::int32_t padBelow, std::int32_t interlinearHeight);

  MFCObjectType GetObjectType() const override { return MFCObjectType::Line; }

  // Content height with the pads above and below.
  std::int32_t GetFullHeight() const { return m_nLineHeight + m_nPadAbove + m_nPadBelow; }
  // From the line's top.
  std::int32_t GetBaseline() const { return m_nPadAbove + m_nAscent; }

  std::size_t m_posFirstRun;
  std::size_t m_posEndRun;
  std::int32_t m_nStart;
  std::int32_t m_nIndexStart;
  std::int32_t m_nCount;
  std::int32_t m_nIndexCount;
  std::int32_t m_nLeft;
  std::int32_t m_nRoom;
  std::int32_t m_nRight = 0;
  std::int32_t m_nUsed = 0;
  std::int32_t m_nLineHeight;
  std::int32_t m_nAscent;
  std::int32_t m_nPadAbove;
  std::int32_t m_nPadBelow;
  std::int32_t m_nInterlinearHeight;
  std::uint8_t m_bLast;
  std::int32_t m_nDrawX = 0;
  std::int32_t m_nDrawY = 0;
};

class CLineList : public CObject {
 public:
  CLineList() = default;
  CLineList(const CLineList&) = delete;
  CLineList& operator=(const CLineList&) = delete;

  MFCObjectType GetObjectType() const override { return MFCObjectType::LineList; }

  CLine& AddTail(std::unique_ptr<CLine> line) {
    lines_.push_back(std::move(line));
    return *lines_.back();
  }
  void RemoveAll() { lines_.clear(); }
  std::size_t GetCount() const { return lines_.size(); }
  bool IsEmpty() const { return lines_.empty(); }
  CLine& GetAt(std::size_t i) const { return *lines_.at(i); }
  CLine* GetTail() const { return lines_.empty() ? nullptr : lines_.back().get(); }

 private:
  std::vector<std::unique_ptr<CLine>> lines_;
};
