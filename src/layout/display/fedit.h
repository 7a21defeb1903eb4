// CFEdit: the display window. It shows the articles of one title as a header
// band (the current article's header list) over a separator line and a text
// area (the body list), lays both out to its width, paints them through the
// window's paint context, keeps two scroll bars, a caret and a selection, and
// answers the Windows-style messages its host view sends.
//
// The window owns its two paragraph lists and its scroll bars; the title,
// its format list and style table belong to the host.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "layout/article/article_cache.h"
#include "layout/winsys/geometry.h"
#include "layout/winsys/scroll_bar.h"
#include "layout/winsys/wnd.h"
#include "refs/ref/ext_ref.h"
#include "refs/scr/scr_array.h"

class CArticle;
class CDC;
class CDrawNesting;
class CFormatList;
class CPara;
class CParaList;
class CParaStyleTable;
class CPointInfo;
class CTitle;
class CHotSpot;
class CLString;

struct ExpandRequest;

class CFEdit : public CWnd, public HvrUtil::CHasArticleCacheImpl {
 public:
  // No article loaded. All 32 bits, so that article 65535 of a large book is
  // an article like any other.
  static constexpr std::uint32_t kNoArticle = 0xFFFFFFFF;

  // Creation options.
  static constexpr std::uint32_t kNoCaret = 0x1;
  static constexpr std::uint32_t kSelectWords = 0x2;
  static constexpr std::uint32_t kPressOnly = 0x8;
  static constexpr std::uint32_t kReportClicks = 0x10;
  static constexpr std::uint32_t kNarrowMarginMask = 0x29;
  static constexpr std::uint32_t kKeepFocus = 0x40;
  static constexpr std::uint32_t kRightButtonUp = 0x80;
  static constexpr std::uint32_t kOrderOnPress = 0x100;
  static constexpr std::uint32_t kFixedScrollBars = 0x40000;
  static constexpr std::uint32_t kHoverReports = 0x200000;

  // Reports to the parent window.
  static constexpr std::uint32_t kMsgDoubleClick = 0x8100;
  static constexpr std::uint32_t kMsgHotSpotLink = 0x8200;
  static constexpr std::uint32_t kMsgLeftClick = 0x8300;
  static constexpr std::uint32_t kMsgRightClick = 0x8400;
  static constexpr std::uint32_t kMsgLeftRightTab = 0x8700;
  static constexpr std::uint32_t kMsgTitlePosChanged = 0x8800;
  static constexpr std::uint32_t kMsgHotSpotHover = 0x8900;
  static constexpr std::uint32_t kMsgThumbArticle = 0x8B00;
  static constexpr std::uint32_t kMsgArticleLoaded = 0x8C00;

  // Band bits of the title's band-colour mask.
  static constexpr std::uint32_t kBodyBand = 0x2;
  static constexpr std::uint32_t kHeaderBand = 0x8;

  static constexpr std::int32_t kGutterWidth = 32;
  // Gap between the separator line and the body.
  static constexpr std::int32_t kSeparatorGap = 4;

  CFEdit();
  ~CFEdit() override;

  MFCObjectType GetObjectType() const override { return MFCObjectType::FEdit; }

  // The host view must be set first: the scroll bars live in it. False, and
  // no scroll bars, without one.
  bool Create(std::uint32_t style, const CRect& creationRect, CWnd* parent, std::uint32_t controlId,
              std::uint32_t options);
  void Invalidate(bool erase = true) override;
  // Marks the view; painting happens when the view draws.
  void UpdateWindow() override;
  void OnPaint() override;
  // Always answers 0; unknown messages are ignored.
  LRESULT WindowProc(std::uint32_t message, WPARAM wParam, LPARAM lParam) override;

  // Colours the stored highlight ranges of the loaded articles from `first`
  // to `last` (-1: the first or last loaded one; a single article treats
  // only the current one). `apply` false marks the change as one of display
  // only.
  virtual void ApplyHighlights(std::int32_t first, std::int32_t last, bool apply);
  // Called after each article load with the loaded range; nothing to do here.
  virtual int ArticleRangeLoaded(std::uint32_t first, std::uint32_t last);

  // A range to colour, in window index positions from its article's start.
  struct HighlightRange {
    std::int32_t offset = 0;
    std::int32_t length = 0;
    std::int32_t color = 0;  // 0x00BBGGRR
  };

