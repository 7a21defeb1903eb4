// Word steps over the articles of an open title: each article is loaded
// through the title and stepped through with its paragraph list's word
// navigation, so proximity windows move by the title's own words.
#pragma once

#include <cstdint>
#include <memory>

#include "search/textquery/title_seams.h"

class CArticle;
class CParaList;
class CTitle;

namespace KardoRes {

class CTitleArticleWords : public IArticleWords {
 public:
  // The title is borrowed and outlives this object.
  explicit CTitleArticleWords(CTitle& title);
  ~CTitleArticleWords() override;
  CTitleArticleWords(const CTitleArticleWords&) = delete;
  CTitleArticleWords& operator=(const CTitleArticleWords&) = delete;

  bool LoadArticle(int32_t article) override;
  // -1 before the first word, as the paragraph list answers.
  int32_t PreviousWordStart(int32_t pos) override;
  // The list's length after the last word.
  int32_t NextWordStart(int32_t pos) override;

 private:
  CTitle& title_;
  std::unique_ptr<CArticle> article_;
  // The article's body, or its header when it has no body; null while no
  // article is loaded.
  const CParaList* words_ = nullptr;
};

}  // namespace KardoRes
