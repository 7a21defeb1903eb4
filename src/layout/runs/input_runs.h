// Two run kinds that hold a place in the text without drawing anything; each
// is one position wide and keeps the texts it was read with, which nothing
// reads.
//
// CDynamicInsertRun (record type 1281): u16 flags, u16 format index, then
// three texts of a u16 byte count and its bytes. It marks where text is put
// in when the article is shown, and writes nothing when copied.
//
// CInputRun (record type 1025): u16 flags, u16 rows, u16 size, u16 format
// index, then two texts of a u16 unit count and its 16-bit units. It keeps
// the room of an input field: `size` characters wide, or 80 characters over
// `rows` lines when the size is 0. Copied, it stands as a space (a
// non-breaking one in HTML).
//
// A record cut short throws io::OverrunError. A format index past the
// title's list takes the default format.
#pragma once

#include <cstdint>
#include <string>

#include "core/unicode/ustring.h"
#include "layout/runs/run.h"

class CFormat;
class CFormatList;

class CDynamicInsertRun : public CRun {
 public:
  CDynamicInsertRun(input::File& file, CFormatList* formats);

  // The base kind: the paragraph's measuring passes over it.
  MFCObjectType GetObjectType() const override { return MFCObjectType::Run; }
  std::int32_t GetAscent() const override;
  std::int32_t GetDescent() const override;
  // The size of "M" in the run's font; nothing when hidden.
  void Measure(CDC* dc) override;
  bool Draw(CDC*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { return true; }
  void Copy(ICopySink&, std::int32_t, std::int32_t) override {}
  std::int32_t GetLength() const override { return 1; }

  const std::string& GetText(int n) const { return m_texts[n]; }
  CFormat* GetFormat() const { return m_pFormat; }

 private:
  std::string m_texts[3];
  CFormat* m_pFormat = nullptr;
};

class CInputRun : public CRun {
 public:
  CInputRun(input::File& file, CFormatList* formats);

  MFCObjectType GetObjectType() const override { return MFCObjectType::InputRun; }
  // The field's metrics; 0 while the run is hidden.
  std::int32_t GetAscent() const override { return IsVisible() ? m_nAscent : 0; }
  std::int32_t GetDescent() const override { return IsVisible() ? m_nDescent : 0; }
  void Measure(CDC* dc) override;
  bool Draw(CDC*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { return true; }
  void Copy(ICopySink& sink, std::int32_t start, std::int32_t count) override;
  std::int32_t GetLength() const override { return 1; }

  const unicode::ustring& GetText(int n) const { return m_texts[n]; }
  std::uint16_t GetRows() const { return m_wRows; }
  std::uint16_t GetSize() const { return m_wSize; }
  CFormat* GetFormat() const { return m_pFormat; }

 private:
  void computeMetrics(CDC* dc);

  unicode::ustring m_texts[2];
  std::uint16_t m_wRows = 0;
  std::uint16_t m_wSize = 0;
  CFormat* m_pFormat = nullptr;
  std::int32_t m_nAscent = 0;
  std::int32_t m_nDescent = 0;
};
