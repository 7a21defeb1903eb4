// Psalm 119 of the KJV title made from the committed cut, copied whole as
// plain text, RTF and HTML into a sink that keeps what it is given as UTF-8,
// and compared with the committed outputs of tests/data/layout/golden. The
// importer's title keeps its Strong's numbers as field codes; the chapter
// article of kjv_article.h links them, and its copy shows the link spans and
// the verse marks.
// VESTAMAR_UPDATE_GOLDENS=1 (as scripts/update-goldens sets it) rewrites them
// instead; review the diff before committing it.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "../title/title_fixture.h"
#include "kjv_article.h"
#include "support/golden_text.h"
#include "text_copy_sink.h"
#include "kjvimport/kjv_title.h"
#include "layout/article/article.h"
#include "layout/article/para_copy.h"
#include "layout/article/para_list.h"
#include "layout/format/language_list_once.h"
#include "refs/system/bible_reference_data.h"
#include "support/files.h"

namespace para_copy_kjv_test {

namespace fs = std::filesystem;

const fs::path kGoldens = fs::path(VESTAMAR_TEST_DATA_DIR) / "layout" / "golden";

struct Form {
  const char* file;
  std::uint32_t flags;
  bool linked;  // the chapter article of kjv_article.h in a title of its own
};

class Psalm119Copy : public ::testing::TestWithParam<Form> {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(refs::LoadBibleReferenceData());
    // The HTML forms name each run's language from the list.
    ASSERT_NO_FATAL_FAILURE(layout_testing::LoadLanguageListOnceWithItsOwnTable());
    kjv_ = new vestamar::kjvimport::KjvTitle(vestamar::kjvimport::MakeKjvTitle(layout_testing::Psalm119John3()));
  }
  static void TearDownTestSuite() {
    delete kjv_;
    kjv_ = nullptr;
  }
  static inline vestamar::kjvimport::KjvTitle* kjv_ = nullptr;
};

TEST_P(Psalm119Copy, MatchesTheCommittedOutput) {
  const Form& form = GetParam();
  const std::unique_ptr<title_testing::TitleFiles> files =
      form.linked ? title_testing::TitleFiles::Make(title_testing::TitleWith({layout_testing::Psalm119Article()}))
                  : std::make_unique<title_testing::TitleFiles>(kjv_->title, kjv_->index);
  ASSERT_TRUE(files->object->Open());
  CArticle article;
  ASSERT_TRUE(files->object->LoadArticle(0, &article, nullptr, 0));
  layout_testing::TextCopySink sink(form.flags, files->object.get());
  for (const CParaList* list : {article.GetHeaderParaList(), article.GetBodyParaList()}) {
    ASSERT_NE(list, nullptr);
    list->CopyRange(0, list->m_nLength, sink);
  }
  // Line by line, so that a failure names the first verse that changed.
  EXPECT_EQ("", vestamar::test::GoldenTextMismatch(kGoldens / form.file, sink.out));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, Psalm119Copy,
    ::testing::Values(Form{"psalm119.copy.txt", CD_UNICODE, false}, Form{"psalm119.copy.rtf", CD_RTF, false},
                      Form{"psalm119.copy.html", CD_HTML_UNICODE, false},
                      Form{"psalm119.links.html",
                           CD_HTML_UNICODE | CD_REFS | CD_XREFS | CD_FIELDS, true}),
    [](const ::testing::TestParamInfo<Form>& info) {
      std::string name;
      for (const char* c = info.param.file; *c != '\0'; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

}  // namespace para_copy_kjv_test
