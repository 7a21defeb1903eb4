/*
 * Answers where references occur and which references apply to a span, from two trees per data
 * type. Load reads just the type names and tree offsets; a tree is read from the index's file when
 * a query first needs it, then kept in its type's entry. Queries first resolve the given type name
 * to a stored one, which may be a related type that serves it, so results can name another type
 * than the caller did. An unresolved type or a missing file gives an empty result.
 */
#include "searchindex/navigation_index.h"

namespace SearchUtil {

namespace {
constexpr char16_t kCompleteKeyMark = 1;  // a stored key that holds its own data type
// Name (at least its varint) and the two tree offsets.
constexpr std::uint32_t kMinDataTypeRecordBytes = 9;

unicode::ustring MakeUString(std::u16string_view text) {
  return unicode::ustring(text.data(), static_cast<unicode::ustring::size_type>(text.size()));
}

std::u16string_view UpToPlus(std::u16string_view name) { return name.substr(0, name.find(u'+')); }

// Returns nothing, so it cannot end a search: matches past the limit are just dropped. The vector
// is held by reference, so copies of the collector fill the same one.
template <typename Position>
struct LimitedCollector {
  std::vector<Position>& found;
  std::uint32_t limit;
  void operator()(const Position& position) {
    if (found.size() < limit) found.push_back(position);
  }
};
}  // namespace

// Puts back the data type that stored keys leave out. With the prefix "bible.", key "1.2.3"
// becomes "bible.1.2.3"; a key of unit 1 and "bible+x.1.2" names its own type, so it loses the
// mark and gets no prefix.
CompletedKey CNavigationIndex::DatatypeLess::Complete(std::u16string_view key) const {
  if (key.starts_with(kCompleteKeyMark)) return CompletedKey({}, key.substr(1));
  return CompletedKey(typePrefix_, key);
}

// Returns comparison flags, not a yes or no. Both keys are completed first, so marked and plain
// keys compare as whole references.
std::uint32_t CNavigationIndex::DatatypeLess::operator()(const CTerm& a, const CTerm& b,
                                                         std::uint32_t requested) const {
  const CompletedKey left = Complete(a.View());
  const CompletedKey right = Complete(b.View());
  return compare_.Compare(left.c_str(), right.c_str(), requested);
}

CNavigationIndex::CNavigationIndex(CIndexManager* manager) : CIndex(manager, nullptr) {
  PresetHeader(CIndexManager::kNavigationIndex, 0, 0);
}

CNavigationIndex::CNavigationIndex(CIndexManager* manager, CIndexFile& file) : CNavigationIndex(manager) {
  Load(file);
}

void CNavigationIndex::Load(CIndexFile& file) {
  CIndex::Load(file);
  const std::uint64_t start = GetOffset();
  ReadIndexHeader(file);
  dataTypeCount_ = input::ReadValue<std::uint16_t>(file.Input());
  file.ReadUInt32(dataTypeTableOffset_);
  file.SeekTo(start + dataTypeTableOffset_);
  // The smallest entry takes 9 bytes: one for an empty name's varint and four for each offset. A
  // count of 100 thus needs 900 bytes left.
  input::CheckItemCount(file.Input(), dataTypeCount_, kMinDataTypeRecordBytes);
  for (std::uint16_t i = 0; i < dataTypeCount_; ++i) {
    unicode::ustring name;
    file.ReadWideString(name);
    DataTypeEntry entry;
    file.ReadUInt32(entry.referenceTreeOffset).ReadUInt32(entry.rangeTreeOffset);
    dataTypes_.emplace(std::move(name), std::move(entry));  // a repeated name keeps its first entry
  }
}

void CNavigationIndex::GetDataTypes(std::vector<unicode::ustring>& names) const {
  names.clear();
  for (const auto& [name, entry] : dataTypes_) names.push_back(name);
}

// Tries the exact name, then an earlier answer, then a scan for a stored type with the same base
// before "+". The scan runs at most once for a name, as empty answers are kept too.
unicode::ustring CNavigationIndex::ResolveDataType(const unicode::ustring& name) {
  if (dataTypes_.count(name) != 0) return name;
  if (const auto alias = aliases_.find(name); alias != aliases_.end()) return alias->second;
  // Recorded first: a name that fails answers empty from then on.
  unicode::ustring& alias = aliases_[name];
  CIndexManager* manager = GetIndexManager();
  if (manager == nullptr) return alias;
  const std::u16string_view base = UpToPlus(name.view());
  // Two passes, so a stored name equal to the base wins over one that matches after its own "+"
  // part is cut. For "bible+a" the first pass takes a stored "bible"; failing that, the second
  // takes "bible+b". Within a pass the first in map order that has a subtype comparison is taken.
  for (const bool cut : {false, true}) {
    for (const auto& [stored, entry] : dataTypes_) {
      const std::u16string_view candidate = cut ? UpToPlus(stored.view()) : stored.view();
      if (candidate == base && manager->DataTypeManager().HasSubtypeCompare(stored.c_str())) {
        alias = stored;
        return alias;
      }
    }
  }
  return alias;
}

CNavigationIndex::DataTypeEntry* CNavigationIndex::EntryFor(const unicode::ustring& name, unicode::ustring* resolved) {
  const unicode::ustring stored = ResolveDataType(name);
  if (stored.empty()) return nullptr;
  if (resolved != nullptr) *resolved = stored;
  const auto found = dataTypes_.find(stored);
  return found == dataTypes_.end() ? nullptr : &found->second;
}

// Callers must have checked that GetFile() is not null. The sum is made in 64 bits, so a large
// offset cannot wrap round to an earlier place.
void CNavigationIndex::SeekTree(std::uint32_t offset) {
  CIndexFile& file = *GetFile();
  file.SeekTo(std::uint64_t{GetOffset()} + offset);
  input::CheckItemCount(file.Input(), 1, 4);  // the tree's root offset
}

// Names served by the same stored type share one tree. The entry owns it, so callers must not
// delete the pointer.
CNavigationIndex::RangeTree* CNavigationIndex::LoadRangeTree(const unicode::ustring& dataType,
                                                             unicode::ustring* resolved) {
  DataTypeEntry* entry = EntryFor(dataType, resolved);
  if (entry == nullptr || GetFile() == nullptr) return nullptr;
  if (entry->rangeTree == nullptr) {
    // Kept before it is read: a tree that fails to read stays empty.
    entry->rangeTree = std::make_shared<RangeTree>();
    SeekTree(entry->rangeTreeOffset);
    entry->rangeTree->Load(*GetFile());
  }
  return entry->rangeTree.get();
}

// Splits the reference at its first ".", loads the type's reference tree if needed and builds the
// search key. The tree is null when no stored type serves the reference or there is no file, so
// callers must test it first.
CNavigationIndex::ReferenceQuery CNavigationIndex::QueryFor(std::u16string_view reference) {
  const std::size_t dot = reference.find(u'.');
  const unicode::ustring dataType = MakeUString(reference.substr(0, dot));
  unicode::ustring stored;
  DataTypeEntry* entry = EntryFor(dataType, &stored);
  if (entry == nullptr || GetFile() == nullptr) return {};
  if (entry->referenceTree == nullptr) {
    CTermIO keyIO;
    keyIO.SetEncodingSource(this);
    CDataTypeCompareLink compare;
    if (GetIndexManager() != nullptr) compare = GetIndexManager()->DataTypeManager().GetCompare(stored.c_str());
    // The entry holds the tree before it is read, so after a throw below, later queries get this
    // tree without another read.
    entry->referenceTree =
        std::make_shared<ReferenceTree>(DatatypeLess(std::u16string(stored.view()), compare), keyIO);
    SeekTree(entry->referenceTreeOffset);
    entry->referenceTree->Load(*GetFile());
  }
  ReferenceQuery query{entry->referenceTree.get(), CTerm()};
  // Asked by its stored name, "bible.1.2.3" gives the key "1.2.3". When "bible" serves "bible+x",
  // the key for "bible+x.1.2" is unit 1 and the whole reference, so that Complete does not put
  // "bible." before it.
  if (stored == dataType) {
    query.key = CTerm(dot == std::u16string_view::npos ? std::u16string_view() : reference.substr(dot + 1));
  } else {
    std::u16string key(1, kCompleteKeyMark);
    key.append(reference);
    query.key = CTerm(key);
  }
  return query;
}

// References are rebuilt with the stored type's name, even if the caller used another name for it.
// One kept under two spans that meet the range is listed twice.
void CNavigationIndex::GetReferencesInRange(const unicode::ustring& dataType, const CArticleOffsetRange& range,
                                            std::vector<std::u16string>& references) {
  references.clear();
  unicode::ustring stored;
  RangeTree* tree = LoadRangeTree(dataType, &stored);
  if (tree == nullptr) return;
  tree->Search(range, kRelationIntersect, [&](const RangePosition& position) {
    for (const CTerm& term : position.GetValue()) {
      std::u16string reference(stored.view());
      reference.push_back(u'.');
      reference.append(term.View());
      references.push_back(std::move(reference));
    }
  });
}

void CNavigationIndex::FindRanges(const unicode::ustring& dataType, const CArticleOffsetRange& range, int relation,
                                  std::vector<RangePosition>& found, std::uint32_t limit) {
  found.clear();
  if (RangeTree* tree = LoadRangeTree(dataType)) tree->Search(range, relation, LimitedCollector<RangePosition>{found, limit});
}

void CNavigationIndex::FindRangesIntersecting(const unicode::ustring& dataType, const CArticleOffsetRange& range,
                                              std::vector<RangePosition>& found, std::uint32_t limit) {
  FindRanges(dataType, range, kRelationIntersect, found, limit);
}

void CNavigationIndex::FindRangesStartingAt(const unicode::ustring& dataType, const CArticleOffsetRange& range,
                                            std::vector<RangePosition>& found, std::uint32_t limit) {
  FindRanges(dataType, range, kRelationStartsEqual, found, limit);
}

void CNavigationIndex::FindRangesEndingAt(const unicode::ustring& dataType, const CArticleOffsetRange& range,
                                          std::vector<RangePosition>& found, std::uint32_t limit) {
  FindRanges(dataType, range, kRelationEndsEqual, found, limit);
}

std::pair<CNavigationIndex::RangePosition, CNavigationIndex::RangePosition> CNavigationIndex::GetRangeExtent(
    const unicode::ustring& dataType) {
  RangeTree* tree = LoadRangeTree(dataType);
  if (tree == nullptr) return {};
  return {tree->Begin(), tree->MaxEnd()};
}

std::pair<CNavigationIndex::RangePosition, CNavigationIndex::RangePosition> CNavigationIndex::FindRangeBracket(
    const unicode::ustring& dataType, const CArticleOffsetRange& range) {
  RangeTree* tree = LoadRangeTree(dataType);
  if (tree == nullptr) return {};
  return tree->FindBracket(range);
}

CNavigationIndex::RangePosition CNavigationIndex::GetRangeTreeEnd(const unicode::ustring& dataType) {
  RangeTree* tree = LoadRangeTree(dataType);
  return tree == nullptr ? RangePosition() : tree->End();
}

// The position must come from this data type's tree. An end position is answered without stepping,
// so PreviousRange does not lead from the end back to the last entry.
CNavigationIndex::RangePosition CNavigationIndex::NextRange(const unicode::ustring& dataType,
                                                           const RangePosition& position) {
  RangeTree* tree = LoadRangeTree(dataType);
  return tree == nullptr || position.IsEnd() ? RangePosition() : tree->Next(position);
}

CNavigationIndex::RangePosition CNavigationIndex::PreviousRange(const unicode::ustring& dataType,
                                                               const RangePosition& position) {
  RangeTree* tree = LoadRangeTree(dataType);
  return tree == nullptr || position.IsEnd() ? RangePosition() : tree->Prev(position);
}

void CNavigationIndex::FindReference(std::u16string_view reference, std::vector<ReferencePosition>& found) {
  found.clear();
  const ReferenceQuery query = QueryFor(reference);
  if (query.tree != nullptr)
    query.tree->Search(query.key, kRelationEqual, LimitedCollector<ReferencePosition>{found, kNoLimit});
}

void CNavigationIndex::FindReferencesIntersecting(std::u16string_view reference,
                                                  std::vector<ReferencePosition>& found, std::uint32_t limit) {
  found.clear();
  const ReferenceQuery query = QueryFor(reference);
  if (query.tree != nullptr)
    query.tree->Search(query.key, kRelationIntersect, LimitedCollector<ReferencePosition>{found, limit});
}

std::pair<CNavigationIndex::ReferencePosition, CNavigationIndex::ReferencePosition>
CNavigationIndex::FindReferenceBracket(std::u16string_view reference) {
  const ReferenceQuery query = QueryFor(reference);
  if (query.tree == nullptr) return {};
  return query.tree->FindBracket(query.key);
}

CNavigationIndex::ReferencePosition CNavigationIndex::GetReferenceTreeEnd(std::u16string_view reference) {
  const ReferenceQuery query = QueryFor(reference);
  return query.tree == nullptr ? ReferencePosition() : query.tree->End();
}

// True means that a stored reference was found; if that reference carries no spans, range stays
// cleared.
bool CNavigationIndex::GetReferenceRange(std::u16string_view reference, CArticleOffsetRange& range) {
  range.Clear();
  const ReferenceQuery query = QueryFor(reference);
  if (query.tree == nullptr) return false;

  // First the stored references inside the given one: their spans, merged.
  if (MergeInsideSpans(query, range)) return true;

  // Else the narrowest stored reference that meets it.
  std::vector<ReferencePosition> meeting;
  query.tree->Search(query.key, kRelationIntersect, LimitedCollector<ReferencePosition>{meeting, kNoLimit});
  if (meeting.empty()) return false;
  const DatatypeLess& order = query.tree->GetCompare();
  // A candidate replaces the taken one when it lies inside it. For 1.2.3 with 1 and 1.2 stored,
  // taken starts as 1 and moves to 1.2; one that merely overlaps taken is passed over.
  ReferencePosition taken = meeting.front();
  for (std::size_t i = 1; i < meeting.size(); ++i) {
    const std::uint32_t flags = order(taken.GetKey(), meeting[i].GetKey(), dtCompareRightInLeft);
    if (flags & dtCompareRightInLeft) taken = meeting[i];
  }
  if (!taken.GetValue().empty()) range = taken.GetValue().front();
  return true;
}

// Unlike GetReferenceRange, this does not fall back on a wider stored reference: 1.2 is not
// answered from 1.
bool CNavigationIndex::FindKeyPrefixSpan(std::u16string_view reference, CArticleOffsetRange& range) {
  range.Clear();
  const ReferenceQuery query = QueryFor(reference);
  return query.tree != nullptr && MergeInsideSpans(query, range);
}

void CNavigationIndex::FindApproximateKeys(std::u16string_view reference, std::vector<ApproximateKey>& matches,
                                           std::uint32_t limit) {
  matches.clear();
  const ReferenceQuery query = QueryFor(reference);
  if (query.tree == nullptr) return;
  std::vector<ReferencePosition> meeting;
  query.tree->Search(query.key, kRelationIntersect, LimitedCollector<ReferencePosition>{meeting, limit});
  for (const ReferencePosition& position : meeting) {
    ApproximateKey match{position.GetKey(), {}, position.GetValue()};
    // This view points into match.key, so the value is copied out before match is moved. Unit 1
    // and "bible+x.1.2" gives "1.2"; a plain key is the value already.
    const std::u16string_view key = match.key.View();
    if (key.starts_with(kCompleteKeyMark)) {
      // A whole reference of a served type: its value follows the first ".".
      const std::size_t dot = key.find(u'.');
      match.value = dot == std::u16string_view::npos ? std::u16string() : std::u16string(key.substr(dot + 1));
    } else {
      match.value = std::u16string(key);
    }
    matches.push_back(std::move(match));
  }
}

// Widens one range over the spans of all entries inside the key, gaps between them included. The
// result tells whether an entry was found, not whether range was set, so callers clear range
// first.
bool CNavigationIndex::MergeInsideSpans(const ReferenceQuery& query, CArticleOffsetRange& range) {
  bool anyEntry = false;
  bool haveRange = false;
  const CArticleOffsetRangeCompare compare;
  query.tree->Search(query.key, kRelationInside, [&](const ReferencePosition& position) {
    anyEntry = true;
    for (const CArticleOffsetRange& r : position.GetValue()) {
      if (!haveRange) {
        range = r;
        haveRange = true;
        continue;
      }
      // The flags place r against the range merged so far. From 10-20, a span 30-40 ends after it
      // and gives 10-40; then 5-50 passes both ends and replaces it, while 12-15 would change
      // nothing.
      const std::uint32_t flags = compare(r, range, dtCompareStartsBefore | dtCompareEndsAfter);
      const bool startsBefore = (flags & dtCompareStartsBefore) != 0;
      const bool endsAfter = (flags & dtCompareEndsAfter) != 0;
      if (startsBefore && endsAfter) range = r;
      else if (startsBefore) range.SetBounds(r.StartArticle(), r.StartOffset(), range.EndArticle(), range.EndOffset());
      else if (endsAfter) range.SetBounds(range.StartArticle(), range.StartOffset(), r.EndArticle(), r.EndOffset());
    }
  });
  return anyEntry;
}

}  // namespace SearchUtil
