/*
 * Looks a Bible reference up in the "RIDX" list and hands its header values to a hits object. Open
 * drops the old state, sets the path, reads the header count and, when that is positive, copies
 * the header list into headers_. FindRef bisects the list with a search object built for that one
 * call and decodes the record it copied out. CRefIndexHits::Find stores the decoded values, while
 * SetFromPrevious takes them from an earlier search; both end in LoadHits, which does no more than
 * give a notice.
 */
#include "indexes/reference/ref_index.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "core/log/assertion.h"
#include "core/log/log.h"
#include "files/input/mem_file.h"
#include "files/input/read_values.h"
#include "files/riff/chunk_file.h"
#include "indexes/base/index_chunks.h"
#include "indexes/bsearch/value_search.h"
#include "indexes/hits/prev_ref_hits.h"

namespace indexes {
namespace {

constexpr riff::Tag kRefIndexListTag = riff::makeTag("RIDX");

void LogCompressedHitsNotProvided() {
  if (LogLevelEnabled(kLogDebug)) LogMessage(kLogDebug, "Port", "m_Compressed has to be ported?!?!?");
}

}  // namespace

CRefIndex::~CRefIndex() = default;

void CRefIndex::SetPath(std::string_view parentPath) {
  path_ = riff::makeChunkPath(parentPath, kRefIndexListTag, 0, 0);
}

void CRefIndex::Unload() {
  headers_.reset();
  CIndexBase::Unload();
}

void CRefIndex::Load(input::File& input) {
  VESTAMAR_ASSERT_AS(headers_ == nullptr, "m_HdrCache == 0");
  if (auto headers = LoadListPart(input, path_, kHeaderListTag)) {
    headers_ = std::move(headers);
    SetLoaded();
  }
}

char* CRefIndex::GetHdrListPath(char* buffer, std::size_t capacity) {
  // A capacity of 0 has to leave here, because capacity - 1 below would wrap to the largest size.
  if (buffer == nullptr || capacity == 0) return buffer;
  const std::string path = riff::makeChunkPath(path_, kHeaderListTag, 0, 0);
  // One byte is kept for the terminator: with a capacity of 8, at most 7 characters are copied and
  // the zero lands no further than buffer[7].
  const std::size_t length = std::min(path.size(), capacity - 1);
  std::memcpy(buffer, path.data(), length);
  buffer[length] = '\0';
  return buffer;
}

void CRefIndex::Open(CIndexInfo* owner, const refs::CRefMap* map, input::File* input, std::string_view parentPath,
                     input::File* alternative) {
  // Load asserts that headers_ is empty, so a second Open depends on this release.
  Unload();
  SetOwnerAndInput(owner, input);
  SetPath(parentPath);
  map_ = map;
  ReadOpeningHeader(input, alternative);
  if (headerCount_ > 0 && input != nullptr) Load(*input);
}

bool CRefIndex::FindRef(const refs::CRef& ref, RefIndexHeader& found) {
  if (headerCount_ <= 0 || input_ == nullptr) return false;
  CRefHdrSearch search;
  search.Init(version_, headerCount_, path_, input_);
  search.ShareList(ListParts());
  std::array<std::uint8_t, kRecordSize> record{};
  const std::int32_t index = search.SearchAll(ref, record.data());
  if (index < 0) return false;
  // The fields are read in stored order, 2 + 4 + 4 = 10 bytes, which is kRecordSize.
  input::MemFile<util::op::Noop> fields(record.data(), kRecordSize);
  // Record 3 gives byte offset 30; the unsigned product wraps for a huge index, where a signed one
  // would be undefined.
  found.index = index;
  // Index x record size, as the 32-bit field it is stored in.
  found.byteOffset = static_cast<std::int32_t>(static_cast<std::uint32_t>(index) * std::uint32_t{kRecordSize});
  found.ref = input::ReadValue<std::uint16_t>(fields);
  found.firstHitValue = input::ReadValue<std::int32_t>(fields);
  found.secondHitValue = input::ReadValue<std::int32_t>(fields);
  return true;
}

CRefIndexHits::CRefIndexHits(CRefIndex* index) : CbOffsetIndexHits(index) {}

bool CRefIndexHits::Find(const refs::CRef& ref) {
  ref_ = ref;
  auto* index = static_cast<CRefIndex*>(index_);
  RefIndexHeader found;
  if (index == nullptr || !index->FindRef(ref, found)) {
    // With -1 NextHit answers null at once; the header values of an earlier search stay as they
    // were.
    remaining_ = -1;
    return false;
  }
  foundIndex_ = found.index;
  headerByteOffset_ = found.byteOffset;
  firstHitValue_ = found.firstHitValue;
  secondHitValue_ = found.secondHitValue;
  LoadHits();
  return true;
}

void CRefIndexHits::SetFromPrevious(const CPrevRefHits& previous) {
  ref_ = previous.GetRef();
  CopyHeaderValues(previous);
  LoadHits();
}

void CRefIndexHits::LoadHits() { VESTAMAR_PORT_NOTICE(); }

const CIndexHit* CRefIndexHits::NextHit() {
  if (remaining_ < 0) return nullptr;
  if (remaining_ == 0) {
    remaining_ = -1;
    return nullptr;
  }
  --remaining_;
  // Opening the next compressed block of hits is not provided here.
  if (blockCount_ == 0) {
    current_.article = 0;
    LogCompressedHitsNotProvided();
  }
  LogCompressedHitsNotProvided();
  current_.offset = 0;
  current_.length = 0;
  --blockCount_;
  return &current_;
}

}  // namespace indexes
