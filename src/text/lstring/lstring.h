// CLString: a run of text that knows its language and stores its characters
// either as bytes of one 8-bit character set or as UTF-16 units.
//
// The tag says which: kUnicodeTag means UTF-16 content; any other value is
// the character-set number of 8-bit content, whose character i is
// (tag << 8) | byte i. Lengths and capacities are counted in bytes, indexes
// and counts in the interface in characters. The buffer always ends in two
// zero bytes past the content, so UTF-16 content is NUL-terminated too.
//
// Language records belong to the language table, which must be loaded before
// strings are used for anything language-specific; while it is not loaded a
// string has no record and behaves as language 1033 with character set 0.
//
// A string is used by one thread at a time; conversions keep their scratch
// space per call, so different strings may be converted on different threads.
#pragma once

#include <cstdint>

class CLanguage;
class CUnicodeFontMap;

namespace input {
class File;
}

class CLString {
 public:
  static constexpr std::uint16_t kUnicodeTag = 0xFFFF;

  // Flags of ApplyTypography.
  static constexpr unsigned kTypographicPunctuation = 0x2;
  static constexpr unsigned kFinalForms = 0x4;

  // Flags of Read: which parts of a stored string are present.
  static constexpr unsigned kStoredTerminator = 0x1;
  static constexpr unsigned kStoredCharSet = 0x2;
  static constexpr unsigned kStoredLanguage = 0x4;
  static constexpr unsigned kStoredCount = 0x8;

  CLString();
  // 8-bit text in the default character set of language 1033.
  explicit CLString(const char* text);
  CLString(const char* data, int n);
  explicit CLString(const char16_t* text);
  CLString(int languageId, const char16_t* text);
  CLString(int languageId, const char16_t* text, int count);
  CLString(const CLString& other);
  CLString(CLString&& other) noexcept;
  CLString& operator=(const CLString& other);
  CLString& operator=(CLString&& other) noexcept;
  ~CLString();

  // --- Language and form ---
  CLanguage* GetLanguage() const { return language_; }
  // Only the language changes, not the content.
  void SetLanguage(int languageId);
  // Sets language 1033 first when the string has none.
  std::uint16_t GetLanguageId();
  std::uint16_t GetLangId() const;
  std::uint16_t GetTag() const { return tag_; }

  // --- Content ---
  const void* GetBuffer() const { return buffer_; }
  bool IsUnicode() const { return tag_ == kUnicodeTag; }
  bool IsEmpty() const { return length_ == 0; }
  // Characters.
  int GetLength() const { return IsUnicode() ? length_ / 2 : length_; }
  int GetByteLength() const { return length_; }
  int GetCapacity() const { return capacity_; }
  // The character at i (no bounds check): the unit, or (tag << 8) | byte.
  char16_t GetAt(int i) const;
  char16_t operator[](int i) const { return GetAt(i); }
  // strncmp over the first n bytes of the two buffers.
  static int CompareBytes(const CLString& a, const CLString& b, int n);

  // Frees the buffer: no text, tag 0, language 1033.
  void Empty();

  // --- Assignment and appending ---
  // count 0 or a first unit 0 empties the string (Empty). The language is kept.
  void SetUnicode(int count, const char16_t* units);
  void SetUnicode(const char16_t* units);
  int SetUnicodeText(int languageId, const char16_t* units, int count);
  // The language's default character set. n 0 or a first byte 0 empties the
  // string; a second byte 0 keeps the first byte only.
  void SetBytes(int n, const char* bytes);
  void SetBytes(const char* bytes);
  // Answers strlen(text) + 1 (1 for a null text, which empties the string).
  int SetText(int languageId, const char* text);
  void Copy(const CLString& other);
  CLString& operator=(char16_t ch);
  // Sign-extends ch into one unit (0xE9 gives 0xFFE9).
  CLString& operator=(char ch);
  CLString& operator+=(char ch);
  CLString& operator+=(char16_t ch);
  // Equal tags append the bytes; otherwise both sides go to UTF-16 first.
  // An empty receiver becomes a copy, language included.
  CLString& operator+=(const CLString& other);
  void AppendBytes(int n, const void* bytes);

