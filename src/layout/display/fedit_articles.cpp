// Article loading of the display window: an article shown at an offset or a
// named anchor, single-article and continuous text (a run of consecutive
// articles in one body list that grows as the reader scrolls and is trimmed
// at the far end), the refresh that rebuilds the window in place, display
// options and the highlight ranges.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "core/log/log.h"
#include "core/unicode/utf8.h"
#include "layout/article/article.h"
#include "layout/article/expand_request.h"
#include "layout/article/clamp32.h"
#include "layout/article/para.h"
#include "layout/article/para_list.h"
#include "layout/display/fedit.h"
#include "layout/format/format_change.h"
#include "layout/format/format_list.h"
#include "layout/hotspot/hot_spot.h"
#include "layout/interlinear/interlinear_data.h"
#include "layout/title/parsed_references.h"
#include "layout/title/title.h"
#include "text/mlstring/mlstring.h"

using layout_article::Clamp32;

namespace {

// Display options and the records that undo them.
constexpr std::uint32_t kInlineNumbers = 0x1000;
constexpr std::uint32_t kVerseText = 0x111;
constexpr std::uint32_t kInterlinearNumbers = 0x4000;
constexpr std::uint32_t kUndoInline = 0x2000;
constexpr std::uint32_t kUndoVerseText = 2;
constexpr std::uint32_t kUndoInterlinear = 0x8000;
// The interlinear data's flag that lets its numbers be taken out again.
constexpr std::uint16_t kInterlinearUndoable = 0x2;

// Highlight format changes.
constexpr std::uint32_t kDisplayOnly = 0x80000000;
constexpr std::uint32_t kHighlightFlags2 = 0x4000;
constexpr std::uint32_t kClearHighlightFlags = 0x80000100;

// Compares whole values, not bits: 0x111 is accepted as one option, while a combination such as
// 0x1111 is refused. Set and ClearDisplayOption therefore handle one option at a time.
bool IsDisplayOption(std::uint32_t options) {
  return options == kInlineNumbers || options == kVerseText || options == kInterlinearNumbers;
}

}  // namespace

// --- Loading ---

void CFEdit::DropLoadedArticles() {
  // Gives back one title reference for each article of the loaded run. The range numbers
  // themselves stay as they are, so the caller must set them next, as ReplaceLoadedArticles does
  // on both its success and its failure path. The loop leaves by equality after the release, so
  // the last article is included.
  if (title_ != nullptr && firstArticle_ != kNoArticle && lastArticle_ != kNoArticle && firstArticle_ <= lastArticle_) {
    for (std::uint32_t article = firstArticle_;; ++article) {
      title_->ReleaseArticle(article);
      if (article == lastArticle_) break;
    }
  }
  headerList_.reset();
  bodyList_.reset();
  // The start pointers and topPara_ point at paragraphs of the body list just deleted, so they
  // have to go together with it.
  articleStarts_.clear();
  topPara_ = nullptr;
  topOffset_ = 0;
}

// An article without a body list counts as a failed read, so callers may use the body pointer
// unchecked after true. A body list with no paragraphs still passes, and each caller deals with
// that case itself.
bool CFEdit::ReadArticle(std::uint32_t article, CArticle& into) {
  if (title_ == nullptr || !title_->LoadArticle(article, &into, this, 0)) return false;
  if (into.GetBodyParaList() == nullptr) {
    into.Reset();
    return false;
  }
  return true;
}

