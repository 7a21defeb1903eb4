/*
 * Opens the indexes found in one book's index file, owns them and hands out bare pointers to them.
 * Open first closes what was open, then reads the language list, which sets how many word,
 * Bible-word and phrase indexes are made, and after it the book records and the remaining indexes.
 * The indexes are given the address of info_, and some also that of another index, so pointers
 * from the getters last only until the next Close or Open. A bit in flags_ tells that a kind of
 * list is in the file, not that an object was made for it.
 */
#include "indexes/book/bk_index.h"

#include "core/log/log.h"
#include "files/input/read_values.h"
#include "files/range/range.h"
#include "files/riff/chunk_file.h"
#include "indexes/base/index_chunks.h"
#include "refs/maps/ref_maps.h"
#include "refs/system/bible_reference_data.h"

namespace indexes {
namespace {

constexpr riff::Tag kPcihTag = riff::makeTag("pcih");
constexpr riff::Tag kBookRecordsTag = riff::makeTag("bkid");
constexpr riff::Tag kWordTag = riff::makeTag("WIDX");
constexpr riff::Tag kBibleWordTag = riff::makeTag("BWDX");
constexpr riff::Tag kPhraseTag = riff::makeTag("PIDX");
constexpr riff::Tag kScriptureTag = riff::makeTag("STAX");
constexpr riff::Tag kRefTag = riff::makeTag("RIDX");
constexpr riff::Tag kXRefTag = riff::makeTag("XIDX");
constexpr riff::Tag kRefToArticleTag = riff::makeTag("RTAX");
constexpr riff::Tag kArticleToRefsTag = riff::makeTag("ATRX");
constexpr std::size_t kBookRecordBytes = 10;

// Form 0 matches a root chunk without a form, so a chunk with this tag and a form does not count.
bool Has(const riff::Chunk& root, riff::Tag tag) { return root.find(tag, 0) != root.end(); }

template <typename Item>
Item* At(const std::vector<std::unique_ptr<Item>>& items, std::int32_t i) {
  // The sign is tested before the cast, which would turn -1 into a huge position.
  return i >= 0 && static_cast<std::size_t>(i) < items.size() ? items[static_cast<std::size_t>(i)].get() : nullptr;
}

// One per language; binding them reads nothing.
template <typename Index>
void MakeWordIndexes(std::vector<std::unique_ptr<Index>>& indexes, CIndexInfo& info, input::File& input) {
  // The Init called here is CWordIndex's own, which hides the base's and stores nothing, so these
  // objects keep neither owner nor input.
  for (std::int32_t i = 0; i < info.GetCount(); ++i) {
    indexes.push_back(std::make_unique<Index>());
    indexes.back()->Init(&info, &input, info.GetItem(i));
  }
}

}  // namespace

// The default map and the input are only kept here; Open replaces both with its own arguments.
CBkIndex::CBkIndex(input::File* input) : refMap_(refs::TheRefMaps().FindMap()), input_(input) {}

CBkIndex::~CBkIndex() { Close(); }

// Frees the caches and indexes and empties the language list, and may be called repeatedly.
// flags_, path_, input_ and refMap_ keep their values until Open sets them again.
void CBkIndex::Close() {
  wordPrevHits_.clear();
  bibleWordPrevHits_.clear();
  phrasePrevHits_.clear();
  prevRefHits_.reset();
  wordIndexes_.clear();
  bibleWordIndexes_.clear();
  phraseIndexes_.clear();
  articleIndex_.reset();
  contextIndex_.reset();
  // Goes before refToArticleIndex_, whose address it was given when opened.
  articleToRefsIndex_.reset();
  refToArticleIndex_.reset();
  xrefIndex_.reset();
  refIndex_.reset();
  scriptureIndexes_.clear();
  articleToScrsIndexes_.clear();
  unusableScriptureIndexes_.clear();
  unusableArticleToScrsIndexes_.clear();
  bookRecords_.clear();
  info_.Clear();
}

bool CBkIndex::Open(input::File& input, const refs::CRefMap* map, std::string_view parentPath, bool check) {
  // Tested before Close, so a refused book leaves the one already open untouched.
  if (check && Has(*ReadIndexTree(input), kPcihTag)) {
    // Checking a book against its "pcih" is not provided on this platform.
    VESTAMAR_PORT_NOTICE();
    return false;
  }
  // The lists below are filled with push_back, so entries of an earlier book must be gone first.
  Close();
  input_ = &input;
  refMap_ = map;
  path_ = std::string(parentPath);

  info_.SetPath(parentPath);
  // Cleared before ReadBookRecords, which may already set kSeveralBooks.
  flags_ = 0;
  // The answer is not needed: without "idxi" the count is 0, and the loops over languages make
  // nothing.
  info_.Read(input);
  const std::int32_t languages = info_.GetCount();

  ReadBookRecords(input);

  // Each test reads the chunk tree afresh; the temporary tree lives to the end of the condition,
  // long enough for Has.
  if (Has(*ReadIndexTree(input), kWordTag)) {
    MakeCaches(wordPrevHits_, languages);
    MakeWordIndexes(wordIndexes_, info_, input);
    flags_ |= kWordIndexes;
  }
  if (Has(*ReadIndexTree(input), kBibleWordTag)) {
    MakeCaches(bibleWordPrevHits_, languages);
    MakeWordIndexes(bibleWordIndexes_, info_, input);
    flags_ |= kBibleWordIndexes;
  }
  if (Has(*ReadIndexTree(input), kPhraseTag)) {
    MakeCaches(phrasePrevHits_, languages);
    for (std::int32_t i = 0; i < languages; ++i) {
      phraseIndexes_.push_back(std::make_unique<CPhraseIndex>());
      // Unlike the word indexes, each phrase index is really opened, with the language id at the
      // same position in info_.
      phraseIndexes_.back()->Open(&info_, &input, info_.GetItem(i), parentPath);
    }
    flags_ |= kPhraseIndexes;
  }

  // The article and context indexes are made for every book, without a test for their lists and
  // without a flag.
  articleIndex_ = std::make_unique<CArticleIndex>();
  articleIndex_->Open(&info_, &input, parentPath);
  contextIndex_ = std::make_unique<CContextIndex>();
  contextIndex_->Open(&info_, &input, parentPath);

  OpenReferenceIndexes(input, parentPath);
  // The temporary tree lives until the call returns, so `root` stays valid throughout it.
  OpenScriptureIndexes(input, *ReadIndexTree(input));
  // Lists that were set aside as unusable count too, so the flag can be set while
  // GetScriptureIndex(0) answers null.
  if (!scriptureIndexes_.empty() || !unusableScriptureIndexes_.empty()) flags_ |= kScriptureIndexes;
  return true;
}

void CBkIndex::ReadBookRecords(input::File& input) {
  const auto tree = ReadIndexTree(input);
  const riff::Chunk* chunk = FindListPart(*tree, kBookRecordsTag);
  if (chunk == nullptr) return;
  input::Range range = riff::chunkRange(input, *chunk);
  const std::int16_t stored = input::ReadValue<std::int16_t>(range);
  // A negative count is never allocated from: no records.
  const std::size_t count = stored > 0 ? static_cast<std::size_t>(stored) : 0;
  // The count is checked against the range before the vector is sized: 3 records need 30 bytes
  // after the count.
  input::CheckItemCount(range, count, kBookRecordBytes);
  std::vector<BookRecord> records(count);
  for (BookRecord& record : records) {
    // Read field by field, 2 + 2 + 4 + 2 = 10 bytes, so padding inside BookRecord does not matter.
    record.first = input::ReadValue<std::uint16_t>(range);
    record.second = input::ReadValue<std::uint16_t>(range);
    record.third = input::ReadValue<std::uint32_t>(range);
    record.fourth = input::ReadValue<std::uint16_t>(range);
  }
  // Stored only once every record has been read; if a read throws, the list stays empty as Close
  // left it.
  bookRecords_ = std::move(records);
  if (bookRecords_.size() > 1) flags_ |= kSeveralBooks;
}

void CBkIndex::MakeCaches(Caches& caches, std::int32_t languages) {
  // Cache i belongs to language i of info_, the same numbering the getters take.
  for (std::int32_t i = 0; i < languages; ++i) {
    caches.push_back(std::make_unique<CPrevHitsCache>());
    // Sizing the cache is not provided on this platform.
    VESTAMAR_PORT_NOTICE();
  }
}

void CBkIndex::OpenReferenceIndexes(input::File& input, std::string_view parentPath) {
  if (Has(*ReadIndexTree(input), kRefTag)) {
    refIndex_ = std::make_unique<CRefIndex>();
    refIndex_->Open(&info_, refMap_, &input, parentPath);
    prevRefHits_ = std::make_unique<CPrevRefHitsCache>();
    // Sizing the cache is not provided on this platform.
    VESTAMAR_PORT_NOTICE();
    flags_ |= kRefIndex;
  }
  if (Has(*ReadIndexTree(input), kXRefTag)) {
    xrefIndex_ = std::make_unique<CXRefIndex>();
    xrefIndex_->Open(&info_, &input, parentPath);
    flags_ |= kXRefIndex;
  }
  // Must come before the article-to-references index, which takes this one's address; without the
  // list it is handed null.
  if (Has(*ReadIndexTree(input), kRefToArticleTag)) {
    refToArticleIndex_ = std::make_unique<CRefToArticleIndex>();
    refToArticleIndex_->Open(&info_, refMap_, &input, parentPath);
    flags_ |= kRefToArticleIndex;
  }
  if (Has(*ReadIndexTree(input), kArticleToRefsTag)) {
    articleToRefsIndex_ = std::make_unique<CArticleToRefsIndex>();
    articleToRefsIndex_->Open(&info_, refToArticleIndex_.get(), &input, parentPath);
    flags_ |= kArticleToRefsIndex;
  }
}

void CBkIndex::OpenScriptureIndexes(input::File& input, const riff::Chunk& root) {
  // The scripture map (form "smap") is not a list of its own.
  const std::size_t count = root.count(kScriptureTag, 0);
  for (std::size_t i = 0; i < count; ++i) {
    // The number is the list's position among those of this tag in the file, not its position in
    // the vectors below.
    const auto number = static_cast<std::int32_t>(i);
    auto scriptures = std::make_unique<CScrToArticleIndex>();
    scriptures->Open(&info_, &input, path_, number);
    auto articles = std::make_unique<CArticleToScrsIndex>();
    // The address stays good after the move below, because moving a unique_ptr leaves the object
    // where it is.
    articles->Open(&info_, &input, path_, number, scriptures.get());
    // Both halves of a pair go the same way, so position i in the two usable vectors means the
    // same list. Positions skip the unusable ones: if list 1 of lists 0, 1 and 2 has no headers,
    // GetScriptureIndex(1) answers list 2.
    const bool usable = scriptures->GetScheme() != nullptr && scriptures->GetHeaderCount() > 0;
    (usable ? scriptureIndexes_ : unusableScriptureIndexes_).push_back(std::move(scriptures));
    (usable ? articleToScrsIndexes_ : unusableArticleToScrsIndexes_).push_back(std::move(articles));
  }
}

CScrToArticleIndex* CBkIndex::GetScriptureIndex(std::int32_t i) const { return At(scriptureIndexes_, i); }

CArticleToScrsIndex* CBkIndex::GetArticleToScrsIndex(std::int32_t i) const { return At(articleToScrsIndexes_, i); }

const refs::CScrScheme* CBkIndex::GetScriptureScheme(std::int32_t i) const {
  const CScrToArticleIndex* index = GetScriptureIndex(i);
  return index != nullptr ? index->GetScheme() : nullptr;
}

std::int32_t CBkIndex::FindScriptureIndex(const refs::CScrScheme* scheme) const {
  // Null is turned away at once; usable indexes have a scheme, so it could match none of them.
  if (scheme == nullptr) return -1;
  // Schemes are compared by address, and the first match wins when several lists share one.
  for (std::size_t i = 0; i < scriptureIndexes_.size(); ++i)
    if (scriptureIndexes_[i]->GetScheme() == scheme) return static_cast<std::int32_t>(i);
  return -1;
}

CPhraseIndex* CBkIndex::GetOpenedPhraseIndex(std::int32_t i) const { return At(phraseIndexes_, i); }

CPrevHitsCache* CBkIndex::GetWordPrevHits(std::int32_t i) const { return At(wordPrevHits_, i); }
CPrevHitsCache* CBkIndex::GetBibleWordPrevHits(std::int32_t i) const { return At(bibleWordPrevHits_, i); }
CPrevHitsCache* CBkIndex::GetPhrasePrevHits(std::int32_t i) const { return At(phrasePrevHits_, i); }

CWordIndex* CBkIndex::GetWordIndex(std::int32_t /*languageSlot*/) {
  VESTAMAR_PORT_NOTICE();
  return nullptr;
}

CBibleWordIndex* CBkIndex::GetBibleWordIndex(std::int32_t /*languageSlot*/) {
  VESTAMAR_PORT_NOTICE();
  return nullptr;
}

CPhraseIndex* CBkIndex::GetPhraseIndex(std::int32_t /*languageSlot*/) {
  VESTAMAR_PORT_NOTICE();
  return nullptr;
}

bool OpenTitleBookIndex(CBkIndex& index, input::File& file, std::string_view mapName) {
  // Looked up first, so an unknown map name leaves the index and the file position as they were.
  const refs::CRefMap* map = refs::TheRefMaps().FindMap(mapName);
  if (map == nullptr) return false;
  file.seek(0);
  // The lists sit directly under the root path, and with `check` false a "pcih" chunk does not
  // stop the open.
  return index.Open(file, map, "\\", false);
}

}  // namespace indexes
