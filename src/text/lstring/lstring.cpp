// Storage, assignment, appending and editing of CLString. Conversions are in
// lstring_convert.cpp, font-mapped text in lstring_mapped.cpp and the stored
// form in lstring_read.cpp.
#include "text/lstring/lstring.h"

#include <malloc.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "core/log/assertion.h"
#include "core/log/log.h"
#include "text/langtable/language.h"
#include "text/langtable/tables.h"

namespace {

// Two zero bytes end 8-bit and 16-bit text alike. Capacities and lengths leave them out.
constexpr int kTerminatorBytes = 2;
// Class 10 covers 0x00 and 0x20 in the built-in table; 0x0D has class 11 and is therefore not
// trimmed.
constexpr std::int8_t kWhiteSpaceClass = 10;

// A block for `bytes` bytes of content and the terminator. The first block of
// a string records what the allocator really granted; later ones the size
// asked for. A refused allocation fails the assertion (which throws).
char* AllocateBlock(int bytes, bool first, int& capacity) {
  const std::size_t blockBytes = static_cast<std::size_t>(bytes) + kTerminatorBytes;
  char* szNew = static_cast<char*>(std::malloc(blockBytes));
  if (szNew == nullptr) {
    AssertionInfo info("szNew != __null", __FILE__, __LINE__);
    FailAssertion(info);
  }
  if (first) {
    // If the allocator grants 24 bytes for a request of 12, the capacity becomes 22, and later
    // growth up to that needs no new block. The limit keeps capacity plus terminator within an
    // int.
    const std::size_t usable = malloc_usable_size(szNew) - kTerminatorBytes;
    capacity = static_cast<int>(std::min<std::size_t>(usable, INT_MAX - kTerminatorBytes));
  } else {
    capacity = bytes;
  }
  return szNew;
}

// Takes a long long so that callers can add or double lengths without overflowing before the
// check.
int CheckedBytes(long long bytes) {
  VESTAMAR_ASSERT(bytes >= 0 && bytes <= INT_MAX - kTerminatorBytes);
  return static_cast<int>(bytes);
}

std::uint8_t DefaultCharSet(const CLanguage* language) { return language != nullptr ? language->GetCharSet() : 0; }

}  // namespace

// --- Construction ---

void CLString::setEmptyState() {
  // Does not free the buffer: the caller must have none or have freed it already, as Empty does.
  language_ = CLanguage::FindLanguage(CLanguage::kDefaultId);
  tag_ = 0;
  buffer_ = nullptr;
  length_ = 0;
  capacity_ = 0;
}

CLString::CLString() { setEmptyState(); }

CLString::CLString(const char* text) : CLString(text, text != nullptr ? static_cast<int>(std::strlen(text)) : 0) {}

CLString::CLString(const char* data, int n) {
  setEmptyState();
  if (data != nullptr && n > 0) assign(data, n, DefaultCharSet(language_));
  // Set again for the case of no text, where assign was not called and the tag is still 0.
  tag_ = DefaultCharSet(language_);
}

CLString::CLString(const char16_t* text) {
  setEmptyState();
  SetUnicode(text);
  // Null or empty text sends SetUnicode through Empty, which sets the tag to 0, so the tag must
  // come last.
  tag_ = kUnicodeTag;
}

CLString::CLString(int languageId, const char16_t* text) {
  setEmptyState();
  SetLanguage(languageId);
  // Empty text must not reach SetUnicode: its call of Empty would put the default language back in
  // place of languageId.
  if (text != nullptr && text[0] != 0) SetUnicode(text);
  tag_ = kUnicodeTag;
}

CLString::CLString(int languageId, const char16_t* text, int count) {
  setEmptyState();
  SetLanguage(languageId);
  if (text != nullptr && count > 0 && text[0] != 0) SetUnicode(count, text);
  tag_ = kUnicodeTag;
}