// Runs in a fixed order: release the old run, read the article, take its lists, set the numbers,
// notify the parent, colour, then zoom and expand. Nothing is laid out here; the caller does that.
// After a failed read the old text is already gone and all three article numbers are kNoArticle.
bool CFEdit::ReplaceLoadedArticles(std::uint32_t article, bool bodyOnly, std::string* linkName) {
  // Step 1: the window forgets what it showed.
  DropLoadedArticles();
  selStart_ = selEnd_ = drawnSelStart_ = drawnSelEnd_ = 0;
  caretPos_ = -1;
  caretHidden_ = true;
  // Continuous text keeps its horizontal range, because HorizontalBarMustChange later compares the
  // new body with hRange_ to decide whether a full Resize is needed. A single article gets a
  // Resize from its callers anyway, so its bars start from zero.
  if (!continuous_) {
    hRange_ = hOffset_ = 0;
    hScrollBar_.SetScrollRange(0, 0);
    hScrollBar_.ShowScrollBar(false, false);
    vScrollBar_.SetScrollPos(0);
  }

  CArticle loaded;
  if (!ReadArticle(article, loaded)) {
    firstArticle_ = lastArticle_ = currentArticle_ = kNoArticle;
    return false;
  }
  formatList_ = title_->GetFormatList();
  styleTable_ = title_->GetStyleTable();
  // The number comes from the article that was read, not from the request, and LoadArticle takes
  // it back from currentArticle_ for the same reason.
  const auto number = static_cast<std::uint32_t>(loaded.GetArticleNumber());
  currentArticle_ = firstArticle_ = lastArticle_ = number;
  headerList_.reset(loaded.GetHeaderParaList());
  bodyList_.reset(loaded.GetBodyParaList());
  if (linkName != nullptr) *linkName = loaded.GetShowCommand();
  // The window owns the lists and releases the article in the title itself.
  loaded.DetachParaLists();
  topPara_ = bodyList_->GetCount() != 0 ? bodyList_->GetAt(0) : nullptr;
  topOffset_ = 0;
  // Element k of articleStarts_ marks the start of article firstArticle_ + k. With an empty body
  // there is no paragraph to point at, so the vector stays empty and LoadAdjacentArticle then
  // refuses to extend the run.
  if (continuous_ && topPara_ != nullptr) articleStarts_.push_back(topPara_);

  // The lists and numbers are in place before the parent hears of the load, so its handler can
  // query the window. Ranges it stores through SetArticleHighlights during this message are still
  // coloured by the next call. Colouring may come before the expansion below, since highlight
  // offsets are index positions and expanding does not move those.
  NotifyParent(kMsgArticleLoaded, static_cast<WPARAM>(number), 0);
  ApplyHighlights(static_cast<std::int32_t>(number), static_cast<std::int32_t>(number), false);
  ArticleRangeLoaded(number, number);

  for (CParaList* list : {headerList_.get(), bodyList_.get()}) {
    if (list == nullptr || (bodyOnly && list != bodyList_.get())) continue;
    PrepareArticleList(*list);
  }
  return true;
}

void CFEdit::PrepareArticleList(CParaList& list) {
  list.SetZoom(formatList_ != nullptr ? formatList_->GetZoom() : 100);
  if (displayOptions_ == 0) return;
  HvrUtil::TitleRunReferences references(title_);
  list.Expand(ExpandRequest{static_cast<std::uint32_t>(displayOptions_), -1, 0, title_, &references});
}

void CFEdit::LayOutArticle(CParaList* header, CParaList* body) {
  CDC* dc = MeasuringContext();
  if (header != nullptr) {
    PrepareArticleList(*header);
    header->Layout(dc, headerRect_.Width(), 0);
  }
  if (body != nullptr) {
    PrepareArticleList(*body);
    body->Layout(dc, textRect_.Width(), 0);
  }
}

// The hot spot lives on the stack, so the pointer in the message is good only while the parent
// handles it. A link name "abc" is sent as "!abc"; an empty one sends nothing.
void CFEdit::SendLinkName(const std::string& linkName, const CRect& rect) {
  if (linkName.empty()) return;
  CHotSpot link;
  link.SetRect(rect);
  const std::string text = "!" + linkName;
  link.SetText(text.c_str());
  NotifyParent(kMsgHotSpotLink, 0, reinterpret_cast<LPARAM>(&link));
}

bool CFEdit::HorizontalBarMustChange() const {
  if (bodyList_ == nullptr) return false;
  bodyList_->Layout(MeasuringContext(), textRect_.Width(), 0);
  return (bodyList_->m_nMaxWidth > bodyList_->m_nWidth) != (hRange_ != 0);
}

// The mode has to be settled before ShowArticle, which chooses its path by continuous_. In a
// continuous title with articles 0 to 9, -1 or 5 opens as continuous text, while 12 lies outside
// the run and is treated as a single article. The result is true even when ShowArticle could not
// load anything.
bool CFEdit::OpenAt(std::int32_t article) {
  continuous_ = false;
  if (title_ != nullptr && title_->IsContinuousText()) {
    continuous_ = article == -1 || (article >= title_->GetFirstArticle() && article <= title_->GetLastArticle());
  }
  ShowArticle(article, -1, nullptr);
  Resize(true);
  articleShown_ = true;
  return true;
}

// Tries the cheapest way first: an article already loaded is just positioned, a direct neighbour
// of the continuous run is added to it, and the rest goes through LoadArticle, which replaces what
// is loaded. Unlike GoToArticle, it does not clamp the number to the title's range.
bool CFEdit::ShowArticle(std::int32_t article, std::int32_t offset, const char16_t* anchor) {
  caretPos_ = -1;
  if (title_ == nullptr) return false;
  const std::uint32_t number =
      article == -1 ? title_->GetDefaultArticle() : static_cast<std::uint32_t>(article);
  bool shown = false;
  if (continuous_ && firstArticle_ != kNoArticle) {
    if (number >= firstArticle_ && number <= lastArticle_) {
      PositionArticle(number, offset, anchor);
      currentArticle_ = number;
      shown = true;
    } else if ((firstArticle_ != 0 && number == firstArticle_ - 1) || number == lastArticle_ + 1) {
      // The test for firstArticle_ != 0 above is needed because the numbers are unsigned: 0 - 1
      // would wrap to 0xFFFFFFFF. If the neighbour cannot be added, shown stays false and
      // LoadArticle gets its turn.
      std::int32_t height = 0;
      bool relayout = false;
      if (LoadAdjacentArticle(number < firstArticle_, false, &height, &relayout)) {
        PositionArticle(number, offset, anchor);
        currentArticle_ = number;
        shown = true;
      }
    }
  } else if (number == currentArticle_ && bodyList_ != nullptr) {
    PositionArticle(number, offset, anchor);
    shown = true;
  }
  if (!shown) shown = LoadArticle(static_cast<std::int32_t>(number), offset, anchor);
  if (continuous_) UpdateContinuousScrollBar(true);
  return shown;
}

