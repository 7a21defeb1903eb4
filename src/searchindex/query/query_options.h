// What a search hands back, as opposed to what matches: the query's terms
// instead of documents, the level whose units are the documents, and the
// range of scores the caller accepts.
//
//   <options>
//     <term-list/> or <word-wheel/>      the terms, not the documents
//     <document-level name="chapter"/>   a level map's name
//     <scores min="0" max="10000"/>      kept for the caller
//   </options>
#pragma once

#include <cstdint>

#include "core/unicode/ustring.h"

namespace XmlDom {
class XmlElement;
}

namespace SearchUtil {

class CQueryOptions {
 public:
  static constexpr std::int32_t kLowestScore = 0;
  static constexpr std::int32_t kHighestScore = 10000;

  CQueryOptions() = default;

  void Reset() { *this = CQueryOptions(); }
  // Resets, then reads an "options" element, or the "options" child of a
  // "qel-search-query" element; any other element (or none) leaves the
  // defaults. Always true.
  bool Read(const XmlDom::XmlElement& element);

  // Either flag asks for the query's terms.
  bool WantsTerms() const { return termList || wordWheel; }

  unicode::ustring documentLevel;
  bool termList = false;
  bool wordWheel = false;
  std::int32_t minimumScore = kLowestScore;  // never below kLowestScore
  std::int32_t maximumScore = kHighestScore;  // never above kHighestScore
};

}  // namespace SearchUtil
