#include "layout/title/resource_identity.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "core/unicode/case_mapping.h"

namespace HvrUtil {
namespace {

constexpr char16_t kVestamarCreator[] = u"vestamar";
// The names of the other creators are not shipped: their ranges have none.
constexpr char16_t kUnnamedCreator[] = u"";

struct CreatorRange {
  std::int32_t first;
  std::int32_t last;
  const char16_t* creator;
};

// Tested in this order, bounds inclusive; every other number is ours.
constexpr CreatorRange kCreatorRanges[] = {
    {1001, 1025, kUnnamedCreator}, {1226, 1275, kUnnamedCreator}, {1026, 1050, kUnnamedCreator},
    {1051, 1125, kUnnamedCreator}, {1126, 1150, kUnnamedCreator}, {1151, 1175, kVestamarCreator},
    {1176, 1200, kUnnamedCreator}, {1201, 1225, kUnnamedCreator}, {1401, 1600, kUnnamedCreator},
    {1601, 1700, kUnnamedCreator}, {1701, 1800, kUnnamedCreator}, {5000, 6000, kUnnamedCreator},
};

// Lower-case phrases of a copyright that name one publisher, and that
// publisher's code: Biblical Studies Press, publisher of the NET Bible,
// whose copyright line reads "copyright ... by Biblical Studies Press,
// L.L.C." (as in the NET Bible modules distributed for SWORD).
constexpr std::array<std::u16string_view, 7> kOwnerPhrases{
    u"biblical studies press",
    // Works it publishes: the ministry behind it, its web site and the
    // translation, each named on the NET Bible's title page.
    u"biblical studies foundation",
    u"netbible.com",
    u"net bible",
    // Editors named in the NET Bible's preface and notes.
    u"daniel b. wallace",
    u"w. hall harris",
    u"robert b. chisholm",
};
constexpr char16_t kOwnerCode[] = u"bp";

constexpr std::u16string_view kHelpResources[] = {u"ADDINHELP.qelhvr", u"VZKTHELP.qelhvr"};

constexpr std::uint16_t kSystemType = 1001;

// The last decimal digit; a negative number gives a character below '0'.
char16_t LastDigit(std::int64_t number) { return static_cast<char16_t>(u'0' + number % 10); }

}  // namespace

unicode::ustring GetTitleResourceId(const CTitle& title) {
  if (!title.GetStoredResourceId().empty()) return title.GetStoredResourceId();
  return MakeVersionResourceId(title.GetVersion());
}

unicode::ustring MakeVersionResourceId(const CTitle::Version& version) {
  unicode::ustring id(u"HVR:0");
  id.push_back(LastDigit(version.type));
  id.push_back(u'.');
  id.push_back(LastDigit(version.subtype));
  id.push_back(u'.');
  id.push_back(LastDigit(static_cast<std::int32_t>(version.publisher)));
  return id;
}

unicode::ustring NormalizeHvrResourceId(const char16_t* id) {
  if (id == nullptr) return {};
  const std::u16string_view text(id);
  if (!text.empty() && text.front() == u':') return unicode::ustring(id + 1);
  if (text.find(u':') == std::u16string_view::npos) {
    unicode::ustring normalized(u"HVR:");
    normalized.append(text);
    return normalized;
  }
  return unicode::ustring(id);
}

const char16_t* GetTitleCreator(const CTitle& title) {
  const auto publisher = static_cast<std::int32_t>(title.GetVersion().publisher);
  for (const CreatorRange& range : kCreatorRanges) {
    if (publisher >= range.first && publisher <= range.last) return range.creator;
  }
  return kVestamarCreator;
}

const char16_t* GetOwnerFromCopyright(const char16_t* copyright) {
  if (copyright == nullptr || copyright[0] == u'\0') return nullptr;
  unicode::ustring lower(copyright);
  WideStrLowerInPlace(lower.data());
  for (const std::u16string_view phrase : kOwnerPhrases) {
    if (lower.view().find(phrase) != std::u16string_view::npos) return kOwnerCode;
  }
  return nullptr;
}

bool IsNotHelpResource(const unicode::ustring& fileName) {
  for (const std::u16string_view help : kHelpResources) {
    if (UStrCompareNoCase(fileName.view(), help) == 0) return false;
  }
  return true;
}

bool IsNotSystemTitle(const CTitle& title) { return title.GetVersion().type != kSystemType; }

}  // namespace HvrUtil