  // --- Articles (fedit_articles.cpp) ---
  // Chooses single-article or continuous text and shows the article (-1:
  // the title's default). Always true.
  bool OpenAt(std::int32_t article);
  // Brings the article (-1: the default) into the window with the caret at
  // the offset (a window index position from the article's start; -1: the
  // start) or, at offset 0, at the named anchor. False when nothing could
  // be loaded.
  bool ShowArticle(std::int32_t article, std::int32_t offset, const char16_t* anchor);
  // Loads the article as the only one (the first one of continuous text).
  bool LoadArticle(std::int32_t article, std::int32_t offset, const char16_t* anchor);
  // Places the caret at the offset or anchor and brings it to the top.
  void PositionArticle(std::uint32_t article, std::int32_t offset, const char16_t* anchor);
  // Makes the article (-1: the default; kept within the title's articles)
  // current; the vertical bar's top, bottom and thumb use it.
  bool GoToArticle(std::int32_t article);
  // The caret to the first paragraph of a loaded article.
  void ShowLoadedArticle(std::uint32_t article);
  // Continuous text: loads the article before the first or after the last
  // loaded one. `height` gets the added height; with `noRelayout` a needed
  // relayout is reported in `relayoutNeeded` instead of done. False at the
  // title's first (last) article or when it cannot be loaded.
  bool LoadAdjacentArticle(bool previous, bool noRelayout, std::int32_t* height, bool* relayoutNeeded);
  // Drops articles at the far end while the body is much taller than the
  // text area, keeping the one at the top and any the selection reaches.
  void TrimLoadedArticles(bool afterPrepend);
  // Tells the parent which article the thumb stands over (0x8B00).
  void PreviewArticle(std::uint32_t article);
  // Rebuilds the window over the same title, keeping the text at the top,
  // the caret, zoom, display options and highlights.
  void Refresh();
  void SetDisplayOption(const ExpandRequest& record);
  void ClearDisplayOption(const ExpandRequest& record);
  // Re-expands both lists with the record, keeping the selection.
  void ApplyDisplayOption(const ExpandRequest& record);
  // Removes highlight colouring from both lists; the stored ranges stay.
  void ClearHighlights();
  // The window keeps no highlight sets: answers 0, changes nothing.
  int ApplyHighlightSets(std::uint32_t article, CParaList* header, CParaList* body, std::int32_t start, bool apply);
  // Lays out the lists of an article the window does not hold (either may
  // be null) as it lays out its own: zoom, display options, the header at
  // the header band's width, the body at the text area's. The lists stay
  // the caller's.
  void LayOutArticle(CParaList* header, CParaList* body);
  // The lists of a loaded article. In continuous text `body` is a new list
  // over the article's paragraphs that the caller deletes (`windowOwned`
  // false) and `header` null; otherwise the window's own lists.
  bool GetArticleParaLists(std::uint32_t article, CParaList** body, CParaList** header, bool* windowOwned);
  // The stored ranges of an article, applied when it is loaded.
  void SetArticleHighlights(std::uint32_t article, std::vector<HighlightRange> ranges);
  const std::unordered_map<std::uint32_t, std::vector<HighlightRange>>& GetHighlights() const { return highlights_; }

  // --- Scrolling (fedit_scroll.cpp) ---
  // Moves the text by dy pixels (positive: towards the start); answers the
  // amount moved.
  std::int32_t ScrollBy(std::int32_t dy);
  // ScrollBy in whole line units, except in continuous text.
  void ScrollLines(std::int32_t dy);
  void PageUp();
  void PageDown();
  // Places the caret at a raw body position (-1 hides it) and scrolls it
  // into view; `toTop` brings its line to the top of the text area.
  void SetCaret(std::int32_t position, CPara* hint = nullptr, bool toTop = false, bool keepHidden = false);
  // Continuous text: the vertical range spans the title, one share per
  // article, plus the loaded text in line units.
  void UpdateContinuousScrollBar(bool notify);
  // The body position 10 pixels under the top of the text area; as a window
  // index position with `asIndex`.
  std::int32_t GetTopPosition(bool asIndex);
  // The article at the top and the window index offset of the top in it.
  void GetTopArticlePosition(std::uint32_t* article, std::int32_t* offset);
  // The loaded article holding a body position, and where it starts.
  std::uint32_t ArticleAtPosition(std::int32_t position, std::int32_t* start, bool asIndex) const;
  // Where a loaded article starts in the body list: 0 unless continuous, -1
  // when not loaded.
  std::int32_t ArticleStartPosition(std::uint32_t article, bool asIndex) const;
  std::int32_t WindowIndexToBodyPosition(std::int32_t position) const;
  std::int32_t WindowPositionToIndex(std::int32_t position) const;