bool CFEdit::LoadArticle(std::int32_t article, std::int32_t offset, const char16_t* anchor) {
  std::string linkName;
  if (!ReplaceLoadedArticles(static_cast<std::uint32_t>(article), false, &linkName)) return false;
  const std::uint32_t number = currentArticle_;
  const bool guttersChanged = UpdateGutters(*bodyList_);
  // The gutters are brought up to date first because they change the text width that the
  // horizontal test measures with. When one of the first two conditions holds, the measuring
  // layout is skipped, since Resize lays everything out again. In both branches the caret is
  // placed after the layout, as its point depends on it.
  if (!continuous_ || guttersChanged || HorizontalBarMustChange()) {
    Resize(true);
    PositionArticle(number, offset, anchor);
  } else {
    // The body is laid out already; the header band of the new article.
    Recalc(false);
    Invalidate();
    PositionArticle(number, offset, anchor);
    UpdateWindow();
  }
  SendLinkName(linkName, clientRect_);
  return true;
}

void CFEdit::PositionArticle(std::uint32_t article, std::int32_t offset, const char16_t* anchor) {
  if (bodyList_ == nullptr) return;
  const std::int32_t start = std::max(0, ArticleStartPosition(article, true));
  // The sum is made in 64 bits because the offset comes from the caller; Clamp32 brings it back
  // into range below. With an article starting at index 500, offset 20 gives 520, and -1 gives
  // 500.
  const std::int64_t p = offset == -1 ? start : std::int64_t{start} + offset;
  // In a single article, index positions count through the header first. With a header of length
  // 40, positions 0 to 40 belong to the band and 41 is the first one handled as body text. The
  // band does not scroll, so caretPoint_ and caretHeight_ are set directly and caretPos_, a body
  // position, is left alone.
  if (!continuous_ && headerList_ != nullptr && p <= headerList_->m_nLength) {
    // The caret goes into the header band; nothing scrolls.
    std::int32_t height = 0;
    const CPoint point = headerList_->PointFromPosition(MeasuringContext(), nullptr, Clamp32(p), &height, false);
    caretPoint_ = CPoint{point.x + headerRect_.left, point.y + headerRect_.top - topOffset_};
    caretHeight_ = height;
    return;
  }
  std::int32_t raw;
  if (continuous_ && offset == -1) {
    // The article's own start: its header is not in the body.
    raw = std::max(0, ArticleStartPosition(article, false));
  } else {
    raw = WindowIndexToBodyPosition(Clamp32(p));
  }
  // The anchor counts at offset 0 only; offset -1 asks for the plain start even when a name is
  // passed.
  if (offset == 0 && anchor != nullptr && *anchor != 0) {
    const std::string name = UnicodeRangeToUTF8(std::u16string_view(anchor));
    raw = std::max(0, bodyList_->FindAnchor(name.c_str()));
  }
  SetCaret(raw, nullptr, true, false);
}

