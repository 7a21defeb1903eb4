#include "searchindex/meta_index.h"

#include <cmath>
#include <cstring>

#include "core/log/log.h"
#include "files/input/read_values.h"
#include "searchindex/index_file.h"
#include "searchindex/term.h"
#include "searchindex/term_matcher.h"
#include "searchindex/word_index.h"

namespace SearchUtil {
namespace {

// u16 unit count + 10-byte index name: the least a stored field takes.
constexpr std::uint32_t kMinFieldBytes = 2 + CIndex::kNameBytes;

IndexName ReadIndexName(CIndexFile& file) {
  IndexName name{};
  file.ReadBytes(name.data(), CIndex::kNameBytes);
  return name;
}

}  // namespace

CMetaIndex::CMetaIndex(CIndexManager* manager) : CIndex(manager, nullptr) {}

void CMetaIndex::Load(CIndexFile& file) {
  CIndex::Load(file);
  const std::uint64_t start = GetOffset();
  ReadIndexHeader(file);
  file.ReadUInt32(fieldSetsOffset_).ReadUInt32(languagesOffset_);
  if (languagesOffset_ != 0) {
    file.SeekTo(start + languagesOffset_);
    languages_.Load(file);
  }
  if (fieldSetsOffset_ != 0) {
    file.SeekTo(start + fieldSetsOffset_);
    fieldSets_.Load(file);
  }

  const auto fieldCount = input::ReadValue<std::uint16_t>(file.Input());
  input::CheckItemCount(file.Input(), fieldCount, kMinFieldBytes);
  for (std::uint16_t i = 0; i < fieldCount; ++i) {
    const auto units = input::ReadValue<std::uint16_t>(file.Input());
    unicode::ustring name;
    file.ReadUnits(name, units);
    const IndexName indexName = ReadIndexName(file);
    fields_.emplace(std::move(name), indexName);  // a repeated name keeps its first index
  }
  textIndexName_ = ReadIndexName(file);
  recordEnd_ = file.Tell();

  if (!(GetFlags() & kHasNorms)) return;
  std::uint32_t count = 0;
  const CIndexManager* manager = GetIndexManager();
  if (manager != nullptr && manager->Version() <= 1) count = manager->DocumentCount(0);
  else file.ReadVarUInt(count);
  // Stored as the host keeps them: little-endian IEEE singles.
  const std::vector<std::uint32_t> stored = input::ReadArray<std::uint32_t>(file.Input(), count);
  std::vector<float> norms(stored.size());
  if (!stored.empty()) std::memcpy(norms.data(), stored.data(), stored.size() * sizeof(float));
  norms_ = std::move(norms);
  normsAreTotals_ = true;
  recordEnd_ = file.Tell();
}

CIndex* CMetaIndex::GetTextIndex() {
  CIndexManager* manager = GetIndexManager();
  if (manager == nullptr) return nullptr;
  if (generatedTextIndex_ != nullptr) return generatedTextIndex_.get();
  if (textIndexName_[0] == '\0') return MakeGeneratedTextIndex();
  return manager->FindIndex(textIndexName_.data(), this);
}

CIndex* CMetaIndex::GetFieldIndex(const unicode::ustring& fieldName) {
  CIndexManager* manager = GetIndexManager();
  const auto found = fields_.find(fieldName);
  if (manager == nullptr || found == fields_.end() || found->second[0] == '\0') return nullptr;
  return manager->FindIndex(found->second.data(), this);
}

template <typename Apply>
void CMetaIndex::ForEachNamedIndex(Apply apply) {
  if (CIndex* text = GetTextIndex()) apply(*text);
  for (const auto& [name, indexName] : fields_)
    if (CIndex* index = GetFieldIndex(name)) apply(*index);
}

std::uint32_t CMetaIndex::SetFlags(std::uint32_t bits, std::uint32_t mask) {
  const std::uint32_t flags = CIndex::SetFlags(bits, mask);
  // Names come from the file: a meta index named here (itself, or one that
  // names others in turn) takes the change without passing it on, so no
  // file can make the change go round or nest without end.
  ForEachNamedIndex([&](CIndex& index) {
    if (dynamic_cast<CMetaIndex*>(&index) != nullptr) index.CIndex::SetFlags(bits, mask);
    else index.SetFlags(bits, mask);
  });
  return flags;
}

void CMetaIndex::SetOptions(std::uint8_t options) {
  CIndex::SetOptions(options);
  ForEachNamedIndex([&](CIndex& index) {
    if (dynamic_cast<CMetaIndex*>(&index) != nullptr) index.CIndex::SetOptions(options);
    else index.SetOptions(options);
  });
}

void CMetaIndex::MatchFieldNames(const char16_t* pattern, std::vector<unicode::ustring>& names) const {
  names.clear();
  if (pattern == nullptr) {
    for (const auto& [name, indexName] : fields_) names.push_back(name);
    return;
  }
  std::u16string head(pattern);
  head = head.substr(0, head.find_first_of(u".+"));
  const CTermPatternMatcher matcher(head.c_str(), kTermMatchPrefix, false, false);
  for (const auto& [name, indexName] : fields_)
    if (matcher.Match(CTerm(std::u16string_view(name.c_str(), name.size()))) & kMatchThis) names.push_back(name);
}

std::int32_t CMetaIndex::FindLanguage(const unicode::ustring& text) { return languages_.Find(text, false); }

std::int32_t CMetaIndex::FindFieldSet(const unicode::ustring& text) { return fieldSets_.Find(text, false); }

float CMetaIndex::GetNorm(std::uint32_t first, std::uint32_t last) const {
  if (first >= norms_.size() || last >= norms_.size() || first > last) return 0.0f;
  const float sum = first == 0 ? norms_[last] : norms_[last] - norms_[first - 1];
  // Totals that fall are not a writer's; no norm rather than a NaN.
  return sum > 0.0f ? std::sqrt(sum) : 0.0f;
}

bool CMetaIndex::NextGeneratedName(IndexName& name) {
  if (nameCounter_ >= kNameCounterLimit) return false;
  name.fill(0);
  // A name shorter than three bytes gives what it has, so the rest still
  // follows it in the text of the name.
  const std::size_t head = strnlen(GetName(), 3);
  std::memcpy(name.data(), GetName(), head);
  std::memcpy(name.data() + head, "tex", 3);
  // "%03d": the counter is below 1000.
  char* digits = name.data() + head + 3;
  digits[0] = static_cast<char>('0' + nameCounter_ / 100);
  digits[1] = static_cast<char>('0' + nameCounter_ / 10 % 10);
  digits[2] = static_cast<char>('0' + nameCounter_ % 10);
  ++nameCounter_;
  return true;
}

CIndex* CMetaIndex::MakeGeneratedTextIndex() {
  CIndexManager* manager = GetIndexManager();
  IndexName name{};
  do {
    if (!NextGeneratedName(name)) {
      // Every name the counter can make is taken (or was tried before).
      if (LogLevelEnabled(kLogWarning))
        LogMessage(kLogWarning, "SearchUtil", "Meta index %s: no free name for its text index after %u names",
                   GetName(), static_cast<unsigned>(kNameCounterLimit));
      return nullptr;
    }
  } while (manager->FindIndex(name.data(), this) != nullptr);

  auto index = std::make_unique<CWordIndex>(manager, this);
  // A word index record right after this record is the text index it did
  // not name; anything else there is not read as one, and the index stays
  // empty.
  CIndexFile* file = GetFile();
  if (file != nullptr && std::uint64_t{recordEnd_} + 2 <= file->Length()) {
    file->SeekTo(recordEnd_);
    const auto signature = input::ReadValue<std::uint16_t>(file->Input());
    file->SeekTo(recordEnd_);
    if (signature == CIndexManager::kWordIndex) index->Load(*file);
  }
  // The record read carries a name of its own; the index answers to this one.
  index->SetName(name.data());
  textIndexName_ = name;
  generatedTextIndex_ = std::move(index);
  return generatedTextIndex_.get();
}

}  // namespace SearchUtil
