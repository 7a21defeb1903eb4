#include <algorithm>
#include <memory>
#include <string_view>

#include "core/interfaces/utility.h"
#include "core/unicode/wide_text.h"
#include "tools/grids/column_handlers.h"
#include "tools/grids/resource_metadata.h"

namespace LibraryTools {
namespace {

// "strongs+g." or "strongs+h." followed by the number.
bool IsStrongsElement(std::u16string_view text) {
  return text.size() >= 10 && text.substr(0, 8) == u"strongs+" && (text[8] == u'g' || text[8] == u'h') &&
         text[9] == u'.';
}

bool IsTenseVoiceMood(std::u16string_view text) { return text.substr(0, 4) == u"tvm."; }

}  // namespace

StrongsNumberColumnHandler::StrongsNumberColumnHandler() { slots_ = {&strongs_, &tenseVoiceMood_}; }

bool StrongsNumberColumnHandler::Init(ColumnHandlerContext& context) {
  ColumnHandler::Init(context);
  const bool strongs = Claim(context, u"StrongsNumber", ColumnKind::StrongsNumber, strongs_);
  const bool tenseVoiceMood = Claim(context, u"TenseVoiceMood", ColumnKind::Reference, tenseVoiceMood_);
  if (strongs) {
    context.AddElementDataType(u"strongs+g");
    context.AddElementDataType(u"strongs+h");
  }
  if (tenseVoiceMood) context.AddElementDataType(u"tvm");
  if (!strongs && !tenseVoiceMood) return false;
  context.SetNeeds(kNeedResource);
  return true;
}

void StrongsNumberColumnHandler::BeginResource(const HitInfo& hit) {
  relative_ = ResourceInterface<IQelResourceTextRangeRelative>(hit.resource);
}

bool StrongsNumberColumnHandler::SamePosition(IUnknown* position, IUnknown* previous) const {
  // Without the resource's test every element counts as one place.
  if (relative_ == nullptr) return true;
  for (const std::uint32_t which : {kTextRangeStartToStart, kTextRangeEndToEnd}) {
    std::int32_t result = 0;
    relative_->CompareEndPoints(position, previous, which, 0, &result);
    if (result != 0) return false;
  }
  return true;
}

void StrongsNumberColumnHandler::ProcessHit(const HitInfo& hit) {
  strongs_.values.clear();
  tenseVoiceMood_.values.clear();
  wordCount_ = 0;
  const char16_t* strongs = nullptr;
  std::vector<const char16_t*> moods;
  IUnknown* previous = nullptr;
  bool started = false;

  const auto endWord = [&] {
    if (strongs == nullptr) return;
    const std::size_t passes = std::max<std::size_t>(1, moods.size());
    for (std::size_t i = 0; i < passes; ++i) {
      if (strongs_.IsClaimed()) strongs_.Add(strongs);
      if (tenseVoiceMood_.IsClaimed()) tenseVoiceMood_.Add(i < moods.size() ? moods[i] : u"");
      ++wordCount_;
    }
    strongs = nullptr;
    moods.clear();
  };

  const std::uint32_t count = hit.elements != nullptr ? hit.elementCount : 0;
  for (std::uint32_t e = 0; e <= count; ++e) {
    if (e == count || !started || !SamePosition(hit.elements[e].range, previous)) endWord();
    if (e == count) break;
    const TextRangeElement& item = hit.elements[e];
    const std::u16string_view text = WideStrView(item.text);
    if (IsStrongsElement(text)) {
      if (strongs != nullptr) endWord();  // a second number starts a new word
      strongs = item.text;
    } else if (IsTenseVoiceMood(text)) {
      moods.push_back(item.text);
    }
    previous = item.range;
    started = true;
  }
  if (wordCount_ == 0) {
    if (strongs_.IsClaimed()) strongs_.Add(u"");
    if (tenseVoiceMood_.IsClaimed()) tenseVoiceMood_.Add(u"");
    wordCount_ = 1;
  }
}

bool StrongsNumberColumnHandler::AcceptsResource(IQelHasMetadata* metadata) {
  const std::unique_ptr<XmlDom::XmlElement> element = ReadResourceMetadata(metadata);
  if (element == nullptr) return false;
  if (strongs_.IsClaimed() &&
      !SelectsNode(*element, u"linked-data-types/linked-data-type[starts-with(@name, 'strongs+')]")) {
    return false;
  }
  if (tenseVoiceMood_.IsClaimed() && !SelectsNode(*element, u"linked-data-types/linked-data-type[@name = 'tvm']")) {
    return false;
  }
  return true;
}

}  // namespace LibraryTools
