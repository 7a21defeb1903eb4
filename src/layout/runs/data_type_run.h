// CDataTypeRun: an invisible run that puts one data-type reference ("name.value",
// such as "bible.1.2.3" or "strongs.G3056") at a place in a paragraph, for
// the display options and for reference marks in copied text. It has no
// width and no positions of its own. Record, after the type code (no common
// header, no link):
//
//   u16   flags
//   u16   options        0x0001: a reference of the second kind
//   u32   length n       text bytes
//   n+1   the text and its stored zero byte
//
// A length the bytes left cannot hold is refused before anything is sized.
#pragma once

#include <cstdint>
#include <memory>

#include "layout/runs/run.h"

class CDataTypeReference;
class ITitle;

class CDataTypeRun : public CRun {
 public:
  static constexpr std::uint16_t kSecondKind = 0x0001;

  CDataTypeRun();
  ~CDataTypeRun() override;

  MFCObjectType GetObjectType() const override { return MFCObjectType::DataTypeRun; }
  void Measure(CDC* dc) override;
  bool Draw(CDC* dc, std::int32_t x, std::int32_t y, std::int32_t ascent, std::int32_t descent) override;
  void Copy(ICopySink& sink, std::int32_t start, std::int32_t count) override;

  // Clears the run back to how it was built.
  void Reset();
  // Reads the record; false when the reference text is refused (no '.', or
  // a space before the first one). Record errors pass to the caller.
  bool Read(input::File& file, ITitle* title);

  std::uint16_t GetOptions() const { return m_wOptions; }
  // Null until a record has been read; owned by the run.
  const CDataTypeReference* GetReference() const { return m_pReference.get(); }

 private:
  std::uint16_t m_wOptions = 0;
  std::unique_ptr<CDataTypeReference> m_pReference;
};
