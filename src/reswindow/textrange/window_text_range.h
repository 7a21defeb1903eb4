// ::WindowTextRange: a stretch of the text of a resource window's
// resource, apart from the library's KardoRes::CKardoResourceTextRange. It
// is that range (held inside, doing the article walks, copies, saved forms
// and references) plus what a window adds: the window's laid-out articles
// lent instead of reading them again, window positions and the selection,
// the bounds of a window's article, saved kinds 1 and 2, text in the
// window's formats and reference moves of the window's steps.
//
// Made over a resource and title (Init), or as a window range
// (InitFromDisplay); both ends unset until first set. Main thread only, like
// the window it reads.
//
// Files by role: window_text_range.cpp (set-up, bounds, positions, saved
// forms), text_range_window.cpp (window positions, selection),
// window_text_range_text.cpp (formats and text), text_range_queries.cpp
// (fields, elements, references, pictures), text_range_reference_move.cpp
// (moves).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/interfaces/unknown.h"
#include "core/interfaces/resource_window.h"
#include "core/unicode/ustring.h"
#include "resource/textrange/kardo_resource_text_range.h"
#include "resource/textrange/text_range_resource.h"

class CArticle;
class CFEdit;
class WindowResource;
class CTitle;
class ITextRangeDisplay;

class WindowTextRange;

// An element of a range: a typed reference, the stretch it covers and the
// fields it stands in.
struct WindowTextRangeElement {
  unicode::ustring reference;  // data type name, ".", the reference
  std::unique_ptr<WindowTextRange> range;
  unicode::ustring fields;  // names separated by spaces; empty when none
};

