#include "layout/format/format_text.h"

#include <algorithm>
#include <climits>

#include "layout/format/format.h"
#include "text/langtable/tables.h"

namespace format_text {
namespace {

// The lower member of a case pair of the language table, as MakeUpper maps it.
bool IsLowerAt(const CLString& text, int i) {
  if (text.IsUnicode()) return GetCaseClass(text.GetAt(i)) == 1;
  return GetCaseClass8(static_cast<std::uint8_t>(static_cast<const char*>(text.GetBuffer())[i])) == 1;
}

// Bytes a map may write per character before the buffer is grown; most maps
// write one.
constexpr int kFirstBytesPerCharacter = 2;
// No map writes more than this per character; bounds the growing.
constexpr int kMostBytesPerCharacter = 16;

}  // namespace

CaseForm CaseFormOf(std::uint32_t flags, std::uint32_t flags2) {
  if ((flags & CFormat::kAllCaps) != 0 || (flags2 & CFormat::kAllCaps2) != 0) return CaseForm::kUpper;
  if ((flags2 & CFormat::kLowerCase2) != 0) return CaseForm::kLower;
  return CaseForm::kAsIs;
}

int ClampedCount(const CLString& text, int count) {
  const int length = text.GetLength();
  return count < 0 || count > length ? length : count;
}

CLString Prepared(const CLString& text, int count, CaseForm form) {
  const int n = ClampedCount(text, count);
  CLString piece = n == text.GetLength() ? text : text.Mid(0, n);
  if (form == CaseForm::kUpper) piece.MakeUpper();
  if (form == CaseForm::kLower) piece.MakeLower();
  return piece;
}

std::vector<Piece> SmallCapsPieces(const CLString& text, int count) {
  std::vector<Piece> pieces;
  const int n = ClampedCount(text, count);
  for (int i = 0; i < n; ++i) {
    const bool lower = IsLowerAt(text, i);
    if (pieces.empty() || pieces.back().lower != lower) pieces.push_back({i, 0, lower});
    ++pieces.back().count;
  }
  return pieces;
}

std::string MappedBytes(const CLString& text, CUnicodeFontMap* map) {
  const int length = text.GetLength();
  if (length == 0) return {};
  const long long most = static_cast<long long>(length) * kMostBytesPerCharacter + 1;
  long long room = static_cast<long long>(length) * kFirstBytesPerCharacter + 16;
  std::string bytes;
  for (;;) {
    room = std::min<long long>({room, most, INT_MAX});
    bytes.resize(static_cast<std::size_t>(room));
    const int written = text.GetMapped(bytes.data(), static_cast<int>(room), map, -1);
    // A full buffer may have cut the text short: try again with more room.
    if (written < room - 1 || room >= most || room == INT_MAX) {
      bytes.resize(static_cast<std::size_t>(std::max(written, 0)));
      return bytes;
    }
    room *= 2;
  }
}

}  // namespace format_text
