/*
 * Copies a range of an article's plain text into a CMLString. A call loads the article if it is
 * not the one in hand, picks the header or the body list, and sends the range through a new writer
 * whose text goes to the result. The remembered title and article stand for what the source holds,
 * so nothing else may load through that source in between.
 */
#include "text/mlstring/article_range_text.h"

#include <algorithm>
#include <exception>

#include "core/log/log.h"
#include "core/util/describe_thrown.h"
#include "text/mlstring/mlstring.h"
#include "text/tags/language_runs.h"

namespace {

constexpr std::int64_t kCharsPerPosition = 4;
constexpr std::int64_t kExtraChars = 100;
constexpr std::int64_t kMaxChars = 32767;
// Closes the copied text, as the writer expects of a plain-text copy.
constexpr char16_t kClosingUnit = u'\\';

}  // namespace

bool ArticleRangeText::GetArticleRangeText(CTitle* title, std::uint32_t article, std::int32_t start,
                                           std::int32_t length, CMLString* out) {
  if (out == nullptr) return false;
  if (!loaded_ || title != title_ || article != article_) {
    // Cleared before the load, so that after a failed load the next call tries again instead of
    // trusting the old title and article.
    loaded_ = false;
    if (!source_.LoadArticle(title, article)) return false;
    loaded_ = true;
    title_ = title;
    article_ = article;
  }
  try {
    const std::int64_t end = std::int64_t{start} + std::max(length, 0);
    const std::int32_t headerCount = source_.PositionCount(ArticleTextSource::ParaList::kHeader);
    ArticleTextSource::ParaList list = ArticleTextSource::ParaList::kHeader;
    std::int64_t from = start;
    std::int64_t to = end;
    // With 10 header positions, start 8 and length 5 end at 13, so the body is read from 0 to 3
    // and header positions 8 and 9 are left out.
    if (end > headerCount) {
      list = ArticleTextSource::ParaList::kBody;
      const std::int64_t bodyCount = source_.PositionCount(ArticleTextSource::ParaList::kBody);
      from = std::clamp<std::int64_t>(from - headerCount, 0, bodyCount);
      to = std::clamp<std::int64_t>(to - headerCount, 0, bodyCount);
    }
    // Length 10 asks for 140 characters; from 8167 positions on the maximum applies.
    const auto capacity =
        static_cast<int>(std::min(std::int64_t{std::max(length, 0)} * kCharsPerPosition + kExtraChars, kMaxChars));
    std::unique_ptr<PlainTextWriter> writer = source_.MakeWriter(capacity);
    writer->Begin();
    source_.CopyRange(list, static_cast<std::int32_t>(from), static_cast<std::int32_t>(to), *writer);
    writer->Write(&kClosingUnit, 1);
    writer->End();
    // out is written last, so a failure in the writer leaves it as it was.
    out->SetText(writer->Text(), languageruns::kDefaultLanguage);
    return true;
  } catch (const std::exception&) {
    if (LogLevelEnabled(kLogError))
      LogMessage(kLogError, "MLString", "Copying an article range failed: %s",
                 util::DescribeCurrentException().c_str());
    return false;
  } catch (...) {
    // The layout engine also throws result codes.
    if (LogLevelEnabled(kLogError)) LogMessage(kLogError, "MLString", "Copying an article range failed");
    return false;
  }
}
