// CTitle::LoadArticle: an article record of "tart", stored or imploded, read
// into a CArticle; and the map of the loaded articles' anchors.
#include <string>
#include <vector>

#include "core/log/log.h"
#include "core/util/op.h"
#include "files/implode/expand_imploded.h"
#include "files/input/mem_file.h"
#include "files/input/read_values.h"
#include "files/riff/chunk_file.h"
#include "indexes/article/article_index.h"
#include "indexes/book/bk_index.h"
#include "indexes/context/context_index.h"
#include "layout/article/para.h"
#include "layout/article/para_list.h"
#include "layout/runs/end_of_paragraph_run.h"
#include "layout/title/title.h"
#include "layout/title/title_data_error.h"

namespace {

constexpr riff::Tag kTitleForm = riff::makeTag("GTTL");
constexpr riff::Tag kArticles = riff::makeTag("tart");
// A record's first 16 bits hold one of these two kinds; with any other value ReadArticleRecord
// throws.
constexpr std::uint16_t kStoredRecord = 0;
constexpr std::uint16_t kImplodedRecord = 1;

// Marks the end run of the list's last paragraph as the article's end.
void MarkLastParagraph(CParaList* list) {
  if (list == nullptr || list->GetCount() == 0) return;
  CPara* para = list->GetAt(list->GetCount() - 1);
  if (para == nullptr || para->GetRunCount() == 0) return;
  CRun* run = para->GetRun(para->GetRunCount() - 1);
  // The type check is what makes the downcast valid; a last run of another type leaves the
  // paragraph unmarked.
  if (run != nullptr && run->GetObjectType() == MFCObjectType::EndOfParagraphRun)
    static_cast<CEndOfParagraphRun*>(run)->SetLastParagraph(true);
}

// The target forgets its number first when it registered no anchors, so
// that the reset does not release another loaded copy's entry.
void ResetTarget(CArticle& target) {
  if (target.GetAnchors() == nullptr) target.SetArticleNumber(CArticle::kNoNumber);
  target.Reset();
}

}  // namespace

// Resolves the article number, looks up its record offset in the book index, has ReadArticleRecord
// produce the plain bytes and lets the target parse them from memory. A null target means the
// title's own current_. Each path that returns false resets the target first, so the article it
// held before is gone even when nothing new was loaded.
bool CTitle::LoadArticle(std::uint32_t article, CArticle* target, CFEdit* window, std::uint16_t loadOption) {
  CArticle& into = target != nullptr ? *target : current_;
  // 0xFFFFFFFF asks for the default article and has to be replaced before the clamp below, which
  // would turn it into the last article. With 5 articles, 9 loads article 4, and a default past
  // the end is clamped the same way.
  if (article == 0xFFFFFFFF) article = defaultArticle_;
  const indexes::CArticleIndex* index = bookIndex_ != nullptr ? bookIndex_->GetArticleIndex() : nullptr;
  // Ruling out a count of zero or less here keeps count - 1 below from wrapping around.
  if (titleFile_ == nullptr || index == nullptr || index->GetArticleCount() <= 0) {
    ResetTarget(into);
    return false;
  }
  const auto count = static_cast<std::uint32_t>(index->GetArticleCount());
  if (article >= count) article = count - 1;

  try {
    indexes::ArticleIndexHdr header;
    index->GetArticleHdr(static_cast<std::int32_t>(article), header);
    titleFile_->seek(0);
    const std::unique_ptr<riff::Chunk> root = riff::readChunkTree(*titleFile_, kTitleForm);
    const auto found = root->find(kArticles, 0);
    if (found == root->end()) {
      ResetTarget(into);
      return false;
    }
    // The reset runs while the target still has its previous number; setting the new number first
    // would make the reset act on the wrong article.
    into.Reset();
    into.SetArticleNumber(static_cast<std::int32_t>(article));
    into.SetTitle(this);
    input::Range records = riff::chunkRange(*titleFile_, *found);
    std::vector<std::uint8_t> bytes = ReadArticleRecord(records, static_cast<std::uint32_t>(header.bodyOffset));
    input::MemFile<util::op::Noop> data(bytes.data(), static_cast<io::offset_t>(bytes.size()));
    into.Load(data, formatList_.get(), styleTable_.get(), this, window, loadOption);
  } catch (const util::RuntimeError& error) {
    if (LogLevelEnabled(kLogError)) {
      LogMessage(kLogError, "Output", "Cannot load article %u of %s: %s", article, resourceName_.c_str(),
                 error.description().c_str());
    }
    // The throw may come after the target was numbered and partly filled, so whatever it holds is
    // dropped.
    ResetTarget(into);
    return false;
  }
  MarkLastParagraph(into.GetHeaderParaList());
  MarkLastParagraph(into.GetBodyParaList());
  return true;
}

