/*
 * Answers look-ups and searches over the references of one data type, held in a tree whose order
 * comes from the data type's own comparison. Loading reads the head first, because the tree's
 * comparisons need the type prefix and the comparison link set there. A query is split into type
 * and key, looked up by exact text where possible, and otherwise taken to the tree. The split
 * leaves the query's foreign type in the index, and later comparisons complete keys that start
 * with a dot from it, so the split has to come before any comparison.
 */
#include "searchindex/datatype_index.h"

#include <algorithm>

#include "core/log/loglib.h"
#include "core/unicode/utf8.h"
#include "searchindex/posting_list.h"

namespace SearchUtil {

CDatatypeIndex::CDatatypeIndex(CIndexManager* manager, CIndex* baseIndex) : CIndex(manager, baseIndex) {}

std::u16string CDatatypeIndex::StripType(std::u16string_view key) const {
  if (!typePrefix_.empty() && key.starts_with(typePrefix_)) key.remove_prefix(typePrefix_.size());
  return std::u16string(key);
}

// With the prefix "bible.", the key "bible.19.23" gives "19.23" and leaves otherType_ as it was.
// The key "bible+x.1.2" gives ".1.2" and sets otherType_ to "bible+x". A key without a dot becomes
// the other type as a whole, and the answer is empty.
std::u16string CDatatypeIndex::SplitKey(std::u16string_view key) {
  if (!typePrefix_.empty() && key.starts_with(typePrefix_)) return std::u16string(key.substr(typePrefix_.size()));
  const std::size_t dot = key.find(u'.');
  otherType_.assign(key.substr(0, dot));
  return dot == std::u16string_view::npos ? std::u16string() : std::u16string(key.substr(dot));
}

// The two halves meet at exactly one dot: typePrefix_ ends with it, while a foreign key brings its
// own and otherType_ has none. An empty key counts as one of this type.
CompletedKey CDatatypeIndex::Complete(std::u16string_view key) const {
  return CompletedKey(key.starts_with(u'.') ? otherType_ : typePrefix_, key);
}

CPostingList* CDatatypeIndex::NewPostingsReader(CPostingsEntry& entry) { return OpenPostingsReader(*this, GetFile(), entry); }

CPostingList& CDatatypeIndex::GetPostings(CPostingsEntry& entry) {
  // An entry added in memory has its list already, and the index may have
  // no file.
  if (entry.postings != nullptr) return *entry.postings;
  return OpenPostings(*this, *GetFile(), entry);
}

// With its list set from the start, the entry is answered by GetPostings without touching a file,
// which an index built in memory may not have.
CPostingsEntry CDatatypeIndex::NewEntry() const {
  CPostingsEntry entry;
  entry.postings = std::make_shared<CPostingList>(*this);
  return entry;
}

void CDatatypeIndex::LoadHead(CIndexFile& file) {
  CIndex::Load(file);
  // The start is held in 64 bits so that adding the tree offset below does not wrap; SeekTo then
  // refuses a sum that lies outside the file.
  const std::uint64_t start = GetOffset();
  ReadIndexHeader(file);
  std::uint32_t treeOffset = 0;
  file.ReadUInt32(treeOffset);
  const auto units = input::ReadValue<std::uint16_t>(file.Input());
  unicode::ustring name;
  file.ReadUnits(name, units);
  typePrefix_.assign(name.c_str(), name.size());
  // The name ends at its first NUL unit. Without one, find gives npos and the minimum keeps the
  // full length.
  typePrefix_.resize(std::min(typePrefix_.find(u'\0'), typePrefix_.size()));
  // Copied before the dot is added, as the data type manager is asked for the bare name.
  const std::u16string typeName = typePrefix_;
  typePrefix_.push_back(u'.');
  // The tree must begin (with its root offset) inside the file.
  file.SeekTo(start + treeOffset);
  input::CheckItemCount(file.Input(), 1, 4);
  // Without a manager the link is empty and relates no two keys, so a cached text match is not
  // accepted either.
  compare_ = GetIndexManager() != nullptr ? GetIndexManager()->DataTypeManager().GetCompare(typeName.c_str())
                                          : CDataTypeCompareLink();
}

namespace {
// Keys in the index's own term format, read from its header at load.
CTermIO IndexTermIO(const CIndex* index) {
  CTermIO io;
  io.SetEncodingSource(index);
  return io;
}

// The complete references handed to a search's callback, built in one
// buffer that keeps the type prefix: a search over a big tree answers many
// entries, and each would otherwise cost two strings.
class CompleteReference {
 public:
  explicit CompleteReference(const std::u16string& prefix) : text_(prefix), prefixSize_(prefix.size()) {}
  // The result is the shared buffer: it holds until the next call, so a callback that keeps a
  // reference must copy it. With the prefix "bible.", the text is cut back to six units and the
  // next key appended.
  const std::u16string& For(const CTerm& key) {
    text_.resize(prefixSize_);
    text_.append(key.View());
    return text_;
  }

