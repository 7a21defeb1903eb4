// CMiniParaList: the paragraphs of a table cell, as one paragraph that hands
// every request to its children with the patterns of the paragraph list.
// Its own length, index length and height are the children's sums. Cell list
// record (little-endian):
//
//   paragraph record          its own paragraph, as a kind 1 body (para.h)
//   u16   (not interpreted)
//   u16   child count n
//   n x   paragraph record    without a kind; each gets an end run
//
// A child count the bytes left cannot hold is a corrupt record
// (ArticleRecordError); a record cut short throws io::OverrunError. Nothing
// read is kept either way.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "layout/article/para.h"

class CMiniParaList : public CPara {
 public:
  CMiniParaList(input::File& file, CParaStyleTable* styles, CFormatList* formats, ITitle* title, CFEdit* window,
                std::uint16_t state);
  // An empty cell list, for building in code.
  explicit CMiniParaList(CFormatList* formats = nullptr);
  ~CMiniParaList() override;

  MFCObjectType GetObjectType() const override { return MFCObjectType::MiniParaList; }

  // Takes the child at the end, adding its lengths to the cell list's; a
  // null child is dropped.
  void AddChild(std::unique_ptr<CPara> child);
  std::size_t GetChildCount() const { return children_.size(); }
  CPara* GetChild(std::size_t i) const { return children_[i].get(); }

  void CalcRunWidths(CDC* dc) override;
  // Every child at the width; the minimum width stays 0. Always true.
  bool Layout(CDC* dc, std::int32_t width) override;
  bool Draw(CDC* dc, std::int32_t x, std::int32_t y, std::int32_t skip, const CRect* clip) override;
  CPoint PointFromPosition(CDC* dc, std::int32_t position, std::int32_t* height, bool end) override;
  std::int32_t PositionFromPoint(CDC* dc, std::int32_t x, std::int32_t y, bool* inside) override;
  std::int32_t PositionFromPointInText(CDC* dc, std::int32_t x, std::int32_t y, CRun** run) override;
  std::int32_t LineEnd(std::int32_t position, const CLine* line) const override;
  std::int32_t LineStart(std::int32_t position, const CLine* line) const override;
  // Each child is inverted in raw positions, also when the range is counted
  // in index positions.
  void Invert(CDC* dc, std::int32_t start, std::int32_t end, const CRect* clip, bool index) override;
  CHotSpot* HotSpotFromPoint(CDC* dc, std::int32_t x, std::int32_t y) override;
  std::int32_t FindMarginReferences(CPoint point, void* collector, std::int32_t options) override;
  std::int32_t ScanToPosition(std::int32_t position) override;
  std::int32_t ScanToPositionB(std::int32_t position) override;
  std::int32_t FindRun(const CRun* run) const override;
  std::int32_t FindAnchor(const char* name) override;
  std::int32_t FindValue(std::int32_t value) override;
  std::int32_t FindValueBackward(std::int32_t value, std::int32_t position, bool flag) override;
  std::int32_t FindValueForward(std::int32_t value, std::int32_t position, bool flag) override;
  std::int32_t FindReference(const refs::CExtRef* reference, bool flag, bool firstPass) override;
  std::int32_t TestRange(std::int32_t first, std::int32_t second, std::uint8_t* out) override;
  void SetAtPosition(std::int32_t position, std::int32_t value) override;
  void VisitAll(std::int32_t a, std::int32_t b, std::int32_t offset) override;
  void NotifyAll(std::int32_t a, std::int32_t b) override;
  std::int32_t InsertAtIndex(CDC* dc, std::int32_t index, std::int32_t value) override;

  // Word operations: the child holding the position answers; without one
  // the outputs stay as they are.
  void FindWordAt(std::int32_t position, std::int32_t& start, std::int32_t& end) override;
  bool GetWordAt(std::int32_t position, std::int32_t& start, std::int32_t& end, bool select) override;
  void GetNextWord(std::int32_t position, std::int32_t& start, std::int32_t& end, CLString* text) override;
  void GetPrevWord(std::int32_t position, std::int32_t& start, std::int32_t& end) override;
  // Never beyond the cell list's length; -1 when no child answers.
  void GetStartOfNextWord(std::int32_t position, std::int32_t& start) override;
  void GetStartOfPrevWord(std::int32_t position, std::int32_t& start) override;
  void ParseWordBreakSimple(std::int32_t position, std::int32_t& start, std::int32_t& end) override;
  std::int32_t GetStartOfNextWordSimple(std::int32_t position) override;
  std::int32_t GetStartOfPrevWordSimple(std::int32_t position) override;

