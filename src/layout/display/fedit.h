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
#include <vector>

#include "layout/article/article_cache.h"
#include "layout/winsys/geometry.h"
#include "layout/winsys/scroll_bar.h"
#include "layout/winsys/wnd.h"

class CDC;
class CDrawNesting;
class CFormatList;
class CPara;
class CParaList;
class CParaStyleTable;
class CTitle;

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

  // Called after each article load with the loaded range; nothing to do here.
  virtual int ArticleRangeLoaded(std::uint32_t first, std::uint32_t last);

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
  void SetSelection(std::int32_t start, std::int32_t end) {
    selStart_ = start;
    selEnd_ = end;
  }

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

  // Continuous text: loads the article after the last one into the body and
  // answers whether one came. The single-article window loads none.
  virtual bool LoadAdjacentArticle();
  // Continuous text keeps its own scroll bar.
  virtual void UpdateContinuousScrollBar(bool redraw);

 private:
  void Reset();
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
  bool hoverHot_ = false;
  CRect headerRect_;
  CRect textRect_;
  CRect clientRect_;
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
  std::int32_t lineUnit_ = 16;
  CPoint caretPoint_;
  std::int32_t caretHeight_ = 16;
  std::int32_t caretPos_ = -1;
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
  CDrawNesting* interlinearState_ = nullptr;
  bool thumbNavigation_ = false;
  bool leftGutter_ = false;
  bool rightGutter_ = false;
  bool articleShown_ = true;
};
