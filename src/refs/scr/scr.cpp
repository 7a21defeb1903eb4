/*
 * Holds a reference as a scheme pointer and a list of values, and checks, prints, compares and
 * parses it. The scheme's field count decides how complete the list is, and that decides whether
 * it can be printed. Parsing looks names up in the process-wide scheme table, so a name resolves
 * only once its scheme is loaded.
 */
#include "refs/scr/scr.h"

#include <algorithm>

#include "refs/scr/scr_number.h"
#include "refs/scr/scr_scheme.h"
#include "refs/scr/scr_schemes.h"

namespace refs {

const std::string* CScr::GetSchemeName() const { return scheme_ != nullptr ? &scheme_->GetKeyName() : nullptr; }

std::uint32_t CScr::GetField(int index) const {
  return index >= 0 && index < GetFieldCount() ? values_[static_cast<std::size_t>(index)] : 0;
}

int CScr::AppendField(std::uint32_t value) {
  values_.push_back(value);
  return GetFieldCount();
}

int CScr::GetCompleteness() const {
  if (scheme_ == nullptr) return kNoScheme;
  if (values_.empty()) return kNoValues;
  const int fields = scheme_->GetFieldCount();
  if (GetFieldCount() == fields) return kComplete;
  return GetFieldCount() < fields ? kPartial : kTooManyValues;
}

void CScr::Format(std::string& out, int flags) const {
  const int completeness = GetCompleteness();
  // Passing this test also means scheme_ is not null, which both name branches below rely on.
  if (completeness != kComplete && completeness != kPartial) return;
  out.clear();
  if ((flags & kFormatDisplayName) != 0) {
    out.append(scheme_->GetDisplayName()).append(".");
  } else if ((flags & kFormatKeyName) != 0) {
    out.append(scheme_->GetKeyName()).append(".");
  }
  for (std::size_t i = 0; i < values_.size(); ++i) {
    if (i > 0) out.append(".");
    out.append(std::to_string(values_[i]));
  }
}

int CScr::compareValues(const CScr& other, std::size_t count) const {
  // Schemes are compared by pointer, so two references that both lack a scheme still have their
  // values compared.
  if (scheme_ != other.scheme_) return -2;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t a = GetField(static_cast<int>(i));
    const std::uint32_t b = other.GetField(static_cast<int>(i));
    if (a != b) return a < b ? -1 : 1;
  }
  return 0;
}

int CScr::CompareValues(const CScr& other) const {
  return compareValues(other, std::max(values_.size(), other.values_.size()));
}

int CScr::CompareFirst(const CScr& other, int count) const {
  // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
  // limit.
  std::size_t limit = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)),
                                            std::max(values_.size(), other.values_.size()));
  if (scheme_ != nullptr) limit = std::min<std::size_t>(limit, static_cast<std::size_t>(scheme_->GetFieldCount()));
  return compareValues(other, limit);
}

bool CScr::ParseText(std::string_view text, int flags) {
  const CScrScheme* scheme = scheme_;
  if ((flags & kWithSchemeName) != 0) {
    // A comma separates only when no period is left in the remaining text: "1.2,3" gives 1, 2 and
    // 3.
    std::size_t end = text.find('.');
    if (end == std::string_view::npos) end = text.find(',');
    const std::string_view name = text.substr(0, end);
    if (name.empty() || name.size() > kMaxSchemeNameLength) return false;
    scheme = FindScheme(name);
    if (scheme == nullptr) return false;
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }

  std::vector<std::uint32_t> values;
  while (static_cast<int>(values.size()) < kMaxValues) {
    std::size_t end = text.find('.');
    if (end == std::string_view::npos) end = text.find(',');
    const std::string_view field = text.substr(0, end);
    // An empty field drops the values already read, yet parsing succeeds: "3.16." ends with no
    // values, and so does a scheme name alone.
    if (field.empty() || field.size() > kMaxValueDigits) {
      values.clear();
      break;
    }
    values.push_back(ReadFieldValue(field));
    if (end == std::string_view::npos) break;
    text = text.substr(end + 1);
  }
  scheme_ = scheme;
  values_ = std::move(values);
  return true;
}

}  // namespace refs