  void Expand(const ExpandRequest& request) override;
  void ApplyFormat(CDC* dc, std::int32_t start, std::int32_t end, const CFormatChange& change) override;
  void ApplyFormatRange(CDC* dc, std::int32_t start, std::int32_t end, const CFormatChange& change) override;
  // Both lengths become the sum of the children's.
  void RecalcLengths() override;

  // Output and editing: each child gets its part of the range, or the child
  // holding the position answers.
  // Children wholly inside the range are written whole; HTML frames them.
  void Copy(std::int32_t start, std::int32_t end, ICopySink& sink) override;
  // The cell list's length follows its children's.
  void DeleteRange(CDC* dc, std::int32_t start, std::int32_t end, std::int32_t& repaint, bool keep,
                   std::vector<std::unique_ptr<CRun>>* kept) override;
  std::int32_t FormatRange(std::int32_t start, std::int32_t end, std::int32_t value) override;
  // 0 when no child holds the position; no port notice of its own.
  std::int32_t QueryEditAt(std::int32_t position) override;
  std::int32_t EditQueryA() override { return 0; }
  std::int32_t EditQueryB() override { return 0; }
  void EditAtPositionA(std::int32_t a, std::int32_t position) override;
  void EditAtPositionB(std::int32_t a, std::int32_t position) override;
  void EditAtPositionC(std::int32_t a, std::int32_t position) override;
  void RangeOperation(CDC* dc, std::int32_t start, std::int32_t end, std::int32_t a, std::int32_t b) override;
  std::int32_t IndexToNonIndex(std::int32_t index, bool before) const override;
  std::int32_t NonIndexToIndex(std::int32_t raw) const override;
  void GetRun(std::int32_t start, std::vector<CRun*>& runs, std::vector<std::int32_t>& starts, std::int32_t offset,
              bool indexOnly) const override;
  std::int32_t FindMarkForward(std::int32_t position, const char* name, std::string& text) const override;
  std::int32_t FindMarkBackward(std::int32_t position, const char* name, std::string& text) const override;
  bool WalkRange(std::int32_t start, std::int32_t end, HvrUtil::IFromStartToEndFunctor& functor,
                 std::int32_t offset) override;
  // The last child's last paragraph of text; null without children.
  CPara* GetLastTextPara() override;

 private:
  struct Holder {
    CPara* child = nullptr;  // null: no child holds it
    std::size_t index = 0;
    std::int64_t start = 0;
    std::int64_t top = 0;
  };
  // The child holding a position: the last one, at the total length and
  // height, past the end.
  Holder holderOf(std::int32_t position) const;
  Holder holderOfY(std::int32_t y) const;
  // The first child whose end passes `reaches` (end position, bottom).
  template <typename Reaches>
  Holder firstReaching(Reaches reaches) const;
  // The first child answering other than -1, its answer shifted by its start.
  template <typename Ask>
  std::int32_t firstFound(Ask ask) const;
  // Each child up to the one holding the position; the last non-zero answer.
  template <typename Ask>
  std::int32_t lastNonZeroUpTo(std::int32_t position, Ask ask);
  // The child holding the position, then each later one asked with -1,
  // until one answers other than -1; -1 when none does.
  template <typename Ask>
  std::int32_t askForward(std::int32_t position, Ask ask) const;
  // The last child starting at or before the position, then each earlier
  // one asked with -1; -1 when none answers.
  template <typename Ask>
  std::int32_t askBackward(std::int32_t position, Ask ask) const;
  // Takes the children's sums of height, length and index length, and their
  // link and dirty marks.
  void sumChildren();
  // Hands each child its part of [start, end) (over index lengths with
  // `index`), re-reading its length after the call.
  template <typename Call>
  void forRange(std::int32_t start, std::int32_t end, bool index, Call call);

  std::vector<std::unique_ptr<CPara>> children_;
};
