/*
 * Answers topic queries over the named lists of one index record. Load reads the header and the
 * directory, which holds only tree positions; each tree is read by LoadTree the first time a query
 * needs it and then stays with its list. A query on one name goes to that list's term tree or id
 * tree, while a query on several names runs the single-name form per list and merges the answers.
 * The header's version picks both the term ordering and the kind of matcher, so Load must come
 * before any query.
 */
#include "searchindex/topic_index.h"

#include "core/icu/collation.h"
#include "core/log/log.h"
#include "files/io/describe_load_error.h"
#include "files/io/exceptions.h"
#include "searchindex/index_file.h"

namespace SearchUtil {
namespace {

// A record is at least a 1-byte name count, 1-byte flags and two positions.
constexpr std::uint32_t kMinListRecordBytes = 10;

// The union of two answers in the order `less`; of two equal elements the
// later answer's is kept. Works element by element, so answers a broken
// file left out of order still merge without harm.
template <typename T, typename Less>
std::vector<T> MergeKeepingLater(const std::vector<T>& earlier, const std::vector<T>& later, Less less) {
  // With earlier {1, 4, 7} and later {4, 5} the result is 1, 4, 5, 7, and that 4 is the later
  // answer's.
  std::vector<T> out;
  out.reserve(earlier.size() + later.size());
  std::size_t i = 0, j = 0;
  while (i < earlier.size() && j < later.size()) {
    if (less(earlier[i], later[j])) {
      out.push_back(earlier[i++]);
    } else if (less(later[j], earlier[i])) {
      out.push_back(later[j++]);
    } else {
      out.push_back(later[j++]);
      ++i;
    }
  }
  // The loop ends when one side runs out, so at most one of these two inserts adds anything.
  out.insert(out.end(), earlier.begin() + static_cast<std::ptrdiff_t>(i), earlier.end());
  out.insert(out.end(), later.begin() + static_cast<std::ptrdiff_t>(j), later.end());
  return out;
}

// The union of each list's answer, asked by `ask(name, answer)`, in the
// order `less`; of equal elements the later list's.
template <typename T, typename Ask, typename Less>
void UnionOverLists(const std::vector<unicode::ustring>& names, Ask ask, Less less, std::vector<T>& out) {
  // `one` is reused from list to list, so `ask` must empty or overwrite it. The first non-empty
  // answer is swapped in rather than merged, which also hands `one` the empty vector back.
  std::vector<T> result, one;
  for (const unicode::ustring& name : names) {
    ask(name, one);
    if (one.empty()) continue;
    if (result.empty()) result.swap(one);
    else result = MergeKeepingLater(result, one, less);
  }
  out = std::move(result);
}

// Null sorts before every other term and two nulls are equal, which keeps this a proper ordering
// without passing a null text to ICU.
bool TertiaryLess(const CTerm& a, const CTerm& b) {
  if (a.IsNull() || b.IsNull()) return a.IsNull() && !b.IsNull();
  return CompareWithCollator(a.c_str(), static_cast<int32_t>(a.Length()), b.c_str(), static_cast<int32_t>(b.Length()),
                             SharedSearchCollator(kCollatorTertiary)) < 0;
}

}  // namespace

// Nulls come first, then the script class decides before any letter is looked at: a Greek term (1)
// precedes every Hebrew one (2), and terms of class 0 precede both. The term trees are searched by
// this ordering, so it has to agree with the version the index was stored under.
bool CTopicIndex::TopicCollator::operator()(const CTerm& a, const CTerm& b) const {
  if (a.IsNull()) return !b.IsNull();
  if (b.IsNull()) return false;
  if (version == 1) return topic::ComparePrimary(a.c_str(), a.Length(), b.c_str(), b.Length()) < 0;
  const int classA = TopicScriptClass(version, a.c_str());
  const int classB = TopicScriptClass(version, b.c_str());
  if (classA != classB) return classA < classB;
  if (classA == kTopicScriptNone) return topic::ComparePrimary(a.c_str(), a.Length(), b.c_str(), b.Length()) < 0;
  // Both terms must be in NFD for the unit-by-unit comparison. These objects may merely borrow the
  // terms' text, so they must not outlive a and b.
  const topic::DecomposedText left(a.c_str(), a.Length());
  const topic::DecomposedText right(b.c_str(), b.Length());
  return topic::CompareInScript(classA, left.c_str(), right.c_str(), version) < 0;
}

// A topic index has no base index. The preset header gives a new index the current version until
// Load reads a stored one.
CTopicIndex::CTopicIndex(CIndexManager* manager) : CIndex(manager, nullptr) {
  PresetHeader(CIndexManager::kTopicIndex, kVersion, 0);
}

void CTopicIndex::Load(CIndexFile& file) {
  CIndex::Load(file);
  // The directory position and both tree positions count from here, not from the start of the
  // file.
  const std::uint64_t start = GetOffset();
  ReadIndexHeader(file);
  listCount_ = input::ReadValue<std::uint16_t>(file.Input());
  file.ReadUInt32(directoryPosition_);
  file.SeekTo(start + directoryPosition_);
  // Three lists, for instance, need at least 3 * 10 = 30 bytes; the check comes before the loop,
  // so an impossible count fails before any record is read.
  input::CheckItemCount(file.Input(), listCount_, kMinListRecordBytes);
  for (std::uint16_t i = 0; i < listCount_; ++i) {
    std::uint32_t units = 0;
    file.ReadVarUInt(units);
    unicode::ustring name;
    file.ReadUnits(name, units);
    CTopicList list;
    file.ReadVarUInt(list.flags);
    // Only the positions are noted here; reading a tree now would move the file away from the next
    // record.
    file.ReadUInt32(list.termTreePosition).ReadUInt32(list.idTreePosition);
    directory_.emplace(std::move(name), std::move(list));  // a repeated name keeps its first record
  }
  // The names follow the map's sorted order, not the file's. When a caller passes null for the
  // names, this order decides which list counts as the later one in a merge.
  listNames_.clear();
  for (const auto& [name, list] : directory_) listNames_.push_back(name);
}

// Returns the list's tree, making and reading it on the first call only. The result is never null,
// and it is owned by the list's record, so callers must not delete it.
template <typename Tree, typename Make>
Tree* CTopicIndex::LoadTree(std::shared_ptr<Tree>& tree, std::uint32_t position, Make make) {
  if (tree != nullptr) return tree.get();
  // Kept before it is read: a tree that fails stays empty for good.
  tree = make();
  CIndexFile* file = GetFile();
  if (file == nullptr) return tree.get();
  try {
    // The sum is formed in 64 bits, so a record that lies far into a large file cannot make it
    // wrap.
    file->SeekTo(std::uint64_t{GetOffset()} + position);
    tree->Load(*file);
  } catch (const io::Exception& error) {
    if (LogLevelEnabled(kLogWarning))
      LogMessage(kLogWarning, "SearchUtil", "Topic tree at %u cannot be read (%s); taken as empty", position,
                 io::DescribeLoadError(error).c_str());
  }
  return tree.get();
}

// Looks the name up with find, since operator[] would add an empty list for an unknown name. The
// term encoding comes from this list's own flags, so two lists of one index may store their terms
// differently.
CTopicIndex::TermTree* CTopicIndex::GetTermTree(const unicode::ustring& name) {
  const auto found = directory_.find(name);
  if (found == directory_.end()) return nullptr;
  CTopicList& list = found->second;
  const CTermIO terms(static_cast<int>(list.flags & kTermFormatMask));
  return LoadTree(list.termTree, list.termTreePosition,
                  [&] { return std::make_shared<TermTree>(TopicCollator{GetVersion()}, terms); });
}

// Works as GetTermTree does, but the keys are plain ids and the terms are the values, written in
// the same encoding.
CTopicIndex::IdTree* CTopicIndex::GetIdTree(const unicode::ustring& name) {
  const auto found = directory_.find(name);
  if (found == directory_.end()) return nullptr;
  CTopicList& list = found->second;
  const CTermIO terms(static_cast<int>(list.flags & kTermFormatMask));
  return LoadTree(list.idTree, list.idTreePosition, [&] {
    return std::make_shared<IdTree>(IdLess(), CStandardIO<std::uint32_t>(), CTermVectorIO(terms));
  });
}

// The lookup uses the tree's ordering, so a term is found under any spelling that ordering treats
// as equal. An unknown list or term leaves `ids` empty.
void CTopicIndex::FindIds(const unicode::ustring& name, const CTerm& term, std::vector<std::uint32_t>& ids) {
  ids.clear();
  TermTree* tree = GetTermTree(name);
  if (tree == nullptr) return;
  const auto it = tree->Find(term);
  if (!it.IsEnd()) ids = it.GetValue();
}

// Lists answering {3, 9} and {9, 12} give 3, 9, 12.
void CTopicIndex::FindIds(const std::vector<unicode::ustring>* names, const CTerm& term,
                          std::vector<std::uint32_t>& ids) {
  UnionOverLists(
      names != nullptr ? *names : listNames_,
      [&](const unicode::ustring& name, std::vector<std::uint32_t>& one) { FindIds(name, term, one); },
      std::less<std::uint32_t>(), ids);
}

template <typename Matcher>
void CTopicIndex::MatchTermsWith(const unicode::ustring& name, const Matcher& matcher, std::vector<CTerm>& terms) {
  terms.clear();
  TermTree* tree = GetTermTree(name);
  if (tree == nullptr) return;
  tree->Visit(matcher, [&](const TermTree::Iterator& it) { terms.push_back(it.GetKey()); });
}

// Merges by the same ordering the trees use, so the merged terms stay in tree order.
template <typename Matcher>
void CTopicIndex::MatchTermsWith(const std::vector<unicode::ustring>* names, const Matcher& matcher,
                                 std::vector<CTerm>& terms) {
  UnionOverLists(
      names != nullptr ? *names : listNames_,
      [&](const unicode::ustring& name, std::vector<CTerm>& one) { MatchTermsWith(name, matcher, one); },
      TopicCollator{GetVersion()}, terms);
}

// The matcher is made once for all the lists asked: it holds the pattern
// in the form the comparisons want.
template <typename Names>
void CTopicIndex::MatchTermsIn(const Names& names, const char16_t* pattern, std::uint32_t mode,
                               std::vector<CTerm>& terms) {
  // A version 1 index looks only at the prefix bit; the other mode bits have no effect there. The
  // type of `names`, one name or a pointer to several, selects the MatchTermsWith overload.
  if (GetVersion() == 1) {
    const int matchType = (mode & kTopicMatchPrefix) ? 13 : 0;
    MatchTermsWith(names, CTermRangeMatcher(pattern, matchType, kCollatorPrimary), terms);
  } else {
    MatchTermsWith(names, CTopicTermMatcher(pattern, mode, GetVersion()), terms);
  }
}

void CTopicIndex::MatchTerms(const unicode::ustring& name, const char16_t* pattern, std::uint32_t mode,
                             std::vector<CTerm>& terms) {
  MatchTermsIn(name, pattern, mode, terms);
}

void CTopicIndex::MatchTerms(const std::vector<unicode::ustring>* names, const char16_t* pattern, std::uint32_t mode,
                             std::vector<CTerm>& terms) {
  MatchTermsIn(names, pattern, mode, terms);
}

void CTopicIndex::FindTerms(const unicode::ustring& name, std::uint32_t id, std::vector<CTerm>& terms) {
  terms.clear();
  IdTree* tree = GetIdTree(name);
  if (tree == nullptr) return;
  const auto it = tree->Find(id);
  if (!it.IsEnd()) terms = it.GetValue();
}

// The tertiary order keeps apart spellings that differ only in case, such as "Grace" and "grace",
// which the topic ordering would merge into one.
void CTopicIndex::FindTerms(const std::vector<unicode::ustring>* names, std::uint32_t id, std::vector<CTerm>& terms) {
  UnionOverLists(
      names != nullptr ? *names : listNames_,
      [&](const unicode::ustring& name, std::vector<CTerm>& one) { FindTerms(name, id, one); }, TertiaryLess, terms);
}

}  // namespace SearchUtil
