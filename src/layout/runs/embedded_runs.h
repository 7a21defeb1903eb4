// Runs this platform reads and keeps but cannot show: field codes, embedded
// objects and metafiles. They hold their positions and log the port notice
// where they would show or write their content.
//
//   CFieldRun  (type 129)  no record after the type code
//   CEmbRun    (type 65)   common run header, u16 n, n bytes of data text
//   CWMFRun    (type 49)   common run header, i16 width and i16 height in
//                          twips, u32 L, L bytes of metafile data (skipped)
#pragma once

#include <cstdint>
#include <string>

#include "layout/runs/run.h"

class CFEdit;
class ITitle;

class CFieldRun : public CRun {
 public:
  // Logs the port notice: field codes are not evaluated here.
  CFieldRun();

  MFCObjectType GetObjectType() const override { return MFCObjectType::FieldRun; }
  void Measure(CDC* dc) override;
};

class CEmbRun : public CRun {
 public:
  CEmbRun(input::File& file, ITitle* title, CFEdit* window);

  MFCObjectType GetObjectType() const override { return MFCObjectType::EmbRun; }
  void Measure(CDC* dc) override;
  // Logs the port notice and lets the drawing go on.
  bool Draw(CDC* dc, std::int32_t x, std::int32_t y, std::int32_t ascent, std::int32_t descent) override;
  std::int32_t GetLength() const override { return 1; }
  void Copy(ICopySink& sink, std::int32_t start, std::int32_t count) override;

  const std::string& GetDataText() const { return m_data; }
  ITitle* GetTitle() const { return m_pTitle; }
  CFEdit* GetWindow() const { return m_pWindow; }

 private:
  ITitle* m_pTitle;
  CFEdit* m_pWindow;
  std::string m_data;
};

class CWMFRun : public CRun {
 public:
  explicit CWMFRun(input::File& file);

  MFCObjectType GetObjectType() const override { return MFCObjectType::WMFRun; }
  // The stored size at the context's resolution; 0 by 0 when hidden.
  void Measure(CDC* dc) override;
  // The unsupported-media box at the stored size, its bottom at y.
  bool Draw(CDC* dc, std::int32_t x, std::int32_t y, std::int32_t ascent, std::int32_t descent) override;
  std::int32_t GetLength() const override { return 1; }
  void Copy(ICopySink& sink, std::int32_t start, std::int32_t count) override;

  std::int32_t GetWidthTwips() const { return m_nWidthTwips; }
  std::int32_t GetHeightTwips() const { return m_nHeightTwips; }

 private:
  std::int32_t m_nWidthTwips = 0;
  std::int32_t m_nHeightTwips = 0;
};
