// A scripture reference with its text form: the scheme text as written (upper
// case), then "." and each value in decimal, as in "BIBLE.43.3.16" or
// "LOEB.2.14". A scheme text that begins with "BIBLE" and names no loaded
// scheme marks a Bible reference of three fields; after a "+" it may carry a
// reference map name ("BIBLE+KJV").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "refs/ref/ext_ref.h"
#include "refs/scr/scr.h"

namespace refs {

class CExtScr : private CScr {
 public:
  // Parse results beside 0: a scheme text nobody loaded.
  static constexpr int32_t kUnknownScheme = 1;
  // The largest value GetLastChild gives a Bible reference.
  static constexpr std::uint32_t kLastBibleChild = 3000;

  CExtScr() = default;
  CExtScr(const CExtScr& other) = default;
  // Keeps the first `count` values (all when count is out of range).
  CExtScr(const CExtScr& other, int count);
  explicit CExtScr(const CScr& scr, int count = -1);
  // Parses the 16-bit text.
  explicit CExtScr(const char16_t* text);
  CExtScr& operator=(const CExtScr& other) = default;
  virtual ~CExtScr() = default;

  // Reads the text form; answers 0, kUnknownScheme, or E_GENERALFAILURE for
  // an empty text or a scheme text of 0 or more than 20 characters. A "-"
  // that ends the values has its position stored in `dash` (when given).
  // On failure the reference has no scheme and no Bible flag.
  int32_t Parse(std::string_view text, std::size_t* dash = nullptr);

  // The scheme text and the values, all lower-cased.
  void Format(std::string& out) const;
  std::string ToString() const;
  // The values in decimal joined by ".".
  std::string FieldsToString() const;

  using CScr::AppendField;
  using CScr::ClearFields;
  using CScr::GetField;
  using CScr::GetScheme;
  const CScr& GetScr() const { return *this; }
  // The number of values held.
  int GetValueCount() const { return CScr::GetFieldCount(); }
  // The number of fields the reference's kind has: 3 for a Bible reference,
  // else its scheme's, else 0.
  int GetFieldCount() const;
  bool IsBible() const { return bible_; }
  const std::string& GetSchemeText() const { return schemeText_; }
  // The reference map name after "+" in a Bible scheme text, lower case.
  const std::string& GetSuffix() const { return suffix_; }

  void Assign(const CExtScr& other) { *this = other; }
  // Takes the scheme's key name as the scheme text.
  void Assign(const CScr& scr);

  // CompareValues, except that when every compared value is equal the
  // shorter list sorts first.
  int Compare(const CExtScr& other) const;
  bool IsAfter(const CExtScr& other) const { return Compare(other) > 0; }
  bool IsNotAfter(const CExtScr& other) const { return Compare(other) < 1; }
  // True when the first n - 1 values compare equal.
  bool HasSameParent(const CExtScr& other, int n) const;

  // Tree moves: set this reference from the first n values of `other` (all
  // when n is out of range), then move. Each answers 1 when the move is
  // impossible, else 0.
  int GetParent(const CExtScr& other, int n = -1);
  int GetNextSibling(const CExtScr& other, int n = -1);
  // Impossible when the last value is 1 or less; the reference is then
  // unchanged.
  int GetPreviousSibling(const CExtScr& other, int n = -1);
  // Impossible when the copy already holds as many values as the reference's
  // field count; the reference then keeps the copied values.
  int GetFirstChild(const CExtScr& other, int n = -1);
  int GetLastChild(const CExtScr& other, int n = -1);

  // The Bible reference number is not available on this platform: a
  // reference with number 0 in the default map, and the port notice.
  CExtRef ToExtRef() const;

 private:
  void takeFirst(const CExtScr& other, int count);
  // Copies the first n values of other, then appends the first or last child.
  int appendChild(const CExtScr& other, int n, bool last);

  std::string schemeText_;
  std::string suffix_;
  std::string extra_;  // kept for the stored layout; always empty here
  bool bible_ = false;
};

}  // namespace refs
