/*
 * Writes the metadata XML that goes into a sample resource, and reads the descriptive text for it
 * from the module's ".conf" file. FindModuleDescription picks the file by its section or
 * abbreviation and hands its text to ReadModuleConf, which joins continued lines and cuts the
 * RTF-like About value into paragraphs. SampleMetadataXml then takes that description, if there is
 * one, together with the module's own fields, and appends the elements in a fixed order. The
 * module's kind decides the ratings, navigation units, display options and entry names.
 */
#include "swordimport/sample_metadata.h"

#include <fstream>
#include <span>
#include <sstream>
#include <string_view>

#include "kjvimport/kjv_resource.h"

namespace vestamar::swordimport {
namespace {

// WordLink ratings as the engine's rating table gives them: a Bible (title
// type 1) rates 90 for "bible" and 50 for other data types; a Strong's
// dictionary (type 46, subtype 30) rates 90.
struct Rated {
  const char* name;
  int rating;
};

// The one rating fills breadth, depth and ease alike. The name is written as it stands, without
// EscapeXml, so it must hold no character special to XML.
void AppendDataType(std::string& xml, const Rated& type) {
  const std::string value = std::to_string(type.rating);
  xml += std::string("      <data-type name=\"") + type.name + "\" wordlink=\"yes\" breadth=\"" + value +
         "\" depth=\"" + value + "\" ease=\"" + value + "\"/>\n";
}

// The value is escaped here, so callers pass it raw; escaping it beforehand would double the
// escapes.
void AppendDc(std::string& xml, const char* name, std::string_view value) {
  xml += std::string("      <dc-element name=\"") + name + "\">" + EscapeXml(value) + "</dc-element>\n";
}

// The units Previous and Next step by, each titled as the menus show it: a
// type without a title is no menu item. "Article" (a chapter of a Bible, an
// entry of a dictionary) is the unit a click on the buttons steps by; the
// buttons of a resource without it do nothing. "verse" is the type the
// resource set-up looks for; written with its title, it is not added again
// untitled.
void AppendNavigationTypes(std::string& xml, bool bible) {
  struct Unit {
    const char* name;
    const char* title;
    bool isDefault;
  };
  static constexpr Unit kUnits[] = {{"article", "Article", false},
                                    {"bible-book", "Bible Book", false},
                                    {"bible-chapter", "Bible Chapter", true},
                                    {"verse", "Verse", false}};
  xml += "    <navigation-types>\n";
  // A dictionary takes just the first unit, so "article" has to stay at the head of the table. Its
  // list then has no default, as that mark is on "bible-chapter".
  for (const Unit& unit : bible ? std::span(kUnits) : std::span(kUnits).first(1)) {
    xml += std::string("      <navigation-type name=\"") + unit.name + "\"" +
           (unit.isDefault ? " default=\"yes\"" : "") + "><title xml:lang=\"en\">" + unit.title +
           "</title></navigation-type>\n";
  }
  xml += "    </navigation-types>\n";
}

// The display options a Bible with Strong's numbers offers: the numbers
// shown inline after their words.
void AppendBibleDisplayOptions(std::string& xml) {
  xml +=
      "    <controls><control name=\"display\"><options><option name=\"inline-strongs\"/></options></control>"
      "</controls>\n";
}

// Text of nothing but blanks gives an empty string. Past that test a last non-blank is sure to
// exist, so the second search needs no check.
std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// The About value's paragraphs: "\par" and "\pard" end one, other RTF
// escapes ("\qc", "\u8212?") are dropped.
std::vector<std::string> AboutParagraphs(std::string_view value) {
  std::vector<std::string> paragraphs;
  std::string current;
  // Closes the paragraph gathered so far. Blank ones are skipped, so escapes in a row add no empty
  // paragraphs: "\qc One\par\par Two" gives "One" and "Two".
  auto finish = [&] {
    std::string paragraph = Trimmed(current);
    if (!paragraph.empty()) paragraphs.push_back(std::move(paragraph));
    current.clear();
  };
  for (std::size_t at = 0; at < value.size();) {
    if (value[at] != '\\') {
      current += value[at++];
      continue;
    }
    // An escape is a backslash and the letters after it; what follows the letters is handled by
    // the branches below. A backslash at the very end of the value has no letters and no character
    // after it, and adds nothing.
    std::size_t end = at + 1;
    while (end < value.size() && ((value[end] >= 'a' && value[end] <= 'z') || (value[end] >= 'A' && value[end] <= 'Z')))
      ++end;
    const std::string_view word = value.substr(at + 1, end - at - 1);
    if (word.empty()) {
      // "\\" and the like: the character itself.
      if (end < value.size()) current += value[end++];
    } else {
      while (end < value.size() && (value[end] == '-' || (value[end] >= '0' && value[end] <= '9'))) ++end;
      if (word == "u" && end < value.size() && value[end] == '?') ++end;
      if (word == "par" || word == "pard") finish();
      // A space after an escape belongs to it.
      if (end < value.size() && value[end] == ' ') ++end;
    }
    at = end;
  }
  // The last paragraph usually has no "\par" behind it, so it is closed here.
  finish();
  return paragraphs;
}

}  // namespace

// Keys are matched exactly, case included, and a key given twice keeps its later value. Lines
// without an equals sign, comments and section headings are passed over, unless they continue a
// value.
ModuleDescription ReadModuleConf(std::string_view conf) {
  ModuleDescription description;
  std::string distribution;
  std::istringstream lines{std::string(conf)};
  std::string line;
  std::string key;
  std::string value;
  // Stores the finished value under its key and empties both for the next one. It must run only
  // once all continued lines are joined, since About is cut into paragraphs here.
  auto take = [&] {
    if (key == "About") description.about = AboutParagraphs(value);
    if (key == "Copyright") description.copyright = Trimmed(value);
    if (key == "DistributionLicense") distribution = Trimmed(value);
    key.clear();
    value.clear();
  };
  bool continues = false;
  while (std::getline(lines, line)) {
    // The carriage return goes first; otherwise a file with CRLF line ends would hide the
    // backslash that marks a continued line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A line that continues a value is taken whole, even if it starts with "#" or holds an equals
    // sign. Thus "About=One\par\" followed by "Two" is joined with a line break and gives the
    // paragraphs "One" and "Two".
    if (continues) {
      continues = !line.empty() && line.back() == '\\';
      value += "\n" + (continues ? line.substr(0, line.size() - 1) : line);
      if (!continues) take();
      continue;
    }
    const std::size_t equals = line.find('=');
    if (line.empty() || line[0] == '#' || line[0] == '[' || equals == std::string::npos) continue;
    key = Trimmed(std::string_view(line).substr(0, equals));
    value = line.substr(equals + 1);
    continues = !value.empty() && value.back() == '\\';
    if (continues) {
      value.pop_back();
    } else {
      take();
    }
  }
  // The text ended on a line that promised another; what was gathered is kept.
  if (continues) take();
  if (description.copyright.empty()) description.copyright = distribution;
  return description;
}

ModuleDescription FindModuleDescription(const std::filesystem::path& swordRoot, const SampleModule& module) {
  std::error_code error;
  const std::string section = "[" + std::string(module.name) + "]";
  const std::string abbreviation = std::string("Abbreviation=") + module.abbreviation;
  // With the error code, a missing "mods.d" folder makes an empty range, and the result is an
  // empty description instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(swordRoot / "mods.d", error)) {
    if (entry.path().extension() != ".conf") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string conf = text.str();
    std::istringstream lines(conf);
    std::string line;
    while (std::getline(lines, line)) {
      const std::string trimmed = Trimmed(line);
      // Whole trimmed lines are compared, so "[Abc]" does not match a section "[Abcd]". The first
      // matching file in directory order wins, and that order is not specified.
      if (trimmed == section || trimmed == abbreviation) return ReadModuleConf(conf);
    }
  }
  return {};
}

