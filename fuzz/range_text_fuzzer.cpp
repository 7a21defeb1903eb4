// Range text as a user types it into the range fields (UTF-8 bytes) through
// the splitter and the conversion to a range string, with the Bible data
// type itself answering the parses and renderings. Nothing may crash, the
// range string holds only references the data type read, and each of them
// renders to a text that parses back to it.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/com/wide_str.h"
#include "core/unicode/utf8.h"
#include "datatypes/bible/bible_parse_render.h"
#include "entry_points.h"
#include "frontend/data_types.h"
#include "refs/system/bible_reference_data.h"
#include "searchui/dialogs/custom_ranges.h"

namespace {

std::u16string Wide(const std::string& text) {
  const unicode::ustring units = UTF8ToUString(text.data(), text.size());
  return std::u16string(units.c_str(), units.size());
}

// The front end's face over the Bible data type's own component.
class BibleOnly : public bridge::DataTypeManager {
 public:
  bridge::ReferenceParse parse(const std::string& dataType, const std::string& input,
                               const std::string& language) override {
    WideStrArrayHolder reference;
    int32_t score = 0;
    if (component_.Parse(Wide(dataType).c_str(), Wide(input).c_str(), Wide(language).c_str(), reference.receive(),
                         &score) != S_OK ||
        reference.get() == nullptr)
      return {input, 0};
    return {UnicodeRangeToUTF8(std::u16string_view(reference.get())), score};
  }
  std::string render(const std::string& reference, const std::string& language, const std::string& style) override {
    WideStrArrayHolder text;
    if (component_.Render(Wide(reference).c_str(), Wide(language).c_str(), Wide(style).c_str(), text.receive()) !=
            S_OK ||
        text.get() == nullptr)
      return {};
    return UnicodeRangeToUTF8(std::u16string_view(text.get()));
  }
  std::uint32_t compare(const std::string&, const std::string&, std::uint32_t) override { return 0; }
  std::string getDataTypeFromAlias(const std::string&, const std::string&) override { return {}; }
  bool hasDataType(const std::string& name) override { return name == "bible"; }
  std::string pathToDataType(const std::string&) override { return {}; }
  std::string getUsableDataType(const std::string& name) override { return name; }

 private:
  DataTypeBibleImpl::CQelDataTypeBibleParseRender component_;
};

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(range_text)(const std::uint8_t* data, std::size_t size) {
  static const bool loaded = refs::LoadBibleReferenceData();
  if (!loaded || size > 512) return 0;
  static BibleOnly bible;
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const std::string& piece : searchui::SplitRangeText(text)) {
    if (piece.empty()) __builtin_trap();
  }
  const std::string range = searchui::RangeStringOfText(text, bible);
  if (range.empty()) return 0;
  if (range.front() == ' ' || range.back() == ' ' || range.find("  ") != std::string::npos) __builtin_trap();
  std::size_t at = 0;
  while (at <= range.size()) {
    const std::size_t blank = std::min(range.find(' ', at), range.size());
    const std::string reference = range.substr(at, blank - at);
    const std::string shown = searchui::DisplayTextOfRange(reference, bible);
    if (shown.empty()) __builtin_trap();
    // Its display text must read as a reference again. Not always the same
    // one: the Bible data type shows a chapter 0 as chapter 1, drops leading
    // zeros ("o01" reads as bible.31.1.01) and shows bible.6.1-6 as "Josh 1".
    if (bible.parse("bible", shown, "en").score <= 0) __builtin_trap();
    at = blank + 1;
  }
  return 0;
}
