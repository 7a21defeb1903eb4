// A Dublin Core element list to citation data, element by element on the
// beginning of its name.
#include "tools/metadata/marc_mappings.h"

namespace MetadataConverter {
namespace {

struct Target {
  std::u16string_view prefix;
  CitationField field;
};

constexpr Target kTargets[] = {
    {u"dc.creator", kAu}, {u"dc.subject", kKw}, {u"dc.publisher", kPr}, {u"dc.description", kDe}, {u"dc.date", kYr},
};

constexpr std::u16string_view kTitle = u"dc.title";
constexpr std::u16string_view kAbbreviatedTitle = u"dc.title.abbrev";

bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

CitationRecord MapDublinCoreToCitation(const DublinCoreList& list) {
  CitationRecord citation;
  for (const DublinCoreElement& element : list) {
    bool taken = false;
    for (const Target& target : kTargets) {
      if (!StartsWith(element.name, target.prefix)) continue;
      citation.Append(target.field, element.value);
      taken = true;
      break;
    }
    if (taken || !StartsWith(element.name, kTitle) || StartsWith(element.name, kAbbreviatedTitle)) continue;
    // "Title|sort form": the part before the bar.
    citation.Append(kBt, std::u16string_view(element.value).substr(0, element.value.find(u'|')));
  }
  return citation;
}

}  // namespace MetadataConverter
