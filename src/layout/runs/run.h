// CRun: the base of every run of a paragraph (text, tab, picture, mark,
// data-type reference, interlinear stack, ...). It holds what every run has:
// its flags, the named text fields it belongs to, its links, its measured
// size and its markup, and the virtual operations through which a paragraph
// measures, breaks, draws, hit-tests, edits and copies runs of any kind.
//
// Common run header (after the type code; little-endian), read by the
// constructors of the kinds that have one:
//
//   u16   flags
//   u16   link length L: 0 no link; 0xF00D an extended link block follows;
//         otherwise L bytes of link text
//
// Extended link block:
//
//   u16   parts P            0 ends the block
//   u16   version V          0 ends the block
//   u16   link count N       when P has 0x0001
//   N x   (i16 n, n bytes)   links over the whole run
//   u16   number count M     when P has 0x0002; 0 ends the block
//   M x   u32                link numbers (indexes into the title's link table)
//
// A negative n, or an N or M the bytes left cannot hold, throws
// ArticleRecordError; a record cut short throws io::OverrunError.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/collections/object.h"
#include "layout/winsys/geometry.h"

class CDC;
class CHotSpot;
class ICopySink;

namespace HvrUtil {
class IRunVisitor;
}

namespace input {
class File;
}

class CRun : public CObject {
 public:
  // Bits of the flags word.
  static constexpr std::uint16_t kLink = 0x0001;
  static constexpr std::uint16_t kFootnoteLink = 0x0002;
  static constexpr std::uint16_t RN_STATIC = 0x0008;
  static constexpr std::uint16_t kRightToLeft = 0x0010;
  static constexpr std::uint16_t kLineBreak = 0x0020;  // one position before the content
  static constexpr std::uint16_t kOwnHotSpots = 0x0040;
  static constexpr std::uint16_t kHidden = 0x0080;
  static constexpr std::uint16_t kFootnoteLinkAlt = 0x0100;  // as kFootnoteLink
  static constexpr std::uint16_t kMergeWithPrevious = 0x0200;
  static constexpr std::uint16_t kHidable = 0x2000;  // left out by CD_SKIP_FLAGGED_RUNS
  static constexpr std::uint16_t kHidableOnRead = 0x4000;  // a text run read with it is kHidable
  static constexpr std::uint16_t kBibleText = 0x8000;
  // The flag bits paragraph code tests together.
  static constexpr std::uint16_t kMarkedFlags = 0xD15C;

  // Bits of the state word.
  static constexpr std::uint16_t kNotIndexed = 0x0001;
  static constexpr std::uint16_t kStateHidden = 0x0002;
  static constexpr std::uint16_t kOutputOnRequest = 0x0004;
  static constexpr std::uint16_t kInserted = 0x0008;
  static constexpr std::uint16_t kGroupStart = 0x0010;
  static constexpr std::uint16_t kRightToLeftParagraph = 0x0020;
  static constexpr std::uint16_t kMerged = 0x0040;
  static constexpr std::uint16_t kLinkRun = 0x0080;
  static constexpr std::uint16_t kBreakHeight = 0x0100;
  static constexpr std::uint16_t kDisplayStack = 0x0400;
  static constexpr std::uint16_t kKeepWithNext = 0x0800;
  static constexpr std::uint16_t kInsertedValue = 0x1000;
  static constexpr std::uint16_t kNoPositions = 0x2000;
  static constexpr std::uint16_t kGroupFirst = 0x4000;
  static constexpr std::uint16_t kGroupLast = 0x8000;
  // Any of these makes a run that index positions leave out.
  static constexpr std::uint16_t kNonIndex = 0x018D;

  // A link over part of the run; start and count -1 cover the whole run.
  struct LinkSpan {
    std::string text;
    std::int32_t start = -1;
    std::int32_t count = -1;
  };

  CRun() = default;
  CRun(const CRun&) = delete;
  CRun& operator=(const CRun&) = delete;
  ~CRun() override = default;

  MFCObjectType GetObjectType() const override { return MFCObjectType::Run; }

