#include "layout/copy/title_range_text.h"

#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

#include "core/log/log.h"
#include "core/util/describe_thrown.h"
#include "indexes/article/article_index.h"
#include "indexes/book/bk_index.h"
#include "layout/article/article.h"
#include "layout/article/article_cache.h"
#include "layout/article/para_list.h"
#include "layout/copy/copy_data.h"
#include "layout/title/title.h"

namespace {

constexpr const char* kFacility = "ArticleCache";
// What the range text adds after the copied range to end the copy.
constexpr char16_t kEndOfCopy = u'\\';

// The clipboard writer in its plain form with language runs. The writer
// grows as it needs; nothing it was given is cut off.
class CopyDataWriter final : public PlainTextWriter {
 public:
  CopyDataWriter() : sink_(kArticleRangeTextFlags, nullptr, nullptr) {}

  void Begin() override {
    text_.clear();
    if (!sink_.Begin()) throw std::runtime_error("the clipboard writer did not open");
  }
  // Only the range text writes here, after the range: its closing unit ends
  // the copy and is no part of the text.
  void Write(const char16_t* units, int count) override {
    if (count == 1 && units[0] == kEndOfCopy) return;
    sink_.WriteText(units, count);
  }
  void End() override {
    sink_.End();
    const std::uint8_t* bytes = sink_.GetBuffer();
    std::u16string text(static_cast<std::size_t>(sink_.GetLength() / 2), u'\0');
    if (bytes != nullptr && !text.empty()) std::memcpy(text.data(), bytes, text.size() * 2);
    // The block closes with a zero unit of its own.
    while (!text.empty() && text.back() == u'\0') text.pop_back();
    text_ = std::move(text);
  }
  const char16_t* Text() const override { return text_.c_str(); }

  CCopyData& Sink() { return sink_; }

 private:
  CCopyData sink_;
  std::u16string text_;
};

std::int32_t ArticlesOf(CTitle& title) {
  indexes::CBkIndex* book = title.GetBkIndex();
  const indexes::CArticleIndex* index = book != nullptr ? book->GetArticleIndex() : nullptr;
  return index != nullptr ? index->GetArticleCount() : 0;
}

}  // namespace

bool TitleArticleText::LoadArticle(CTitle* title, std::uint32_t article) {
  article_ = nullptr;
  if (title == nullptr) return false;
  try {
    const std::int32_t count = ArticlesOf(*title);
    // The title would read its last article for any larger number.
    if (count <= 0 || article >= static_cast<std::uint32_t>(count)) {
      if (LogLevelEnabled(kLogError))
        LogMessage(kLogError, kFacility, "No article %u: the title has %d", article, static_cast<int>(count));
      return false;
    }
    HvrUtil::CArticleCache& cache = title->GetArticleCache();
    if (HvrUtil::CArticleCache::Entry* entry = cache.FindArticle(static_cast<std::int32_t>(article))) {
      article_ = entry->article;
      return true;
    }
    std::unique_ptr<CArticle> loaded = HvrUtil::NewArticle();
    // The title logs why a record could not be read.
    if (!title->LoadArticle(article, loaded.get(), nullptr, 0)) return false;
    if (loaded->GetHeaderParaList() == nullptr && loaded->GetBodyParaList() == nullptr) {
      if (LogLevelEnabled(kLogError))
        LogMessage(kLogError, kFacility, "Article %u holds no paragraphs", article);
      return false;
    }
    if (cache.AddArticle(loaded.get()) == nullptr) {
      if (LogLevelEnabled(kLogError))
        LogMessage(kLogError, kFacility, "Article %u could not be cached", article);
      return false;
    }
    article_ = loaded.release();
    return true;
  } catch (const std::exception&) {
    if (LogLevelEnabled(kLogError))
      LogMessage(kLogError, kFacility, "Cannot load article %u: %s", article,
                 util::DescribeCurrentException().c_str());
    return false;
  } catch (...) {
    if (LogLevelEnabled(kLogError)) LogMessage(kLogError, kFacility, "Cannot load article %u", article);
    return false;
  }
}

CParaList* TitleArticleText::List(ParaList list) const {
  if (article_ == nullptr) return nullptr;
  return list == ParaList::kHeader ? article_->GetHeaderParaList() : article_->GetBodyParaList();
}

std::int32_t TitleArticleText::PositionCount(ParaList list) const {
  const CParaList* paras = List(list);
  return paras != nullptr ? paras->m_nIndexLength : 0;
}

std::unique_ptr<PlainTextWriter> TitleArticleText::MakeWriter(int /*capacity: the writer grows*/) {
  return std::make_unique<CopyDataWriter>();
}

void TitleArticleText::CopyRange(ParaList list, std::int32_t start, std::int32_t end, PlainTextWriter& writer) {
  auto* copy = dynamic_cast<CopyDataWriter*>(&writer);
  if (copy == nullptr) throw std::invalid_argument("a writer of another source");
  const CParaList* paras = List(list);
  // An empty range writes nothing: its raw ends would lie on either side of
  // an uncounted run there, and the copy would take that run.
  if (paras == nullptr || start >= end) return;
  // A list not laid out (height 0) is as long as its paragraphs together;
  // when its index length is the same, no position goes uncounted and index
  // positions are raw ones. That spares two walks over every paragraph.
  if (paras->m_nHeight == 0 && paras->m_nLength == paras->m_nIndexLength) {
    paras->CopyRange(start, end, copy->Sink());
    return;
  }
  paras->CopyRange(paras->IndexToNonIndex(start, false), paras->IndexToNonIndex(end, true), copy->Sink());
}

bool GetArticleRangeText(CTitle* title, std::uint32_t article, std::int32_t start, std::int32_t length,
                         CMLString* out) {
  TitleArticleText source;
  ArticleRangeText reader(source);
  return reader.GetArticleRangeText(title, article, start, length, out);
}