// The offset counts from the start of the "tart" data. A stored record is a 16-bit kind, a 32-bit
// length and the bytes, so its data begins at offset + 6. An imploded one has 16 more bits, the
// expanded length and the packed length after the kind, so its stream begins at offset + 12.
std::vector<std::uint8_t> CTitle::ReadArticleRecord(input::File& tart, std::uint32_t offset) {
  tart.seek(offset);
  const auto kind = input::ReadValue<std::uint16_t>(tart);
  if (kind == kStoredRecord) {
    const auto length = input::ReadValue<std::uint32_t>(tart);
    // The length comes from the file, so it is checked before any memory is sized from it.
    if (length > maxArticleBytes_) throw TitleDataError("an article record of " + std::to_string(length) + " bytes");
    return input::ReadArray<std::uint8_t>(tart, length);
  }
  if (kind != kImplodedRecord) throw TitleDataError("article record kind " + std::to_string(kind));
  // Read only to move past these two bytes; without it both lengths would be taken from the wrong
  // position.
  input::ReadValue<std::uint16_t>(tart);
  const auto length = input::ReadValue<std::uint32_t>(tart);
  const auto packed = input::ReadValue<std::uint32_t>(tart);
  if (length > maxArticleBytes_) throw TitleDataError("an article record of " + std::to_string(length) + " bytes");
  input::CheckItemCount(tart, packed, 1);
  // The packed bytes must be there before their expansion is given room.
  const io::offset_t start = tart.position();
  input::Range stream(tart, start, packed);
  std::vector<std::uint8_t> bytes(length);
  std::vector<std::uint8_t> scratch(kExpandChunkBytes);
  const std::size_t written = input::ExpandImploded(stream, scratch.data(), kExpandChunkBytes, bytes.data(), length);
  // The buffer starts zero-filled, so a short expansion would otherwise pass as article text: 900
  // bytes written of 1000 would leave 100 zeros at the end.
  if (written != length)
    throw TitleDataError("an article record expands to " + std::to_string(written) + " of " +
                         std::to_string(length) + " bytes");
  return bytes;
}

// Failures before the final call, such as an unknown name or a lookup that throws, leave the
// target as it was, unlike a failure inside LoadArticle.
bool CTitle::LoadArticleByContext(const char* name, CArticle* target, CFEdit* window) {
  indexes::CContextIndex* contexts = bookIndex_ != nullptr ? bookIndex_->GetContextIndex() : nullptr;
  if (contexts == nullptr || name == nullptr) return false;
  std::uint32_t keyOffset = 0;
  std::int32_t article = 0;
  try {
    if (!contexts->FindContext(name, keyOffset, article)) return false;
  } catch (const util::RuntimeError&) {
    return false;
  }
  // The cast turns an article of -1 into 0xFFFFFFFF, which LoadArticle takes as the default
  // article.
  return LoadArticle(static_cast<std::uint32_t>(article), target, window, 0);
}

void CTitle::AddArticleAnchors(std::uint32_t article, std::uint32_t firstAnchor,
                               std::shared_ptr<const ArticleAnchors> anchors) {
  // The table is made on first use and again after ReleaseArticle has dropped it whole.
  if (articleMap_ == nullptr) articleMap_ = std::make_unique<CArticleAnchorTable>();
  articleMap_->Add(article, firstAnchor, std::move(anchors));
}

void CTitle::ReleaseArticle(std::uint32_t article) {
  // 0xFFFFFFFF stands for all articles here, not for the default one as in LoadArticle.
  if (article == 0xFFFFFFFF) {
    articleMap_.reset();
    return;
  }
  if (articleMap_ != nullptr) articleMap_->Release(article);
}

const ArticleAnchor* CTitle::FindAnchor(std::uint32_t anchor) const {
  if (anchor == 0xFFFFFFFF || articleMap_ == nullptr) return nullptr;
  return articleMap_->FindGlobal(anchor);
}
