/*
 * Parses a "name.value" text into one buffer in which a NUL replaces the first ".", so name and
 * value can both be handed out as C strings without copies. A nonzero value offset marks a parsed
 * key, and the getters depend on it. The returned pointers last only until the key is parsed
 * again, cleared or destroyed.
 */
#include "layout/references/data_type_reference.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view kBibleType = "bible";

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The Bible reference of a text whose name begins "bible": its number from
// the whole text, its map from the name after "bible+".
std::unique_ptr<refs::CExtRef> BibleReferenceOf(std::string_view text, std::size_t dot) {
  auto reference = std::make_unique<refs::CExtRef>();
  reference->SetFromText(text);
  if (text.size() > kBibleType.size() && text[kBibleType.size()] == '+') {
    // For "bible+synodal.19.22.1" the dot is at 13, so 13 - 5 - 1 = 7 characters are taken from
    // position 6: "synodal".
    std::string mapName(text.substr(kBibleType.size() + 1, dot - kBibleType.size() - 1));
    // Data-type texts write a space of a map name as "-".
    std::replace(mapName.begin(), mapName.end(), '-', ' ');
    reference->SetRefMap(mapName);
  }
  return reference;
}

}  // namespace

bool CDataTypeReference::Parse(const char* text, std::int32_t flag) {
  // Clearing releases the old buffer, so `text` must not point into this key.
  Clear();
  if (text == nullptr) return false;
  const std::string_view whole(text);
  const std::size_t dot = whole.find('.');
  if (dot == std::string_view::npos) return false;
  const std::size_t space = whole.find(' ');
  if (space < dot) return false;
  const std::string_view kept = whole.substr(0, space);
  if (kept.size() > kMaxTextBytes) return false;

  std::unique_ptr<refs::CExtRef> bibleReference;
  // Done before lower-casing, so the map name keeps its case.
  if (flag == 0 && kept.starts_with(kBibleType)) bibleReference = BibleReferenceOf(kept, dot);

  text_.assign(kept);
  text_[dot] = '\0';
  std::transform(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(dot), text_.begin(), LowerAscii);
  length_ = static_cast<std::int16_t>(kept.size());
  valueOffset_ = dot + 1;
  bibleReference_ = std::move(bibleReference);
  flag_ = flag;
  return true;
}

void CDataTypeReference::Clear() {
  flag_ = 0;
  text_.clear();
  text_.shrink_to_fit();
  length_ = 0;
  valueOffset_ = 0;
  bibleReference_.reset();
}

const char* CDataTypeReference::GetSubtype() const {
  if (!hasValue()) return nullptr;
  // The search stops at the NUL, so a "+" in the value is not found.
  const char* plus = std::strchr(text_.c_str(), '+');
  return plus != nullptr ? plus + 1 : nullptr;
}

void CDataTypeReference::GetFullText(std::string& out) const {
  out.clear();
  if (!hasValue()) return;
  out.append(text_.c_str()).append(".").append(text_.c_str() + valueOffset_);
}