// Works in one pass over the input, so the ampersands it writes are not escaped again. Both kinds
// of quote are covered, which makes the result fit for attributes as well as text.
std::string EscapeXml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The description may be null, and its parts or the cover entry may be empty; the element
// concerned is then left out. The language given is that of the text read, and it also labels the
// title and the About text.
std::string SampleMetadataXml(const SampleModule& module, const std::string& language, std::string_view version,
                              const ModuleDescription* description, std::string_view coverEntry) {
  const bool bible = module.kind == ModuleKind::kBible;
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  xml += std::string("<qel-resource category=\"Resources\" guid=\"") + EscapeXml(module.resourceId) + "\" version=\"" +
         EscapeXml(version) + "\" name=\"" + EscapeXml(module.name) +
         "\" creator=\"Vestamar swordimport\" owner=\"SAMPLE\">\n";
  xml += "  <header><title xml:lang=\"" + EscapeXml(language) + "\">" + EscapeXml(module.title) + "</title></header>\n";
  xml += "  <metadata>\n";
  xml += std::string("    <driver guid=\"") + kDriverGuid + "\" version=\"" + kDriverVersion + "\"/>\n";
  xml += "    <dc-metadata>\n";
  AppendDc(xml, "dc.title", module.title);
  AppendDc(xml, "dc.title.abbrev", module.shortTitle);
  AppendDc(xml, "dc.type:qel-types", bible ? kBibleType : kDictionaryType);
  AppendDc(xml, "dc.language:iso639", language);
  xml += "    </dc-metadata>\n";
  if (!coverEntry.empty()) xml += "    <image type=\"front-cover\" path=\"" + EscapeXml(coverEntry) + "\"/>\n";
  xml += "    <data-types>\n";
  if (bible) {
    AppendDataType(xml, {"bible", 90});
    AppendDataType(xml, {"strongs+g", 50});
    AppendDataType(xml, {"strongs+h", 50});
  } else {
    AppendDataType(xml, {module.dataType, 90});
  }
  xml += "    </data-types>\n";
  xml += std::string("    <active-data-types><active-data-type name=\"") + module.dataType +
         "\" default=\"yes\"/></active-data-types>\n";
  AppendNavigationTypes(xml, bible);
  if (bible) AppendBibleDisplayOptions(xml);
  if (description != nullptr && !description->about.empty()) {
    xml += "    <about lang=\"" + EscapeXml(language) + "\">";
    for (const std::string& paragraph : description->about) xml += "<p>" + EscapeXml(paragraph) + "</p>";
    xml += "</about>\n";
  }
  if (description != nullptr && !description->copyright.empty())
    xml += "    <copyright type=\"standard\">" + EscapeXml(description->copyright) + "</copyright>\n";
  xml += "  </metadata>\n";
  // The Bibles are written by the KJV's writer, under its entry names.
  xml += "  <manifest>\n";
  // The names in the manifest have to be those the container's entries are stored under, so they
  // come from the same constants and are chosen by kind.
  xml +=
      std::string("    <file type=\"vsf\" name=\"") + (bible ? kjvimport::kContentEntryName : kContentEntry) + "\"/>\n";
  xml += std::string("    <file type=\"vix\" name=\"") + (bible ? kjvimport::kIndexEntryName : kIndexEntry) + "\"/>\n";
  xml += std::string("    <search-index name=\"") + (bible ? kjvimport::kSearchIndexEntryName : kSearchIndexEntry) +
         "\" version=\"" + std::to_string(kSearchIndexVersion) + "\"/>\n";
  xml += "  </manifest>\n</qel-resource>\n";
  return xml;
}

}  // namespace vestamar::swordimport
