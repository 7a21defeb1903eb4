/*
 * Keeps the title's lookup tables: field names and their bits, display levels, named formats and
 * cached facts about data type names. Fields are numbered from 1, with 0 for an unknown name, and
 * field n owns bit n - 1 of a 32-bit mask. Display levels are numbered from 0, with -1 for an
 * unknown name. Named formats are plain pointers to formats, so they have to be reset when the
 * format list is replaced.
 */
#include <utility>

#include "core/color/parse_color_string.h"
#include "core/log/log.h"
#include "core/util/runtime_error.h"
#include "layout/format/font_object.h"
#include "layout/format/format.h"
#include "layout/format/format_list.h"
#include "layout/format/log_font.h"
#include "layout/references/data_type_name_maps.h"
#include "layout/title/title.h"

namespace {

constexpr char kDefaultFormatName[] = "default";
constexpr char kRuntimeTextName[] = "Runtime Text";
constexpr char kRuntimeTextFace[] = "Times New Roman";

}  // namespace

int CTitle::GetFieldIndex(std::string_view name) const {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i] == name) return static_cast<int>(i + 1);
  }
  return 0;
}

std::uint32_t CTitle::GetFieldBit(std::string_view name) const {
  const int index = GetFieldIndex(name);
  // A field past the 32nd has no bit: shifting by 32 or more is no bit.
  if (index == 0 || index > kMaxFieldBits) return 0;
  // The third field has index 3 and so the bit 1 << 2, which is 4.
  return std::uint32_t{1} << (index - 1);
}

std::uint32_t CTitle::GetFieldBitAdd(std::string_view name) {
  // A known field past the last bit answers 0 here and is not added a second time.
  if (GetFieldIndex(name) != 0) return GetFieldBit(name);
  // With all bits taken the name is not added, unlike in AppendFieldName, which has no limit.
  if (GetFieldCount() >= kMaxFieldBits) return 0;
  fields_.emplace_back(name);
  return std::uint32_t{1} << (GetFieldCount() - 1);
}

std::string CTitle::GetFieldName(int number) const {
  if (number < 1 || number > GetFieldCount()) return {};
  return fields_[static_cast<std::size_t>(number - 1)];
}

// Writes the names whose bits are set, separated by spaces: mask 5 over fields a, b, c gives "a
// c". The result is the number of all fields, not of the names written.
int CTitle::GetFieldNames(std::uint32_t mask, std::string& out) const {
  out.clear();
  const std::size_t named = std::min<std::size_t>(fields_.size(), kMaxFieldBits);
  for (std::size_t i = 0; i < named; ++i) {
    if ((mask & (std::uint32_t{1} << i)) == 0) continue;
    if (!out.empty()) out += ' ';
    out += fields_[i];
  }
  return GetFieldCount();
}

void CTitle::AppendFieldName(std::string name) {
  if (!name.empty()) fields_.push_back(std::move(name));
}

// Adds through GetFieldBitAdd, so a second call does not repeat a name.
void CTitle::AddStandardFields() {
  if (IsScriptureText()) {
    GetFieldBitAdd("bible");
    // A title not opened yet has its formats only in its file.
    if (formatList_ == nullptr && titleFile_ != nullptr) {
      try {
        ReadTables();
      } catch (const util::RuntimeError&) {
        // Damaged tables give no formats, as when opening.
      }
    }
    if (formatList_ != nullptr) {
      for (int i = 0; i < formatList_->GetCount(); ++i) {
        if ((formatList_->GetFormat(i)->GetFlags() & CFormat::kWordsOfChristColor) != 0) {
          // One format with the flag is enough.
          GetFieldBitAdd("words-of-christ");
          break;
        }
      }
    }
    if (lemmaFontMap_ != nullptr) GetFieldBitAdd("lemma");
    if (glossFontMap_ != nullptr) GetFieldBitAdd("gloss");
  }
  // Outside the scripture test, so other titles get the field too.
  if (GetFirstArticle() != 0) GetFieldBitAdd("footnote");
}

