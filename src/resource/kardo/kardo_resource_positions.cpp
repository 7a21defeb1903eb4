// The resource object's positions: reading and writing position strings of
// its title, checking and describing them, and the relative steps by
// articles, contents headers and Bible units.
#include <string>

#include "core/com/method_frame.h"
#include "core/interfaces/resource.h"
#include "indexes/article/article_index.h"
#include "indexes/book/bk_index.h"
#include "indexes/position/position_lookup.h"
#include "indexes/position/position_string.h"
#include "layout/title/title.h"
#include "resource/contents/kardo_resource_contents_impl.h"
#include "resource/kardo/title_steps.h"
#include "resource/kardo/kardo_resource.h"
#include "resource/kardo/range_requests.h"
#include "resource/stock/hand_out.h"

namespace KardoRes {
namespace {

using ResUtil::ClearTextOut;
using ResUtil::HandOutText;
using namespace title_steps;

// Null means the step goes by articles or headers instead. Names are compared exactly, so
// "Bible-Book" gives null too.
const char16_t* BibleUnitOf(const char16_t* navigationType) {
  if (navigationType == nullptr) return nullptr;
  const std::u16string_view type(navigationType);
  if (type == u"bible-book") return u"sr:bible:1";
  if (type == u"bible-chapter") return u"sr:bible:2";
  return nullptr;
}

// Digits and the minus sign are ASCII, so widening each char gives valid UTF-16: -12 becomes the
// three characters "-12".
std::u16string Decimal(std::int64_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

bool CKardoResource::ParsePosition(const char16_t* text, SearchUtil::CArticleOffsetRange& range) {
  if (!title_ || text == nullptr) return false;
  if (ParseTitlePosition(title_.get(), text, range)) return true;
  // Text that the title cannot read is tried as a persisted range. Only its start article is kept,
  // and the offsets give the length: 40 to 55 becomes a span of 15 from 40.
  SearchUtil::CArticleOffsetRange restored;
  if (!RestorePersistedRange(*this, text, restored)) return false;
  range.SetSpan(restored.StartArticle(), restored.StartOffset(), restored.EndOffset() - restored.StartOffset());
  return true;
}

unicode::ustring CKardoResource::FormatPosition(const SearchUtil::CArticleOffsetRange& range) {
  return HvrUtil::CPositionString(title_.get(), range.StartArticle(), range.StartOffset(), 0).Format(false);
}

bool CKardoResource::FormatRange(const SearchUtil::CArticleOffsetRange& range, unicode::ustring& text) {
  // Offsets can be subtracted only within one article: 10 to 25 in article 7 gives length 15. A
  // span over several articles needs the persisted form.
  if (range.StartArticle() == range.EndArticle()) {
    text = HvrUtil::CPositionString(title_.get(), range.StartArticle(), range.StartOffset(),
                                    range.EndOffset() - range.StartOffset())
               .Format(false);
  } else {
    text = PersistedTextOf(*this, range);
  }
  return !text.empty();
}

const unicode::ustring& CKardoResource::GetResourceIdOfTitle() const {
  // A reference is returned, so the empty text must outlive the call; one static serves every
  // resource without a title.
  static const unicode::ustring none;
  return title_ ? title_->GetStoredResourceId() : none;
}

HRESULT CKardoResource::IsValidPosition(const char16_t* position) {
  return MethodFrame([&]() -> HRESULT {
    SearchUtil::CArticleOffsetRange range;
    // A null position gives S_FALSE, since ParsePosition answers false for it. This method makes
    // no article range check of its own; IsPositionInResource does.
    return ParsePosition(position, range) ? S_OK : S_FALSE;
  });
}

HRESULT CKardoResource::DescribePosition(const char16_t* position, std::uint32_t reserved, char16_t** text) {
  const HRESULT stock = ResUtil::CStockResource::DescribePosition(position, reserved, text);
  // The stock answer wins when it is S_OK. Otherwise the title supplies a text, and a lookup that
  // fails below returns the stock code with *text null.
  if (stock == S_OK || text == nullptr) return stock;
  return MethodFrame([&]() -> HRESULT {
    *text = nullptr;
    // With a table of contents, the label of the entry at the position is the description, with no
    // fall-back to the article number; without one, article 12 is described as "12".
    if ((flags_ & kHasContentsFlag) != 0) {
      ContentsEntry entry;
      if (contents_->GetEntryFromPosition(position, 0, &entry) != S_OK) return stock;
      ContentsEntryInfo info;
      if (contents_->GetEntryInfo(1, &entry, 0, kContentsInfoLabel, &info) != S_OK) return stock;
      HandOutText(info.label, text);
      return S_OK;
    }
    SearchUtil::CArticleOffsetRange range;
    if (!ParsePosition(position, range)) return stock;
    const std::u16string number = Decimal(static_cast<std::int32_t>(range.StartArticle()));
    HandOutText(unicode::ustring(number.data(), number.size()), text);
    return S_OK;
  });
}

HRESULT CKardoResource::IsPositionInResource(const char16_t* position) {
  return MethodFrame([&]() -> HRESULT {
    SearchUtil::CArticleOffsetRange range;
    if (!ParsePosition(position, range)) return S_FALSE;
    const auto article = static_cast<std::int64_t>(range.StartArticle());
    if (article < title_->GetFirstArticle() || article > title_->GetLastArticle()) return S_FALSE;
    return S_OK;
  });
}

// title_ must be set. article and offset are copies, so a caller may pass the same variables as
// inputs and outputs, as GetRelativePosition does.
bool CKardoResource::StepArticle(std::int32_t article, std::int32_t offset, std::uint32_t relation,
                                 std::int32_t& outArticle, std::int32_t& outOffset) {
  return StepByArticles(*title_, (flags_ & kHasContentsFlag) != 0, article, offset, relation, outArticle, outOffset);
}

HRESULT CKardoResource::GetRelativePosition(const char16_t* position, std::uint32_t relation,
                                            const char16_t* navigationType, std::uint32_t, char16_t** result) {
  if (const HRESULT cleared = ClearTextOut(result); Failed(cleared)) return cleared;
  return MethodFrame([&]() -> HRESULT {
    std::int32_t article = -1;
    std::int32_t offset = 0;
    bool moved = false;
    if (title_) {
      bool placed = false;
      const bool empty = position == nullptr || position[0] == 0;
      // First and last need no starting position, so the first article stands in for it; previous
      // and next with an empty position find no place and end in S_FALSE.
      if (empty && (relation == kRelationFirst || relation == kRelationLast)) {
        article = title_->GetFirstArticle();
        placed = true;
      } else if (!empty) {
        std::uint32_t a = 0;
        std::uint32_t o = 0;
        std::uint32_t length = 0;
        if (HvrUtil::GetPositionFromString(title_.get(), position, a, o, length)) {
          // Compared as 64-bit before the cast to signed: article 4294967295 stays above the last
          // article, while as a signed 32-bit value it would be -1.
          const auto wide = static_cast<std::int64_t>(a);
          placed = wide >= title_->GetFirstArticle() && wide <= title_->GetLastArticle();
          article = static_cast<std::int32_t>(a);
          offset = static_cast<std::int32_t>(o);
        }
      }
      if (placed) {
        if (const char16_t* unit = BibleUnitOf(navigationType)) {
          // Previous and next are moves by a count of -1 and 1; first and last change the kind and
          // leave the count at 0.
          std::int32_t kind = kMoveByCount;
          std::int32_t count = 0;
          if (relation == kRelationFirst) kind = kMoveToFirstBound;
          if (relation == kRelationLast) kind = kMoveToLastBound;
          if (relation == kRelationPrevious) count = -1;
          if (relation == kRelationNext) count = 1;
          // A Bible unit asked of a title without Bible navigation ends in S_FALSE; it does not
          // fall back to articles.
          moved = HasBibleNavigation(*title_) && MoveByUnit(*this, article, offset, unit, kind, count, article, offset);
        } else {
          moved = StepArticle(article, offset, relation, article, offset);
        }
      }
    }
    if (!moved) {
      HandOutText(unicode::ustring(), result);
      return S_FALSE;
    }
    const SearchUtil::CArticleOffsetRange place(static_cast<std::uint32_t>(article),
                                                static_cast<std::uint32_t>(offset), 0);
    HandOutText(FormatPosition(place), result);
    return S_OK;
  });
}

}  // namespace KardoRes