CLString::CLString(const CLString& other)
    : language_(other.language_), tag_(other.tag_), length_(other.length_), capacity_(other.capacity_) {
  if (other.buffer_ != nullptr) {
    int granted = 0;
    // Asking for the same capacity as the source keeps capacity_, already copied above, true for
    // the new block.
    buffer_ = AllocateBlock(other.capacity_, false, granted);
    std::memcpy(buffer_, other.buffer_, static_cast<std::size_t>(other.length_) + kTerminatorBytes);
  }
}

// The source is left without a buffer but keeps its language and tag.
CLString::CLString(CLString&& other) noexcept
    : language_(other.language_),
      tag_(other.tag_),
      buffer_(std::exchange(other.buffer_, nullptr)),
      length_(std::exchange(other.length_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

CLString& CLString::operator=(const CLString& other) {
  Copy(other);
  return *this;
}

CLString& CLString::operator=(CLString&& other) noexcept {
  // Without this test, moving a string onto itself would free its own text.
  if (this != &other) {
    std::free(buffer_);
    language_ = other.language_;
    tag_ = other.tag_;
    buffer_ = std::exchange(other.buffer_, nullptr);
    length_ = std::exchange(other.length_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

CLString::~CLString() { std::free(buffer_); }

// Resets the language and the tag as well as the text; setLength(0) is the way to keep them and
// the block.
void CLString::Empty() {
  std::free(buffer_);
  setEmptyState();
}

// --- Storage ---

void CLString::reserve(int bytes) {
  // A string without a block gets one even for 0 bytes, so buffer_ is not null after this call.
  if (buffer_ != nullptr && capacity_ >= bytes) return;
  int capacity = 0;
  char* block = AllocateBlock(bytes, buffer_ == nullptr, capacity);
  if (buffer_ != nullptr) {
    std::memcpy(block, buffer_, static_cast<std::size_t>(length_) + kTerminatorBytes);
  } else {
    block[0] = block[1] = 0;
  }
  // Freed only after the new block is filled, so a refused allocation leaves the string as it was.
  std::free(buffer_);
  buffer_ = block;
  capacity_ = capacity;
}

void CLString::assign(const void* data, int bytes, std::uint16_t tag) {
  if (buffer_ != nullptr && capacity_ >= bytes) {
    // The source may overlap this buffer, hence memmove.
    if (bytes > 0) std::memmove(buffer_, data, static_cast<std::size_t>(bytes));
  } else {
    // The old block may hold the source: copy before freeing it.
    int capacity = 0;
    char* block = AllocateBlock(bytes, buffer_ == nullptr, capacity);
    if (bytes > 0) std::memcpy(block, data, static_cast<std::size_t>(bytes));
    std::free(buffer_);
    buffer_ = block;
    capacity_ = capacity;
  }
  tag_ = tag;
  setLength(bytes);
}

// Needs a block with a capacity of at least `bytes`. A length of 6 puts zeros at 6 and 7, which
// the terminator bytes have room for.
void CLString::setLength(int bytes) {
  length_ = bytes;
  buffer_[bytes] = 0;
  buffer_[bytes + 1] = 0;
}

// --- Language and access ---

void CLString::SetLanguage(int languageId) { language_ = CLanguage::FindLanguage(languageId); }

// Stores the default language when there is none, whereas GetLangId only reports its identifier
// and changes nothing.
std::uint16_t CLString::GetLanguageId() {
  if (language_ == nullptr) language_ = CLanguage::FindLanguage(CLanguage::kDefaultId);
  return GetLangId();
}

std::uint16_t CLString::GetLangId() const { return language_ != nullptr ? language_->GetId() : CLanguage::kDefaultId; }

char16_t CLString::GetAt(int i) const {
  if (IsUnicode()) return units()[i];
  // An 8-bit character carries the tag in its high byte: tag 0xCC and byte 0xE0 give 0xCCE0. The
  // cast to unsigned keeps bytes from 0x80 up from overwriting the tag with sign bits.
  return static_cast<char16_t>((tag_ << 8) | static_cast<std::uint8_t>(buffer_[i]));
}

int CLString::CompareBytes(const CLString& a, const CLString& b, int n) {
  if (n <= 0) return 0;
  const char* left = a.buffer_ != nullptr ? a.buffer_ : "";
  const char* right = b.buffer_ != nullptr ? b.buffer_ : "";
  return std::strncmp(left, right, static_cast<std::size_t>(n));
}

// --- Assignment ---

void CLString::SetUnicode(int count, const char16_t* units) {
  // A first unit of 0 counts as no text whatever count says, and Empty also brings back the
  // default language.
  if (count <= 0 || units == nullptr || units[0] == 0) {
    Empty();
    return;
  }
  assign(units, CheckedBytes(2LL * count), kUnicodeTag);
}

void CLString::SetUnicode(const char16_t* units) {
  int count = 0;
  if (units != nullptr) {
    while (units[count] != 0) ++count;
  }
  SetUnicode(count, units);
}

int CLString::SetUnicodeText(int languageId, const char16_t* units, int count) {
  SetLanguage(languageId);
  SetUnicode(count, units);
  // The count passed in, even when nothing was stored.
  return count;
}

void CLString::SetBytes(int n, const char* bytes) {
  if (n <= 0 || bytes == nullptr || bytes[0] == 0) {
    Empty();
    return;
  }
  // A zero second byte cuts the text to one byte, so 'A', 0 with n = 2 is stored as "A". Zeros
  // further on are kept.
  if (n >= 2 && bytes[1] == 0) n = 1;
  assign(bytes, n, DefaultCharSet(language_));
}

void CLString::SetBytes(const char* bytes) { SetBytes(bytes != nullptr ? static_cast<int>(std::strlen(bytes)) : 0, bytes); }

// The result counts the terminator: "abc" gives 4, and null gives 1. An empty but non-null text
// keeps the new language, while null goes through Empty and loses it.
int CLString::SetText(int languageId, const char* text) {
  SetLanguage(languageId);
  if (text == nullptr) {
    Empty();
    return 1;
  }
  const int n = CheckedBytes(static_cast<long long>(std::strlen(text)));
  assign(text, n, DefaultCharSet(language_));
  return n + 1;
}

void CLString::Copy(const CLString& other) {
  if (this == &other) return;
  if (other.buffer_ != nullptr) {
    assign(other.buffer_, other.length_, other.tag_);
  } else if (buffer_ != nullptr) {
    // The source has no buffer; this string keeps its block for later use and just becomes empty.
    setLength(0);
  }
  language_ = other.language_;
  tag_ = other.tag_;
}

CLString& CLString::operator=(char16_t ch) {
  SetUnicode(1, &ch);
  return *this;
}

CLString& CLString::operator=(char ch) {
  VESTAMAR_PORT_NOTICE();
  return *this = static_cast<char16_t>(static_cast<std::int16_t>(static_cast<signed char>(ch)));
}

CLString& CLString::operator+=(char ch) {
  if (IsEmpty()) return *this = ch;
  if (ch == 0) return *this;
  if (IsUnicode()) {
    VESTAMAR_PORT_NOTICE();
    return *this;
  }
  AppendBytes(1, &ch);
  return *this;
}

void CLString::appendUnit(char16_t unit) { AppendBytes(2, &unit); }

CLString& CLString::operator+=(char16_t ch) {
  if (IsEmpty()) return *this = ch;
  if (ch == 0) return *this;
  if (!IsUnicode()) {
    // The reverse of GetAt: with tag 0xCC, the character 0xCCE0 fits as the single byte 0xE0. One
    // with another high byte forces the whole string to Unicode first.
    if ((ch >> 8) == tag_) {
      const char byte = static_cast<char>(ch & 0xFF);
      AppendBytes(1, &byte);
      return *this;
    }
    MakeUnicode(tag_);
  }
  appendUnit(ch);
  return *this;
}

CLString& CLString::operator+=(const CLString& other) {
  if (IsEmpty()) {
    Copy(other);
    return *this;
  }
  if (other.IsEmpty()) return *this;
  if (other.tag_ == tag_) {
    // A copy first: other may be this string, whose buffer may move.
    const std::vector<char> bytes(other.buffer_, other.buffer_ + other.length_);
    AppendBytes(other.length_, bytes.data());
    return *this;
  }
  // With different tags the raw bytes cannot be joined, so both sides become Unicode, each from
  // its own tag. The copy leaves other untouched.
  CLString wide(other);
  wide.MakeUnicode(wide.tag_);
  MakeUnicode(tag_);
  AppendBytes(wide.length_, wide.buffer_);
  return *this;
}

void CLString::AppendBytes(int n, const void* bytes) {
  if (n <= 0 || bytes == nullptr) return;
  const int newLength = CheckedBytes(static_cast<long long>(length_) + n);
  const char* source = static_cast<const char*>(bytes);
  // The source may lie in this string's own block, which reserve can free, so its bytes are saved
  // first.
  if (buffer_ != nullptr && source >= buffer_ && source < buffer_ + capacity_ + kTerminatorBytes) {
    const std::vector<char> copy(source, source + n);
    reserve(newLength);
    std::memcpy(buffer_ + length_, copy.data(), copy.size());
  } else {
    reserve(newLength);
    std::memcpy(buffer_ + length_, source, static_cast<std::size_t>(n));
  }
  setLength(newLength);
}

// --- Buffer access ---

void* CLString::GetBuffer(int minBytes) {
  // Changes neither length nor tag. After writing, the caller sets them with ReleaseUnicodeBuffer,
  // or just the length with SetByteLength. The pointer holds until the block is replaced.
  reserve(CheckedBytes(std::max(minBytes, 0)));
  return buffer_;
}

void* CLString::GetBufferSetLength(int nBytes) {
  reserve(CheckedBytes(std::max(nBytes, 0)));
  // The terminator is placed before the caller writes; bytes beyond the old text are not
  // initialised.
  setLength(std::max(nBytes, 0));
  return buffer_;
}

// count is in units, not bytes; a negative one asks for the text to be measured, and 0 frees the
// buffer.
void CLString::ReleaseUnicodeBuffer(int count) {
  if (count == 0 || buffer_ == nullptr) {
    Empty();
    return;
  }
  // An odd capacity loses its last byte: 7 bytes hold 3 units.
  const int capacityUnits = capacity_ / 2;
  if (count < 0) {
    // The writer's text ends at its first zero unit, within the buffer.
    count = 0;
    while (count < capacityUnits && units()[count] != 0) ++count;
  }
  VESTAMAR_ASSERT(count <= capacityUnits);
  tag_ = kUnicodeTag;
  setLength(2 * count);
}

void CLString::SetByteLength(int n) {
  if (n <= 0) {
    Empty();
    return;
  }
  // If the block must grow, only the old length and terminator are carried over, so bytes written
  // past them last only when the capacity already suffices.
  reserve(CheckedBytes(n));
  setLength(n);
}

// --- Editing ---

void CLString::Truncate(int pos) {
  if (IsEmpty()) return;
  // Truncation never lengthens: a position past the end would expose bytes
  // that were never written.
  pos = std::clamp(pos, 0, GetLength());
  setLength(pos * charSize());
}

void CLString::Delete(int pos, int count) {
  const int length = GetLength();
  if (IsEmpty() || pos > length || count <= 0) return;
  if (pos < 0) {
    // Only the part of the range inside the text goes.
    count = static_cast<int>(std::max<long long>(0, static_cast<long long>(count) + pos));
    pos = 0;
    if (count == 0) return;
  }
  // Summed as long long so that a huge count, meaning "to the end", does not overflow. Deleting
  // everything goes through Empty, which also resets the language.
  if (static_cast<long long>(pos) + count >= length) {
    if (pos <= 0) {
      Empty();
    } else {
      setLength(pos * charSize());
    }
    return;
  }
  const int size = charSize();
  // Deleting 2 characters at 1 from "abcdef" moves "def" and its terminator down, giving "adef".
  // Because the terminator moves along, length_ is set directly.
  std::memmove(buffer_ + static_cast<std::size_t>(pos) * size, buffer_ + static_cast<std::size_t>(pos + count) * size,
               static_cast<std::size_t>(length - pos - count) * size + kTerminatorBytes);
  length_ -= count * size;
}

void CLString::Crop(int pos, int count) {
  const int length = GetLength();
  if (pos > length) {
    Empty();
    return;
  }
  if (IsEmpty()) return;
  pos = std::max(pos, 0);
  // Length 6, pos 4 and count 5 leave 2 characters. A negative pos was raised to 0 without
  // shortening count, unlike in Delete.
  count = std::clamp(count, 0, length - pos);
  const int size = charSize();
  std::memmove(buffer_, buffer_ + static_cast<std::size_t>(pos) * size, static_cast<std::size_t>(count) * size);
  setLength(count * size);
}

// A pos past the end makes the count negative, but Crop empties the string before looking at it.
void CLString::CropFrom(int pos) { Crop(pos, GetLength() - std::max(pos, 0)); }

void CLString::Mid(int pos, int count, CLString& out) const {
  const int length = GetLength();
  // A negative pos gives an empty result here, where Crop would start at 0.
  if (pos > length || pos < 0) {
    out.Empty();
    return;
  }
  count = std::clamp(count, 0, length - pos);
  // Built aside, as out may be this string.
  CLString part;
  if (count > 0) part.assign(buffer_ + static_cast<std::size_t>(pos) * charSize(), count * charSize(), tag_);
  // A result of zero length still takes over language and tag; the early return above resets them
  // instead.
  part.language_ = language_;
  part.tag_ = tag_;
  out = std::move(part);
}

CLString CLString::Mid(int pos, int count) const {
  CLString out;
  Mid(pos, count, out);
  return out;
}

void CLString::Mid(int pos, CLString& out) const {
  if (pos >= GetLength()) {
    out.Empty();
    return;
  }
  Mid(pos, GetLength() - pos, out);
}

int CLString::TrimRight() {
  if (IsEmpty()) return 0;
  const int length = GetLength();
  int kept = length;
  while (kept > 0 && GetCharClass(GetAt(kept - 1)) == kWhiteSpaceClass) --kept;
  // Keeps the block and the language even when nothing is left, whereas TrimLeft then ends in
  // Empty through Delete.
  setLength(kept * charSize());
  return length - kept;
}

int CLString::TrimLeft() {
  if (IsEmpty()) return 0;
  const int length = GetLength();
  int n = 0;
  while (n < length && GetCharClass(GetAt(n)) == kWhiteSpaceClass) ++n;
  Delete(0, n);
  return n;
}

bool CLString::FindWordStart(int pos, bool inclusive, int* start) const {
  // In "ab cd" with pos 3, inclusive stays at 3, the start of "cd"; otherwise the search begins at
  // 2 and reaches 0, the start of "ab".
  int at = std::clamp(inclusive ? pos : pos - 1, 0, GetLength());
  while (at > 0 && GetCharClass(GetAt(at - 1)) != kWhiteSpaceClass) --at;
  if (start != nullptr) *start = at;
  return true;
}

int CLString::SkipMarks(int pos) const {
  if (buffer_ == nullptr || pos < 0) return pos;
  const int length = GetLength();
  auto isMark = [](std::int8_t type) { return type == 1 || type == 2 || type == 6 || type == 7; };
  while (pos <= length && isMark(GetCharType(GetAt(pos)))) ++pos;
  if (IsUnicode()) {
    while (pos > 0 && pos - 1 <= length && units()[pos - 1] == 0xFEFF) --pos;
  }
  return pos;
}

bool CLString::IsUpper(int pos) const {
  if (pos < 0 || pos >= GetLength()) return false;
  // Class 2 means the upper member of a lower-casing pair; a character that is also the lower
  // member of an upper-casing pair gives 1 and does not count.
  if (IsUnicode()) return GetCaseClass(GetAt(pos)) == 2;
  // The byte is looked up alone, without the tag that GetAt would add.
  return GetCaseClass8(static_cast<std::uint8_t>(buffer_[pos])) == 2;
}
