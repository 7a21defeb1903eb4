/*
 * Loads a word index and serves its postings, options and stemmers. Load reads the header and
 * seven section offsets, then the word table, the variant tables that refer to it, and the stemmer
 * list. The options are two-bit fields packed into one word of the header. Stemmers are kept by
 * language number, which comes from the base index when that is a CMetaIndex, so without one no
 * stemmer can be looked up or set by tag.
 */
#include "searchindex/word_index.h"

#include "searchindex/index_file.h"
#include "searchindex/meta_index.h"
#include "searchindex/posting_list.h"

namespace SearchUtil {
namespace {

constexpr int kSectionCount = 7;
constexpr int kWordTableSection = 0;
constexpr int kFirstVariantSection = 2;
constexpr int kStemmerSection = 6;

// Hands over the index itself rather than a fixed format, because the word table is built before
// the constructor body has preset the header.
CTermIO TermsOf(const CIndex* index) {
  CTermIO io;
  io.SetEncodingSource(index);
  return io;
}

}  // namespace

// When a base index is given, its manager is used and the `manager` argument is ignored.
CWordIndex::CWordIndex(CIndexManager* manager, CIndex* baseIndex)
    : CIndex(baseIndex != nullptr ? baseIndex->GetIndexManager() : manager, baseIndex),
      wordTable_(CTermLess(), TermsOf(this)) {
  PresetHeader(kSignature, kVersion, kAllOptionsFull);
  for (CWordTermTree& table : variants_) {
    table.SetEncoding(static_cast<int>(GetTermFormat()));
    table.SetWordTable(&wordTable_);
  }
}

CWordIndex::~CWordIndex() = default;

void CWordIndex::Load(CIndexFile& file) {
  CIndex::Load(file);
  const std::uint64_t start = GetOffset();
  ReadIndexHeader(file);
  file.ReadUInt32(sections_.data(), kSectionCount);
  // The constructor set these from the preset header; the header just read may name another term
  // format, so they are set again before any table loads.
  for (CWordTermTree& table : variants_) {
    table.SetEncoding(static_cast<int>(GetTermFormat()));
    table.SetWordTable(&wordTable_);
  }
  // Offset 0 marks an absent section, whose table is simply not loaded. The other offsets count
  // from the record's start.
  if (sections_[kWordTableSection] != 0) {
    file.SeekTo(start + sections_[kWordTableSection]);
    wordTable_.Load(file);
  }
  for (int i = 0; i < kVariantTableCount; ++i) {
    const std::uint32_t offset = sections_[kFirstVariantSection + i];
    if (offset == 0) continue;
    file.SeekTo(start + offset);
    variants_[i].Load(file);
  }
  if (sections_[kStemmerSection] != 0) {
    file.SeekTo(start + sections_[kStemmerSection]);
    LoadStemmers(file);
  }
}

void CWordIndex::LoadStemmers(CIndexFile& file) {
  std::uint32_t count = 0;
  file.ReadUInt32(count);
  // Each record takes 8 bytes: a 4-byte language number and a 4-byte algorithm.
  input::CheckItemCount(file.Input(), count, 8);
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto language = input::ReadValue<std::uint32_t>(file.Input());
    const auto algorithm = input::ReadValue<std::int32_t>(file.Input());
    std::unique_ptr<Stemmer::CStemmer> stemmer = Stemmer::CreateStemmer(algorithm);
    // An algorithm that yields no stemmer is passed over; both its fields are already read, so the
    // next record still lines up. Of records for the same language, the last usable one wins.
    if (stemmer != nullptr) stemmers_[language] = std::move(stemmer);
  }
}

CPostingList* CWordIndex::NewPostingsReader(CPostingsEntry& entry) { return OpenPostingsReader(*this, GetFile(), entry); }

CPostingList& CWordIndex::GetPostings(CPostingsEntry& entry) { return OpenPostings(*this, *GetFile(), entry); }

// Option n occupies bits 2n-2 and 2n-1, so option 2 has bits 2 and 3. Numbers outside 1 to 3 read
// as unset.
bool CWordIndex::OptionLowBit(int option) const {
  return option >= 1 && option <= 3 && ((GetOptionWord() >> (2 * option - 2)) & 1) != 0;
}

bool CWordIndex::OptionHighBit(int option) const {
  return option >= 1 && option <= 3 && ((GetOptionWord() >> (2 * option - 1)) & 1) != 0;
}

bool CWordIndex::OptionIsFull(int option) const { return OptionLowBit(option) && OptionHighBit(option); }

// Replaces both bits and leaves the other options alone: option 3 with value 2 has shift 4, clears
// 0x30 and sets 0x20. Only the low two bits of `value` count.
void CWordIndex::SetOption(int option, std::uint32_t value) {
  if (option < 1 || option > 3) return;
  const unsigned shift = 2 * static_cast<unsigned>(option) - 2;
  SetOptionWord((GetOptionWord() & ~(3u << shift)) | ((value & 3u) << shift));
}

// Returns -1 for a null or empty tag or when the base index is no CMetaIndex; callers take any
// negative number as unknown.
std::int64_t CWordIndex::LanguageNumber(const char16_t* languageTag) const {
  auto* meta = dynamic_cast<CMetaIndex*>(GetBaseIndex());
  if (languageTag == nullptr || languageTag[0] == u'\0' || meta == nullptr) return -1;
  return meta->FindLanguage(unicode::ustring(languageTag));
}

// The stemmer stays owned by the map, so the pointer is good only until SetStemmer replaces that
// language's entry.
Stemmer::CStemmer* CWordIndex::GetStemmer(const char16_t* languageTag, bool create) {
  const std::int64_t number = LanguageNumber(languageTag);
  if (number < 0) return nullptr;
  const auto found = stemmers_.find(static_cast<std::uint32_t>(number));
  if (found != stemmers_.end()) return found->second.get();
  if (!create) return nullptr;
  const std::int32_t type = Stemmer::StemmerTypeForLanguage(languageTag);
  if (type == 0) return nullptr;
  SetStemmer(languageTag, type);
  // Passing false ends the recursion even if SetStemmer could not make a stemmer; the answer is
  // then null.
  return GetStemmer(languageTag, false);
}

void CWordIndex::SetStemmer(const char16_t* languageTag, std::int32_t type) {
  const std::int64_t number = LanguageNumber(languageTag);
  if (number < 0) return;
  std::unique_ptr<Stemmer::CStemmer> stemmer = Stemmer::CreateStemmer(type);
  // A type that yields no stemmer leaves the language's present one in place.
  if (stemmer != nullptr) stemmers_[static_cast<std::uint32_t>(number)] = std::move(stemmer);
}

}  // namespace SearchUtil
