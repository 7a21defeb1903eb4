// CTopicIndex ("TO"): the topics of a resource, in one or more named lists.
// Each list holds two B-trees: topic term -> ascending ids of the units the
// topic belongs to, and id -> topic terms. Trees are read on first use.
//
// Stored form, from the record's start S (fixed-width values little-endian):
//   offset | size | meaning
//   0      | 27   | index header (index_manager.h); its version picks the
//          |      | ordering of terms (topic_collators.h)
//   27     | 2    | list count n
//   29     | 4    | directory position from S
// At S + directory position, n records:
//   varint count m, m UTF-16LE units: the list's name
//   varint flags: bits 1-3 the term encoding of both trees (term.h)
//   u32 term tree position from S, u32 id tree position from S
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/unicode/ustring.h"
#include "searchindex/btree.h"
#include "searchindex/index_manager.h"
#include "searchindex/term.h"
#include "searchindex/term_matcher.h"
#include "searchindex/topic_collators.h"

namespace SearchUtil {

class CTopicIndex : public CIndex {
 public:
  static constexpr std::uint16_t kVersion = 3;

  // The topic ordering of terms, for the term trees and the merges.
  struct TopicCollator {
    std::uint16_t version = kVersion;
    bool operator()(const CTerm& a, const CTerm& b) const;
  };

  using TermTree = CBTree<CTerm, std::vector<std::uint32_t>, TopicCollator, CTermIO,
                          CStandardIO<std::vector<std::uint32_t>>>;
  struct IdLess {
    bool operator()(std::uint32_t a, std::uint32_t b) const { return a < b; }
  };
  using IdTree = CBTree<std::uint32_t, std::vector<CTerm>, IdLess, CStandardIO<std::uint32_t>, CTermVectorIO>;

  struct CTopicList {
    std::uint32_t termTreePosition = 0;
    std::uint32_t idTreePosition = 0;
    std::uint32_t flags = 0;
    std::shared_ptr<TermTree> termTree;
    std::shared_ptr<IdTree> idTree;
  };

  explicit CTopicIndex(CIndexManager* manager);

  // Reads the header and the directory; a list count or name the file cannot
  // hold is refused before anything is sized. A repeated name keeps its
  // first record.
  void Load(CIndexFile& file) override;

  const std::vector<unicode::ustring>& ListNames() const { return listNames_; }
  // Read on first request; null for a name not in the directory. A tree
  // whose reading failed stays without a root and answers nothing.
  TermTree* GetTermTree(const unicode::ustring& name);
  IdTree* GetIdTree(const unicode::ustring& name);

  void FindIds(const unicode::ustring& name, const CTerm& term, std::vector<std::uint32_t>& ids);
  // The union over `names` (every list when null): ascending, each id once.
  void FindIds(const std::vector<unicode::ustring>* names, const CTerm& term, std::vector<std::uint32_t>& ids);
  // The list's terms that match `pattern` in `mode` (kTopicMatch* bits), in
  // tree order.
  void MatchTerms(const unicode::ustring& name, const char16_t* pattern, std::uint32_t mode,
                  std::vector<CTerm>& terms);
  // The union in topic order; of terms the ordering finds equal, the
  // spelling of the later list.
  void MatchTerms(const std::vector<unicode::ustring>* names, const char16_t* pattern, std::uint32_t mode,
                  std::vector<CTerm>& terms);
  void FindTerms(const unicode::ustring& name, std::uint32_t id, std::vector<CTerm>& terms);
  // The union by ICU's tertiary order; of equal terms, the later list's.
  void FindTerms(const std::vector<unicode::ustring>* names, std::uint32_t id, std::vector<CTerm>& terms);

 private:
  template <typename Matcher>
  void MatchTermsWith(const unicode::ustring& name, const Matcher& matcher, std::vector<CTerm>& terms);
  template <typename Matcher>
  void MatchTermsWith(const std::vector<unicode::ustring>* names, const Matcher& matcher, std::vector<CTerm>& terms);
  template <typename Names>
  void MatchTermsIn(const Names& names, const char16_t* pattern, std::uint32_t mode, std::vector<CTerm>& terms);
  template <typename Tree, typename Make>
  Tree* LoadTree(std::shared_ptr<Tree>& tree, std::uint32_t position, Make make);

  std::map<unicode::ustring, CTopicList> directory_;
  std::vector<unicode::ustring> listNames_;
  std::uint16_t listCount_ = 0;
  std::uint32_t directoryPosition_ = 0;
};

// Matches topic terms by the topic ordering: exact or prefix, marks
// ignored or not, the two Hebrew options; terms of no special script, and
// every term of a version 1 index, through ICU at primary strength.
class CTopicTermMatcher {
 public:
  CTopicTermMatcher(const char16_t* pattern, std::uint32_t mode, std::uint16_t version);
  std::uint32_t Match(const CTerm& key) const;

 private:
  std::uint32_t MatchInScript(const char16_t* key) const;

  std::uint32_t mode_;
  std::uint16_t version_;
  int scriptClass_;
  unicode::ustring pattern_;  // NFD when of a special class
  std::shared_ptr<CTermRangeMatcher> plain_;
};

}  // namespace SearchUtil