bool CFEdit::GoToArticle(std::int32_t article) {
  if (title_ == nullptr) return false;
  std::int64_t wanted = article == -1 ? std::int64_t{title_->GetDefaultArticle()} : std::int64_t{article};
  // Navigation stops at the title's first and last article.
  wanted = std::clamp<std::int64_t>(wanted, title_->GetFirstArticle(), std::max(title_->GetFirstArticle(),
                                                                                  title_->GetLastArticle()));
  // By now the number lies within the title: with articles 0 to 9, 12 has become 9 and -5 has
  // become 0, while -1 was replaced by the default article beforehand. The inner std::max keeps
  // the upper bound from falling below the lower one, which std::clamp requires.
  const auto number = static_cast<std::uint32_t>(wanted);
  // Asking for the current article again reloads nothing. Continuous text returns to the article's
  // start, whereas a single article keeps its scroll position.
  if (number == currentArticle_ && bodyList_ != nullptr) {
    if (continuous_) ShowLoadedArticle(number);
    return true;
  }
  currentArticle_ = number;
  std::string linkName;
  if (!continuous_) {
    if (!ReplaceLoadedArticles(number, false, &linkName)) return false;
    UpdateGutters(*bodyList_);
    Resize(true);
    SendLinkName(linkName, clientRect_);
    return true;
  }
  if (firstArticle_ != kNoArticle && number >= firstArticle_ && number <= lastArticle_) {
    ShowLoadedArticle(number);
    return true;
  }
  if (firstArticle_ != kNoArticle && ((firstArticle_ != 0 && number == firstArticle_ - 1) || number == lastArticle_ + 1)) {
    std::int32_t height = 0;
    bool relayout = false;
    if (LoadAdjacentArticle(number < firstArticle_, false, &height, &relayout)) {
      currentArticle_ = number;
      ShowLoadedArticle(number);
      return true;
    }
  }
  // Anything else replaces the loaded run.
  if (!ReplaceLoadedArticles(number, true, &linkName)) return false;
  // Changed gutters mean a new text width, so the full Resize is run. Otherwise a layout of the
  // new body at the existing width is enough, followed by the repaint and the scroll range.
  if (UpdateGutters(*bodyList_)) {
    Resize(true);
  } else {
    bodyList_->Layout(MeasuringContext(), textRect_.Width(), 0);
    Invalidate();
    UpdateWindow();
    UpdateContinuousScrollBar(true);
  }
  SendLinkName(linkName, textRect_);
  return true;
}

void CFEdit::ShowLoadedArticle(std::uint32_t article) {
  if (bodyList_ == nullptr || firstArticle_ == kNoArticle || article < firstArticle_) return;
  // With articles 7 to 10 loaded, article 9 gives k = 2. The check against firstArticle_ above
  // keeps this unsigned subtraction from wrapping.
  const std::size_t k = article - firstArticle_;
  if (k >= articleStarts_.size()) return;
  CPara* para = articleStarts_[k];
  SetCaret(bodyList_->GetParaStart(para, 0, false), para, true, false);
  UpdateContinuousScrollBar(true);
}

// Reads the neighbour, lays it out on its own, moves its paragraphs into the body list and then
// corrects everything that counts from the body's start: article starts, totals, selection and
// caret. Trimming at the opposite end comes last. A false answer leaves the loaded run, its totals
// and the selection as they were.
bool CFEdit::LoadAdjacentArticle(bool previous, bool noRelayout, std::int32_t* height, bool* relayoutNeeded) {
  if (height != nullptr) *height = 0;
  if (relayoutNeeded != nullptr) *relayoutNeeded = false;
  if (title_ == nullptr || bodyList_ == nullptr || firstArticle_ == kNoArticle || articleStarts_.empty()) return false;
  if (previous && static_cast<std::int64_t>(firstArticle_) <= title_->GetFirstArticle()) return false;
  if (!previous && static_cast<std::int64_t>(lastArticle_) >= title_->GetLastArticle()) return false;
  const std::uint32_t number = previous ? firstArticle_ - 1 : lastArticle_ + 1;

  CArticle loaded;
  if (!ReadArticle(number, loaded)) return false;
  if (static_cast<std::uint32_t>(loaded.GetArticleNumber()) != number) {
    // The title holds fewer articles than it says.
    return false;
  }
  formatList_ = title_->GetFormatList();
  styleTable_ = title_->GetStyleTable();
  // Only the first article's header is kept.
  delete loaded.GetHeaderParaList();
  std::unique_ptr<CParaList> body(loaded.GetBodyParaList());
  // From here on the article no longer owns its lists, so each later failure has to release its
  // number in the title by hand. Without the detach, the body would have two owners.
  loaded.DetachParaLists();
  if (body->GetCount() == 0) {
    // Nothing to mark its start by.
    title_->ReleaseArticle(number);
    return false;
  }

  // Zoom, display options and layout of the new paragraphs on their own.
  LayOutArticle(nullptr, body.get());
  const std::int32_t added = body->m_nHeight;
  // An article takes up one position more in the joined body than its own m_nLength says. Adding a
  // list of length 99 to a body of length 199 gives 199 + 100 = 299, and positions behind a
  // prepended article move by the same 100.
  const std::int64_t addedLength = std::int64_t{body->m_nLength} + 1;
  // The new paragraphs are wider than the text area and there is no horizontal bar yet, so one
  // must appear. That changes the space for the text, which calls for a full relayout.
  bool relayout = (body->m_nMaxWidth > body->m_nWidth) && hRange_ == 0;

  // Taken before the paragraphs change lists, because the pointer becomes the article's entry in
  // articleStarts_. The insertion end must match the side the paragraphs went to, or the index no
  // longer matches the article number.
  CPara* first = body->GetAt(0);
  if (!bodyList_->TakeParas(*body, previous)) {
    title_->ReleaseArticle(number);
    return false;
  }
  if (previous) {
    articleStarts_.insert(articleStarts_.begin(), first);
    --firstArticle_;
  } else {
    articleStarts_.push_back(first);
    ++lastArticle_;
  }
  // The body's totals are corrected by adding the new list's figures rather than by laying out the
  // whole run again; TrimLoadedArticles subtracts heights and lengths in the same way.
  bodyList_->m_nLength = Clamp32(bodyList_->m_nLength + addedLength);
  bodyList_->m_nIndexLength = Clamp32(std::int64_t{bodyList_->m_nIndexLength} + body->m_nIndexLength);
  bodyList_->m_nHeight = Clamp32(std::int64_t{bodyList_->m_nHeight} + added);
  if (height != nullptr) *height = added;

  NotifyParent(kMsgArticleLoaded, static_cast<WPARAM>(number), 0);
  ApplyHighlights(static_cast<std::int32_t>(number), static_cast<std::int32_t>(number), false);
  ArticleRangeLoaded(number, number);

  // Positions after the new article's start moved by its length.
  if (previous) ShiftPositions(Clamp32(addedLength));

  // Trimming compares the selection with body positions, so it must follow the shift above. The
  // flags and gutters come after it because they are judged on the paragraphs that remain. A
  // change of gutters alters the text width that the whole run was laid out at, hence the
  // relayout.
  TrimLoadedArticles(previous);
  bodyList_->RecalcFlags();
  if (UpdateGutters(*bodyList_)) relayout = true;
  if (relayout) {
    if (noRelayout) {
      if (relayoutNeeded != nullptr) *relayoutNeeded = true;
    } else {
      Resize(true);
    }
  }
  // While scrolling_ is set the bar is left untouched here.
  if (!scrolling_) UpdateContinuousScrollBar(false);
  return true;
}

