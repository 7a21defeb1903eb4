// CDocumentLevelRun (type 769): a run kept for its document-level value; it
// occupies no positions, measures and writes nothing. Record after the type
// code: u16 flags, u32 value, one byte (non-zero: true); no link.
#pragma once

#include <cstdint>

#include "layout/runs/run.h"

class ITitle;

class CDocumentLevelRun : public CRun {
 public:
  static constexpr std::int16_t kRunType = 769;

  CDocumentLevelRun(input::File& file, ITitle* title);

  MFCObjectType GetObjectType() const override { return MFCObjectType::DocumentLevelRun; }
  std::int32_t GetAscent() const override { return 0; }
  std::int32_t GetDescent() const override { return 0; }
  void Measure(CDC*) override {}
  void Copy(ICopySink&, std::int32_t, std::int32_t) override {}
  std::int32_t XToNearestPosition(CDC*, std::int32_t) override { return 0; }
  std::int32_t XToPosition(CDC*, std::int32_t) override { return 0; }
  // The document-level query; nothing answers it on this platform.
  virtual std::int32_t QueryDocumentLevel() const { return 0; }

  ITitle* GetTitle() const { return m_pTitle; }
  std::int16_t GetRunType() const { return m_nRunType; }
  std::uint32_t GetValue() const { return m_dwValue; }
  bool GetSwitch() const { return m_bSwitch; }

 private:
  ITitle* m_pTitle;
  std::int16_t m_nRunType = kRunType;
  std::uint32_t m_dwValue = 0;
  bool m_bSwitch = false;
};
