// CParaList: the paragraphs of an article's header or body, with running
// totals of positions and the marks gathered from its paragraphs. Paragraph
// list record (little-endian):
//
//   u16   (not interpreted)
//   u16   paragraph count n
//   u16   stored value          kept and copied into sub-lists
//   u32   total length          the list's length and index length
//   n x   paragraph entry       u16 kind, then its body (para.h)
//
// An entry of an unknown kind holds no paragraph and still counts. A record
// cut short throws io::OverrunError; the paragraphs read so far are freed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/collections/object.h"

class CDC;
class CDrawNesting;
class CFEdit;
struct CFormatChange;
class CHotSpot;
class CLString;
class ICopySink;
class CFormatList;
class CPara;
class CParaStyleTable;
class CRun;
class ITitle;
struct ExpandRequest;

namespace HvrUtil {
class IFromStartToEndFunctor;
}

namespace input {
class File;
}

namespace refs {
class CExtRef;
}

struct CPoint;
struct CRect;

class CParaList : public CObject {
 public:
  // Reads a list record; the list owns its paragraphs.
  CParaList(input::File& file, CFormatList* formats, CParaStyleTable* styles, ITitle* title, CFEdit* window,
            std::uint16_t loadOptions);
  // An empty list that owns what is appended to it.
  explicit CParaList(CFormatList* formats = nullptr, CParaStyleTable* styles = nullptr)
      : m_pFormats(formats), m_pStyles(styles) {}
  // The paragraphs of `source` from `first` (null: its first) up to, not
  // including, `end` (null: its last included). A shared sub-list leaves
  // them alive.
  CParaList(const CParaList& source, const CPara* first, const CPara* end, bool shared);
  CParaList(const CParaList&) = delete;
  CParaList& operator=(const CParaList&) = delete;
  ~CParaList() override;

  MFCObjectType GetObjectType() const override { return MFCObjectType::ParaList; }

  // Adds the paragraph at the end, with its lengths; a null one is dropped.
  void Append(std::unique_ptr<CPara> para);
  // Deletes the paragraphs it owns, empties the list, length 0.
  void RemoveAll();
  void SetSkipFloatPass(bool skip);
  void SetZoom(std::int32_t zoom);
  // The widest minimum width and the marks of the paragraphs.
  void RecalcFlags();
  // Adds the run before the first run of the first paragraph, or after the
  // last run of the last one; nothing for an empty list.
  void PrependRun(std::unique_ptr<CRun> run);
  void AppendRun(std::unique_ptr<CRun> run);

  // Walks [start, end) paragraph by paragraph; false when the functor stopped.
  bool WalkRange(std::int32_t start, std::int32_t end, HvrUtil::IFromStartToEndFunctor& functor, std::int32_t offset);
  // Every paragraph's runs from `start`, each paragraph's offset the lengths
  // (index lengths with `indexOnly`) of those before it.
  void GetRun(std::int32_t start, std::vector<CRun*>& runs, std::vector<std::int32_t>& starts, bool indexOnly) const;
  // Expands every paragraph with the display options, keeping the list's
  // length in step.
  void Expand(const ExpandRequest& request);
  // Line-break stretches and opportunities in list positions, asked of the
  // paragraph holding the position and then of its neighbours
  // (para_list_words.cpp). (0, 0) and -1 for an empty list.
  void ParseWordBreakSimple(std::int32_t position, std::int32_t& start, std::int32_t& end) const;
  std::int32_t GetStartOfNextWordSimple(std::int32_t position) const;
  std::int32_t GetStartOfPrevWordSimple(std::int32_t position) const;
  // --- Layout, drawing and format changes (para_list_layout.cpp) ---
  void CalcRunWidths(CDC* dc);
  // Lays every paragraph out at the width and marks joined borders. False
  // when a paragraph cannot be laid out or, with a non-zero limit, once the
  // height passes the limit. Afterwards the length leaves out the last
  // paragraph's end.
  bool Layout(CDC* dc, std::int32_t width, std::int32_t heightLimit);
  // Draws from `first` (null: the first paragraph), `skip` of it scrolled
  // above y, moved left by `scrollX`. False once a paragraph reached the
  // bottom of the clip.
  bool Draw(CDC* dc, std::int32_t x, std::int32_t y, CPara* first, std::int32_t skip, std::int32_t scrollX,
            const CRect* clip);
  // Inverts [from, to) in either order, in index positions with `index`.
  void Invert(CDC* dc, std::int32_t from, std::int32_t to, const CRect* clip, bool index);
  void ApplyFormat(CDC* dc, std::int32_t from, std::int32_t to, const CFormatChange& change);
  // Recounts every paragraph; the length becomes the sum of theirs.
  void RecalcLengths();

  // --- Joining lists (para_list_splice.cpp) ---
  // Moves every paragraph of `from` to the front or the back of this list;
  // `from` is left empty and this list owns them when `from` did. A list
  // that owns its paragraphs and one that does not can join only when this
  // one is empty; else nothing moves and the answer is false. Lengths and
  // height are the caller's to adjust.
  bool TakeParas(CParaList& from, bool atFront);
  // Deletes the paragraphs [first, first + count) (frees them when owned);
  // lengths and height are the caller's to adjust.
  void DeleteParas(std::size_t first, std::size_t count);
  // The place of the paragraph in the list; the count when it is not here.
  std::size_t IndexOf(const CPara* para) const;