 private:
  std::u16string text_;
  std::size_t prefixSize_;
};
}  // namespace

// The tree's comparison holds this index's address and reads the prefix and the link only when it
// runs, so it can be set up before Load but needs the index to stay where it is.
CDatatypeIndex1P::CDatatypeIndex1P(CIndexManager* manager, CIndex* baseIndex)
    : CDatatypeIndex(manager, baseIndex), tree_(detail::CDatatypeKeyLess{this}, IndexTermIO(this)) {
  PresetHeader(CIndexManager::kDatatypeIndex1P, 0, 0);
}

void CDatatypeIndex1P::Load(CIndexFile& file) {
  LoadHead(file);
  tree_.Load(file);
}

// The tree finds the entry that starts where the key does; a key stored
// with the same text is that entry once the comparison agrees.
CDatatypeIndex1P::Tree::Iterator CDatatypeIndex1P::FindEntry(const CTerm& term) {
  // Null terms skip the cache, which learns no null keys. A text match still has to pass the
  // comparison, since a data type may not relate a text even to itself; the tree then decides.
  if (!term.IsNull()) {
    const auto place = exact_.Find(term.View());
    if (place.node != nullptr &&
        (CompareKeyTexts(place.node->keys[place.slot].View(), term.View(), dtCompareStartsEqual) & dtCompareStartsEqual))
      return Tree::Iterator(&tree_, place.node, place.slot);
  }
  const Tree::Iterator it = tree_.Find(term);
  if (!it.IsEnd()) exact_.AddNode(it.GetNode());
  return it;
}

CPostingList* CDatatypeIndex1P::Find(std::u16string_view key) {
  const CTerm term(SplitKey(key));
  const Tree::Iterator it = FindEntry(term);
  return it.IsEnd() ? nullptr : &GetPostings(it.GetValue());
}

// StripType is used here instead of SplitKey, so adding a key does not change the other type left
// by the last query.
CPostingList& CDatatypeIndex1P::FindOrAdd(std::u16string_view key) {
  const CTerm term(StripType(key));
  Tree::Iterator it = FindEntry(term);
  if (it.IsEnd()) {
    // The cache goes before the insertion, as its stored slots would name the wrong entries once
    // keys move.
    exact_.TurnOff();
    it = tree_.Insert(term, NewEntry());
  }
  return GetPostings(it.GetValue());
}

void CDatatypeIndex1P::Search(std::u16string_view reference, int matchType, SearchCallback callback, void* context) {
  // Called only for the other type it records; the matcher takes the whole reference. The callback
  // receives the entry itself, so no posting list is read unless the callback asks for it.
  SplitKey(reference);
  const unicode::ustring whole(reference.data(), static_cast<unicode::ustring::size_type>(reference.size()));
  const CReferenceMatcher matcher(whole, matchType, GetTypePrefix().c_str(), CompareLink());
  CompleteReference complete(GetTypePrefix());
  tree_.Visit(matcher, [&](const Tree::Iterator& it) {
    if (callback != nullptr) callback(complete.For(it.GetKey()), it.GetValue(), context);
  });
}

CDatatypeIndex1R::CDatatypeIndex1R(CIndexManager* manager, CIndex* baseIndex)
    : CDatatypeIndex(manager, baseIndex), tree_(detail::CDatatypeKeyCompare{this}, IndexTermIO(this)) {
  PresetHeader(CIndexManager::kDatatypeIndex1R, 0, 0);
}

void CDatatypeIndex1R::Load(CIndexFile& file) {
  LoadHead(file);
  tree_.Load(file);
  std::u16string name = GetTypePrefix();
  // LoadHead has always added the final dot, so there is a unit to remove even when the name is
  // empty.
  name.pop_back();
  narrowIntersect_ = GetIndexManager() != nullptr && GetIndexManager()->DataTypeManager().IsNarrowIntersect(name.c_str());
}

// A key stored with the same text is the equal entry once the comparison
// agrees; otherwise the tree is searched and the leaf it lands in learnt.
CDatatypeIndex1R::Tree::Iterator CDatatypeIndex1R::FindEqual(const CTerm& term) {
  if (!term.IsNull()) {
    const auto place = exact_.Find(term.View());
    if (place.node != nullptr &&
        (CompareKeyTexts(place.node->keys[place.slot].View(), term.View(), dtCompareEqual) & dtCompareEqual))
      return Tree::Iterator(&tree_, place.node, place.slot);
  }
  Tree::Iterator found = tree_.End();
  // The callback cannot end the search, so the test keeps the first hit and ignores later ones.
  tree_.Search(term, kRelationEqual, [&](const Tree::Iterator& it) {
    if (found.IsEnd()) found = it;
  });
  exact_.AddNode(found.GetNode());
  return found;
}

CPostingList* CDatatypeIndex1R::Find(std::u16string_view key) {
  const CTerm term(SplitKey(key));
  const Tree::Iterator it = FindEqual(term);
  return it.IsEnd() ? nullptr : &GetPostings(it.GetValue());
}

CPostingList& CDatatypeIndex1R::FindOrAdd(std::u16string_view key) {
  const CTerm term(StripType(key));
  Tree::Iterator it = FindEqual(term);
  if (it.IsEnd()) {
    exact_.TurnOff();
    it = tree_.Insert(term, NewEntry());
  }
  return GetPostings(it.GetValue());
}

// Relations are seen from the stored entry: a subset query wants entries inside the reference, a
// superset query entries that contain it. The default covers any, intersect and unknown types, and
// also narrow-intersect when the data type does not ask for it.
int RangeRelationForMatchType(int matchType) {
  switch (matchType) {
    case kMatchEqual: return kRelationEqual;
    case kMatchNotEqual: return kRelationNotEqual;
    case kMatchLess: return kRelationLess;
    case kMatchLessOrEqual: return kRelationLessOrEqual;
    case kMatchGreater: return kRelationGreater;
    case kMatchGreaterOrEqual: return kRelationGreaterOrEqual;
    case kMatchSuperset: return kRelationContains;
    case kMatchSubset: return kRelationInside;
    default: return kRelationIntersect;
  }
}

void CDatatypeIndex1R::Search(std::u16string_view reference, int matchType, SearchCallback callback, void* context) {
  if (matchType == kMatchNarrowIntersect && narrowIntersect_) {
    NarrowIntersect(reference, callback, context);
    return;
  }
  const CTerm key(SplitKey(reference));
  CompleteReference complete(GetTypePrefix());
  if (matchType == kMatchEqual) {
    // Stored keys are unique under the comparison: one entry at most.
    if (const Tree::Iterator it = FindEqual(key); !it.IsEnd() && callback != nullptr)
      callback(complete.For(it.GetKey()), it.GetValue(), context);
    return;
  }
  tree_.Search(key, RangeRelationForMatchType(matchType), [&](const Tree::Iterator& it) {
    if (callback != nullptr) callback(complete.For(it.GetKey()), it.GetValue(), context);
  });
}

namespace {
std::size_t CountDots(std::u16string_view text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), u'.')); }

