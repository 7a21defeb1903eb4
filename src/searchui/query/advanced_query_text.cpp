#include "searchui/query/advanced_query_text.h"

#include <algorithm>

#include "core/log/log.h"
#include "core/unicode/utf8.h"

namespace searchui {

namespace {

constexpr char16_t kTagLead = 0xDB40;

// The decoder's state between units: the pending run of ordinary text and the
// open tag, if any.
class TagDecoder {
 public:
  explicit TagDecoder(AdvancedQueryText& query) : query_(query) {}

  void Decode(const char16_t* unit, const char16_t* end) {
    while (unit < end) {
      if (*unit != kTagLead) {
        ApplyOpenTag();
        pending_.push_back(*unit++);
        continue;
      }
      if (unit + 1 == end) {
        ApplyOpenTag();
        pending_.push_back(*unit++);
        continue;
      }
      const char16_t next = unit[1];
      if (next >= 0xDC00 && next <= 0xDC1F) {
        if (tagOpen_) {
          ApplyOpenTag();
        } else {
          Flush();
        }
        tagOpen_ = true;
        tagKind_ = next & 0x1F;
        unit += 2;
      } else if (next == 0xDC7F) {
        Cancel();
        unit += 2;
      } else if (next >= 0xDC20 && next <= 0xDC7E) {
        if (tagOpen_) {
          Flush();
          letters_.push_back(static_cast<char>(next & 0x7F));
        } else {
          pending_.push_back(unit[0]);
          pending_.push_back(next);
        }
        unit += 2;
      } else if (next >= 0xDC80 && next <= 0xDCFF) {
        ApplyOpenTag();
        pending_.push_back(unit[0]);
        pending_.push_back(next);
        unit += 2;
      } else {
        ApplyOpenTag();
        pending_.push_back(*unit++);
      }
    }
    if (tagOpen_) {
      ApplyOpenTag();
    } else {
      Flush();
    }
  }

 private:
  void Flush() {
    if (pending_.empty()) return;
    const std::string bytes = UnicodeRangeToUTF8(pending_);
    query_.text += bytes;
    for (size_t i = 0; i < bytes.size(); ++i) {
      query_.languages.push_back(query_.currentLanguage);
      query_.positions.push_back(query_.counter++);
    }
    pending_.clear();
  }

  void ApplyOpenTag() {
    if (!tagOpen_) return;
    if (tagKind_ == 1) query_.currentLanguage = letters_;
    query_.counter += 2 + 2 * static_cast<int32_t>(letters_.size());
    letters_.clear();
    tagOpen_ = false;
  }

  void Cancel() {
    if (!tagOpen_) {
      Flush();
    } else if (!letters_.empty()) {
      ApplyOpenTag();
      query_.currentLanguage.clear();
      query_.counter += 2;
    } else {
      if (tagKind_ == 1) query_.currentLanguage.clear();
      query_.counter += 4;
      tagOpen_ = false;
    }
  }

  AdvancedQueryText& query_;
  std::u16string pending_;
  bool tagOpen_ = false;
  int tagKind_ = 0;
  std::string letters_;
};

}  // namespace

const std::string& AdvancedQueryText::LanguageAt(uint32_t index) const noexcept {
  static const std::string none;
  return index < languages.size() ? languages[index] : none;
}

int32_t AdvancedQueryText::PositionAt(int64_t index) const noexcept {
  if (positions.empty()) return 0;
  const int64_t last = static_cast<int64_t>(positions.size()) - 1;
  return positions[static_cast<size_t>(std::clamp<int64_t>(index, 0, last))];
}

bool AcceptQueryLength(uint64_t units) {
  if (units <= kMaxQueryUnits) return true;
  LogMessage(kLogWarning, "QueryParser", "Query text of %llu UTF-16 units refused: at most %u are read",
             static_cast<unsigned long long>(units), kMaxQueryUnits);
  return false;
}

void DecodeTaggedQueryText(const char16_t* begin, const char16_t* end, AdvancedQueryText& query) {
  if (begin == nullptr || end <= begin) return;
  TagDecoder(query).Decode(begin, end);
}

}  // namespace searchui
