// Positions of the window's resource object: position strings of its title
// (saved ranges through the window's text ranges), their descriptions, and
// the relative steps by articles, contents headings and Bible units.
#include <string>

#include "core/com/check.h"
#include "core/com/method_frame.h"
#include "core/interfaces/resource_text_range.h"
#include "indexes/book/bk_index.h"
#include "indexes/position/position_lookup.h"
#include "indexes/position/position_string.h"
#include "layout/title/title.h"
#include "resource/contents/kardo_resource_contents_impl.h"
#include "resource/kardo/title_steps.h"
#include "resource/stock/hand_out.h"
#include "resource/window/window_resource.h"

namespace {

using namespace KardoRes::title_steps;

// Only these three exact, case-sensitive names select a Bible unit. Null means "not a Bible step",
// and GetRelativePosition then steps by articles instead, so an unknown type such as "Bible-Verse"
// falls back rather than failing.
const char16_t* BibleUnitOf(const char16_t* navigationType) {
  if (navigationType == nullptr) return nullptr;
  const std::u16string_view type(navigationType);
  if (type == u"bible-book") return u"sr:bible:1";
  if (type == u"bible-chapter") return u"sr:bible:2";
  if (type == u"bible-verse") return u"sr:bible:3";
  return nullptr;
}

}  // namespace

// Two text forms are tried in order: a position of the title itself, then a saved range restored
// through a fresh text range. For a saved range only its start article, offset and length are
// taken over. Without a title nothing parses.
bool WindowResource::ParsePosition(const char16_t* text, SearchUtil::CArticleOffsetRange& range) {
  if (!title_ || text == nullptr) return false;
  if (KardoRes::ParseTitlePosition(title_.get(), text, range)) return true;
  std::unique_ptr<resource_window::TextRange> restored = textRanges_->CreateTextRange();
  if (!restored || !restored->SetFromString(text)) return false;
  std::uint32_t start = 0;
  std::int32_t startOffset = 0;
  std::int32_t startLength = 0;
  restored->GetStart(start, startOffset, startLength);
  // A negative length is clamped before the cast, since -1 as an unsigned value would become a
  // span of 4294967295.
  range.SetSpan(start, static_cast<std::uint32_t>(startOffset),
                static_cast<std::uint32_t>(startLength < 0 ? 0 : startLength));
  return true;
}

// Only the start of the range is written and its length is dropped, so ranges that differ only in
// length give the same string.
unicode::ustring WindowResource::FormatPosition(const SearchUtil::CArticleOffsetRange& range) {
  return HvrUtil::CPositionString(title_.get(), range.StartArticle(), range.StartOffset(), 0).Format(false);
}

HRESULT WindowResource::DescribePosition(const char16_t* position, std::uint32_t reserved, char16_t** text) {
  return MethodFrame<E_GENERALFAILURE>([&]() -> HRESULT {
    CheckArgument(text != nullptr);
    *text = nullptr;
    // The stock description wins when it hands out a text; the fallbacks below run only while the
    // text is still null.
    ThrowIfFailed(ResUtil::CStockResource::DescribePosition(position, reserved, text));
    if (*text != nullptr) return S_OK;
    if ((flags_ & kHasContentsFlag) == 0) {
      SearchUtil::CArticleOffsetRange range;
      if (!ParsePosition(position, range)) return S_FALSE;
      // Without contents the description is the article number in decimal: a position in article
      // 12 reads "12".
      const std::string digits = std::to_string(static_cast<std::int32_t>(range.StartArticle()));
      // Decimal digits and the minus sign are ASCII, so widening char by char gives correct
      // UTF-16.
      const std::u16string number(digits.begin(), digits.end());
      ResUtil::HandOutText(unicode::ustring(number.data(), number.size()), text);
      return S_OK;
    }
    ContentsEntry entry;
    if (contents_->GetEntryFromPosition(position, 0, &entry) != S_OK) return S_FALSE;
    ContentsEntryInfo info;
    if (contents_->GetEntryInfo(1, &entry, 0, kContentsInfoLabel, &info) != S_OK) return S_FALSE;
    ResUtil::HandOutText(info.label, text);
    return S_OK;
  });
}

// Steps from a place to a related one. Bible units go through a text range whose start is moved;
// everything else goes to StepByArticles. On the Bible path the out values are written only just
// before true is returned, so a failed step leaves them untouched.
bool WindowResource::GetRelativePosition(std::int32_t article, std::int32_t offset, std::uint32_t relation,
                                         const char16_t* navigationType, std::int32_t& outArticle,
                                         std::int32_t& outOffset) {
  if (!title_) return false;
  const char16_t* unit = BibleUnitOf(navigationType);
  if (unit == nullptr)
    return KardoRes::StepByArticles(*title_, (flags_ & kHasContentsFlag) != 0, article, offset, relation, outArticle,
                                    outOffset);

  if (!KardoRes::HasBibleNavigation(*title_)) return false;
  std::unique_ptr<resource_window::TextRange> range = textRanges_->CreateTextRange();
  if (!range) return false;
  // The text range takes its place as a position string, so the numbers are formatted here and the
  // result is parsed back below.
  const unicode::ustring start =
      FormatPosition(SearchUtil::CArticleOffsetRange(static_cast<std::uint32_t>(article),
                                                     static_cast<std::uint32_t>(offset), 0));
  if (range->SetFromPosition(start.c_str()) != 0) return false;
  // First and last move to a bound with count 0; previous and next move by count -1 and 1. With
  // "bible-chapter" and next, the range start moves one "sr:bible:2" unit forward.
  std::int32_t mode = kMoveByCount;
  std::int32_t count = 0;
  if (relation == kRelationFirst) mode = kMoveToFirstBound;
  if (relation == kRelationLast) mode = kMoveToLastBound;
  if (relation == kRelationPrevious) count = -1;
  if (relation == kRelationNext) count = 1;
  std::int32_t moved = 0;
  // A move that succeeds but reports zero units moved also counts as no step.
  if (range->MoveRangeEndPoint(kTextRangeStart, unit, mode, count, &moved) != 0 || moved == 0) return false;
  const unicode::ustring placed = range->GetPositionString();
  std::uint32_t a = 0;
  std::uint32_t o = 0;
  std::uint32_t length = 0;
  if (!HvrUtil::GetPositionFromString(title_.get(), placed.c_str(), a, o, length)) return false;
  // A step forward past the last unit of a stock resource ends after its
  // last reference, where no unit starts: there is no next unit.
  if (relation == kRelationNext &&
      stockDataTypes().IsPastLastReference(SearchUtil::CArticleOffsetRange(a, o, 0), u"bible"))
    return false;
  outArticle = static_cast<std::int32_t>(a);
  outOffset = static_cast<std::int32_t>(o);
  return true;
}