  // --- Paragraphs, points and positions (para_list_positions.cpp) ---
  // Positions are list positions; points are measured from the top of
  // `first` (null: the first paragraph).
  // The paragraph holding the position; past the end the last one; null and
  // 0 for an empty list.
  CPara* GetParaAt(std::int32_t position, std::int32_t* start) const;
  // `base` plus the lengths before the paragraph; -1 when it is not here.
  std::int32_t GetParaStart(const CPara* para, std::int32_t base, bool index) const;
  // The heights before the paragraph (all of them when it is not here).
  std::int32_t GetParaTop(const CPara* para) const;
  // (0, -1) for a position in a paragraph above `first`.
  CPoint PointFromPosition(CDC* dc, CPara* first, std::int32_t position, std::int32_t* height, bool end) const;
  // As PointFromPosition; where the holder answers no line height, the next
  // paragraph with a height answers for its start, below the point.
  CPoint PointFromPositionSkipEmpty(CDC* dc, CPara* first, std::int32_t position, std::int32_t* height,
                                    bool end) const;
  std::int32_t PositionFromPoint(CDC* dc, CPara* first, std::int32_t x, std::int32_t y, bool* atLineEnd) const;
  // -1 unless the point is on a run.
  std::int32_t PositionFromPointInText(CDC* dc, CPara* first, std::int32_t x, std::int32_t y, CRun** run) const;
  CHotSpot* HotSpotFromPoint(CDC* dc, CPara* first, std::int32_t x, std::int32_t y) const;
  // Hands the point to the paragraph holding it when that has links.
  bool FindMarginReferences(CPara* first, CPoint point, void* collector, std::int32_t options) const;
  std::int32_t NonIndexToIndex(std::int32_t position) const;
  std::int32_t IndexToNonIndex(std::int32_t index, bool before) const;
  std::int32_t FindRun(const CRun* run) const;
  std::int32_t FindAnchor(const char* name) const;
  // Two passes over the paragraphs; -1 when neither finds the reference.
  std::int32_t FindReference(const refs::CExtRef* reference, bool flag) const;

  // --- Word steps (para_list_word_steps.cpp) ---
  // (0, 0) for an empty list.
  void GetWordAt(std::int32_t position, std::int32_t& start, std::int32_t& end, bool select) const;
  // The first word after the position, in this paragraph or a later one.
  void GetNextWord(std::int32_t position, std::int32_t& start, std::int32_t& end, CLString* text) const;
  // -1 when no word follows (precedes).
  std::int32_t GetStartOfNextWord(std::int32_t position) const;
  std::int32_t GetStartOfPrevWord(std::int32_t position) const;
  std::int32_t MoveForwardWords(std::int32_t position, std::int32_t count) const;
  std::int32_t MoveBackWords(std::int32_t position, std::int32_t count) const;

  // Writes list positions [start, end) (swapped when reversed), paragraph by
  // paragraph with the framing of the sink's form (para_copy.cpp).
  void CopyRange(std::int32_t start, std::int32_t end, ICopySink& sink) const;
  // Asks the paragraph holding the position the same edit query; answers 0.
  std::int32_t QueryEditAt(std::int32_t position);
  // The last paragraph of text, inside tables; null for an empty list.
  CPara* GetLastTextPara() const;
  // Whether reading goes on past the list: its first paragraph has a header
  // style.
  bool LastParaFlowsOn() const;

  std::size_t GetCount() const { return paras_.size(); }
  CPara* GetAt(std::size_t i) const { return paras_[i]; }
  const std::vector<CPara*>& GetParas() const { return paras_; }
  bool OwnsParas() const { return m_bOwnsParas; }
  bool GetSkipFloatPass() const { return m_bSkipFloatPass; }
  std::int32_t GetZoom() const { return m_nZoom; }
  CFormatList* GetFormats() const { return m_pFormats; }
  CParaStyleTable* GetStyles() const { return m_pStyles; }

  std::uint16_t m_wStored = 0;
  std::int32_t m_nWidth = 0;
  std::int32_t m_nHeight = 0;
  std::int32_t m_nLength = 0;
  std::int32_t m_nIndexLength = 0;
  std::int32_t m_nOriginX = 0;
  std::int32_t m_nOriginY = 0;
  bool m_bHasEmbedded = false;
  std::int32_t m_nMaxWidth = 0;
  CDrawNesting* m_pNesting = nullptr;
  bool m_bMarkup6 = false;
  bool m_bMarkup7 = false;

 private:
  // The paragraph holding y, from `first` on (tops from its top), with its
  // list start and its top; null when none does.
  struct ParaAtY {
    CPara* para = nullptr;
    std::int64_t start = 0;
    std::int64_t top = 0;
  };
  ParaAtY paraAtY(CPara* first, std::int32_t y) const;

  std::int32_t m_nZoom = 100;
  bool m_bSkipFloatPass = false;
  // Owned when m_bOwnsParas; a sub-list shares its source's.
  std::vector<CPara*> paras_;
  CFormatList* m_pFormats = nullptr;
  CParaStyleTable* m_pStyles = nullptr;
  bool m_bOwnsParas = true;
};
