// KardoRes::CKardoResourceTextRange: a stretch of one resource's text named
// by two endpoints, kept inside a lower and an upper bound (by default the
// title's first and last article). A range maps linear positions onto the
// title's articles through the article index, makes articles current
// through the title's article cache (never owning them), and writes or
// walks the text between two endpoints list by list.
//
// Made empty, bound with Init, then given its endpoints. Used by one thread
// at a time, as its title is.
//
// Operations live in files by role: text_range.cpp (life, binding, copies),
// text_range_positions.cpp (bounds, endpoints, position strings),
// text_range_articles.cpp (articles and their lists), text_range_copy.cpp
// (copying and walking), text_range_text.cpp (output formats),
// text_range_move.cpp and text_range_position_info.cpp (units).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "core/com/component.h"
#include "core/unicode/ustring.h"
#include "resource/textrange/text_range_endpoint.h"

class CArticle;
class CCopyData;
class CParaList;
class CTitle;
class NameValueMap;
struct TextRangeElement;

namespace HvrUtil {
class IFromStartToEndFunctor;
}

namespace indexes {
class CArticleIndex;
}

namespace ResUtil {
class CStockDataTypes;
}

namespace SearchUtil {
class CArticleOffsetRange;
}

namespace KardoRes {

class CReferenceNavigator;
class ITextRangeResource;
struct SchemeEntry;

// Articles a range takes from elsewhere before reading them from the title:
// a display window lends the articles it has laid out.
class ITextRangeArticleSource {
 public:
  virtual ~ITextRangeArticleSource() = default;
  // Article n when the source holds it (the source keeps it), else null.
  virtual CArticle* LendArticle(std::uint32_t article) = 0;
  // Called with each article the range read itself.
  virtual void ArticleRead(CArticle& /*article*/) {}
  // Whether ArticleRead changes the article for the source (lays it out
  // with the source's display options). Such articles stay the range's:
  // the title's cache holds articles as any range reads them.
  virtual bool ShapesArticles() const { return false; }

 protected:
  ITextRangeArticleSource() = default;
  ITextRangeArticleSource(const ITextRangeArticleSource&) = default;
  ITextRangeArticleSource& operator=(const ITextRangeArticleSource&) = default;
};

class CKardoResourceTextRange final : public Component<CKardoResourceTextRange> {
 public:
  using Endpoint = CKardoResourceTextRangeEndpoint;

  // ResolveOffset's mode bits.
  static constexpr std::uint32_t kOffsetIsListPosition = 0x1;
  static constexpr std::uint32_t kEndOfRange = 0x2;
  // The most linear positions one GetText request writes.
  static constexpr std::int32_t kTextLengthCap = 131072;

  CKardoResourceTextRange();
  CKardoResourceTextRange(const CKardoResourceTextRange&) = delete;
  CKardoResourceTextRange& operator=(const CKardoResourceTextRange&) = delete;
  ~CKardoResourceTextRange() override;

  // --- Binding and copies (text_range.cpp) ---
  // Binds the range to the resource and its title (neither owned; both must
  // outlive the range) and sets the bounds from the title. A null one is
  // thrown as E_INVALIDARG.
  void Init(ITextRangeResource* resource, CTitle* title);
  // The links, the view, pop-up and stock-index flags and all four
  // endpoints; not the current article nor the cache flag.
  void CopyFrom(const CKardoResourceTextRange& other);
  // Whether the two resources give the same identifier; false when either
  // range is unbound.
  bool IsSameResource(const CKardoResourceTextRange& other) const;

  // --- Bounds and endpoints (text_range_positions.cpp) ---
  // Lower bound: the start of `first`; upper bound: the end of `last`.
  void SetBounds(std::int32_t firstArticle, std::int32_t lastArticle);
  void SetBoundsFromTitle();
  // The article holding the linear position and the offset in it; always
  // true.
  bool FindArticle(std::int32_t linear, std::uint32_t& article, std::int32_t& offset) const;
  // Fills the endpoint (a negative position: the upper bound) and clamps it
  // to the bounds, raw offset included.
  void SetPosition(std::int32_t linear, Endpoint& endpoint, std::int32_t rawOffset) const;
  // Sets one end; the other follows when the two would cross.
  void SetStart(std::int32_t linear, std::int32_t rawOffset = -1);
  void SetEnd(std::int32_t linear, std::int32_t rawOffset = -1);
  // The start's article and offset, and end minus start.
  void GetPosition(std::uint32_t& article, std::int32_t& offset, std::int32_t& length) const;
  // "HVR-AOL:" text of (start article, start offset, length).
  unicode::ustring FormatPosition() const;
  // FormatPosition as a new text the caller deletes with array delete;
  // E_OUTOFMEMORY or E_FAIL, and null, when it cannot be made.
  HRESULT GetPositionString(char16_t** text) const;
  // The start and end of the article holding the endpoint, clamped to the
  // bounds.
  std::pair<Endpoint, Endpoint> GetArticleExtent(const Endpoint& endpoint) const;
  // The stored linear positions, as they are.
  std::int32_t GetStartPosition() const { return start_.m_nLinear; }
  std::int32_t GetEndPosition() const { return end_.m_nLinear; }

