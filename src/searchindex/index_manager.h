// The search index file ("IX") of a resource: CIndexManager reads its header,
// creates the sub-indexes on demand from the directory and keeps them, owns
// the level maps, and answers what every index and the searcher share (the
// version, document counts, field-name ids, the data type manager link).
// CIndex is the base of every sub-index.
//
// Stored form (fixed-width values little-endian; varints and strings as in
// index_file.h). Offsets are relative to the manager's base position, where
// the file was attached.
//   offset | size    | meaning
//   0      | 2       | signature 0x5849, the bytes "IX"
//   2      | 2       | version: 1, 2 or 3
//   4      | 4       | length (kept, not used)
//   8      | 2       | sub-table count S
//   10     | 2       | level count L
//   12     | 2       | level map count M
//   14     | 4       | flags, version 3 only (else 0): bit 0 = field names follow
//   then   | 14 × S  | directory: 10-byte NUL-padded name (no terminator when
//          |         | all 10 are used), 32-bit record offset
//   then   | 4 × L   | document (unit) count of each level
//   then   | ...     | M level map records (level_map.h)
//   then   | ...     | flags bit 0: varint count N, N strings; the i-th
//          |         | (from 1) is the field name with id i; id 0 is no field
//
// Every sub-index record begins with a 27-byte header:
//   offset | size | meaning
//   0      | 2    | signature, the kind of index ("WD" word, "MI" meta, "TO"
//          |      | topic, "1P"/"1R" data type, "NV" navigation)
//   2      | 2    | the record's version
//   4      | 4    | length (kept, not used)
//   8      | 4    | flags: bit 0 optional part present; bits 1-3 term format
//   12     | 4    | option word of the index kind
//   16     | 1    | posting read options
//   17     | 10   | name, NUL-padded
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/unicode/ustring.h"
#include "searchindex/data_type_links.h"
#include "searchindex/level_map.h"

namespace SearchUtil {

class CIndexFile;
class CIndexManager;

// A stored index name: 10 bytes, NUL-padded, with an 11th byte that always
// terminates it.
using IndexName = std::array<char, 11>;

class CIndex {
 public:
  static constexpr std::uint32_t kNotLoaded = 0xFFFFFFFF;
  static constexpr std::size_t kNameBytes = 10;
  static constexpr std::uint32_t kTermFormatMask = 0xE;

  CIndex(CIndexManager* manager, CIndex* baseIndex);
  virtual ~CIndex();
  CIndex(const CIndex&) = delete;
  CIndex& operator=(const CIndex&) = delete;

  // NUL-terminated, at most 10 characters.
  virtual const char* GetName() const { return name_.data(); }
  // At most 9 characters are kept.
  virtual void SetName(const char* name);
  // Records the file and its position as the start; each kind reads its
  // record from there.
  virtual void Load(CIndexFile& file);
  virtual std::uint32_t GetOffset() const { return start_; }
  virtual std::uint32_t GetFlags() const { return flags_; }
  // The given bits inside mask, the old flags outside it; returns the result.
  virtual std::uint32_t SetFlags(std::uint32_t bits, std::uint32_t mask);
  virtual std::uint32_t GetTermFormat() const { return flags_ & kTermFormatMask; }
  virtual std::uint32_t SetTermFormat(std::uint32_t format) { return SetFlags(format, kTermFormatMask); }
  virtual CIndexManager* GetIndexManager() const { return manager_; }
  virtual CIndex* GetBaseIndex() const { return baseIndex_; }
  virtual std::uint8_t GetOptions() const { return options_; }
  virtual void SetOptions(std::uint8_t options) { options_ = options; }

  std::uint16_t GetSignature() const { return signature_; }
  std::uint16_t GetVersion() const { return version_; }
  std::uint32_t GetOptionWord() const { return optionWord_; }
  // The file the index was loaded from; null before loading. Borrowed.
  CIndexFile* GetFile() const { return file_; }

 protected:
  // Reads the 27-byte header at the file's position.
  void ReadIndexHeader(CIndexFile& file);
  // What a kind's new, unloaded object carries.
  void PresetHeader(std::uint16_t signature, std::uint16_t version, std::uint32_t optionWord) {
    signature_ = signature;
    version_ = version;
    optionWord_ = optionWord;
  }
  void SetOptionWord(std::uint32_t optionWord) { optionWord_ = optionWord; }

