// CTabRun: a tab, one position wide; the line builder gives it its width.
// Record (types 33 and 34): the common run header only. CSpecialRun: a
// spacing run whose value's bit 0x1 makes it a one-position flush marker.
// Record (type 113): u16 flags, u32 value; no link.
#pragma once

#include <cstdint>

#include "layout/runs/run.h"

class CTabRun : public CRun {
 public:
  static constexpr std::int16_t kPlainTab = 1;       // type 33
  static constexpr std::int16_t kPositionedTab = 5;  // type 34

  // The tab the display options insert after a verse label.
  CTabRun() = default;
  CTabRun(input::File& file, std::uint16_t type);

  MFCObjectType GetObjectType() const override { return MFCObjectType::TabRun; }
  void Measure(CDC* dc) override;
  std::int32_t GetLength() const override { return 1; }
  void Copy(ICopySink& sink, std::int32_t start, std::int32_t count) override;

  std::int16_t GetTabKind() const { return m_nTabKind; }
  // The kind of stop the line builder last gave the tab (1 to 5).
  std::uint16_t GetTabType() const { return m_wTabType; }
  void SetTabType(std::uint16_t type) { m_wTabType = type; }
  bool IsTabTargetSet() const { return m_bTabTargetSet != 0; }
  void SetTabTargetSet(bool set) { m_bTabTargetSet = set ? 1 : 0; }
  // Where a positioned tab ends; -1 until the table code sets it.
  std::int32_t GetTabTarget() const { return m_nTabTarget; }
  void SetTabTarget(std::int32_t target) { m_nTabTarget = target; }
  // Set on the margin reference whose place the others of its table row
  // were brought level with. Kept apart from the state word, whose bits
  // display options use to find the runs they inserted.
  bool IsAligned() const { return m_bAligned != 0; }
  void SetAligned(bool aligned) { m_bAligned = aligned ? 1 : 0; }

 private:
  std::int16_t m_nTabKind = kPlainTab;
  std::int32_t m_nTabTarget = -1;
  std::uint16_t m_wTabType = 1;
  std::uint8_t m_bTabTargetSet = 0;
  std::uint8_t m_bAligned = 0;
};

class CSpecialRun : public CRun {
 public:
  static constexpr std::uint32_t kFlush = 0x1;

  explicit CSpecialRun(input::File& file);

  MFCObjectType GetObjectType() const override { return MFCObjectType::SpecialRun; }
  void Measure(CDC* dc) override;
  std::int32_t GetLength() const override { return (m_dwValue & kFlush) != 0 ? 1 : 0; }
  void Copy(ICopySink& sink, std::int32_t start, std::int32_t count) override;

  std::uint32_t GetValue() const { return m_dwValue; }

 private:
  std::uint32_t m_dwValue = 0;
};