void CFEdit::ShiftPositions(std::int32_t delta) {
  for (std::int32_t* position : {&selStart_, &selEnd_, &drawnSelStart_, &drawnSelEnd_}) {
    *position = Clamp32(std::max<std::int64_t>(0, std::int64_t{*position} + delta));
  }
  // A caret position of -1 means no caret and must not move: shifted by 300 it would turn into
  // 299, a real position.
  if (caretPos_ >= 0) caretPos_ = Clamp32(std::max<std::int64_t>(0, std::int64_t{caretPos_} + delta));
}

// Drops one whole article per round from the end opposite to the one just extended, until the size
// test is met or a needed article stands in the way. Ends that count into the body are corrected
// each round, so the next round starts from consistent numbers.
void CFEdit::TrimLoadedArticles(bool afterPrepend) {
  if (bodyList_ == nullptr || title_ == nullptr) return;
  const std::int64_t h = textRect_.Height();
  if (h <= 0) return;
  const bool hasSelection = selStart_ != selEnd_;
  for (;;) {
    const std::size_t loaded = articleStarts_.size();
    const std::int64_t bodyHeight = bodyList_->m_nHeight;
    // With a text area 600 high, four or more articles are trimmed above 1800, and three only
    // above 2400. Two articles are kept however tall they are, so articleStarts_[1] below exists.
    if (!((loaded > 3 && bodyHeight > 3 * h) || (loaded >= 3 && bodyHeight > 4 * h))) return;
    const auto& paras = bodyList_->GetParas();
    std::size_t from;
    std::size_t to;
    if (afterPrepend) {
      from = bodyList_->IndexOf(articleStarts_.back());
      to = paras.size();
    } else {
      from = 0;
      to = bodyList_->IndexOf(articleStarts_[1]);
    }
    if (from >= to || to > paras.size()) return;
    std::int64_t heights = 0;
    std::int64_t lengths = 0;
    std::int64_t start = 0;
    for (std::size_t i = 0; i < from; ++i) start += paras[i]->m_nLength;
    for (std::size_t i = from; i < to; ++i) {
      // topPara_ must not be deleted, since the view is measured from it. The article at the top
      // therefore stays, and trimming ends there.
      if (paras[i] == topPara_) return;
      heights += paras[i]->m_nLayoutHeight;
      lengths += paras[i]->m_nLength;
    }
    // The ends are sorted because a selection can run backwards. If the last article starts at
    // 800, a selection of 750 to 820 keeps it, while 750 to 800 only touches its start and lets it
    // go. At the front, a selection beginning inside the first article keeps that article.
    const std::int64_t selLow = std::min(selStart_, selEnd_);
    const std::int64_t selHigh = std::max(selStart_, selEnd_);
    if (afterPrepend) {
      if (hasSelection && selHigh > start) return;
    } else {
      if (hasSelection && selLow < start + lengths) return;
    }
    // The heights and lengths were summed before this call because the paragraphs are gone after
    // it.
    bodyList_->DeleteParas(from, to - from);
    bodyList_->m_nHeight = Clamp32(bodyHeight - heights);
    bodyList_->m_nLength = Clamp32(std::max<std::int64_t>(0, bodyList_->m_nLength - lengths));
    if (afterPrepend) {
      // A caret or an empty selection in the dropped text ends up at the
      // new end of the body.
      for (std::int32_t* position : {&selStart_, &selEnd_, &drawnSelStart_, &drawnSelEnd_, &caretPos_})
        *position = std::min(*position, bodyList_->m_nLength);
      articleStarts_.pop_back();
      // A current article that is dropped hands over to its remaining neighbour. The release must
      // use the old end number, so the range shrinks after it.
      if (currentArticle_ == lastArticle_) --currentArticle_;
      title_->ReleaseArticle(lastArticle_);
      --lastArticle_;
    } else {
      articleStarts_.erase(articleStarts_.begin());
      // Positions now count from the next article's start. With 300 positions dropped, a selection
      // of 500 to 520 becomes 200 to 220, and a caret at 100 in the dropped text ends up at 0.
      ShiftPositions(Clamp32(-lengths));
      if (currentArticle_ == firstArticle_) ++currentArticle_;
      title_->ReleaseArticle(firstArticle_);
      ++firstArticle_;
    }
  }
}

