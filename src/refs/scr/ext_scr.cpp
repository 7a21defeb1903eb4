/*
 * Reads and writes scripture references as a scheme text followed by numbers, and moves them
 * through the tree those numbers form. Parse settles the scheme first, because the loaded scheme
 * or the Bible flag decides how many values it takes. The tree moves copy leading values of
 * another reference through takeFirst, then drop, change or append the last one. They work on the
 * numbers alone, so a result need not name an existing passage.
 */
#include "refs/scr/ext_scr.h"

#include "core/interfaces/unknown.h"
#include "core/log/log.h"
#include "core/port/cstring.h"
#include "refs/names/book_name_text.h"
#include "refs/scr/scr_number.h"
#include "refs/scr/scr_scheme.h"
#include "refs/scr/scr_schemes.h"

namespace refs {
namespace {

constexpr std::string_view kBibleScheme = "BIBLE";
constexpr int kBibleFields = 3;

std::string asciiUpper(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

std::string asciiLower(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

// Where the values begin: the first "." or, when there is none, the first ",".
std::size_t schemeTextEnd(std::string_view text) {
  const std::size_t dot = text.find('.');
  return dot != std::string_view::npos ? dot : text.find(',');
}

}  // namespace

CExtScr::CExtScr(const CExtScr& other, int count) : CExtScr(other) { takeFirst(other, count); }

CExtScr::CExtScr(const CScr& scr, int count) {
  Assign(scr);
  CExtScr whole(*this);
  takeFirst(whole, count);
}

// The parse result is not kept; after a failure the object has neither a scheme nor the Bible
// flag.
CExtScr::CExtScr(const char16_t* text) { Parse(static_cast<const std::string&>(CString(text))); }

void CExtScr::takeFirst(const CExtScr& other, int count) {
  *this = other;
  if (count >= 0 && count < other.GetValueCount()) values_.resize(static_cast<std::size_t>(count));
}

void CExtScr::Assign(const CScr& scr) {
  CScr::operator=(scr);
  const std::string* name = scr.GetSchemeName();
  schemeText_ = name != nullptr ? *name : std::string();
  bible_ = StartsWithIgnoringAsciiCase(schemeText_, kBibleScheme);
  suffix_.clear();
  extra_.clear();
}

int CExtScr::GetFieldCount() const {
  if (bible_) return kBibleFields;
  return scheme_ != nullptr ? scheme_->GetFieldCount() : 0;
}

int32_t CExtScr::Parse(std::string_view text, std::size_t* dash) {
  const std::size_t end = schemeTextEnd(text);
  const std::string_view scheme = text.substr(0, end);
  scheme_ = nullptr;
  bible_ = false;
  // The scheme and flag are already reset here, but the old scheme text and values survive this
  // return and the one for an unknown scheme.
  if (scheme.empty() || scheme.size() > kMaxSchemeNameLength) return E_GENERALFAILURE;
  const std::string upper = asciiUpper(scheme);
  const CScrScheme* found = FindScheme(upper);
  std::string suffix;
  if (found == nullptr) {
    if (!StartsWithIgnoringAsciiCase(upper, kBibleScheme)) return kUnknownScheme;
    if (const std::size_t plus = upper.find('+'); plus != std::string::npos) suffix = asciiLower(upper.substr(plus + 1));
  }
  scheme_ = found;
  bible_ = found == nullptr;
  schemeText_ = upper;
  suffix_ = std::move(suffix);
  values_.clear();

  // GetFieldCount reads scheme_ and bible_, so both must be set by now; a Bible text takes at most
  // 3 values.
  const std::size_t most = static_cast<std::size_t>(GetFieldCount());
  std::size_t at = end == std::string_view::npos ? text.size() : end + 1;
  while (at < text.size() && values_.size() < most) {
    std::size_t digits = at;
    while (digits < text.size() && IsAsciiDigit(text[digits])) ++digits;
    // An empty or overlong digit run discards the values already read, yet Parse still answers 0:
    // "BIBLE.43.x" ends with none, while "BIBLE.43x" stops after 43 and keeps it.
    if (digits == at || digits - at > kMaxValueDigits) {
      values_.clear();
      break;
    }
    values_.push_back(ReadFieldValue(text.substr(at, digits - at)));
    at = digits;
    if (at >= text.size()) break;
    // Tested before the limits on the number of values, so a full reference still reports its
    // dash: "BIBLE.43.3.16-18" stores position 13.
    if (text[at] == '-') {
      if (dash != nullptr) *dash = at;
      break;
    }
    if ((text[at] != '.' && text[at] != ',') || values_.size() >= static_cast<std::size_t>(kMaxValues)) break;
    ++at;
  }
  return 0;
}

std::string CExtScr::FieldsToString() const {
  std::string text;
  for (std::size_t i = 0; i < values_.size(); ++i) {
    if (i > 0) text.append(".");
    text.append(std::to_string(values_[i]));
  }
  return text;
}

void CExtScr::Format(std::string& out) const {
  out = asciiLower(schemeText_);
  for (std::uint32_t value : values_) out.append(".").append(std::to_string(value));
}

std::string CExtScr::ToString() const {
  std::string text;
  Format(text);
  return text;
}

int CExtScr::Compare(const CExtScr& other) const {
  const int order = CompareValues(other);
  if (order != 0) return order;
  if (GetValueCount() == other.GetValueCount()) return 0;
  return GetValueCount() < other.GetValueCount() ? -1 : 1;
}

// n counts the last value too, so n = 3 asks for two values: 43.3.16 and 43.3.18 share a parent.
bool CExtScr::HasSameParent(const CExtScr& other, int n) const { return compareValues(other, n > 1 ? n - 1 : 0) == 0; }

// Building the result in a local copy leaves this reference unchanged on failure and lets other be
// this same object. From 43.3.16, n = 2 keeps 43.3 and the parent is 43.
int CExtScr::GetParent(const CExtScr& other, int n) {
  CExtScr moved(other, n);
  if (moved.values_.empty()) return 1;
  moved.values_.pop_back();
  *this = moved;
  return 0;
}

int CExtScr::GetNextSibling(const CExtScr& other, int n) {
  CExtScr moved(other, n);
  // There is no sibling after the largest value.
  if (moved.values_.empty() || moved.values_.back() == UINT32_MAX) return 1;
  ++moved.values_.back();
  *this = moved;
  return 0;
}

int CExtScr::GetPreviousSibling(const CExtScr& other, int n) {
  CExtScr moved(other, n);
  if (moved.values_.empty() || moved.values_.back() <= 1) return 1;
  --moved.values_.back();
  *this = moved;
  return 0;
}

// takeFirst must run first, since the field count and bible_ tested below are those of the copied
// reference. For BIBLE.43 the first child is 43.1 and the last is 43.3000; outside the Bible the
// last child ends in UINT32_MAX.
int CExtScr::appendChild(const CExtScr& other, int n, bool last) {
  takeFirst(other, n);
  if (GetValueCount() >= GetFieldCount()) return 1;
  values_.push_back(!last ? 1 : bible_ ? kLastBibleChild : UINT32_MAX);
  return 0;
}

int CExtScr::GetFirstChild(const CExtScr& other, int n) { return appendChild(other, n, false); }

int CExtScr::GetLastChild(const CExtScr& other, int n) { return appendChild(other, n, true); }

CExtRef CExtScr::ToExtRef() const {
  VESTAMAR_PORT_NOTICE();
  return CExtRef();
}

}  // namespace refs
