// CEndOfParagraphRun: the run that ends every paragraph, appended by the
// paragraph readers; it has no record. The title marks the one that ends
// the last paragraph of each of an article's two lists.
#pragma once

#include <cstdint>

#include "layout/runs/run.h"

class CEndOfParagraphRun : public CRun {
 public:
  CEndOfParagraphRun() = default;

  MFCObjectType GetObjectType() const override { return MFCObjectType::EndOfParagraphRun; }
  void Measure(CDC*) override {}
  // The paragraph end in the sink's form, at the run's first position only.
  void Copy(ICopySink& sink, std::int32_t start, std::int32_t count) override;

  bool IsLastParagraph() const { return m_bLastParagraph != 0; }
  void SetLastParagraph(bool last) { m_bLastParagraph = last ? 1 : 0; }

 private:
  std::uint8_t m_bLastParagraph = 0;
};
