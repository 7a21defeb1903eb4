// CArticle: one article of a title, the unit in which resource text is
// loaded. This is the article's identity, which the article cache keys on;
// its paragraph lists, anchors and loading join it with the article model.
#pragma once

#include <cstdint>

#include "core/collections/object.h"

class CArticle : public CObject {
 public:
  // The number of an article that has none yet (new or reset).
  static constexpr std::int32_t kNoNumber = -1;

  CArticle() = default;
  CArticle(const CArticle&) = delete;
  CArticle& operator=(const CArticle&) = delete;

  MFCObjectType GetObjectType() const override { return MFCObjectType::Article; }

  std::int32_t GetArticleNumber() const { return m_nArticle; }
  void SetArticleNumber(std::int32_t number) { m_nArticle = number; }

 private:
  std::int32_t m_nArticle = kNoNumber;
};