  // --- Buffer access for writers ---
  // Room for minBytes bytes of content (and the terminator); the content is kept.
  void* GetBuffer(int minBytes);
  void* GetBufferSetLength(int nBytes);
  // After count units were written into the buffer: -1 takes the length from
  // the first zero unit, 0 empties the string.
  void ReleaseUnicodeBuffer(int count);
  void SetByteLength(int n);

  // --- Editing (character indexes) ---
  void Truncate(int pos);
  void Delete(int pos, int count);
  void Crop(int pos, int count);
  void CropFrom(int pos);
  void Mid(int pos, int count, CLString& out) const;
  CLString Mid(int pos, int count) const;
  void Mid(int pos, CLString& out) const;
  // Both answer the number of white-space characters removed.
  int TrimRight();
  int TrimLeft();
  // The start of the word before pos (at pos when inclusive). Always true.
  bool FindWordStart(int pos, bool inclusive, int* start) const;
  // The first position at or after pos that is not a mark, less any U+FEFF
  // just before it.
  int SkipMarks(int pos) const;
  bool IsUpper(int pos) const;

  // --- Conversions ---
  // 8-bit content becomes the units (charset << 8) | byte.
  void MakeUnicode(int charset);
  // Content that came in as 8-bit goes back to 8-bit (tag 0) when every
  // character of the result lies in U+0001..U+00FF.
  void MakeLower();
  void MakeUpper();
  // Typographic punctuation (flag 2) and final letter forms (flags 2 and 4,
  // reordered languages only); a lone angle bracket or pointer becomes its
  // CJK or triangle form. Leaves UTF-16 content. Always true.
  bool ApplyTypography(unsigned flags);
  // Final letter forms back to their normal forms, for languages reordered on
  // input; false (and nothing changed) for the others.
  bool FoldFinalForms();
  // Decodes 8-bit text through a font map (null: the first map; the UTF-8 map
  // decodes UTF-8). Table maps then apply the language's visual-to-logical
  // reordering when applyLanguage is set. False for an empty text.
  bool SetMapped(const char* text, CUnicodeFontMap* map, bool applyLanguage = true);
  // Encodes count characters from start (count -1: to the end) through a font
  // map into out, at most outBytes - 1 bytes and a zero; answers the bytes
  // written. Reordered languages are put in visual order first (table maps).
  int GetMapped(char* out, int outBytes, CUnicodeFontMap* map, int start, int count) const;
  int GetMapped(char* out, int outBytes, CUnicodeFontMap* map, int count) const;
  // Reads a stored string (see lstring_read.cpp); answers the bytes consumed,
  // not counting a stored count. Read errors pass through and leave the
  // string as it was.
  int Read(input::File& file, int count, unsigned flags);

  // --- Search-side text preparation ---
  // Not provided on this platform: each logs the port notice and answers a
  // neutral value (the string itself, no word, equal, nothing).
  CLString& PrepareWordForSearch(unsigned flags);
  CLString& PrepareTextForSearch(unsigned flags);
  int GetNextWord(int pos, int* start, int* end) const;
  int CompareCollated(const CLString& other) const;
  void RemoveCharTypes(const std::int8_t* types, int count);
  void ReplaceCharType(int type, char16_t with);
  void CollapseSpaces();
  int FindCharTypes(const std::int8_t* types, int count) const;
  void SetCollationStrength(int strength);

 private:
  void setEmptyState();
  const char16_t* units() const { return reinterpret_cast<const char16_t*>(buffer_); }
  char16_t* units() { return reinterpret_cast<char16_t*>(buffer_); }
  int charSize() const { return IsUnicode() ? 2 : 1; }
  // Makes room for `bytes` bytes of content plus the terminator, keeping the
  // current content. On failure throws and changes nothing.
  void reserve(int bytes);
  // Replaces the content by `bytes` bytes from data (which may point into
  // this string's own buffer) and writes the terminator.
  void assign(const void* data, int bytes, std::uint16_t tag);
  void setLength(int bytes);
  void appendUnit(char16_t unit);
  // Case-maps in place; content that was 8-bit is compacted back when it can be.
  void mapCase(void (*mapInPlace)(char16_t*));

  CLanguage* language_ = nullptr;
  std::uint16_t tag_ = 0;
  char* buffer_ = nullptr;
  int length_ = 0;    // bytes of content
  int capacity_ = 0;  // bytes of content the buffer holds besides the terminator
};