  // --- Operations each kind may override ---
  virtual std::int32_t GetAscent() const;
  virtual std::int32_t GetDescent() const { return 0; }
  virtual void Measure(CDC* dc);
  virtual bool HasText() const { return false; }
  // The split-off rest, which the caller inserts after this run; null when
  // the run cannot be broken there.
  virtual std::unique_ptr<CRun> BreakWithinWidth(CDC* dc, std::int32_t width);
  virtual std::unique_ptr<CRun> BreakAnywhereWithinWidth(CDC* dc, std::int32_t width);
  virtual std::unique_ptr<CRun> SplitAt(CDC* dc, std::int32_t position);
  virtual std::unique_ptr<CRun> SplitOffLastWord(CDC* dc);
  virtual bool CanBreakBefore() const { return true; }
  virtual bool CanBreakAfter() const { return true; }
  // x and y: the content's left and the baseline. False stops the line.
  virtual bool Draw(CDC* dc, std::int32_t x, std::int32_t y, std::int32_t ascent, std::int32_t descent);
  // Writes `count` positions from `start`; the base writes the line break.
  virtual void Copy(ICopySink& sink, std::int32_t start, std::int32_t count);
  virtual void DeleteRange(CDC* dc, std::int32_t start, std::int32_t count);
  virtual std::int32_t PositionToX(CDC* dc, std::int32_t position);
  virtual std::int32_t XToNearestPosition(CDC* dc, std::int32_t x);
  virtual std::int32_t XToPosition(CDC* dc, std::int32_t x);
  // The positions of the run's own content.
  virtual std::int32_t GetLength() const { return 0; }
  virtual CHotSpot* HitTestHotSpot(std::int32_t x, std::int32_t y);
  virtual std::int32_t GetHotSpotCount() const { return 0; }
  virtual CHotSpot* GetHotSpot(std::int32_t index);
  virtual bool Accept(HvrUtil::IRunVisitor& visitor, std::int32_t start, std::int32_t end, std::int32_t offset);

  // --- Positions and size ---
  // 0 with state kNoPositions, else the content plus the line break.
  std::int32_t GetPositionCount() const;
  bool IsHidden() const { return (m_wFlags & kHidden) != 0 || (m_wState & kStateHidden) != 0; }
  bool IsVisible() const { return !IsHidden(); }
  std::int32_t GetTotalWidth() const;
  // Whether a copy into the sink writes this run; `force` lets a hidden run
  // through the flag test.
  bool IsCopied(const ICopySink& sink, bool force) const;

  // --- Flags and state ---
  std::uint16_t GetFlags() const { return m_wFlags; }
  void SetFlags(std::uint16_t flags) { m_wFlags = flags; }
  std::uint16_t GetState() const { return m_wState; }
  void SetState(std::uint16_t state) { m_wState = state; }
  std::uint32_t GetFields() const { return m_dwFields; }
  void SetFields(std::uint32_t fields) { m_dwFields = fields; }

  bool HasLink() const { return (m_wFlags & kLink) != 0; }
  bool IsFootnoteLink() const { return (m_wFlags & kFootnoteLink) != 0; }
  bool IsFootnoteLinkAlt() const { return (m_wFlags & kFootnoteLinkAlt) != 0; }
  bool IsRightToLeft() const { return (m_wFlags & kRightToLeft) != 0; }
  // A hidden run reports no line break.
  bool HasLineBreak() const { return (m_wFlags & (kLineBreak | kHidden)) == kLineBreak; }
  void SetLineBreak(bool on) { setBit(m_wFlags, kLineBreak, on); }
  bool HasOwnHotSpots() const { return (m_wFlags & kOwnHotSpots) != 0; }
  bool IsBibleText() const { return (m_wFlags & kBibleText) != 0; }
  bool HasMarkedFlags() const { return (m_wFlags & kMarkedFlags) != 0; }

  bool IsNotIndexed() const { return (m_wState & kNotIndexed) != 0; }
  bool IsStateHidden() const { return (m_wState & kStateHidden) != 0; }
  void SetStateHidden(bool on) { setBit(m_wState, kStateHidden, on); }
  bool IsOutputOnRequest() const { return (m_wState & kOutputOnRequest) != 0; }
  bool IsInserted() const { return (m_wState & kInserted) != 0; }
  void SetInserted(bool on) { setBit(m_wState, kInserted, on); }
  bool IsGroupStart() const { return (m_wState & kGroupStart) != 0; }
  bool IsLinkRun() const { return (m_wState & kLinkRun) != 0; }
  bool IsNonIndex() const { return (m_wState & kNonIndex) != 0; }