void CFEdit::PreviewArticle(std::uint32_t article) {
  if (title_ != nullptr) {
    // The thumb can stand beyond the articles, because the range also has a share for the loaded
    // text. With 40 as the last article, 55 is reported as 40.
    article = static_cast<std::uint32_t>(
        std::min<std::int64_t>(article, std::max<std::int64_t>(0, title_->GetLastArticle())));
  }
  CMLString text;
  NotifyParent(kMsgThumbArticle, static_cast<WPARAM>(article), reinterpret_cast<LPARAM>(&text));
  // Showing the parent's text over the thumb is not provided here.
  if (text.GetLength() != 0) VESTAMAR_PORT_NOTICE();
}

// --- Refresh ---

void CFEdit::Refresh() {
  // Saves the view in terms that survive a rebuild (article numbers and distances from an
  // article's start), clears and sets the title again, reopens at the top article and converts the
  // saved values back. Pointers and raw body positions from before would not match the new lists.
  if (title_ == nullptr) return;
  // Painting stays off while the lists are torn down and rebuilt. No path returns between here and
  // the reset at the end, and an early return added in between would leave the window unpainted.
  paintSuppressed_ = true;
  CTitle* const title = title_;
  const std::int32_t zoom = formatList_ != nullptr ? formatList_->GetZoom() : 100;
  const std::uint32_t lastLoaded = lastArticle_;
  std::uint32_t topArticle = currentArticle_;
  std::int32_t topOffset = 0;
  std::int64_t distance = 0;
  std::uint32_t caretArticle = kNoArticle;
  std::int32_t caretOffset = 0;
  if (bodyList_ != nullptr && bodyList_->GetCount() != 0) {
    GetTopArticlePosition(&topArticle, &topOffset);
    if (caretPos_ >= 0) {
      std::int32_t start = 0;
      caretArticle = ArticleAtPosition(caretPos_, &start, false);
      caretOffset = caretPos_ - start;
    }
    // From the top article's first paragraph to the top of the text area.
    CPara* top = topPara_ != nullptr ? topPara_ : bodyList_->GetAt(0);
    // Measured from the top article's start, not the body's, because articles above it are not
    // loaded again. If topPara_ lies at 1400 with topOffset_ 30 and the article starts at 1000,
    // the distance is 430.
    distance = std::int64_t{bodyList_->GetParaTop(top)} + topOffset_;
    if (continuous_ && topArticle >= firstArticle_ && topArticle - firstArticle_ < articleStarts_.size())
      distance -= bodyList_->GetParaTop(articleStarts_[topArticle - firstArticle_]);
  }
  const std::int32_t options = displayOptions_;
  auto highlights = std::move(highlights_);

  ClearTitle();
  SetTitle(title);
  SetZoom(zoom);
  // Zoom, options and highlights must be back before OpenAt, since loading an article reads all
  // three to prepare its lists.
  displayOptions_ = options;
  highlights_ = std::move(highlights);
  OpenAt(topArticle == kNoArticle ? -1 : static_cast<std::int32_t>(topArticle));
  // OpenAt loaded the top article alone, so the ones after it are appended up to the former last
  // one. The loop ends early when one cannot be added.
  if (continuous_ && lastLoaded != kNoArticle) {
    std::int32_t height = 0;
    bool relayout = false;
    while (lastArticle_ < lastLoaded && LoadAdjacentArticle(false, false, &height, &relayout)) {
    }
  }
  if (bodyList_ != nullptr && bodyList_->GetCount() != 0) {
    // The top article's start at the top, then the same distance on.
    if (continuous_) {
      const std::int32_t start = ArticleStartPosition(topArticle, false);
      if (start >= 0) {
        topPara_ = articleStarts_[topArticle - firstArticle_];
        topOffset_ = 0;
      }
    } else {
      topPara_ = bodyList_->GetAt(0);
      topOffset_ = 0;
    }
    // ScrollBy counts positive towards the start, so a distance of 430 into the article is
    // scrolled as -430.
    if (distance != 0) ScrollBy(Clamp32(-distance));
    if (continuous_) UpdateContinuousScrollBar(true);
    if (caretArticle != kNoArticle) {
      const std::int32_t start = ArticleStartPosition(caretArticle, false);
      // The caret's article may have been above the top one and is then no longer loaded; in that
      // case the caret is not restored. Otherwise its offset is added to the article's new start
      // and limited to the body's length.
      if (start >= 0) {
        caretPos_ = std::min(start + caretOffset, bodyList_->m_nLength);
        std::int32_t height = 0;
        const CPoint point = CaretPointOf(caretPos_, &height);
        if (point.y != -1) {
          caretHeight_ = height;
          caretPoint_ = CPoint{point.x + textRect_.left - hOffset_, point.y + textRect_.top - topOffset_};
        }
      }
    }
  }
  paintSuppressed_ = false;
  Invalidate();
}

