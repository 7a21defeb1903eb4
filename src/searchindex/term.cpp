/*
 * Reads index terms in one of three stored encodings and turns them into UTF-16 terms.
 * CTermVectorIO reads a count and hands each term to CTermIO, which picks the form by Encoding(),
 * reads the bytes and passes them to the matching decoder. The position guards are told to keep
 * the new file position only after the reads they cover are through.
 */
#include "searchindex/term.h"

#include <memory>

#include <unicode/ucnv.h>

#include "core/unicode/utf8.h"
#include "searchindex/index_manager.h"

namespace SearchUtil {

// Without a 0 unit, find gives npos and the whole text is kept. An empty text makes an empty term,
// which is not a null one.
void CTerm::Assign(std::u16string_view text) {
  const auto end = text.find(u'\0');
  text_.assign(text.substr(0, end));
  null_ = false;
}

// A source overrides the fixed encoding, even one set later.
int CTermIO::Encoding() const {
  return source_ != nullptr ? static_cast<int>(source_->GetTermFormat()) : encoding_;
}

namespace {

std::vector<std::uint8_t> ReadCountedBytes(CIndexFile& file) {
  input::PositionGuard guard(file.Input());
  std::uint32_t count = 0;
  file.ReadVarUInt(count);
  std::vector<std::uint8_t> bytes = input::ReadArray<std::uint8_t>(file.Input(), count);
  guard.keep();
  return bytes;
}

}  // namespace

std::u16string DecodeTermUtf8(const std::uint8_t* bytes, std::size_t count) {
  std::u16string out;
  {
    StdUtil::UTF8ToUnicodeConverter converter(std::back_inserter(out));
    for (std::size_t i = 0; i < count; ++i) converter.putByte(bytes[i]);
  }
  return out.substr(0, out.find(u'\0'));
}

std::u16string DecodeTermScsu(const std::uint8_t* bytes, std::size_t count) {
  if (count == 0) return {};
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open("SCSU", &status), &ucnv_close);
  if (U_FAILURE(status) || converter == nullptr) return {};
  // One SCSU byte can stand for a whole supplementary character (two units)
  // once a window is set, so a unit per byte is not enough.
  std::u16string out(2 * count + 1, u'\0');
  const int32_t length =
      ucnv_toUChars(converter.get(), out.data(), static_cast<int32_t>(out.size()),
                    reinterpret_cast<const char*>(bytes), static_cast<int32_t>(count), &status);
  // A missing terminator is only a warning, which U_FAILURE lets through, so it is tested by name.
  // The spare unit in the buffer (3 bytes give 7 units) leaves room for the terminator.
  if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING) return {};
  out.resize(static_cast<std::size_t>(length));
  return out.substr(0, out.find(u'\0'));
}

void CTermIO::Read(CIndexFile& file, CTerm& term) const {
  switch (Encoding()) {
    case kTermEncodingUtf16: {
      input::PositionGuard guard(file.Input());
      const auto count = input::ReadValue<std::uint16_t>(file.Input());
      unicode::ustring units;
      file.ReadUnits(units, count);
      guard.keep();
      term.Assign(std::u16string_view(units.c_str(), units.size()));
      return;
    }
    case kTermEncodingUtf8: {
      const auto bytes = ReadCountedBytes(file);
      term.Assign(DecodeTermUtf8(bytes.data(), bytes.size()));
      return;
    }
    case kTermEncodingScsu: {
      const auto bytes = ReadCountedBytes(file);
      term.Assign(DecodeTermScsu(bytes.data(), bytes.size()));
      return;
    }
    default:
      // The file position stays put, so a list of 3 terms in an unknown encoding gives 3 null
      // terms.
      term.SetNull();
      return;
  }
}

void CTermVectorIO::Read(CIndexFile& file, std::vector<CTerm>& terms) const {
  input::PositionGuard guard(file.Input());
  std::uint32_t count = 0;
  file.ReadVarUInt(count);
  // Every stored term takes at least a byte; the vector grows as they are read.
  input::CheckItemCount(file.Input(), count, 1);
  // Terms gather in a local vector, so the caller's vector keeps its old content if a read throws.
  std::vector<CTerm> read;
  for (std::uint32_t i = 0; i < count; ++i) termIO_.Read(file, read.emplace_back());
  terms = std::move(read);
  guard.keep();
}

}  // namespace SearchUtil