  // --- Set-up ---
  // Not owned. Null detaches.
  void SetTitle(CTitle* title);
  void ClearTitle();
  void SetMargins(std::int32_t left, std::int32_t top);
  void SetZoom(std::int32_t percent);
  // Reads the client size from the host view and recomputes the rectangles.
  void Resize(bool recalc);
  void CalcRects(std::int32_t cx, std::int32_t cy);
  // Layout of both lists and the scroll-bar ranges.
  void Recalc(bool updateScrollBars);
  // Lays the body out at the text width. The character at the top of the
  // window stays there when its paragraph re-wraps (a resize or zoom would
  // otherwise keep a pixel offset into text that has moved). At a new width
  // the view starts with a whole line: the first line the top did not cut.
  bool LayoutBody(CDC* dc, std::int32_t height);
  // Takes the article's lists (the window owns them from now on); either may
  // be null.
  void SetLists(std::unique_ptr<CParaList> header, std::unique_ptr<CParaList> body);
  // Whether the gutters changed; the caller then runs Resize(true).
  bool UpdateGutters(const CParaList& list);

  // --- Selection drawing ---
  // Inverts the drawn text between two raw body positions, from the top of
  // the text area on.
  void InvertRange(std::int32_t a, std::int32_t b);
  // Brings the drawn selection in step with (selStart, selEnd), inverting
  // only what changed.
  void UpdateSelection();
  // Sets the selection's two ends only: no caret, no drawing.
  void SetSelection(std::int32_t start, std::int32_t end) {
    selStart_ = start;
    selEnd_ = end;
  }

  // --- Mouse, keys, hit testing and the selection (fedit_mouse.cpp,
  // fedit_selection.cpp) ---
  bool HasSelection() const { return selStart_ != selEnd_; }
  // An empty selection first follows the caret. Raw body positions, or with
  // `asIndex` index positions after the header's stored length. Null outs
  // are skipped.
  void GetSelection(std::int32_t* start, std::int32_t* end, bool asIndex);
  // GetSelection's raw positions plus the header's current length; nothing
  // when either out is null.
  void GetSelectionAbsolute(std::int32_t* start, std::int32_t* end);
  // Sets and draws the selection: `start` -1 collapses it to the caret;
  // (0, -1) selects the whole body of a single article. Unless `noCaret`
  // the caret goes to its moving end.
  void SetSelection(std::int32_t start, std::int32_t end, bool noCaret);
  // Selects the nth (from 1) word of the body equal to `word`, searching
  // from the reference's position when one is given. False when there are
  // not that many.
  bool SelectOccurrence(const CLString& word, std::int32_t n, const refs::CExtRef* reference);
  // The raw body position under a window point; places the caret point
  // there.
  std::int32_t PositionFromPoint(std::int32_t x, std::int32_t y);
  // Which list a window point lies in (body, header or none), with the
  // point in that list's coordinates and the paragraph they count from.
  void ListFromPoint(CPoint point, CPoint* local, CParaList** list, CPara** first) const;
  // The hot spot under a window point, or null; a found one sets the tool
  // tip rectangle.
  CHotSpot* HotSpotFromPoint(std::int32_t x, std::int32_t y);
  // Refills the window's hit record for the point.
  void HitTest(CPoint point);
  CPointInfo* GetHitInfo() const { return hitInfo_.get(); }
  // A right click at the caret (or at the selection's start when it shows).
  void ContextMenuAtCaret();
  const CRect& GetHoverRect() const { return hoverRect_; }
  bool IsSelecting() const { return selecting_; }
  bool IsHoverHot() const { return hoverHot_; }
  CPoint GetDownPoint() const { return downPoint_; }
  bool IsCaretAtLineEnd() const { return caretAtLineEnd_; }
  bool IsCaretHidden() const { return caretHidden_; }
  std::int32_t GetCaretHeight() const { return caretHeight_; }
  std::size_t GetLoadedArticleCount() const { return articleStarts_.size(); }
  const std::vector<CPara*>& GetArticleStarts() const { return articleStarts_; }
  bool IsScrolling() const { return scrolling_; }