  // --- Articles and lists (text_range_articles.cpp) ---
  // Makes article n current: the current one, else the cached one, else one
  // read from the title (and cached while the cache flag is set). False for
  // an unbound range, a number not below the article count, or an article
  // that cannot be read.
  bool LoadArticle(std::uint32_t article);
  // The list of an article offset and the position in it (-1 and no list
  // when no list holds it).
  void ResolveOffset(std::int32_t offset, const CArticle* article, std::uint32_t mode, std::int32_t& listPosition,
                     CParaList*& list) const;
  // The linear position of a list position (index position unless
  // `convert`); the flow variant names the header list by `headerList`.
  std::int32_t ListPositionToLinear(std::int32_t position, const CParaList* list, const CArticle* article,
                                    bool convert) const;
  std::int32_t ListPositionToLinear(std::int32_t position, bool headerList, const CArticle* article,
                                    bool convert) const;
  // As above, without the article's cumulative start.
  std::int32_t ListPositionToArticleOffset(std::int32_t position, const CParaList* list, const CArticle* article,
                                           bool convert) const;
  // The next (previous) paragraph list inside the bounds, loading its
  // article; false when none follows (precedes).
  bool NextArticleList(CParaList*& list);
  bool PrevArticleList(CParaList*& list);

  // --- Copying and walking (text_range_copy.cpp) ---
  // Writes the text between the endpoints into an open writer.
  void CopyRange(CCopyData& writer, const Endpoint& from, const Endpoint& to);
  // Runs the functor over the lists CopyRange would write.
  void WalkRange(const Endpoint& from, const Endpoint& to, HvrUtil::IFromStartToEndFunctor& functor);
  // The exact plain text between the endpoints, the writer's closing NUL
  // unit included.
  unicode::ustring GetPlainText(const Endpoint& from, const Endpoint& to);

  // --- Output formats (text_range_text.cpp) ---
  // The range's text in a named format or an option string, as a new text
  // the caller deletes with array delete. E_INVALIDARG for an option string
  // of another kind; failures of the writer or the walk are thrown.
  HRESULT GetText(const char16_t* format, char16_t** text);
  // The citation of the range in a style; none on this platform (E_FAIL,
  // `citation` untouched).
  HRESULT GetCitation(const unicode::ustring& style, unicode::ustring& citation) const;

  // --- Moving by units (text_range_move.cpp, text_range_position_info.cpp) ---
  // Moves the start (`end` kTextRangeStart) or the end by units named as
  // ParseIndexType reads them ("character", "word", "sr:bible:2", ...) with
  // a move kind of core/interfaces/resource_text_range.h; `moved` counts the
  // units crossed. E_INVALIDARG for an unknown unit (unless collapsing), a
  // kind outside 0 to 5 or a count in sentences; moves this platform does
  // not provide log the port notice and succeed without moving. Failures
  // inside give E_OUTOFMEMORY or E_FAIL.
  HRESULT Move(std::int32_t end, const char16_t* unit, std::int32_t kind, std::int32_t count, std::int32_t* moved);
  // Where the chosen end lies relative to the units (kTextRangeAt... codes;
  // 0 when the unit gives no answer).
  HRESULT GetPositionInfo(std::int32_t end, const char16_t* unit, std::int32_t* position);

  // --- Saved forms (text_range_persist.cpp, text_range_hints.cpp) ---
  // Save's forms.
  static constexpr int kSaveFull = 0;
  static constexpr int kSaveShort = 1;
  // The saved form: "pos", "popup", "id", then the short form's "view",
  // "startex", "endex" or the full form's version and text hints.
  unicode::ustring Save(int form);
  // Sets the range from a saved form or a bare "HVR-AOL:" position string;
  // false for a form of another resource or kind, or without a position.
  bool Restore(const unicode::ustring& text);
  // Restore of text from outside (pages, bookmarks, commands): null or a
  // damaged form sets nothing and answers false, never throws a file or
  // result error.
  bool RestoreFromText(const char16_t* text);
  // 0 when the string names a position of the title, else 1.
  int SetFromPositionString(const char16_t* position);
  // "pos", then the raw offsets "startex" and "endex".
  bool RestorePosition(const NameValueMap& map);
  // The shortest piece of `text` around `offset`, grown `steps` units at a
  // time in one direction until it occurs nowhere else, then once the other
  // way within [lower, upper]; `steps` comes back as the units grown in the
  // first direction.
  static unicode::ustring ExtractHint(std::u16string_view text, std::int32_t offset, std::int32_t& steps,
                                      bool forward, std::int32_t lower, std::int32_t upper);
  // Moves the endpoint to where the hint "<prefix>-hint" is found in its
  // article's text now: exactly, else with few edits. False when not found.
  bool ApplyHint(Endpoint& endpoint, const NameValueMap& map, const unicode::ustring& prefix, bool isEnd);
  // The saved form brought to the resource's current version, or empty.
  unicode::ustring UpdatePersisted(const unicode::ustring& text);

