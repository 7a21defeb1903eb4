// Saved forms of a range: name-value text naming the resource, the position
// and, in the full form, the version with text hints around both ends, so
// that a range saved against one edition is found again in a later one.
// Saved forms come from scripts and workspaces: every value is checked
// before use and a bad one makes the restore fail, never the process.
#include <cstdint>
#include <string>

#include "core/collections/name_value_map.h"
#include "core/params/parameter_text.h"
#include "core/time/iso8601.h"
#include "core/unicode/wide_text.h"
#include "core/util/runtime_error.h"
#include "indexes/article/article_index.h"
#include "indexes/position/position_lookup.h"
#include "layout/title/title.h"
#include "resource/textrange/kardo_resource_text_range.h"
#include "resource/textrange/text_range_hint_text.h"
#include "resource/textrange/text_range_resource.h"

namespace KardoRes {
namespace {

// Keys shared by Save, Restore and UpdatePersisted. They are part of stored texts, so a renamed
// key makes existing saved forms lose that value. The hint keys are literals in Save and must keep
// the start and end stems passed to ApplyHint.
const unicode::ustring kPos(u"pos");
const unicode::ustring kPopup(u"popup");
const unicode::ustring kId(u"id");
const unicode::ustring kView(u"view");
const unicode::ustring kStartEx(u"startex");
const unicode::ustring kEndEx(u"endex");
const unicode::ustring kVersion(u"version");
const unicode::ustring kHintPos(u"hint-pos");
const unicode::ustring kHintVersion(u"hint-version");
const unicode::ustring kYes(u"yes");
constexpr char16_t kPositionPrefix[] = u"HVR-AOL:";
// Units a hint grows by at each step.
constexpr std::int32_t kHintStep = 10;

unicode::ustring Decimal(std::int64_t value) {
  return unicode::ustring(std::to_string(value).c_str());
}

// Only a prefix at the very start counts, and case matters. Restore uses this to tell a bare
// position string from name-value text.
bool BeginsWithPositionPrefix(const unicode::ustring& text) {
  const std::u16string_view units(text.c_str(), text.size());
  return units.starts_with(kPositionPrefix);
}

}  // namespace

unicode::ustring CKardoResourceTextRange::Save(int form) {
  NameValueMap map;
  map.Set(kPos, FormatPosition());
  if (popup_) map.Set(kPopup, kYes);
  map.Set(kId, title_ != nullptr ? title_->GetStoredResourceId() : unicode::ustring());
  if (form != kSaveFull) {
    if (view_) map.Set(kView, kYes);
    // -1 stands for no raw offset and is not written, so the key's absence carries that meaning.
    if (start_.m_nRawOffset != -1) map.Set(kStartEx, Decimal(start_.m_nRawOffset));
    if (end_.m_nRawOffset != -1) map.Set(kEndEx, Decimal(end_.m_nRawOffset));
    return FormatNameValuePairs(map);
  }

  // Restore falls back to the same 0 without a resource, so both sides compare like with like.
  const std::int32_t version = resource_ != nullptr ? resource_->GetTextRangeResourceVersion() : 0;
  map.Set(kVersion, FormatIsoDateTime(version, 5));

  const bool sameArticle = start_.m_nArticle == end_.m_nArticle;
  const ArticleHintText startText = ReadArticleHintText(*this, start_);
  const ArticleHintText endText = sameArticle ? startText : ReadArticleHintText(*this, end_);
  map.Set(u"start-article-length", Decimal(startText.writtenLength));
  map.Set(u"end-article-length", Decimal(endText.writtenLength));

  // Hints are cut from the article's own text, so linear positions become offsets into it: an end
  // at 1250 in an article text starting at 1200 is offset 50.
  const std::int32_t startOffset = start_.m_nLinear - startText.start;
  const std::int32_t endOffset = end_.m_nLinear - endText.start;
  const std::int32_t startSize = static_cast<std::int32_t>(startText.units.size());
  const std::int32_t endSize = static_cast<std::int32_t>(endText.units.size());

  std::int32_t steps = kHintStep;
  // Within one article each hint is bounded by the other end. With offsets 50 and 80 in a text of
  // 400 units, the start hint gets the bounds 0 and 80, the end hint 50 and 400. In different
  // articles each hint may use its whole text.
  unicode::ustring hint = ExtractHint(startText.units, startOffset, steps, false, 0, sameArticle ? endOffset : startSize);
  map.Set(u"start-hint", hint);
  map.Set(u"start-hint-length", Decimal(steps));

  // Set afresh because the first call may have changed it; the value after each call is what is
  // stored as the hint length.
  steps = kHintStep;
  hint = ExtractHint(endText.units, endOffset, steps, true, sameArticle ? startOffset : 0, endSize);
  map.Set(u"end-hint", hint);
  map.Set(u"end-hint-length", Decimal(steps));
  return FormatNameValuePairs(map);
}

// Returns 0 for success and 1 for failure. Each failure returns before bounds or ends are touched,
// so a bad string leaves the range as it was.
int CKardoResourceTextRange::SetFromPositionString(const char16_t* position) {
  if (title_ == nullptr || articleIndex_ == nullptr) return 1;
  std::uint32_t article = 0;
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  if (!HvrUtil::GetPositionFromString(title_, position, article, offset, length)) return 1;
  // "*CONTENTS*" names the table of contents, no place in the text.
  const std::int32_t count = articleIndex_->GetArticleCount();
  if (article >= static_cast<std::uint32_t>(count)) return 1;

  const std::int32_t number = static_cast<std::int32_t>(article);
  // In a title with articles 0 to 99, article 120 narrows the bounds to 120 alone; article 50
  // leaves them unchanged unless this is a popup range. The bounds are set before the ends are
  // placed.
  if (popup_ || number < title_->GetFirstArticle() || number > title_->GetLastArticle()) SetBounds(number, number);
  // Summed in 64 bits because offset and length are unsigned 32-bit values from the string: an
  // offset of 4000000000 would not fit a signed 32-bit position. ClampLinear sees the full sum.
  const std::int64_t start = static_cast<std::int64_t>(ArticleStart(article)) + offset;
  const std::int64_t end = start + length;
  SetStart(ClampLinear(start), -1);
  if (length == 0) {
    // Copied after SetStart, so an empty range has identical ends even if the start was adjusted.
    end_ = start_;
  } else {
    SetEnd(ClampLinear(end), -1);
  }
  return 0;
}

bool CKardoResourceTextRange::RestorePosition(const NameValueMap& map) {
  if (!UStringMapContains(map, kPos)) return false;
  if (SetFromPositionString(LookupNameValue(map, kPos).c_str()) != 0) return false;
  const unicode::ustring startEx = LookupNameValue(map, kStartEx);
  // Must follow the position call, which for an empty range copies the start over the end and
  // would wipe out an end offset set earlier.
  if (!startEx.empty()) start_.m_nRawOffset = WideStrToInt(startEx.c_str());
  const unicode::ustring endEx = LookupNameValue(map, kEndEx);
  if (!endEx.empty()) end_.m_nRawOffset = WideStrToInt(endEx.c_str());
  return true;
}

bool CKardoResourceTextRange::Restore(const unicode::ustring& text) {
  if (BeginsWithPositionPrefix(text)) return SetFromPositionString(text.c_str()) == 0;

  NameValueMap map;
  ParseNameValuePairs(map, text);
  if (title_ == nullptr || LookupNameValue(map, kId) != title_->GetStoredResourceId()) return false;
  // A view range requires the popup flags to agree. Any other range refuses text marked view=yes
  // but does not compare popup.
  if (view_) {
    if ((LookupNameValue(map, kPopup) == kYes) != popup_) return false;
  } else if (LookupNameValue(map, kView) == kYes) {
    return false;
  }
  if (!RestorePosition(map)) return false;

  if (UStringMapContains(map, kVersion)) {
    const std::int32_t current = resource_ != nullptr ? resource_->GetTextRangeResourceVersion() : 0;
    if (ParseIsoDateTime(LookupNameValue(map, kVersion).c_str()) != current) {
      // Text that went through UpdatePersisted has two positions. The hints belong to hint-pos, so
      // the ends go back there first; if hint-version is the current one, that place is exact and
      // no search is needed. A hint-pos that fails leaves the ends at pos.
      if (UStringMapContains(map, kHintVersion)) {
        SetFromPositionString(LookupNameValue(map, kHintPos).c_str());
        if (ParseIsoDateTime(LookupNameValue(map, kHintVersion).c_str()) == current) return true;
      }
      ApplyHint(start_, map, u"start", false);
      ApplyHint(end_, map, u"end", true);
      // Each end moved alone; hints found out of order leave an empty range
      // at the start rather than one whose length is negative.
      if (end_.m_nLinear < start_.m_nLinear) end_ = start_;
    }
  }
  return true;
}

// Turns a RuntimeError or a thrown long, the type of an HRESULT on Windows, into false. Other
// exceptions pass through.
bool CKardoResourceTextRange::RestoreFromText(const char16_t* text) {
  if (text == nullptr) return false;
  try {
    return Restore(unicode::ustring(text));
  } catch (const util::RuntimeError&) {
    return false;
  } catch (long) {
    return false;
  }
}

// Restores into a separate range, so this one's ends do not move. Empty text comes back when the
// version is current or the restore fails.
unicode::ustring CKardoResourceTextRange::UpdatePersisted(const unicode::ustring& text) {
  if (resource_ == nullptr || title_ == nullptr) return unicode::ustring();
  CKardoResourceTextRange fresh;
  fresh.Init(resource_, title_);
  NameValueMap map;
  ParseNameValuePairs(map, text);

  if (UStringMapContains(map, kVersion)) {
    const std::int32_t current = resource_->GetTextRangeResourceVersion();
    if (ParseIsoDateTime(LookupNameValue(map, kVersion).c_str()) == current || !fresh.Restore(text)) {
      return unicode::ustring();
    }
    // Written only on the first update, because the hints are not cut again. Saved at version 1
    // and updated at 2 and then 3, the text still pairs its hints with the position from version
    // 1.
    if (!UStringMapContains(map, kHintVersion)) {
      map.Set(kHintPos, LookupNameValue(map, kPos));
      map.Set(kHintVersion, LookupNameValue(map, kVersion));
    }
    map.Set(kPos, fresh.FormatPosition());
    map.Set(kVersion, FormatIsoDateTime(current, 5));
    return FormatNameValuePairs(map);
  }

  // Text without a version is rebuilt in the full form. The view mark goes first, since a range
  // that is not a view would refuse it.
  map.Remove(kView);
  if (!fresh.Restore(FormatNameValuePairs(map))) return unicode::ustring();
  return fresh.Save(kSaveFull);
}

}  // namespace KardoRes