class WindowTextRange final : public resource_window::TextRange,
                                      private KardoRes::ITextRangeArticleSource {
 public:
  using Endpoint = KardoRes::CKardoResourceTextRangeEndpoint;

  // Saved kinds: 1 as a page's range of an open window saves it, 2 as the
  // display's event commands carry it.
  static constexpr int kSaveForPage = 1;
  static constexpr int kSaveForEvent = 2;
  // The most linear positions one GetText request writes.
  static constexpr std::int32_t kTextLengthCap = KardoRes::CKardoResourceTextRange::kTextLengthCap;

  WindowTextRange();
  // Takes over the links, flags, ends and bounds; no loaded article.
  WindowTextRange(const WindowTextRange& other);
  WindowTextRange& operator=(const WindowTextRange&) = delete;
  ~WindowTextRange() override;

  // --- Set-up, bounds and positions (kardo_resource_text_range.cpp) ---
  // Over a resource (the window's ::WindowResource as a rule) and its title,
  // neither owned; a null one throws E_INVALIDARG.
  void Init(KardoRes::ITextRangeResource* resource, CTitle* title);
  // As a range of the display's window: the display's resource and the
  // window's title; the bounds are the window's article unless the text is
  // continuous.
  void InitFromDisplay(ITextRangeDisplay* display, CFEdit* window);
  void ResetBounds();
  // A negative linear position means the last bound.
  void SetStart(std::int32_t linear, std::int32_t raw = -1);
  void SetEnd(std::int32_t linear, std::int32_t raw = -1);
  // True when article n is current afterwards.
  bool LoadArticle(std::uint32_t article);
  // 0 when the string names a position, else 1 (the range unchanged).
  int SetFromPositionString(const char16_t* position);
  // A bare position string or a saved string of this resource and kind;
  // false leaves the range as it was or unset.
  bool SetFromString(const char16_t* text) override;
  unicode::ustring SaveToString(int kind);
  // "HVR-AOL:article.offset.length".
  unicode::ustring GetPositionString() const override;
  void GetStart(std::uint32_t& article, std::int32_t& offset, std::int32_t& length) const override;
  int SetFromPosition(const char16_t* position) override { return position != nullptr ? SetFromPositionString(position) : 1; }
  int MoveRangeEndPoint(std::int32_t endPoint, const char16_t* unit, std::int32_t mode, std::int32_t count,
                        std::int32_t* moved) override;

  // --- The window (text_range_window.cpp) ---
  // The linear position (and article, offset) of a raw window position, or
  // of an index one with `isIndex`.
  Endpoint WindowPositionToLinear(std::int32_t position, bool isIndex) const;
  // The window position of an end: -1 when its article is not in the
  // window; raw unless `asIndex`.
  std::int32_t ToWindowPosition(const Endpoint& end, bool asIndex) const;
  // Anchor and caret as raw window positions; a negative anchor is the
  // window's caret.
  void SetFromWindowPositions(std::int32_t anchor, std::int32_t caret);
  void SetFromCaret() { SetFromWindowPositions(-1, -1); }
  // 0: the window's selection, or the empty range at its caret.
  int SetFromSelection();
  // 0: shows, selects and scrolls to the range, then the navigation cue.
  int SelectInWindow();

  // --- Text (window_text_range_text.cpp) ---
  // The text in a format name or option string as a new text the caller
  // deletes with array delete (null for a citation that is not there).
  HRESULT GetText(const char16_t* format, char16_t** text);
  // The range's citation in the "footnote" style, in a span the writer
  // knows; S_FALSE when there is none.
  HRESULT GetCitationText(unicode::ustring& citation);

  // --- Fields, elements, references, pictures (text_range_queries.cpp) ---
  unicode::ustring GetFieldNames();
  // The elements under the options; none leaves `elements` empty.
  HRESULT GetReferenceInfo(const char16_t* options, std::vector<WindowTextRangeElement>& elements);
  std::uint32_t CountElements(const char16_t* options);
  std::uint32_t FindReferences(const unicode::ustring& dataType, std::uint32_t maximum,
                               std::vector<unicode::ustring>& references);
  std::uint32_t GetDataTypeReferences(std::vector<unicode::ustring>& references);
  // True when the range is one position on a picture and it was copied.
  bool CopyGraphic();

  // --- Moves (text_range_reference_move.cpp) ---
  // Moves the start (`start` true) or the end by reference units
  // ("sr:bible:3"): operation 0 by count, 1 to the last, 2 to the first.
  // E_INVALIDARG for another unit or operation.
  HRESULT Move(bool start, const char16_t* unit, std::int32_t operation, std::int32_t count, std::int32_t* moved);

  // --- State ---
  const Endpoint& GetStartEndpoint() const { return range_.GetStart(); }
  const Endpoint& GetEndEndpoint() const { return range_.GetEnd(); }
  const Endpoint& GetFirstBound() const { return range_.GetLowerBound(); }
  const Endpoint& GetLastBound() const { return range_.GetUpperBound(); }
  KardoRes::ITextRangeResource* GetResource() const { return resource_; }
  ITextRangeDisplay* GetDisplay() const { return display_; }
  CTitle* GetTitle() const { return range_.GetTitle(); }
  CFEdit* GetWindow() const { return window_; }
  bool IsView() const { return range_.GetViewFlag(); }
  bool IsStock() const { return range_.HasStockIndex(); }
  CArticle* GetCurrentArticle() const { return range_.GetCurrentArticle(); }
  // The library range that does the work.
  KardoRes::CKardoResourceTextRange& Engine() { return range_; }
  const KardoRes::CKardoResourceTextRange& Engine() const { return range_; }

 private:
  // The window position of an end's raw value (a position in the list that
  // holds the end); the raw value of a window position in an article.
  std::int32_t RawToWindowPosition(const Endpoint& end) const;
  std::int32_t WindowToRaw(std::int32_t position, std::uint32_t article) const;
  CArticle* LendArticle(std::uint32_t article) override;
  // Lays an article the range read itself out for the window, so that its
  // text reads as the window would show it.
  void ArticleRead(CArticle& article) override;
  bool ShapesArticles() const override { return window_ != nullptr; }

  KardoRes::ITextRangeResource* resource_ = nullptr;  // not owned
  ITextRangeDisplay* display_ = nullptr;  // not owned
  CFEdit* window_ = nullptr;              // not owned
  // Holds the window's lists of the article lent last; the lists are the
  // window's unless the holder owns a continuous article's own list.
  std::unique_ptr<CArticle> windowArticle_;
  KardoRes::CKardoResourceTextRange range_;
};
