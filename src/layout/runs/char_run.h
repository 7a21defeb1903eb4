// CCharRun: a stretch of text in one character format and one language, the
// most common run of an article. Records, after the type code:
//
//   type 18 (compact)
//     u16   count                 stored character count
//     u8    character set, then count units: 0xF0 UTF-16 units, else bytes
//           of that 8-bit set; the text is in language 1033
//     u8    format number
//
//   types 17 and 19
//     common header               flags and link (run.h)
//     u32   field mask            type 19 only
//     u16   count
//     u16   language              257-263, 1800, 1809-1814, 1824, 1825 read
//                                 as 1033
//     text  as for type 18        only when count > 0
//     u16   format number
//
// The text passes through the title's text options (7 without a title). A
// format number without a format gives the default format.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "layout/runs/run.h"
#include "text/lstring/lstring.h"

class CFormat;
class CFormatList;
class ITitle;

class CCharRun : public CRun {
 public:
  static constexpr std::uint16_t kType17 = 17;
  static constexpr std::uint16_t kCompactType = 18;
  static constexpr std::uint16_t kFieldsType = 19;

  // Reads the record of the type; `state` is the paragraph's. Record errors
  // pass to the caller.
  CCharRun(input::File& file, std::uint16_t type, CFormatList* formats, ITitle* title, std::uint16_t state);
  // A null format stands for the default format.
  CCharRun(const CLString& text, CFormat* format, std::uint16_t flags, std::uint16_t state, std::uint32_t fields);
  CCharRun(int languageId, const char16_t* text, int count, CFormat* format, std::uint16_t flags, std::uint16_t state,
           std::uint32_t fields);
  CCharRun(CFormat* format, std::uint16_t flags, std::uint16_t state, std::uint32_t fields);
  ~CCharRun() override;

  MFCObjectType GetObjectType() const override { return MFCObjectType::CharRun; }

  std::int32_t GetAscent() const override;
  std::int32_t GetDescent() const override;
  void Measure(CDC* dc) override;
  bool HasText() const override { return true; }
  std::unique_ptr<CRun> BreakWithinWidth(CDC* dc, std::int32_t width) override;
  std::unique_ptr<CRun> BreakAnywhereWithinWidth(CDC* dc, std::int32_t width) override;
  std::unique_ptr<CRun> SplitAt(CDC* dc, std::int32_t position) override;
  std::unique_ptr<CRun> SplitOffLastWord(CDC* dc) override;
  bool CanBreakBefore() const override;
  bool CanBreakAfter() const override;
  bool Draw(CDC* dc, std::int32_t x, std::int32_t y, std::int32_t ascent, std::int32_t descent) override;
  void Copy(ICopySink& sink, std::int32_t start, std::int32_t count) override;
  // count -1: to the end.
  void DeleteRange(CDC* dc, std::int32_t start, std::int32_t count) override;
  std::int32_t PositionToX(CDC* dc, std::int32_t position) override;
  std::int32_t XToNearestPosition(CDC* dc, std::int32_t x) override;
  std::int32_t XToPosition(CDC* dc, std::int32_t x) override;
  std::int32_t GetLength() const override { return m_nLen; }

  // The width of the first n positions; a line-break position has none.
  std::int32_t GetPrefixWidth(CDC* dc, std::int32_t n) const;
  // Moves the characters from `position` on into a new run (null when the
  // position is at or past the end); the caller inserts it after this one.
  // With a context both runs are measured again.
  std::unique_ptr<CCharRun> SplitOff(CDC* dc, std::int32_t position);
  // Appends another text run (false, and nothing done, for other kinds).
  // Its links land at this run's old position count with `withOffsets`.
  // The caller deletes the other run.
  bool Absorb(CRun& other, bool withOffsets);
  // Takes back the text a line break split off: appends the tail's text and
  // its split mark; flags, state and links stay this run's. Not measured.
  void JoinSplitTail(const CCharRun& tail);

  const CLString& GetText() const { return m_LString; }
  void SetTextLanguage(int languageId) { m_LString.SetLanguage(languageId); }
  CFormat* GetFormat() const { return m_pFormat; }
  void SetFormat(CFormat* format);
  bool IsSplit() const { return m_bSplit != 0; }
  // Whether the format's font stands on its side (escapement 900 or 2700).
  bool IsVertical() const;

 private:
  void readRecord(input::File& file, std::uint16_t type, CFormatList* formats, ITitle* title);
  // The run's length by RN_STATIC.
  std::int32_t copyLength() const;
  // The text of a copy range, Hebrew points dropped as the flags ask.
  void writeText(ICopySink& sink, std::u16string text) const;

  CLString m_LString;
  CFormat* m_pFormat = nullptr;
  std::int32_t m_nLen = 0;
  std::uint8_t m_bSplit = 0;
  // The format's metrics as the last measuring found them: measuring a
  // later paragraph clears the format's own, and lines are built without a
  // context to fill them again.
  std::int32_t m_nMeasuredAscent = 0;
  std::int32_t m_nMeasuredDescent = 0;
};