std::int32_t CTitle::GetDisplayLevel(std::string_view name, bool add) {
  if (const auto found = levels_.find(name); found != levels_.end()) return found->second;
  if (!add) return -1;
  // The level is the name's index in levelNames_, so the map and the list must grow and be cleared
  // together.
  const auto level = static_cast<std::int32_t>(levelNames_.size());
  levels_.emplace(std::string(name), level);
  levelNames_.emplace_back(name);
  return level;
}

std::string CTitle::GetDisplayLevelName(std::int32_t level) const {
  if (level < 0 || level >= GetDisplayLevelCount()) return {};
  return levelNames_[static_cast<std::size_t>(level)];
}

void CTitle::ClearDisplayLevels() {
  levels_.clear();
  levelNames_.clear();
}

CFormat* CTitle::GetNamedFormat(std::string_view name) const {
  const auto found = namedFormats_.find(name);
  return found != namedFormats_.end() ? found->second : nullptr;
}

void CTitle::SetNamedFormat(std::string_view name, CFormat* format) {
  if (const auto found = namedFormats_.find(name); found != namedFormats_.end()) {
    found->second = format;
  } else {
    namedFormats_.emplace(std::string(name), format);
  }
}

void CTitle::ResetNamedFormats() {
  namedFormats_.clear();
  AddRuntimeTextFormat();
}

void CTitle::AddRuntimeTextFormat() {
  // Without a format list there is no "default" format, and GetNamedFormat answers null for it.
  if (formatList_ == nullptr) return;
  // The record's defaults are the runtime text's: no flags, the kind's
  // colour, English, no offset, white background.
  FormatRecord record;
  if (const CFontObject* font = GetDefaultFormat().GetFontObject()) {
    record.font = font->GetFontRecord();
  } else {
    record.font = DefaultLogFont();
  }
  // The record's face is "*Runtime Text"; the font map entry added below has that name without the
  // star and leads to Times New Roman.
  SetFaceName(record.font, std::string("*") + kRuntimeTextName);
  // One entry however often the formats are reset.
  CFontMap& names = formatList_->GetFontMap();
  if (names.Find(kRuntimeTextName) < 0) names.Add(kRuntimeTextName, kRuntimeTextFace, kRuntimeTextFace);
  if (CFormat* format = formatList_->FindOrAddFromRecord(record, true)) SetNamedFormat(kDefaultFormatName, format);
}

// Worked out once for each name and then kept. The reference points into the cache, so a later
// call with `refresh` for the same name ends its validity.
const CTitle::DataTypeNameInfo& CTitle::GetDataTypeNameInfo(const unicode::ustring& name, bool refresh) {
  if (refresh) dataTypeNames_.erase(name);
  if (const auto found = dataTypeNames_.find(name); found != dataTypeNames_.end()) return found->second;
  DataTypeNameInfo info;
  info.isHyperlink = HvrUtil::IsHyperlinkDataTypeName(name);
  const unicode::ustring color = HvrUtil::GetDataTypeColorText(name);
  // A name without a colour text gets kNoColor instead of whatever parsing an empty text would
  // give.
  info.color = color.empty() ? kNoColor : ParseColorString(color);
  return dataTypeNames_.emplace(name, info).first->second;
}

void CTitle::SetDataTypeManager(IQelDataTypeManager* manager, const char16_t* language) {
  // Reset first, so that a null language leaves none set instead of the previous one.
  dataTypeLanguage_.reset();
  dataTypeManager_ = manager;
  if (language != nullptr) dataTypeLanguage_.emplace(language);
}

void CTitle::SetStoredResourceId(const char16_t* id) {
  storedResourceId_.clear();
  if (id != nullptr && id[0] != u'\0') storedResourceId_ = id;
}

void CTitle::SetNotificationTarget(void*) { VESTAMAR_PORT_NOTICE(); }

void CTitle::SetDataTypeOptions(IQelDataTypeOptions*) { VESTAMAR_PORT_NOTICE(); }