// --- Display options ---

void CFEdit::SetDisplayOption(const ExpandRequest& record) {
  if (!IsDisplayOption(record.options)) return;
  // The option is recorded even when no body is loaded, because PrepareArticleList applies the
  // stored set to each article loaded later.
  displayOptions_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(displayOptions_) | record.options);
  ApplyDisplayRecord(record);
}

void CFEdit::ClearDisplayOption(const ExpandRequest& record) {
  if (!IsDisplayOption(record.options)) return;
  // Each option is taken back by a different value, not by sending it again: 0x1000 is undone by
  // 0x2000, and 0x111 by 2. For 0x4000 the title's interlinear data must carry the undoable flag.
  // If undo stays 0, the loaded text is not touched, but the option's bits are still cleared for
  // later loads.
  std::uint32_t undo = 0;
  if (record.options == kInlineNumbers) {
    undo = kUndoInline;
  } else if (record.options == kVerseText) {
    undo = kUndoVerseText;
  } else if (title_ != nullptr) {
    CInterlinearData* data = title_->GetInterlinearData(false);
    if (data != nullptr && (data->GetFlags() & kInterlinearUndoable) != 0) undo = kUndoInterlinear;
  }
  if (undo != 0) ApplyDisplayRecord(ExpandRequest{undo, -1, 0, title_});
  displayOptions_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(displayOptions_) & ~record.options);
}

// Replaces the whole set instead of adding to it, and accepts combined values. Zero just empties
// the set: later articles load plain, while the text already loaded keeps its expansion.
void CFEdit::ApplyDisplayOption(const ExpandRequest& record) {
  displayOptions_ = static_cast<std::int32_t>(record.options);
  if (record.options == 0) return;
  ApplyDisplayRecord(record);
}

void CFEdit::ApplyDisplayRecord(const ExpandRequest& record) {
  if (bodyList_ == nullptr) return;
  // The selection as article and index offset: index positions do not move
  // when a list is expanded.
  struct Kept {
    std::uint32_t article;
    std::int32_t offset;
  };
  const auto keep = [&](std::int32_t raw) {
    std::int32_t start = 0;
    const std::uint32_t article = ArticleAtPosition(raw, &start, true);
    // With a raw position at index 512 in an article starting at index 500, the offset kept is 12.
    // After the expansion, restore adds 12 to the article's start and converts the sum back to a
    // raw position, which may differ from the old one.
    return Kept{article, bodyList_->NonIndexToIndex(raw) - start};
  };
  const Kept start = keep(selStart_);
  const Kept end = keep(selEnd_);
  // A copy, because the caller's record is const and missing title and reference pointers are
  // filled in here.
  ExpandRequest request = record;
  if (request.title == nullptr) request.title = title_;
  // The values' references as the title's parser reads them.
  HvrUtil::TitleRunReferences references(request.title);
  if (request.references == nullptr) request.references = &references;
  if (headerList_ != nullptr) headerList_->Expand(request);
  bodyList_->Expand(request);
  SetZoom(formatList_ != nullptr ? formatList_->GetZoom() : 100);
  const auto restore = [&](const Kept& kept) {
    const std::int32_t articleStart = std::max(0, ArticleStartPosition(kept.article, true));
    return bodyList_->IndexToNonIndex(Clamp32(std::int64_t{articleStart} + kept.offset), false);
  };
  // The drawn ends are set to the same values as the selection, so UpdateSelection finds nothing
  // left to invert for it.
  if (selStart_ != selEnd_) {
    selStart_ = drawnSelStart_ = restore(start);
    selEnd_ = drawnSelEnd_ = restore(end);
  }
  GetArticleCache().MarkAllStale();
}