 private:
  CIndexFile* file_ = nullptr;
  std::uint32_t start_ = kNotLoaded;
  CIndexManager* manager_;
  CIndex* baseIndex_;
  std::uint16_t signature_ = 0;
  std::uint16_t version_ = 0;
  std::uint32_t length_ = 0;
  std::uint32_t flags_ = 4;  // term format 4
  std::uint32_t optionWord_ = 0;
  std::uint8_t options_ = 0xFF;
  IndexName name_{};
};

class CIndexManager {
 public:
  static constexpr std::uint16_t kSignature = 0x5849;  // "IX"
  static constexpr std::uint16_t kLatestVersion = 3;
  static constexpr std::uint32_t kHasFieldNames = 0x1;

  // The signatures of the kinds of sub-index.
  static constexpr std::uint16_t kWordIndex = 0x4457;            // "WD"
  static constexpr std::uint16_t kMetaIndex = 0x494D;            // "MI"
  static constexpr std::uint16_t kTopicIndex = 0x4F54;           // "TO"
  static constexpr std::uint16_t kDatatypeIndex1P = 0x5031;      // "1P"
  static constexpr std::uint16_t kDatatypeIndex1R = 0x5231;      // "1R"
  static constexpr std::uint16_t kNavigationIndex = 0x564E;      // "NV"

  struct DirectoryEntry {
    IndexName name{};
    std::uint32_t offset = 0;
  };

  // Mode 0 reads; mode 1 only presets a new header (no writer exists).
  explicit CIndexManager(int mode = 0);
  ~CIndexManager();
  CIndexManager(const CIndexManager&) = delete;
  CIndexManager& operator=(const CIndexManager&) = delete;

  // Borrows the file (kept open by the caller while the manager lives);
  // its position becomes the base position.
  void Attach(CIndexFile& file);
  // Reads the header at the file's position: false for a wrong signature or
  // version. A header whose counts or records do not fit the file throws an
  // io::Exception and leaves the manager as it was.
  bool ReadHeader();
  // The sub-index of that name, created and loaded on first request and
  // then kept; null when no directory entry names it or its kind is unknown.
  CIndex* FindIndex(const char* name, CIndex* baseIndex = nullptr);
  // A new sub-index of the kind whose record starts at the file's position,
  // or null; the file is moved back to that position before it loads.
  static std::unique_ptr<CIndex> CreateIndex(CIndexManager* manager, CIndexFile& file, CIndex* baseIndex);

  std::uint16_t Version() const { return version_; }
  std::uint16_t LevelCount() const { return levelCount_; }
  // 0 for a level not in the table.
  std::uint32_t DocumentCount(std::uint32_t level) const;
  std::uint32_t Flags() const { return flags_; }
  const std::vector<DirectoryEntry>& Directory() const { return directory_; }

  // Null when there is none.
  ILevelMap* FirstLevelMap() const;
  ILevelMap* FindLevelMap(const unicode::ustring& name) const;
  std::unique_ptr<CLevelMapSequence> NewLevelMapSequence(std::uint16_t from, std::uint16_t to) const;

  // 0 for an empty name or one not in the table.
  std::uint32_t GetNameId(const unicode::ustring& name) const;
  void SetNameFilter(const std::vector<unicode::ustring>& names);
  // Id 0 always passes; others only when selected.
  bool IsNameIdSelected(std::uint32_t id) const;

  void SetDataTypeManager(const CDataTypeManagerLink& link) { dataTypeManager_ = link; }
  CDataTypeManagerLink& DataTypeManager() { return dataTypeManager_; }

 private:
  CIndexFile* file_ = nullptr;
  std::uint32_t base_ = 0;
  std::uint16_t signature_ = 0;
  std::uint16_t version_ = 0;
  std::uint32_t length_ = 0;
  std::uint16_t subTableCount_ = 0;
  std::uint16_t levelCount_ = 1;
  std::uint16_t levelMapCount_ = 0;
  std::uint32_t flags_ = 0;
  std::vector<DirectoryEntry> directory_;
  std::vector<std::unique_ptr<CIndex>> indexes_;
  std::map<std::size_t, CIndex*> madeFromEntry_;  // directory entry -> index made from it
  std::vector<std::uint32_t> documentCounts_;
  bool headerRead_ = false;
  std::vector<std::unique_ptr<CLevelMap>> levelMaps_;
  std::map<unicode::ustring, std::uint32_t> nameIds_;
  std::set<std::uint32_t> selectedIds_;
  CDataTypeManagerLink dataTypeManager_;
  int mode_;
};

}  // namespace SearchUtil