  // --- References (text_range_references.cpp) ---
  // The references of the data type that the range covers (one text for
  // the whole range with `single`); answers the list's length.
  std::uint32_t GetReferences(const unicode::ustring& name, std::uint32_t maximum, std::vector<unicode::ustring>& list,
                              bool single);
  std::uint32_t GetAllReferences(std::vector<unicode::ustring>& list);
  // 0 when the range now covers the reference, 1 when it cannot be placed.
  int FindReference(const unicode::ustring& text);
  void SetFromArticleOffsetRange(const SearchUtil::CArticleOffsetRange& range, bool contents);
  bool FindSchemeRecord(const unicode::ustring& name, SchemeEntry& record);

  // --- Fields and elements (text_range_elements.cpp) ---
  // The title's names of the fields the range touches, separated by spaces.
  unicode::ustring GetFieldNames();
  // The elements of the range, as a new array the caller owns with all it
  // points to; count 0 and null when there are none.
  HRESULT GetElements(const unicode::ustring& options, std::uint32_t& count, TextRangeElement*& elements);

  // --- State ---
  const Endpoint& GetStart() const { return start_; }
  const Endpoint& GetEnd() const { return end_; }
  const Endpoint& GetLowerBound() const { return lower_; }
  const Endpoint& GetUpperBound() const { return upper_; }
  // Whole endpoints, kept as given (no clamping, no reordering).
  void SetStartEndpoint(const Endpoint& endpoint) { start_ = endpoint; }
  void SetEndEndpoint(const Endpoint& endpoint) { end_ = endpoint; }
  CArticle* GetCurrentArticle() const { return article_; }
  ITextRangeResource* GetResource() const { return resource_; }
  CTitle* GetTitle() const { return title_; }
  indexes::CArticleIndex* GetArticleIndex() const { return articleIndex_; }
  CReferenceNavigator* GetReferenceNavigation() const { return navigation_; }
  ResUtil::CStockDataTypes* GetStockDataTypes() const { return stockDataTypes_; }
  bool GetViewFlag() const { return view_; }
  void SetViewFlag(bool view) { view_ = view; }
  bool GetPopupFlag() const { return popup_; }
  void SetPopupFlag(bool popup) { popup_ = popup; }
  bool HasStockIndex() const { return stockIndex_; }
  bool GetCacheFlag() const { return cache_; }
  void SetCacheFlag(bool cache) { cache_ = cache; }
  // Asked first by LoadArticle; null (the default) reads every article.
  // Not owned; must outlive the range or be unset first.
  void SetArticleSource(ITextRangeArticleSource* source) { source_ = source; }

  // The cumulative start (end) of an article, 0 without an article index.
  std::int32_t ArticleStart(std::uint32_t article) const;
  std::int32_t ArticleEnd(std::uint32_t article) const;

 private:
  // Resolves `from` in the current article and writes or walks the lists up
  // to `to`; `each` answers false to stop.
  template <class Each>
  void ForEachList(const Endpoint& from, const Endpoint& to, Each&& each);
  // A sum of positions held to the 32-bit range.
  static std::int32_t ClampLinear(std::int64_t linear);
  // The end moves to the end of the contents entry that holds the start.
  void MoveEndToContentsEntryEnd();

  // The title's article cache owns the current article, unless the cache
  // did not take it (the cache flag clear): then the range keeps it until
  // another article becomes current.
  CArticle* article_ = nullptr;
  std::unique_ptr<CArticle> uncachedArticle_;
  ITextRangeResource* resource_ = nullptr;  // not owned
  ITextRangeArticleSource* source_ = nullptr;  // not owned
  bool view_ = false;
  bool popup_ = false;
  bool stockIndex_ = false;
  bool cache_ = true;
  CTitle* title_ = nullptr;                          // not owned
  indexes::CArticleIndex* articleIndex_ = nullptr;   // the title's
  CReferenceNavigator* navigation_ = nullptr;        // the resource's, without a stock index
  ResUtil::CStockDataTypes* stockDataTypes_ = nullptr;  // the resource's, with one
  Endpoint start_;
  Endpoint end_;
  Endpoint lower_;
  Endpoint upper_;
};

}  // namespace KardoRes