// --- Highlights ---

void CFEdit::SetArticleHighlights(std::uint32_t article, std::vector<HighlightRange> ranges) {
  // Only stores the ranges; text already on display is not coloured by it. An empty list removes
  // the entry, which lets ApplyHighlights return early once no article has ranges.
  if (ranges.empty())
    highlights_.erase(article);
  else
    highlights_[article] = std::move(ranges);
}

void CFEdit::ApplyHighlights(std::int32_t first, std::int32_t last, bool apply) {
  if (bodyList_ == nullptr || highlights_.empty() || firstArticle_ == kNoArticle) return;
  std::uint32_t from;
  std::uint32_t to;
  if (title_ != nullptr && title_->IsContinuousText()) {
    from = first == -1 ? firstArticle_ : static_cast<std::uint32_t>(first);
    to = last == -1 ? lastArticle_ : static_cast<std::uint32_t>(last);
  } else {
    // Without continuous text the two arguments are ignored, as there is just one article to
    // colour.
    from = to = currentArticle_;
  }
  CDC* dc = MeasuringContext();
  const std::int64_t headerLength = HeaderStoredLength();
  for (std::uint32_t article = from; article <= to && article != kNoArticle; ++article) {
    const auto found = highlights_.find(article);
    if (found != highlights_.end()) {
      const std::int64_t s = ArticleStartPosition(article, true);
      if (s < 0) continue;
      for (const HighlightRange& range : found->second) {
        CFormatChange change;
        change.setFlags = apply ? 0 : kDisplayOnly;
        change.setFlags2 = kHighlightFlags2;
        change.color2 = static_cast<COLORREF>(range.color);
        // Index positions run through the header and then the body, so a range can be split
        // between the lists. With a header of length 40, offset 30 and length 25 give 30 to 55:
        // the header gets 30 to 40 and the body 0 to 15. A negative length counts as 0.
        const std::int64_t begin = s + range.offset;
        const std::int64_t end = begin + std::max(0, range.length);
        if (headerList_ != nullptr && begin < headerLength) {
          headerList_->ApplyFormat(dc, headerList_->IndexToNonIndex(Clamp32(begin), false),
                                   headerList_->IndexToNonIndex(Clamp32(std::min(end, headerLength)), false), change);
        }
        if (end > headerLength) {
          const std::int64_t bodyBegin = std::max(begin, headerLength) - headerLength;
          bodyList_->ApplyFormat(dc, bodyList_->IndexToNonIndex(Clamp32(bodyBegin), false),
                                 bodyList_->IndexToNonIndex(Clamp32(end - headerLength), false), change);
        }
      }
    }
    if (article == to) break;
  }
}

void CFEdit::ClearHighlights() {
  CFormatChange change;
  change.clearFlags = kClearHighlightFlags;
  change.clearFlags2 = kHighlightFlags2;
  CDC* dc = MeasuringContext();
  for (CParaList* list : {headerList_.get(), bodyList_.get()}) {
    // The end lies one past m_nLength so that the list's last position is covered too. Since
    // highlights_ is not changed, an article loaded later is coloured again.
    if (list != nullptr && list->GetCount() != 0) list->ApplyFormat(dc, 0, list->m_nLength + 1, change);
  }
}

int CFEdit::ApplyHighlightSets(std::uint32_t /*article*/, CParaList* /*header*/, CParaList* /*body*/,
                               std::int32_t /*start*/, bool /*apply*/) {
  return 0;
}

bool CFEdit::GetArticleParaLists(std::uint32_t article, CParaList** body, CParaList** header, bool* windowOwned) {
  // The outputs get their defaults first, so a false answer leaves null lists and nothing for the
  // caller to delete.
  if (body != nullptr) *body = nullptr;
  if (header != nullptr) *header = nullptr;
  if (windowOwned != nullptr) *windowOwned = true;
  if (bodyList_ == nullptr || firstArticle_ == kNoArticle || article < firstArticle_ || article > lastArticle_)
    return false;
  if (continuous_) {
    const std::size_t k = article - firstArticle_;
    if (k >= articleStarts_.size()) return false;
    // The article ends where the next loaded one starts; for the last loaded article, null stands
    // for the end of the body.
    const CPara* end = k + 1 < articleStarts_.size() ? articleStarts_[k + 1] : nullptr;
    if (body != nullptr) *body = new CParaList(*bodyList_, articleStarts_[k], end, true);
    if (windowOwned != nullptr) *windowOwned = false;
    return true;
  }
  if (body != nullptr) *body = bodyList_.get();
  if (header != nullptr) *header = headerList_.get();
  return true;
}
