// Margin references: positioned tab runs (tab kind 5) that tables setting
// texts side by side place in their cells, so that the k-th reference of
// every column of a row can be brought level after the cells are laid out
// (CHtmlTablePara::AlignMarginReferences).
#pragma once

#include <cstddef>
#include <cstdint>

class CLine;
class CPara;
class CParaList;
class CRun;

// Whether the run is a margin reference.
bool IsMarginReference(const CRun& run);

// A margin reference found in a laid-out paragraph list.
struct MarginReference {
  CParaList* list = nullptr;
  CPara* para = nullptr;
  CRun* run = nullptr;
  const CLine* line = nullptr;
  std::size_t position = 0;  // the run's place in the paragraph's runs
  // The heights of the list's lines up to and including the reference's
  // (a line counts only with a positive height), and how many lines that is.
  std::int32_t y = 0;
  std::int32_t lineNumber = 0;
  // The widths of the runs before the reference in its line.
  std::int32_t x = 0;
  bool found = false;
};

// The margin references over all runs of all paragraphs of the list.
std::int32_t CountMarginReferences(const CParaList& list);

// The k-th margin reference (from 0) along the list's lines. It is found only
// when another run follows it in the walk, so a reference that is the last
// run of the list answers found false (and every other field zero).
MarginReference FindMarginReference(CParaList& list, std::int32_t k);
