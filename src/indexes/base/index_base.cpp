#include "indexes/base/index_base.h"

#include <cstdint>

#include "core/log/log.h"
#include "files/input/read_values.h"
#include "files/io/exceptions.h"
#include "files/range/range.h"
#include "files/riff/chunk_file.h"
#include "indexes/base/index_chunks.h"
#include "indexes/base/index_info.h"

namespace indexes {
namespace {

constexpr riff::Tag kInfoTag = riff::makeTag("info");

}  // namespace

std::int32_t CIndexBase::ReadInfo(input::File& input) {
  version_ = input::ReadValue<std::int16_t>(input);
  headerCount_ = input::ReadValue<std::int32_t>(input);
  return version_;
}

char* CIndexBase::GetHdrListPath(char* /*buffer*/) {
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

bool CIndexBase::ReadInfoFromFile(input::File& input) {
  const auto tree = ReadIndexTree(input);
  const riff::Chunk* own = FindIndexList(*tree, path_);
  const riff::Chunk* info = own != nullptr ? FindListPart(*own, kInfoTag) : nullptr;
  if (info == nullptr) return false;
  input::Range range = riff::chunkRange(input, *info);
  ReadInfo(range);
  return true;
}

bool CIndexBase::GoToAndRead(riff::Tag tag, riff::Tag /*form*/, std::int32_t record, std::int32_t recordSize,
                             std::int32_t& out) {
  if (input_ == nullptr) return false;
  const auto tree = ReadIndexTree(*input_);
  const riff::Chunk* own = FindIndexList(*tree, path_);
  const riff::Chunk* part = own != nullptr ? FindListPart(*own, tag) : nullptr;
  if (part == nullptr) return false;
  input::Range range = riff::chunkRange(*input_, *part);
  const std::int64_t place = std::int64_t{record} * recordSize;
  if (place < 0 || place > range.length())
    throw io::OverrunError(range.length(), range.position(), static_cast<std::uint64_t>(place));
  range.seek(static_cast<io::offset_t>(place));
  out = input::ReadValue<std::int32_t>(range);
  return true;
}

void CLangDependentIndex::Init(CIndexInfo* owner, input::File* input, std::uint16_t languageId) {
  SetOwnerAndInput(owner, input);
  SetLanguage(languageId);
}

void CLangDependentIndex::SetLanguage(std::uint16_t languageId) {
  languageId_ = languageId;
  languageSlot_ = owner_ != nullptr ? owner_->GetLanguageSlot(languageId) : -1;
}

}  // namespace indexes
