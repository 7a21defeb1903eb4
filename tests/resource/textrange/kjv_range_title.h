// The whole KJV made into a title by the importer, with each article's end
// as its header and body lists count it. Made once; `skip` says why it could
// not be (no mod2osis, no module). Header-only: the benchmarks use it too.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "../../layout/title/title_fixture.h"
#include "indexes/article/article_index.h"
#include "indexes/book/bk_index.h"
#include "kjvimport/kjv_import.h"
#include "kjvimport/kjv_text.h"
#include "kjvimport/kjv_title.h"
#include "kjvimport/osis_ids.h"
#include "kjvimport/osis_reader.h"
#include "kjvimport/sword_export.h"
#include "layout/article/article.h"
#include "layout/article/para_list.h"
#include "layout/title/title.h"
#include "refs/names/bible_name_map.h"
#include "refs/system/bible_reference_data.h"

namespace text_range_testing {

struct KjvRangeTitle {
  std::string skip;
  vestamar::kjvimport::BibleText verses;
  std::vector<std::uint8_t> title;
  std::vector<std::uint8_t> index;
  std::vector<std::uint32_t> ends;  // each article's cumulative end
};

// Each article's cumulative end, counted from the loaded articles' header
// and body lists rather than read from the index, so tests check the index.
inline std::vector<std::uint32_t> ArticleEnds(const vestamar::kjvimport::KjvTitle& made) {
  title_testing::TitleFiles files(made.title, made.index);
  if (!files.object->Open()) throw std::runtime_error("the KJV title does not open");
  const std::int32_t count = files.object->GetBkIndex()->GetArticleIndex()->GetArticleCount();
  std::vector<std::uint32_t> ends;
  std::uint32_t running = 0;
  for (std::int32_t a = 0; a < count; ++a) {
    CArticle article;
    if (!files.object->LoadArticle(static_cast<std::uint32_t>(a), &article, nullptr, 0))
      throw std::runtime_error("a KJV article does not load");
    for (const CParaList* list : {article.GetHeaderParaList(), article.GetBodyParaList()})
      if (list != nullptr) running += static_cast<std::uint32_t>(list->m_nIndexLength);
    ends.push_back(running);
  }
  return ends;
}

inline const KjvRangeTitle& KjvForRanges() {
  static const KjvRangeTitle made = [] {
    namespace kjv = vestamar::kjvimport;
    KjvRangeTitle out;
    if (!kjv::FindProgram("mod2osis")) {
      out.skip = "mod2osis not found: install the Debian package libsword-utils";
      return out;
    }
    try {
      if (!refs::LoadBibleReferenceData()) throw std::runtime_error("no reference data");
      out.verses = kjv::ReadKjvVerses(kjv::ExportKjv({}));
      kjv::KjvTitle title = kjv::MakeKjvTitle(out.verses);
      out.ends = ArticleEnds(title);
      out.index = std::move(title.index);
      out.title = std::move(title.title);
    } catch (const std::exception& error) {
      out.skip = error.what();
    }
    return out;
  }();
  return made;
}

}  // namespace text_range_testing
