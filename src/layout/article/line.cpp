/*
 * Stores the values a paragraph's layout worked out for one line; the places in the run list are
 * kept, not the runs.
 */
#include "layout/article/line.h"

// A last line given count 12 and indexCount 10 stores 13 and 11.
CLine::CLine(std::size_t firstRun, std::size_t endRun, std::int32_t start, std::int32_t indexStart, std::int32_t count,
             std::int32_t indexCount, std::int32_t left, std::int32_t room, std::int32_t lineHeight,
             std::int32_t ascent, bool last, std::int32_t padAbove, std::int32_t padBelow,
             std::int32_t interlinearHeight)
    : m_posFirstRun(firstRun),
      m_posEndRun(endRun),
      m_nStart(start),
      m_nIndexStart(indexStart),
      m_nCount(count + (last ? 1 : 0)),
      m_nIndexCount(indexCount + (last ? 1 : 0)),
      m_nLeft(left),
      m_nRoom(room),
      m_nLineHeight(lineHeight),
      m_nAscent(ascent),
      m_nPadAbove(padAbove),
      m_nPadBelow(padBelow),
      m_nInterlinearHeight(interlinearHeight),
      m_bLast(last ? 1 : 0) {}
