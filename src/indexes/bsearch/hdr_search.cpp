/*
 * Searches sorted header lists whose records begin with the offset of a key kept in a separate key
 * list. For each window that the base bisection or walk back reads, WithKeys loads the block of
 * keys belonging to it, runs the base step and drops the block. During that step CompareRecord
 * cuts the record's key out of the block and passes it on for comparison, which is where the word,
 * phrase, context and scripture kinds differ. Init hands over the file and the record count, so it
 * comes before a search.
 */
#include "indexes/bsearch/hdr_search.h"

#include <algorithm>
#include <cstring>

#include "core/log/log.h"
#include "files/io/describe_load_error.h"
#include "files/range/range.h"
#include "files/riff/chunk_file.h"
#include "indexes/base/index_chunks.h"

namespace indexes {
namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

// --- CbHdrSearch ---

std::uint32_t CbHdrSearch::GetKeyOffset(const std::uint8_t* buffer, std::int32_t i) const {
  // The offset is the record's first four bytes, lowest byte first: 10 27 00 00 in hex gives
  // 0x2710, or 10000. Assembling it bytewise works for unaligned records too.
  const std::uint8_t* record = RecordAt(buffer, i);
  return std::uint32_t{record[0]} | std::uint32_t{record[1]} << 8 | std::uint32_t{record[2]} << 16 |
         std::uint32_t{record[3]} << 24;
}

// strcmp promises only the sign of its result, so it is reduced to -1, 0 or 1.
int CbHdrSearch::CompareText(const char* key, const char* text) { return Sign(std::strcmp(key, text)); }

bool CbHdrSearch::LoadKeys(std::int32_t s, std::int32_t n, const std::uint8_t* buffer) {
  // One read serves the whole window, which relies on key offsets rising with the record order;
  // RecordKeyBytes reports a key that starts before the first one as missing.
  const std::uint32_t first = GetKeyOffset(buffer, 0);
  const std::uint32_t last = GetKeyOffset(buffer, n - 1);
  windowFirst_ = s;
  windowCount_ = n;
  firstKeyOffset_ = first;
  loadedKeyBytes_ = 0;
  const riff::Chunk* keys = List().FindPart(kKeyListTag);
  // An offset past the end of the list would make the unsigned subtraction for the available bytes
  // wrap around.
  if (keys == nullptr || first >= keys->length()) return false;
  // Keys are shorter than 1024 bytes, so the last one ends before last + 1024.
  const std::int64_t wanted = std::int64_t{last} + static_cast<std::int64_t>(kMaxKeyBytes) - first;
  // With offsets 5000 and 9000 the block is 9000 + 1024 - 5000 = 5024 bytes, cut to 4500 when the
  // list is 9500 bytes long.
  const std::uint64_t available = keys->length() - first;
  const std::uint64_t size = wanted > 0 ? std::min<std::uint64_t>(std::uint64_t(wanted), available) : 0;
  input::Range range = riff::chunkRange(*file_, *keys);
  range.seek(first);
  keyBlock_.assign(static_cast<std::size_t>(size), 0);
  range.readBytes(keyBlock_.data(), keyBlock_.size());
  loadedKeyBytes_ = static_cast<std::uint32_t>(size);
  // Set only once the read has succeeded, so a read that throws leaves no half-filled block open
  // to comparison.
  keysLoaded_ = true;
  return true;
}

template <typename Operation>
int CbHdrSearch::WithKeys(std::int32_t s, std::int32_t n, const std::uint8_t* buffer, Operation operation) {
  // This also stands when LoadKeys answers false: the bisection then goes on below the window, and
  // a walk back moves to the next lower one.
  int result = -1;
  try {
    if (LoadKeys(s, n, buffer)) result = operation();
  } catch (...) {
    // A key block that cannot be read, or a key that cannot be compared,
    // reads as a key below the window.
    if (LogLevelEnabled(kLogWarning))
      LogMessage(kLogWarning, "Index", "Key not read or compared, taken as below the window: %s",
                 io::DescribeCurrentLoadError().c_str());
    result = -1;
  }
  // Views from RecordKeyBytes point into this block, so none may be kept beyond the operation.
  keyBlock_ = {};
  keysLoaded_ = false;
  loadedKeyBytes_ = 0;
  return result;
}

int CbHdrSearch::SearchWindow(const void* key, std::int32_t s, std::int32_t n, const std::uint8_t* buffer,
                              std::int32_t& outIndex, void* outRecord) {
  // The qualified name selects the base version; an unqualified call would come back here without
  // end.
  return WithKeys(s, n, buffer,
                  [&] { return CbDiskBSearch::SearchWindow(key, s, n, buffer, outIndex, outRecord); });
}

int CbHdrSearch::ScanWindowBack(const void* key, std::int32_t s, std::int32_t n, const std::uint8_t* buffer,
                                std::int32_t& outIndex, void* outRecord) {
  return WithKeys(s, n, buffer,
                  [&] { return CbDiskBSearch::ScanWindowBack(key, s, n, buffer, outIndex, outRecord); });
}

std::optional<std::string_view> CbHdrSearch::RecordKeyBytes(const std::uint8_t* record) const {
  if (!keysLoaded_) return std::nullopt;
  const std::uint32_t offset = GetKeyOffset(record, 0);
  if (offset < firstKeyOffset_) return std::nullopt;
  const std::uint32_t relative = offset - firstKeyOffset_;
  if (relative >= loadedKeyBytes_) return std::nullopt;
  // The key's own length is not known here, so the view may run on into the keys that follow; the
  // reader has to find the end.
  const std::size_t size = std::min<std::size_t>(loadedKeyBytes_ - relative, kMaxKeyBytes);
  return std::string_view(keyBlock_.data() + relative, size);
}

std::optional<std::string_view> CbHdrSearch::RecordKeyText(const std::uint8_t* record) const {
  const auto bytes = RecordKeyBytes(record);
  if (!bytes) return std::nullopt;
  const std::size_t end = bytes->find('\0');
  // Without a zero byte the whole piece counts as the key.
  return end == std::string_view::npos ? *bytes : bytes->substr(0, end);
}

// --- CbLangHdrSearch and the word and phrase kinds ---

void CbLangHdrSearch::Init(std::uint16_t languageId, std::int32_t languageSlot, std::int32_t version,
                           std::int32_t recordCount, std::string_view path, input::File* file) {
  language_ = languageId;
  languageSlot_ = languageSlot;
  CbHdrSearch::Init(version, recordCount, path, file);
}

int CbLangHdrSearch::CompareRecord(const void* key, const std::uint8_t* record) {
  const auto text = RecordKeyText(record);
  // An unavailable record key makes the search key sort below the record, so the bisection turns
  // to lower records.
  if (!text) return -1;
  CLString recordKey(text->data(), static_cast<int>(text->size()));
  recordKey.SetLanguage(language_);
  return CompareKeys(*static_cast<const CLString*>(key), recordKey);
}

int CbLangHdrSearch::CompareKeys(const CLString& key, const CLString& recordKey) {
  // The longer length is the limit here, while the partial kinds pass the search key's own length
  // so that a record key merely beginning with it can match.
  return CLString::CompareBytes(key, recordKey, std::max(key.GetByteLength(), recordKey.GetByteLength()));
}

std::int32_t CbLangHdrSearch::SearchAll(const CLString& key, void* outRecord) {
  return Search(&key, 0, LastIndex(), outRecord);
}

std::int32_t CbLangHdrSearch::SearchRange(const CLString& key, std::int32_t lo, std::int32_t hi, void* outRecord) {
  return Search(&key, lo, hi, outRecord);
}

int CPartialWordHdrSearch::CompareKeys(const CLString& key, const CLString& recordKey) {
  return CLString::CompareBytes(key, recordKey, key.GetLength());
}

void CPhraseHdrSearch::ApplyPhraseStep(CLString& text) { text.PrepareTextForSearch(0); }

int CPhraseHdrSearch::CompareKeys(const CLString& key, const CLString& recordKey) {
  // Record keys are stored unprepared, so each gets the same step as the search key before the
  // compare; the copy leaves the caller's text unchanged.
  CLString prepared(recordKey);
  ApplyPhraseStep(prepared);
  return CWordHdrSearch::CompareKeys(key, prepared);
}

std::int32_t CPhraseHdrSearch::SearchAll(const CLString& key, void* outRecord) {
  // Goes through SearchRange so that the key is prepared exactly once.
  return SearchRange(key, 0, LastIndex(), outRecord);
}

std::int32_t CPhraseHdrSearch::SearchRange(const CLString& key, std::int32_t lo, std::int32_t hi, void* outRecord) {
  CLString prepared(key);
  ApplyPhraseStep(prepared);
  return Search(&prepared, lo, hi, outRecord);
}

int CPartialPhraseHdrSearch::CompareKeys(const CLString& key, const CLString& recordKey) {
  CLString prepared(recordKey);
  ApplyPhraseStep(prepared);
  return CLString::CompareBytes(key, prepared, key.GetLength());
}

// --- CContextHdrSearch ---

int CContextHdrSearch::CompareRecord(const void* key, const std::uint8_t* record) {
  const auto text = RecordKeyText(record);
  if (!text) return -1;
  // The view has no terminating zero, so strcmp needs the copy in a string.
  return CompareText(static_cast<const char*>(key), std::string(*text).c_str());
}

std::int32_t CContextHdrSearch::SearchAll(const char* key, void* outRecord) {
  return Search(key, 0, LastIndex(), outRecord);
}

std::int32_t CContextHdrSearch::SearchRange(const char* key, std::int32_t lo, std::int32_t hi, void* outRecord) {
  return Search(key, lo, hi, outRecord);
}

// --- The scripture kinds ---

void CScrToArticleHdrSearch::Init(const refs::CScrScheme* scheme, std::int32_t version, std::int32_t recordCount,
                                  std::string_view path, input::File* file) {
  scheme_ = scheme;
  CbHdrSearch::Init(version, recordCount, path, file);
}

int CScrToArticleHdrSearch::CompareRecord(const void* key, const std::uint8_t* record) {
  // Takes the raw bytes because this key is binary: cutting at the first zero byte, as for text,
  // could shorten it.
  const auto bytes = RecordKeyBytes(record);
  if (!bytes) return -1;
  refs::CScr recordKey;
  if (recordKey.ReadFromMemory(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size(), 0) == 0)
    return -1;
  // The scheme given to Init is put on the key just read, before CompareValues looks at both.
  recordKey.SetScheme(scheme_);
  return CompareKeys(*static_cast<const refs::CScr*>(key), recordKey);
}

int CScrToArticleHdrSearch::CompareKeys(const refs::CScr& key, const refs::CScr& recordKey) {
  // Another scheme (-2) sorts below.
  return std::max(key.CompareValues(recordKey), -1);
}

std::int32_t CScrToArticleHdrSearch::SearchAll(const refs::CScr& key, void* outRecord) {
  return Search(&key, 0, LastIndex(), outRecord);
}

std::int32_t CScrToArticleHdrSearch::SearchRange(const refs::CScr& key, std::int32_t lo, std::int32_t hi,
                                                 void* outRecord) {
  return Search(&key, lo, hi, outRecord);
}

int CClosestScrToArticleHdrSearch::CompareKeys(const refs::CScr& key, const refs::CScr& recordKey) {
  // The bisection compares normally; only the walk back uses the altered answers below. For key 25
  // it meets 30 and answers 0, meets 20, sets stop_ and answers 0, then answers 1 at 10, so the
  // scan returns the index just after 10, that of 20.
  if (state_ != kWalkingBack) return CScrToArticleHdrSearch::CompareKeys(key, recordKey);
  // The walk back stops at the record below the highest one under the key.
  if (stop_) return 1;
  if (key.CompareValues(recordKey) > 0) stop_ = true;
  return 0;
}

std::int32_t CClosestScrToArticleHdrSearch::SearchClosest(const refs::CScr& key, std::int32_t lo, std::int32_t hi,
                                                          void* outRecord) {
  // stop_ outlives a walk, since it must carry over from one window to the next; left set, it
  // would end the next walk at the first record examined.
  stop_ = false;
  return Search(&key, lo, hi, outRecord);
}

}  // namespace indexes
