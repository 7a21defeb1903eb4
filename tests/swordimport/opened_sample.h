// A sample resource opened by path, as the resource driver opens one, with
// the plain text of what a reference of its navigation index covers.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/unicode/utf8.h"
#include "kjvimport/article_text.h"
#include "layout/article/article.h"
#include "layout/title/title.h"
#include "refs/maps/ref_maps.h"
#include "refs/system/bible_reference_data.h"
#include "resource/kardo/kardo_resource.h"
#include "resource/stock/stock_indexes.h"
#include "searchindex/navigation_index.h"
#include "support/data_type_manager_double.h"
#include "support/stand_in_driver.h"

namespace vestamar::swordimport::test {

class OpenedSample {
 public:
  explicit OpenedSample(const std::filesystem::path& file)
      : parent_((file.parent_path() / "caches").string()) {
    // A title opens its book index through a reference map, as the program,
    // which loads the maps at start-up, has them.
    if (refs::TheRefMaps().FindMap("Default") == nullptr) refs::LoadBibleReferenceData();
    resource_.SetParent(&parent_);
    const unicode::ustring path = UTF8ToUString(file.string().data(), file.string().size());
    opened_ = resource_.OpenByPath(path.c_str()) == 0 && resource_.title() != nullptr &&
              resource_.stockIndexes().GetIndexCount() == 1;
    // The library's data-type manager compares the references of the
    // search index; a double stands in for it.
    if (opened_)
      resource_.stockIndexes().GetIndex(0)->SetDataTypeManager(SearchUtil::CDataTypeManagerLink(&dataTypes_));
  }

  bool opened() const { return opened_; }
  KardoRes::CKardoResource& resource() { return resource_; }

  std::string Title() { return Narrow(resource_.GetTitleText()); }
  std::string Id() { return Narrow(resource_.GetResourceIDText()); }

  // The text a reference ("bible.43.3.16", "strongs+g.25") covers, copied
  // from its article; "<no range>" when the navigation index lacks it.
  std::string TextOf(const std::u16string& reference, std::uint32_t* articleOut = nullptr) {
    SearchUtil::CNavigationIndex* navigation = resource_.stockIndexes().GetNavigationIndex(0);
    SearchUtil::CArticleOffsetRange range;
    if (navigation == nullptr || !navigation->GetReferenceRange(reference, range) ||
        range.StartArticle() != range.EndArticle())
      return "<no range>";
    if (articleOut != nullptr) *articleOut = range.StartArticle();
    if (range.StartArticle() != loaded_) {
      article_ = std::make_unique<CArticle>();
      if (!resource_.title()->LoadArticle(range.StartArticle(), article_.get(), nullptr, 0)) return "<no article>";
      loaded_ = range.StartArticle();
    }
    return kjvimport::test::VerseSpanText(resource_.title(), *article_, range.StartOffset(), range.EndOffset());
  }

  // The heading of an article (its header list's text).
  std::string Heading(std::uint32_t article) {
    CArticle loaded;
    if (!resource_.title()->LoadArticle(article, &loaded, nullptr, 0) || loaded.GetHeaderParaList() == nullptr)
      return "<no heading>";
    layout_testing::TextCopySink sink(CD_UNICODE, resource_.title());
    const CParaList* header = loaded.GetHeaderParaList();
    header->CopyRange(0, header->m_nIndexLength - 1, sink);  // without its end mark
    return sink.out;
  }

  static std::string Narrow(const unicode::ustring& text) {
    return UnicodeRangeToUTF8(text.c_str(), text.c_str() + text.size());
  }

 private:
  vestamar::test::StandInDriver parent_;
  vestamar::test::DataTypeManagerDouble dataTypes_;
  KardoRes::CKardoResource resource_;
  bool opened_ = false;
  std::unique_ptr<CArticle> article_;
  std::uint32_t loaded_ = ~0u;
};

}  // namespace vestamar::swordimport::test
