// The searches over lists whose records begin with the offset of their key in
// the list's "klst" part: words and phrases (CLString keys), context names
// (C strings) and scripture references.
//
// A list of the index file:
//   part   | meaning
//   "hlst" | records of the kind's size; bytes 0-3: key offset k into "klst"
//   "klst" | the keys: at k, NUL-terminated text (or a stored scripture
//          | reference), assumed shorter than 1024 bytes
//
// For one window the keys from the window's first key offset F up to its
// last key offset + 1024 are loaded (never past "klst"); a record whose key
// offset lies before F or at or past the loaded bytes compares as below the
// key rather than form an index outside the block.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "indexes/bsearch/list_search.h"
#include "refs/scr/scr.h"
#include "text/lstring/lstring.h"

namespace indexes {

class CbHdrSearch : public CbListSearch {
 public:
  static constexpr std::size_t kMaxKeyBytes = 1024;

  using CbListSearch::CbListSearch;
  MFCObjectType GetObjectType() const override { return MFCObjectType::HdrSearch; }

  int SearchWindow(const void* key, std::int32_t s, std::int32_t n, const std::uint8_t* buffer,
                   std::int32_t& outIndex, void* outRecord) override;
  int ScanWindowBack(const void* key, std::int32_t s, std::int32_t n, const std::uint8_t* buffer,
                     std::int32_t& outIndex, void* outRecord) override;

  // The key offset at the start of record i of a buffer.
  std::uint32_t GetKeyOffset(const std::uint8_t* buffer, std::int32_t i) const;
  // C byte order of two NUL-terminated strings.
  static int CompareText(const char* key, const char* text);

 protected:
  // The loaded bytes of a record's key (up to its NUL, at most 1024), or
  // nothing when its offset lies outside the window's key block.
  std::optional<std::string_view> RecordKeyText(const std::uint8_t* record) const;
  // The loaded bytes from the record's key on (at most 1024), unterminated.
  std::optional<std::string_view> RecordKeyBytes(const std::uint8_t* record) const;

 private:
  // Loads the key block of the window; false when "klst" is missing or the
  // first key offset lies beyond it.
  bool LoadKeys(std::int32_t s, std::int32_t n, const std::uint8_t* buffer);
  template <typename Operation>
  int WithKeys(std::int32_t s, std::int32_t n, const std::uint8_t* buffer, Operation operation);

  std::vector<char> keyBlock_;
  bool keysLoaded_ = false;
  std::int32_t windowFirst_ = 0;
  std::int32_t windowCount_ = 0;
  std::uint32_t firstKeyOffset_ = 0;
  std::uint32_t loadedKeyBytes_ = 0;
};

// Keys are CLString texts in the search's language.
class CbLangHdrSearch : public CbHdrSearch {
 public:
  using CbHdrSearch::CbHdrSearch;
  void Init(std::uint16_t languageId, std::int32_t languageSlot, std::int32_t version, std::int32_t recordCount,
            std::string_view path, input::File* file);

  int CompareRecord(const void* key, const std::uint8_t* record) override;
  virtual int CompareKeys(const CLString& key, const CLString& recordKey);
  virtual std::int32_t SearchAll(const CLString& key, void* outRecord);
  virtual std::int32_t SearchRange(const CLString& key, std::int32_t lo, std::int32_t hi, void* outRecord);

  std::uint16_t GetLanguage() const { return language_; }
  std::int32_t GetLanguageSlot() const { return languageSlot_; }

 protected:
  std::uint16_t language_ = 0;
  std::int32_t languageSlot_ = -1;
};

class CWordHdrSearch : public CbLangHdrSearch {
 public:
  static constexpr std::int32_t kRecordSize = 12;
  using CbLangHdrSearch::CbLangHdrSearch;
  void InitRecordSize() override { recordSize_ = kRecordSize; }
};

// Every record that begins with the key matches; answers the first of them.
class CPartialWordHdrSearch : public CWordHdrSearch {
 public:
  using CWordHdrSearch::CWordHdrSearch;
  int CompareKeys(const CLString& key, const CLString& recordKey) override;
  bool WalkBackOnMatch() const override { return true; }
};

// Both the key and every record key go through the search's phrase step.
class CPhraseHdrSearch : public CWordHdrSearch {
 public:
  using CWordHdrSearch::CWordHdrSearch;
  int CompareKeys(const CLString& key, const CLString& recordKey) override;
  std::int32_t SearchAll(const CLString& key, void* outRecord) override;
  std::int32_t SearchRange(const CLString& key, std::int32_t lo, std::int32_t hi, void* outRecord) override;

 protected:
  static void ApplyPhraseStep(CLString& text);
};

class CPartialPhraseHdrSearch : public CPhraseHdrSearch {
 public:
  using CPhraseHdrSearch::CPhraseHdrSearch;
  int CompareKeys(const CLString& key, const CLString& recordKey) override;
  bool WalkBackOnMatch() const override { return true; }
};

// Context names: C strings in byte order.
class CContextHdrSearch : public CbHdrSearch {
 public:
  static constexpr std::int32_t kRecordSize = 8;
  using CbHdrSearch::CbHdrSearch;
  MFCObjectType GetObjectType() const override { return MFCObjectType::ContextHdrSearch; }
  void InitRecordSize() override { recordSize_ = kRecordSize; }
  int CompareRecord(const void* key, const std::uint8_t* record) override;
  std::int32_t SearchAll(const char* key, void* outRecord);
  std::int32_t SearchRange(const char* key, std::int32_t lo, std::int32_t hi, void* outRecord);
};

// Keys are stored scripture references of the search's scheme.
class CScrToArticleHdrSearch : public CbHdrSearch {
 public:
  static constexpr std::int32_t kRecordSize = 20;
  using CbHdrSearch::CbHdrSearch;
  void Init(const refs::CScrScheme* scheme, std::int32_t version, std::int32_t recordCount, std::string_view path,
            input::File* file);
  void InitRecordSize() override { recordSize_ = kRecordSize; }
  int CompareRecord(const void* key, const std::uint8_t* record) override;
  virtual int CompareKeys(const refs::CScr& key, const refs::CScr& recordKey);
  std::int32_t SearchAll(const refs::CScr& key, void* outRecord);
  std::int32_t SearchRange(const refs::CScr& key, std::int32_t lo, std::int32_t hi, void* outRecord);

 protected:
  const refs::CScrScheme* scheme_ = nullptr;
};

// On a miss answers the highest record that sorts below the key.
class CClosestScrToArticleHdrSearch : public CScrToArticleHdrSearch {
 public:
  using CScrToArticleHdrSearch::CScrToArticleHdrSearch;
  int CompareKeys(const refs::CScr& key, const refs::CScr& recordKey) override;
  bool WalkBackOnMiss() const override { return true; }
  std::int32_t SearchClosest(const refs::CScr& key, std::int32_t lo, std::int32_t hi, void* outRecord);

 private:
  bool stop_ = false;
};

}  // namespace indexes