std::u16string_view CutLastDot(std::u16string_view text) {
  const std::size_t dot = text.rfind(u'.');
  return dot == std::u16string_view::npos ? text : text.substr(0, dot);
}
}  // namespace

// A single reference loses its last part unless it has fewer than two dots. A range is cut to a
// common depth m: "bible.19.23.1-19.23.5" has g = 3, l = 3 and m = 2, which gives
// "bible.19.23-19.23". In "bible.19.23-19.24.5" only the end is deeper than m = 2, so the scope is
// "bible.19.23-19.24".
std::u16string NarrowIntersectScope(std::u16string_view reference) {
  // The range starts after the name, which may hold a dash ("bible+Test-Map").
  const std::size_t dash = reference.find(u'-', std::min(reference.find(u'.'), reference.size()));
  if (dash == std::u16string_view::npos)
    return std::u16string(CountDots(reference) < 2 ? reference : CutLastDot(reference));
  const std::u16string_view first = reference.substr(0, dash);
  const std::u16string_view last = reference.substr(dash);
  const std::size_t g = CountDots(first);
  // The end of a range carries no type name, so it has one dot fewer than a start of the same
  // depth.
  const std::size_t l = CountDots(last) + 1;
  const std::size_t widest = std::max(g, l);
  // Never below 1, so a range of top-level units such as "bible.1-2" stays whole.
  const std::size_t m = (widest == 1 || widest == 2) ? 1 : widest - 1;
  std::u16string scope(m < g ? CutLastDot(first) : first);
  scope.append(m < l ? CutLastDot(last) : last);
  return scope;
}

