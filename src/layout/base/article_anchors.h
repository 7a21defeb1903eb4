// The named anchors of articles and the title's table of them. An article
// reads its anchors with its record and registers them under its number; the
// table keeps the first registration of a number and counts its users, so
// two loaded copies of one article share one entry.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// One anchor: its name and its span, dwValue1 the first position and
// dwValue2 the length in positions (dwValue1 0xFFFFFFFF: no span).
struct ArticleAnchor {
  std::string strName;
  std::uint32_t dwValue1 = 0;
  std::uint32_t dwValue2 = 0;
};

using ArticleAnchors = std::vector<ArticleAnchor>;

class CArticleAnchorTable {
 public:
  struct Entry {
    std::uint32_t firstAnchor = 0;
    std::shared_ptr<const ArticleAnchors> anchors;
    std::int32_t useCount = 0;
  };

  // A new number gets an entry with count 1; a known one only counts one
  // more user and keeps its first anchor and anchors.
  void Add(std::uint32_t article, std::uint32_t firstAnchor, std::shared_ptr<const ArticleAnchors> anchors);
  // One user fewer; the entry goes at 0. Unknown numbers are ignored.
  void Release(std::uint32_t article);
  // Null when the number has no entry.
  const Entry* Find(std::uint32_t article) const;
  // The anchor of global number `anchor`: in article order, the first entry
  // whose anchors start at or below it and reach past it. Null when none.
  const ArticleAnchor* FindGlobal(std::uint32_t anchor) const;
  std::size_t GetCount() const { return entries_.size(); }

 private:
  std::map<std::uint32_t, Entry> entries_;
};