  // --- Accessors ---
  std::uint32_t GetOptions() const { return options_; }
  std::uint32_t GetControlId() const { return controlId_; }
  const CRect& GetHeaderRect() const { return headerRect_; }
  const CRect& GetTextRect() const { return textRect_; }
  const CRect& GetClientRectField() const { return clientRect_; }
  CParaList* GetHeaderList() const { return headerList_.get(); }
  CParaList* GetBodyList() const { return bodyList_.get(); }
  CTitle* GetTitle() const { return title_; }
  std::uint32_t GetFirstArticle() const { return firstArticle_; }
  std::uint32_t GetLastArticle() const { return lastArticle_; }
  std::uint32_t GetCurrentArticle() const { return currentArticle_; }
  void SetArticleRange(std::uint32_t first, std::uint32_t last, std::uint32_t current) {
    firstArticle_ = first;
    lastArticle_ = last;
    currentArticle_ = current;
  }
  bool IsContinuous() const { return continuous_; }
  std::int32_t GetLineUnit() const { return lineUnit_; }
  std::int32_t GetVRange() const { return vRange_; }
  std::int32_t GetHRange() const { return hRange_; }
  std::int32_t GetHOffset() const { return hOffset_; }
  std::int32_t GetLeftMargin() const { return leftMargin_; }
  std::int32_t GetTopMargin() const { return topMargin_; }
  CScrollBar& GetVScrollBar() { return vScrollBar_; }
  CScrollBar& GetHScrollBar() { return hScrollBar_; }
  CPara* GetTopPara() const { return topPara_; }
  std::int32_t GetTopOffset() const { return topOffset_; }
  void SetTopPosition(CPara* para, std::int32_t offset) {
    topPara_ = para;
    topOffset_ = offset;
  }
  std::int32_t GetCaretPos() const { return caretPos_; }
  CPoint GetCaretPoint() const { return caretPoint_; }
  std::int32_t GetSelStart() const { return selStart_; }
  std::int32_t GetSelEnd() const { return selEnd_; }
  std::int32_t GetDrawnSelStart() const { return drawnSelStart_; }
  std::int32_t GetDrawnSelEnd() const { return drawnSelEnd_; }
  bool HasLeftGutter() const { return leftGutter_; }
  bool HasRightGutter() const { return rightGutter_; }
  void SetGutters(bool left, bool right) {
    leftGutter_ = left;
    rightGutter_ = right;
  }
  bool IsArticleShown() const { return articleShown_; }
  void SetArticleShown(bool shown) { articleShown_ = shown; }
  bool GetThumbNavigation() const { return thumbNavigation_; }
  void SetThumbNavigation(bool on) { thumbNavigation_ = on; }
  bool IsPaintSuppressed() const { return paintSuppressed_; }
  void SetPaintSuppressed(bool on) { paintSuppressed_ = on; }
  std::int32_t GetDisplayOptions() const { return displayOptions_; }
  // Sends the message to the parent window, when there is one.
  void NotifyParent(std::uint32_t message, WPARAM wParam, LPARAM lParam);

 protected:
  // Message handlers whose work belongs to scrolling, mouse and keys.
  virtual void OnSize(std::uint32_t type, std::int32_t cx, std::int32_t cy);
  virtual void OnKeyDown(std::uint32_t key);
  virtual void OnHScroll(unsigned code, std::uint32_t position, CScrollBar* bar);
  virtual void OnVScroll(unsigned code, std::uint32_t position, CScrollBar* bar);
  virtual void OnMouseMove(WPARAM flags, CPoint point);
  virtual void OnLButtonDown(WPARAM flags, CPoint point);
  virtual void OnLButtonUp(WPARAM flags, CPoint point);
  virtual void OnLButtonDblClk(WPARAM flags, CPoint point);
  virtual void OnRButtonUp(WPARAM flags, CPoint point);
  virtual void OnMouseWheel(bool towardsEnd);
  virtual void OnMouseHover(std::int32_t x, std::int32_t y);

