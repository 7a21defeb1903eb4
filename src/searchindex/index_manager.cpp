/*
 * Reads the header of a search index and builds its sub-indexes on demand, along with the base
 * behaviour they share. Attach fixes the base position, ReadHeader then parses from the file's
 * current position, and FindIndex uses the resulting directory to seek to a record and have
 * CreateIndex pick the class for it. The manager owns the sub-indexes and level maps and hands out
 * raw pointers to them. Level map, document count and field-name lookups answer from the tables
 * ReadHeader stored.
 */
#include "searchindex/index_manager.h"

#include <algorithm>
#include <cstring>

#include "core/log/assertion.h"
#include "searchindex/datatype_index.h"
#include "searchindex/index_file.h"
#include "searchindex/meta_index.h"
#include "searchindex/navigation_index.h"
#include "searchindex/topic_index.h"
#include "searchindex/word_index.h"

namespace SearchUtil {
namespace {

// 10 name bytes and a 4-byte offset, so a count of 3 needs 42 bytes in the file.
constexpr std::uint32_t kDirectoryEntryBytes = 14;
// The least a level map record can take: CLevelMap refuses a stored length below 8.
constexpr std::uint32_t kLevelMapHeaderBytes = 8;

// Reads a 10-byte stored name into a copy that is always terminated.
IndexName ReadName(CIndexFile& file) {
  // Zeroing all 11 bytes and reading only 10 leaves the last one as the terminator.
  IndexName name{};
  file.ReadBytes(name.data(), CIndex::kNameBytes);
  return name;
}

}  // namespace

CIndex::CIndex(CIndexManager* manager, CIndex* baseIndex) : manager_(manager), baseIndex_(baseIndex) {}

CIndex::~CIndex() = default;

void CIndex::SetName(const char* name) {
  // Clears the tail of a longer old name; a null name therefore leaves the name empty.
  name_.fill(0);
  if (name != nullptr) std::strncpy(name_.data(), name, kNameBytes - 1);
}

void CIndex::Load(CIndexFile& file) {
  file_ = &file;
  start_ = file.Tell();
}

std::uint32_t CIndex::SetFlags(std::uint32_t bits, std::uint32_t mask) {
  // With flags 5, SetTermFormat(2) gives (2 & 0xE) | (5 & ~0xE) = 3: the format changes and bit 0
  // stays.
  flags_ = (bits & mask) | (flags_ & ~mask);
  return flags_;
}

// The reads follow the stored order, 4 + 12 + 1 + 10 = 27 bytes. Members are set only after the
// last read, so an exception on the way leaves the old values.
void CIndex::ReadIndexHeader(CIndexFile& file) {
  std::uint16_t words[2];
  file.ReadUInt16(words, 2);
  std::uint32_t fields[3];
  file.ReadUInt32(fields, 3);
  const auto options = input::ReadValue<std::uint8_t>(file.Input());
  IndexName name = ReadName(file);
  signature_ = words[0];
  version_ = words[1];
  length_ = fields[0];
  flags_ = fields[1];
  optionWord_ = fields[2];
  options_ = options;
  name_ = name;
}

CIndexManager::CIndexManager(int mode) : mode_(mode) {
  if (mode_ == 1) {
    signature_ = kSignature;
    version_ = kLatestVersion;
  }
}

CIndexManager::~CIndexManager() = default;

void CIndexManager::Attach(CIndexFile& file) {
  file_ = &file;
  base_ = file.Tell();
}

bool CIndexManager::ReadHeader() {
  VESTAMAR_ASSERT_MSG(file_ != nullptr, "no index file attached");
  CIndexFile& file = *file_;
  std::uint16_t signatureAndVersion[2];
  std::uint32_t length = 0;
  std::uint16_t counts[3];
  file.ReadUInt16(signatureAndVersion, 2);
  file.ReadUInt32(length);
  file.ReadUInt16(counts, 3);
  const std::uint16_t signature = signatureAndVersion[0];
  const std::uint16_t version = signatureAndVersion[1];
  // Rejected before any member changes, but the file has already moved 14 bytes on.
  if (signature != kSignature || version == 0 || version > kLatestVersion) return false;
  std::uint32_t flags = 0;
  if (version == 3) file.ReadUInt32(flags);

  // Everything is read into locals and kept only once the whole header has
  // been read; each count is checked against the file before it sizes
  // anything.
  const std::uint16_t subTableCount = counts[0];
  const std::uint16_t levelCount = counts[1];
  const std::uint16_t levelMapCount = counts[2];
  input::CheckItemCount(file.Input(), subTableCount, kDirectoryEntryBytes);
  std::vector<DirectoryEntry> directory;
  for (std::uint16_t i = 0; i < subTableCount; ++i) {
    DirectoryEntry& entry = directory.emplace_back();
    entry.name = ReadName(file);
    file.ReadUInt32(entry.offset);
  }

  std::vector<std::uint32_t> documentCounts = input::ReadArray<std::uint32_t>(file.Input(), levelCount);

  input::CheckItemCount(file.Input(), levelMapCount, kLevelMapHeaderBytes);
  std::vector<std::unique_ptr<CLevelMap>> levelMaps;
  levelMaps.reserve(levelMapCount);
  // Each constructor leaves the file at its record's end, which is where the next record starts.
  for (std::uint16_t i = 0; i < levelMapCount; ++i) levelMaps.push_back(std::make_unique<CLevelMap>(file));

  std::map<unicode::ustring, std::uint32_t> nameIds;
  if (flags & kHasFieldNames) {
    std::uint32_t count = 0;
    file.ReadVarUInt(count);
    input::CheckItemCount(file.Input(), count, 1);
    // Ids follow stored position from 1, so the names a, b, a give b = 2 and a = 3.
    for (std::uint32_t id = 1; id <= count; ++id) {
      unicode::ustring name;
      file.ReadString(name);
      nameIds[name] = id;  // a repeated name keeps its last id
    }
  }

  signature_ = signature;
  version_ = version;
  length_ = length;
  subTableCount_ = subTableCount;
  levelCount_ = levelCount;
  levelMapCount_ = levelMapCount;
  flags_ = flags;
  directory_ = std::move(directory);
  documentCounts_ = std::move(documentCounts);
  levelMaps_ = std::move(levelMaps);
  nameIds_ = std::move(nameIds);
  headerRead_ = true;
  return true;
}

// Looks first among the indexes already made, by their own names, then in the directory. baseIndex
// matters only when the index is created; a later call with another base gets the kept index
// unchanged.
CIndex* CIndexManager::FindIndex(const char* name, CIndex* baseIndex) {
  if (name == nullptr) return nullptr;
  // Stored names are compared through their terminated copies, so a full
  // 10-byte name is compared over its 10 bytes and no further.
  for (const std::unique_ptr<CIndex>& index : indexes_) {
    const char* indexName = index->GetName();
    if (indexName[0] != '\0' && std::strcmp(indexName, name) == 0) return index.get();
  }
  if (mode_ != 0 || file_ == nullptr) return nullptr;
  // The first entry with the name decides the result, even when its record is of an unknown kind;
  // later duplicates are not tried.
  for (std::size_t i = 0; i < directory_.size(); ++i) {
    const DirectoryEntry& entry = directory_[i];
    if (entry.name[0] == '\0' || std::strcmp(entry.name.data(), name) != 0) continue;
    // A record may carry another name than its directory entry: it is still
    // made once.
    if (const auto made = madeFromEntry_.find(i); made != madeFromEntry_.end()) return made->second;
    // Added in 64 bits so that a large base plus offset does not wrap around.
    file_->SeekTo(std::uint64_t{base_} + entry.offset);
    std::unique_ptr<CIndex> index = CreateIndex(this, *file_, baseIndex);
    if (index == nullptr) return nullptr;
    // Kept only after loading succeeded. The vector owns the object through a pointer, so
    // addresses already handed out stay valid as it grows.
    indexes_.push_back(std::move(index));
    madeFromEntry_[i] = indexes_.back().get();
    return indexes_.back().get();
  }
  return nullptr;
}

// Peeks at the signature to choose the class, then rewinds, because Load takes the file's position
// as the record's start. Only the word and data type indexes receive baseIndex.
std::unique_ptr<CIndex> CIndexManager::CreateIndex(CIndexManager* manager, CIndexFile& file, CIndex* baseIndex) {
  const std::uint32_t start = file.Tell();
  std::uint16_t signatureAndVersion[2];
  std::uint32_t length = 0;
  file.ReadUInt16(signatureAndVersion, 2);
  file.ReadUInt32(length);
  file.SeekTo(start);

  std::unique_ptr<CIndex> index;
  switch (signatureAndVersion[0]) {
    // Each kind's reader is created here as it joins the engine; until then
    // a kind without one is treated like an unknown record.
    case kMetaIndex:
      index = std::make_unique<CMetaIndex>(manager);
      break;
    case kWordIndex:
      index = std::make_unique<CWordIndex>(manager, baseIndex);
      break;
    case kTopicIndex:
      index = std::make_unique<CTopicIndex>(manager);
      break;
    case kDatatypeIndex1P:
      index = std::make_unique<CDatatypeIndex1P>(manager, baseIndex);
      break;
    case kDatatypeIndex1R:
      index = std::make_unique<CDatatypeIndex1R>(manager, baseIndex);
      break;
    case kNavigationIndex:
      index = std::make_unique<CNavigationIndex>(manager);
      break;
    default:
      break;
  }
  if (index != nullptr) index->Load(file);
  return index;
}

std::uint32_t CIndexManager::DocumentCount(std::uint32_t level) const {
  return level < documentCounts_.size() ? documentCounts_[level] : 0;
}

ILevelMap* CIndexManager::FirstLevelMap() const { return levelMaps_.empty() ? nullptr : levelMaps_.front().get(); }

ILevelMap* CIndexManager::FindLevelMap(const unicode::ustring& name) const {
  // Compared unit by unit over the whole name: the name of a map from or to
  // level 0 holds a 0 unit, where a text comparison would stop.
  for (const std::unique_ptr<CLevelMap>& map : levelMaps_) {
    const unicode::ustring& mapName = map->GetName();
    // The four-iterator form also compares lengths, so a name that is only a prefix does not
    // match.
    if (std::equal(mapName.begin(), mapName.end(), name.begin(), name.end())) return map.get();
  }
  return nullptr;
}

std::unique_ptr<CLevelMapSequence> CIndexManager::NewLevelMapSequence(std::uint16_t from, std::uint16_t to) const {
  // The sequence keeps plain pointers into levelMaps_, so it must not be used after the manager is
  // gone or another ReadHeader has replaced the maps.
  return std::make_unique<CLevelMapSequence>(levelMaps_, from, to);
}

std::uint32_t CIndexManager::GetNameId(const unicode::ustring& name) const {
  if (name.empty()) return 0;
  const auto found = nameIds_.find(name);
  return found == nameIds_.end() ? 0 : found->second;
}

// Replaces the previous filter. Names become ids here, so the header must be read first; an
// unknown name adds only id 0, which passes anyway. An empty list leaves id 0 as the only one
// passing.
void CIndexManager::SetNameFilter(const std::vector<unicode::ustring>& names) {
  selectedIds_.clear();
  for (const unicode::ustring& name : names) selectedIds_.insert(GetNameId(name));
}

bool CIndexManager::IsNameIdSelected(std::uint32_t id) const { return id == 0 || selectedIds_.count(id) != 0; }

}  // namespace SearchUtil
