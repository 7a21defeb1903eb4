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

class CDrawNesting;
class CFEdit;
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

class CParaList : public CObject {
 public:
  // Reads a list record; the list owns its paragraphs.
  CParaList(input::File& file, CFormatList* formats, CParaStyleTable* styles, ITitle* title, CFEdit* window,
            std::uint16_t loadOptions);
  // The paragraphs of `source` from `first` (null: its first) up to, not
  // including, `end` (null: its last included). A shared sub-list leaves
  // them alive.
  CParaList(const CParaList& source, const CPara* first, const CPara* end, bool shared);
  CParaList(const CParaList&) = delete;
  CParaList& operator=(const CParaList&) = delete;
  ~CParaList() override;

  MFCObjectType GetObjectType() const override { return MFCObjectType::ParaList; }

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
  // Writes list positions [start, end) (swapped when reversed), paragraph by
  // paragraph with the framing of the sink's form (para_copy.cpp).
  void CopyRange(std::int32_t start, std::int32_t end, ICopySink& sink) const;
  // Asks the paragraph holding the position to insert text; answers 0.
  std::int32_t InsertText(std::int32_t position);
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
  std::int32_t m_nZoom = 100;
  bool m_bSkipFloatPass = false;
  // Owned when m_bOwnsParas; a sub-list shares its source's.
  std::vector<CPara*> paras_;
  CFormatList* m_pFormats = nullptr;
  CParaStyleTable* m_pStyles = nullptr;
  bool m_bOwnsParas = true;
};