 private:
  void Reset();
  // A left or right click's common work: the hit, the selection, the report.
  void HandleClick(WPARAM flags, CPoint point, bool isRightButton);
  // The scroll message of a key, sent to the window itself.
  void ScrollKey(std::uint32_t message, unsigned code);
  // Scrolls by whole line units, forward when `forward`, at least one.
  std::int32_t ScrollByUnits(std::int64_t pixels, bool forward, bool atLeastOne);
  // The caret's window point for a position measured from topPara; y -1
  // when it lies above topPara.
  CPoint CaretPointOf(std::int32_t position, std::int32_t* height) const;
  // The header list's stored (index) length; 0 without one.
  std::int32_t HeaderStoredLength() const;
  // Drops both lists and every loaded article (released in the title).
  void DropLoadedArticles();
  // Reads one article through the title into `into`; false when it has no
  // body or cannot be read.
  bool ReadArticle(std::uint32_t article, CArticle& into);
  // A newly read list at the window's zoom with its display options.
  void PrepareArticleList(CParaList& list);
  // Steps 1 to 5 of loading an article as the only one: lists, numbers,
  // reports, zoom and display options (`bodyOnly`: the body list alone).
  // The loaded article's link name goes to `linkName`.
  bool ReplaceLoadedArticles(std::uint32_t article, bool bodyOnly, std::string* linkName);
  // Sends the hot-spot link of an article's link name over `rect`.
  void SendLinkName(const std::string& linkName, const CRect& rect);
  // Whether laying the body out shows that the horizontal bar must appear
  // or disappear.
  bool HorizontalBarMustChange() const;
  // Shifts every selection position (and the caret) by `delta`, not below 0.
  void ShiftPositions(std::int32_t delta);
  // The expand work of a display option, keeping the selection.
  void ApplyDisplayRecord(const ExpandRequest& record);
  void PaintBody(CDC& dc, const CRect& clip);
  void PaintBackground(CDC& dc, const CRect& rect, std::uint32_t bandBit, bool whiteDefault);
  // Sets vRange and the position after a full layout of the body.
  void SetVerticalRange(std::int32_t total, std::int32_t textHeight);
  // The heights of the body paragraphs above topPara.
  std::int32_t HeightAboveTop() const;
  std::int32_t TopOfTextPosition(CDC* dc) const;
  CDC* MeasuringContext() const;

  std::uint32_t options_ = 0;
  std::uint32_t controlId_ = 0;
  bool selecting_ = false;
  CPoint downPoint_;
  // The modifier keys held as the button went down: a click reports them.
  WPARAM downModifiers_ = 0;
  bool hoverHot_ = false;
  CRect headerRect_;
  CRect textRect_;
  CRect clientRect_;
  CRect hoverRect_;
  std::unique_ptr<CParaList> headerList_;
  std::unique_ptr<CParaList> bodyList_;
  CTitle* title_ = nullptr;
  CFormatList* formatList_ = nullptr;
  CParaStyleTable* styleTable_ = nullptr;
  std::uint32_t firstArticle_ = kNoArticle;
  std::uint32_t lastArticle_ = kNoArticle;
  std::uint32_t currentArticle_ = kNoArticle;
  std::vector<CPara*> articleStarts_;
  std::int32_t displayOptions_ = 0;
  CPara* topPara_ = nullptr;
  std::int32_t topOffset_ = 0;
  std::int32_t bodyWidth_ = -1;  // the text width the body was last laid out at
  std::int32_t lineUnit_ = 16;
  CPoint caretPoint_;
  std::int32_t caretHeight_ = 16;
  std::int32_t caretPos_ = -1;
  bool caretHidden_ = false;
  bool caretAtLineEnd_ = false;
  CScrollBar vScrollBar_;
  std::int32_t vRange_ = 0;
  CScrollBar hScrollBar_;
  std::int32_t hRange_ = 0;
  std::int32_t hOffset_ = 0;
  std::int32_t leftMargin_ = 4;
  std::int32_t topMargin_ = 1;
  std::int32_t drawnSelStart_ = 0;
  std::int32_t drawnSelEnd_ = 0;
  std::int32_t selStart_ = 0;
  std::int32_t selEnd_ = 0;
  bool continuous_ = false;
  bool scrolling_ = false;
  bool paintSuppressed_ = false;
  std::unordered_map<std::uint32_t, std::vector<HighlightRange>> highlights_;
  std::unique_ptr<CPointInfo> hitInfo_;
  CDrawNesting* interlinearState_ = nullptr;
  // Navigation references the window keeps for its owner; nothing fills them.
  refs::CNavScrArray navReferences_;
  refs::CExtRef navReference_;
  bool thumbNavigation_ = false;
  bool leftGutter_ = false;
  bool rightGutter_ = false;
  bool articleShown_ = true;
};