// Entries inside the scope are found first and then kept only if they intersect the reference. For
// "bible.19.23.1" the scope is "bible.19.23", so an entry for all of "bible.19" is left out
// although it intersects.
void CDatatypeIndex1R::NarrowIntersect(std::u16string_view reference, SearchCallback callback, void* context) {
  const std::u16string scope = NarrowIntersectScope(reference);
  // A diagnostic line: written only with the stream logger's debug switch on
  // (and a logger that is not quiet), never into a search's normal output.
  if (::loglib::Logger& logger = ::loglib::Logger::instance(); logger.traceOn() && logger.noise() > 0) {
    ::loglib::Entry log(logger, ::loglib::Entry::kEvent, __FILE__, __LINE__, "Find");
    log.writeHeader("SearchUtil");
    if (log.enabled())
      log.stream() << "'narrow-intersect' search for " << UnicodeRangeToUTF8(reference.data(), reference.data() + reference.size())
                   << "requested; searching for subset of " << UnicodeRangeToUTF8(scope.data(), scope.data() + scope.size())
                   << "that intersects ." << UnicodeRangeToUTF8(reference.data(), reference.data() + reference.size())
                   << "\n";
  }

  const CTerm scopeKey(SplitKey(scope));
  // Both splits record the same other type, because the scope keeps the text up to the first dot.
  // Complete needs that type, so it follows them.
  const CTerm referenceKey(SplitKey(reference));
  const CompletedKey wanted = Complete(referenceKey.View());
  CompleteReference complete(GetTypePrefix());
  tree_.Search(scopeKey, kRelationInside, [&](const Tree::Iterator& it) {
    const CompletedKey entry = Complete(it.GetKey().View());
    // A failed comparison gives 0, which drops the entry.
    if (CompareLink().Compare(entry.c_str(), wanted.c_str(), dtCompareIntersect) != dtCompareIntersect) return;
    if (callback != nullptr) callback(complete.For(it.GetKey()), it.GetValue(), context);
  });
}

}  // namespace SearchUtil