  std::int32_t GetLayoutValue() const { return m_nLayoutValue; }
  void SetLayoutValue(std::int32_t value) { m_nLayoutValue = value; }
  std::int32_t GetMarkupIndex() const { return m_nMarkupIndex; }
  void SetMarkupIndex(std::int32_t index) { m_nMarkupIndex = index; }
  std::int32_t GetWidth() const { return m_nWidth; }
  void SetWidth(std::int32_t width) { m_nWidth = width; }
  std::int32_t GetHeight() const { return m_nHeight; }
  void SetHeight(std::int32_t height) { m_nHeight = height; }
  std::int32_t GetLeadWidth() const { return m_nLeadWidth; }
  void SetLeadWidth(std::int32_t width) { m_nLeadWidth = width; }
  std::int32_t GetTrailWidth() const { return m_nTrailWidth; }
  void SetTrailWidth(std::int32_t width) { m_nTrailWidth = width; }
  CRun* GetParentRun() const { return m_pParentRun; }
  // A run never contains itself: passing this run stores null.
  void SetParentRun(CRun* run) { m_pParentRun = run != this ? run : nullptr; }

  // --- Links ---
  // The single link; null when there is none.
  const char* GetLink() const { return m_pszLink ? m_pszLink->c_str() : nullptr; }
  // Replaces the single link; a length of -1 runs to the NUL. A non-empty
  // text sets kLink, an empty or null one clears it.
  void SetLink(const char* text, std::int32_t length = -1);
  const std::vector<LinkSpan>& GetLinkSpans() const { return m_linkSpans; }
  void SetLinkSpans(std::vector<LinkSpan> spans) { m_linkSpans = std::move(spans); }
  const std::vector<std::uint32_t>& GetLinkIds() const { return m_linkIds; }
  void SetLinkIds(std::vector<std::uint32_t> ids) { m_linkIds = std::move(ids); }
  // Appends a link over part of the run; an empty text is ignored. A single
  // link met without a list first becomes the list's first entry.
  void AddLinkSpan(const char* text, std::int32_t start, std::int32_t count);
  // Takes the links of a run this one absorbs; `offset` is this run's
  // position count before the merge, or -1. False when the other run has
  // neither a single link nor a list.
  bool AppendLinks(const CRun& other, std::int32_t offset);
  // Replaces every link with copies of the other run's, list entries
  // covering the whole run.
  void CopyLinks(const CRun& other);
  // -2 for null; else -1, 0 or 1: a run with a list after one without, lists
  // by size then text by text, then the single links (none first).
  int CompareLinks(const CRun* other) const;

  // The hot spot under (x, y): the run's own for kOwnHotSpots, else for a
  // link run the shared link hot spot, filled with `rect` and the run. The
  // shared one is valid until the next such hit test. Null for a null run.
  static CHotSpot* HitTest(CRun* run, std::int32_t x, std::int32_t y, const CRect& rect);
  // Whether the hot spot is the shared link hot spot that HitTest fills.
  static bool IsSharedLinkHotSpot(const CHotSpot* hotSpot);

 protected:
  // Reads the common header (table above); state and fields become 0.
  void ReadHeader(input::File& file);
  // The line break of kLineBreak in the sink's form, at the first position.
  void WriteLineBreak(ICopySink& sink, std::int32_t start) const;

  std::uint16_t m_wFlags = 0;
  std::uint32_t m_dwFields = 0;
  std::uint16_t m_wState = 0;
  std::int32_t m_nLayoutValue = 0;
  std::int32_t m_nWidth = 0;
  std::int32_t m_nHeight = 0;
  std::int32_t m_nLeadWidth = 0;
  std::int32_t m_nTrailWidth = 0;
  std::int32_t m_nMarkupIndex = -1;

 private:
  static void setBit(std::uint16_t& word, std::uint16_t bit, bool on) {
    word = static_cast<std::uint16_t>(on ? word | bit : word & ~bit);
  }
  void readLinkBlock(input::File& file);

  std::optional<std::string> m_pszLink;
  std::vector<LinkSpan> m_linkSpans;
  std::vector<std::uint32_t> m_linkIds;
  CRun* m_pParentRun = nullptr;
};
