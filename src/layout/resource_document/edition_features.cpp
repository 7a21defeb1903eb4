/*
 * Works in two directions between a title and its resource document. The title's name, version
 * date, interlinear data and kind decide which sub-controls go into the caller's map; the
 * metadata's Bible data types set a flag and perhaps a reference map name on the title. The two
 * share no state.
 */
#include "layout/resource_document/edition_features.h"

#include <cctype>
#include <string>
#include <string_view>

#include "layout/title/resource_identity.h"
#include "layout/interlinear/interlinear_data.h"
#include "layout/title/title.h"

namespace HvrUtil {
namespace {

constexpr std::string_view kInlineStrongsEditions[] = {"kjv", "sa_afr53num", "sa_afr83num", "wskjv"};
constexpr std::string_view kNasb95 = "nasb95";
// NASB95 editions dated after this day carry inline Strong's numbers.
constexpr std::uint16_t kNasb95StrongsDate = 82;

constexpr int kDisplayControl = 0;
constexpr int kContentsControl = 2;

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// Finds or makes the entry, so a control already in the map keeps its other members and only
// parentKind is overwritten. The reference lets the caller go on to set parameters.
QelUtil::CQelResourceDocument::SubControl& Control(QelUtil::CQelResourceDocument::SubControlMap& map,
                                                  const char16_t* name, int parentKind) {
  QelUtil::CQelResourceDocument::SubControl& control = map[name];
  control.parentKind = parentKind;
  return control;
}

}  // namespace

void AddEditionControls(CTitle* title, QelUtil::CQelResourceDocument::SubControlMap* subControls) {
  if (title == nullptr || subControls == nullptr) return;
  const std::string_view name = title->GetResourceNameText();
  const bool nasb95 = EqualsIgnoringAsciiCase(name, kNasb95);
  // The comparison is strict: a date of 82 does not qualify, 83 does.
  bool inlineStrongs = nasb95 && title->GetVersion().date > kNasb95StrongsDate;
  for (const std::string_view edition : kInlineStrongsEditions) inlineStrongs |= EqualsIgnoringAsciiCase(name, edition);
  if (inlineStrongs) Control(*subControls, u"inline-strongs", kDisplayControl);

  const CInterlinearData* interlinear = title->GetInterlinearData(false);
  if (interlinear != nullptr && interlinear->GetLineCount() > 0) Control(*subControls, u"interlinear", kDisplayControl);

  if (nasb95) Control(*subControls, u"associated-word-target", kDisplayControl).parameters[u"target"] = u"HVR:NA26";

  if (IsNotSystemTitle(*title)) Control(*subControls, u"auto-sync", kContentsControl);
}

void ReadActiveDataTypes(CTitle* title, const XmlDom::XmlElement& metadata) {
  if (title == nullptr || metadata.IsNull()) return;
  // XPath counts characters from 1, so substring(@name, 0, 6) covers positions 1 to 5, the length
  // of "bible".
  XmlDom::XmlNodeList names =
      metadata.SelectNodes("active-data-types/active-data-type[substring(@name, 0, 6) = 'bible']/@name");
  if (names.GetLength() == 0) return;
  title->SetHasBibleDataType(true);
  if (!title->GetRefMapName().empty()) return;
  const XmlDom::XmlString value = names.GetItem(0).GetNodeValue();
  if (value.IsEmpty()) return;
  std::string_view dataType(value.chars());
  // The cut at the first "." comes before the search for "+": "bible+nasb.x" becomes "bible+nasb"
  // and gives "nasb", while "bible.x+nasb" becomes "bible" and sets no map.
  dataType = dataType.substr(0, dataType.find('.'));
  const std::size_t plus = dataType.find('+');
  if (plus == std::string_view::npos) return;
  title->SetRefMapName(std::string(dataType.substr(plus + 1)));
}

}  // namespace HvrUtil
