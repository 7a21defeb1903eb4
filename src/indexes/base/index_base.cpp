/*
 * Finds and reads the parts of one index's own list, starting with its version and header count.
 * SetOwnerAndInput and the path must be set before a look-up, since together they choose the list.
 * ReadOpeningHeader picks the header source; look-ups in the index's own input then share the
 * chunk tree kept by ListParts, while another input gets a tree read afresh. Values are read
 * through a range over the part, so places count from the part's start.
 */
#include "indexes/base/index_base.h"

#include <cstdint>

#include "core/log/log.h"
#include "files/input/read_values.h"
#include "files/range/range.h"
#include "files/riff/chunk_file.h"
#include "indexes/base/index_chunks.h"
#include "indexes/base/index_info.h"
#include "indexes/base/list_part_file.h"

namespace indexes {
namespace {

constexpr riff::Tag kInfoTag = riff::makeTag("info");

}  // namespace

std::int32_t CIndexBase::ReadInfo(input::File& input) {
  version_ = input::ReadValue<std::int16_t>(input);
  headerCount_ = input::ReadValue<std::int32_t>(input);
  return version_;
}

char* CIndexBase::GetHdrListPath(char* /*buffer*/, std::size_t /*capacity*/) {
  VESTAMAR_PORT_NOTICE();
  return nullptr;
}

void CIndexBase::UnportedOperationA() { VESTAMAR_PORT_NOTICE(); }

void CIndexBase::ReadHeaderWords(input::File& input) {
  version_ = input::ReadValue<std::int16_t>(input);
  headerCount_ = input::ReadValue<std::int32_t>(input);
}

void CIndexBase::UnportedOperationB() { VESTAMAR_PORT_NOTICE(); }

void CIndexBase::SetOwnerAndInput(CIndexInfo* owner, input::File* input) {
  owner_ = owner;
  input_ = input;
}

void CIndexBase::ReadOpeningHeader(input::File* input, input::File* alternative) {
  if (alternative != nullptr)
    ReadHeaderWords(*alternative);
  else if (input != nullptr)
    ReadInfoFromFile(*input);
}

bool CIndexBase::ReadInfoFromFile(input::File& input) {
  // The index's own file goes through its kept tree, which the look-ups
  // after opening read anyway.
  std::optional<input::Range> info =
      &input == input_ ? FindPartRange(kInfoTag) : FindListPartRange(input, path_, kInfoTag);
  if (!info) return false;
  // The virtual call lets a kind with a longer record read its further fields from the same range.
  ReadInfo(*info);
  return true;
}

IndexListLocator& CIndexBase::ListParts() {
  // Compared at each look-up, so input and path may be set in either order; a change of either
  // drops the kept tree.
  if (parts_.Input() != input_ || parts_.Path() != path_) parts_.Reset(input_, path_);
  return parts_;
}

std::optional<input::Range> CIndexBase::FindPartRange(riff::Tag tag) {
  const riff::Chunk* part = ListParts().FindPart(tag);
  if (part == nullptr || part->length() == 0) return std::nullopt;
  // input_ cannot be null here: FindPart answers null without an input.
  return riff::chunkRange(*input_, *part);
}

bool CIndexBase::GoToAndRead(riff::Tag tag, riff::Tag /*form*/, std::int32_t record, std::int32_t recordSize,
                             std::int32_t& out) {
  if (input_ == nullptr) return false;
  const riff::Chunk* found = ListParts().FindPart(tag);
  if (found == nullptr || found->length() == 0) return false;
  input::Range part = riff::chunkRange(*input_, *found);
  // Record 3 of 4 bytes seeks to byte 12. The exact end passes this seek, so the read has to
  // reject it.
  SeekRecord(part, record, recordSize);
  out = input::ReadValue<std::int32_t>(part);
  return true;
}

void CLangDependentIndex::Init(CIndexInfo* owner, input::File* input, std::uint16_t languageId) {
  // The owner goes first, because SetLanguage asks it for the slot.
  SetOwnerAndInput(owner, input);
  SetLanguage(languageId);
}

void CLangDependentIndex::SetLanguage(std::uint16_t languageId) {
  languageId_ = languageId;
  languageSlot_ = owner_ != nullptr ? owner_->GetLanguageSlot(languageId) : -1;
}

}  // namespace indexes
