/*
 * Turns a title's category and subcategory numbers into names: Dublin Core type names for one use
 * and readable subject headings for the other. Two tables, each filled in its constructor and
 * shared as a single constant instance, use the same add and find steps but differ in how they
 * combine the names found. The Dublin Core table gives the subcategory's name in place of the
 * category's, while the subject table appends it to the category's. The two functions at the end
 * read the numbers from the title's version and are null-tolerant.
 */
#include "layout/resource_document/dublin_core_categories.h"

#include <string>

#include "core/log/log.h"
#include "core/unicode/case_mapping.h"
#include "core/unicode/utf8.h"
#include "layout/title/title.h"
#include "text/tags/language_runs.h"

namespace HvrUtil {

namespace {

constexpr const char* kFacility = "CategorySubcategory";

}  // namespace

// Creates the category or reuses an existing one. Adding the same number again replaces its name
// and any subcategory given again, but keeps its other subcategories.
void CategoryMap::Add(std::uint32_t category, const char16_t* name,
                      std::initializer_list<std::pair<std::uint32_t, const char16_t*>> subcategories) {
  Category& entry = categories_[category];
  entry.name = name;
  for (const auto& [number, subname] : subcategories) entry.subcategories[number] = subname;
}

// The result points into the map itself, so it must not outlive the map; null means the number is
// not listed.
const Category* CategoryMap::Find(std::uint32_t category) const {
  const auto it = categories_.find(category);
  return it == categories_.end() ? nullptr : &it->second;
}

DublinCoreTypesMap::DublinCoreTypesMap() {
  // Categories 1 and 2 have no name: only their subcategory 0 is a type.
  Add(1, u"", {{0, u"text.monograph.bible"}});
  Add(2, u"", {{0, u"text.monograph.commentary.bible"}});
  // Only subcategory 10 has a type here. Any other subcategory falls back to the category's empty
  // name, so the title gets no type from this table.
  Add(20, u"", {{10, u"qel.calendar-devotional"}});
  // Without subcategories the category's name serves for every subcategory number, so 29 with 6
  // and 29 with 45 give the same type.
  Add(29, u"text.monograph.commentary.bible");
  // In the subject table below, 10, 30 and 40 are Dictionaries, Lexicons and Thesauruses, so
  // lexicons share the dictionary type. The rest, such as 20 (Grammars), get no type.
  Add(46, u"", {{10, u"text.monograph.dictionary"}, {30, u"text.monograph.dictionary"},
                {40, u"text.monograph.thesaurus"}});
  Add(900, u"qel.hvr-overview-book");
  Add(1001, u"qel.hidden");
}

// The subcategory's name wins when it is present and not empty; otherwise the category's name is
// returned, which may itself be empty. For example, 46 with 40 gives "text.monograph.thesaurus",
// 46 with 20 gives an empty text, and 900 with any number gives "qel.hvr-overview-book". Nothing
// is logged for a miss, so an empty result is the only sign that there is no type.
unicode::ustring DublinCoreTypesMap::GetName(std::uint32_t category, std::uint32_t subcategory) const {
  const Category* entry = Find(category);
  if (entry == nullptr) return {};
  const auto it = entry->subcategories.find(subcategory);
  if (it != entry->subcategories.end() && !it->second.empty()) return it->second;
  return entry->name;
}

// Built on the first call; the language makes that initialization happen once even when threads
// race for it. The object is const, so callers share it without locking.
const DublinCoreTypesMap& DublinCoreTypesMap::Instance() {
  static const DublinCoreTypesMap map;
  return map;
}

// The names as the titles' catalogue has always shown them, stray spaces and
// spellings included.
SubjectCategoryMap::SubjectCategoryMap() {
  // The numbers are lookup keys matched against a title's version, not positions, so gaps do no
  // harm and an entry must not be renumbered when others are added. A number that is not listed,
  // such as 58, yields an empty heading and a warning.
  Add(1, u"Bibles");
  Add(2, u"Study Bibles");
  Add(3, u"Art", {{10, u"Architecture"}, {20, u"Drama"}, {30, u"Illustrations"}, {40, u"Music"}, {50, u"Paintings"}, {60, u"Sculpture"}, {70, u"Other"}});
  Add(4, u"Poetry");
  Add(5, u"Antiquities", {{10, u"Archaeology"}, {20, u"Culture"}, {30, u"Other"}});
  Add(6, u"History", {{10, u"General"}, {20, u"Historiography"}, {30, u"Ancient Period"}, {40, u"Apostolic (A.D. 1-100)"}, {50, u"Ante-Nicene (100-325)"}, {60, u"Nicene/Post-Nicene (311-600)"}, {70, u"Medieval (590-1073)"}, {80, u"Middle Ages (1049-1517)"}, {90, u"Reformation/Post-Reformation"}, {100, u"18th Century (1700-1799)"}, {110, u"19th Century (1800-1899)"}, {120, u"20th Century (1900-1999)"}, {130, u"21st Century (2000-2099)"}, {200, u"African-American Multimedia Collection"}, {210, u"African-American Narrative History"}});
  Add(7, u"Biography/Autobiography");
  Add(8, u"Manuscripts", {{10, u"Canonical"}, {20, u"Extra-Canonical"}, {30, u"Other"}});
  Add(9, u"Geography", {{10, u"Maps"}, {20, u"Photographs"}, {30, u"Atlases"}, {40, u"Other"}});
  Add(10, u"Fiction", {{10, u"Allegories"}, {20, u"Biblical"}, {30, u"Other"}});
  Add(11, u"Humor", {{10, u"Cartoons"}, {20, u"Christian Living"}, {30, u"Other"}});
  Add(12, u"Periodicals", {{10, u"Archaeology"}, {20, u"Christian Living"}, {30, u"History"}, {35, u"Psychology"}, {40, u"Theology"}, {50, u"Other"}});
  Add(13, u"Topical Dictionaries/Encyclopedias");
  Add(14, u"Biblical Dictionaries/Encyclopedias");
  Add(15, u"Catechisms");
  Add(16, u"Creeds");
  Add(17, u"Chronology");
  Add(18, u"Lectionary");
  Add(19, u"Bible Reading", {{10, u"Guides"}, {20, u"Schedules"}, {30, u"Other"}});
  Add(20, u"Devotionals", {{10, u"Calendar Based"}, {20, u"Other"}});
  Add(21, u"Inspirational");
  Add(22, u"Illustrations");
  Add(23, u"Topical Bibles");
  Add(24, u"Criticism");
  Add(25, u"Catalogs");
  Add(26, u"Cross References");
  Add(27, u"Charts");
  Add(28, u"Childrenís");
  // Subcategories 1 to 5 are general groups; from 6 on they are the books of the Bible in order,
  // each at its place among the 66 books plus 5. Genesis is 1 + 5 = 6, Matthew is 40 + 5 = 45 and
  // Revelation is 66 + 5 = 71.
  Add(29, u"Commentaries", {{1, u"Collections"}, {2, u"Old Testament"}, {3, u"New Testament"}, {4, u"Apocrypha"}, {5, u"Other"}, {6, u"Genesis"}, {7, u"Exodus"}, {8, u"Leviticus"}, {9, u"Numbers"}, {10, u"Deuteronomy"}, {11, u"Joshua"}, {12, u"Judges"}, {13, u"Ruth"}, {14, u"1 Samuel"}, {15, u"2 Samuel"}, {16, u"1 Kings"}, {17, u"2 Kings"}, {18, u"1 Chronicles"}, {19, u"2 Chronicles"}, {20, u"Ezra"}, {21, u"Nehemiah"}, {22, u"Esther"}, {23, u"Job"}, {24, u"Psalms"}, {25, u"Proverbs"}, {26, u"Ecclesiastes"}, {27, u"Song of Solomon"}, {28, u"Isaiah"}, {29, u"Jeremiah"}, {30, u"Lamentations"}, {31, u"Ezekiel"}, {32, u"Daniel"}, {33, u"Hosea"}, {34, u"Joel"}, {35, u"Amos"}, {36, u"Obadiah"}, {37, u"Jonah"}, {38, u"Micah"}, {39, u"Nahum"}, {40, u"Habakkuk"}, {41, u"Zephaniah"}, {42, u"Haggai"}, {43, u"Zechariah"}, {44, u"Malachi"}, {45, u"Matthew"}, {46, u"Mark"}, {47, u"Luke"}, {48, u"John"}, {49, u"Acts"}, {50, u"Romans"}, {51, u"1 Corinthians"}, {52, u"2 Corinthians"}, {53, u"Galatians"}, {54, u"Ephesians"}, {55, u"Phillipians"}, {56, u"Colossians"}, {57, u"1 Thessalonians"}, {58, u"2 Thessalonians"}, {59, u"1 Timothy"}, {60, u"2 Timothy"}, {61, u"Titus"}, {62, u"Philemon"}, {63, u"Hebrews"}, {64, u"James"}, {65, u"1 Peter"}, {66, u"2 Peter"}, {67, u"1 John"}, {68, u"2 John"}, {69, u"3 John"}, {70, u"Jude"}, {71, u"Revelation"}});
  Add(30, u"Concordances");
  Add(31, u"Copies");
  Add(32, u"Bibliographies");
  Add(33, u"Extra-canonical");
  Add(34, u"Handbooks");
  Add(35, u"Hermeneuitics");
  Add(36, u"Sermons");
  Add(37, u"Homiletics");
  Add(38, u"Introductions");
  Add(39, u"Worship", {{10, u"Liturgy"}, {20, u"Music and Hymnody"}, {30, u"Other"}});
  Add(40, u"Christian Living", {{10, u"Abortion"}, {15, u"Business"}, {20, u"Children"}, {30, u"Communication & Media"}, {40, u"Discipleship"}, {50, u"Divorce"}, {60, u"Education"}, {70, u"Family"}, {80, u"Finance"}, {90, u"Marriage"}, {100, u"Men"}, {110, u"Politics"}, {120, u"Prayer"}, {130, u"Psychology"}, {140, u"Society/Social Problems"}, {150, u"Teenagers"}, {160, u"Women"}, {170, u"Other"}});
  Add(41, u"Textbooks");
  Add(42, u"Theology", {{10, u"Anthropology"}, {20, u"Apologetics"}, {30, u"Christology"}, {40, u"Constructive (Liberation)"}, {50, u"Ecclesiology"}, {60, u"Epistomology"}, {70, u"Eschatology"}, {80, u"Pastoral"}, {90, u"Soteriology"}, {100, u"Theology Proper"}, {110, u"Other"}});
  Add(43, u"Science", {{10, u"Creation Science"}, {20, u"Other"}});
  Add(44, u"Cults");
  Add(45, u"Denominations", {{10, u"Anglican"}, {20, u"Baptist"}, {30, u" Eastern Orthodox"}, {40, u" Free Churches/Anabaptist"}, {50, u" Lutheran"}, {60, u" Methodist"}, {70, u" Pentecostal/Charismatic"}, {80, u" Presbyterian"}, {90, u" Reformed/Calvinist"}, {100, u" Roman Catholic"}, {110, u"Other"}});
  Add(46, u"Language", {{10, u"Dictionaries"}, {20, u"Grammars"}, {30, u"Lexicons"}, {40, u"Thesauruses"}, {50, u"Word Studies"}, {60, u"Other"}});
  Add(47, u"Comparative Religions", {{10, u"Buddhism"}, {20, u"Confucianism/Taoism"}, {30, u"Ecumenism"}, {40, u"Hinduism"}, {50, u"Islam"}, {60, u"Judaism"}, {70, u"Shinto"}, {80, u"Other"}});
  Add(48, u"Evangelism");
  Add(49, u"Missions");
  Add(50, u"Counseling");
  Add(51, u"Ethics", {{10, u"Medical Ethics"}, {20, u"Moral Theology"}, {30, u"Personal/Interpersonal"}, {40, u"Social Ethics"}, {50, u"Other"}});
  Add(52, u"Manners and Customs");
  Add(53, u"Study Guides", {{10, u"Biblical"}, {20, u"Topical"}, {30, u"Other"}});
  Add(54, u"Synoptic Studies");
  Add(55, u"Model Railroading", {{40, u"Catalogs"}, {90, u"Instruction Books"}});
  Add(56, u"Monastic Studies", {{10, u"Architecture"}, {20, u"Art"}, {30, u"Formation"}, {40, u"History"}, {50, u"Rules/Commentaries"}, {60, u"Spirituality"}, {70, u"Theology"}, {80, u"Other"}});
  Add(57, u"Law", {{10, u"Administrative"}, {20, u"Agricultural"}, {30, u"Commercial"}, {40, u"Communications"}, {50, u"Constitutional"}, {60, u"Civil"}, {70, u"Criminal"}, {80, u"Education"}, {90, u"Employment"}, {100, u"Enforcement"}, {110, u"Environmental"}, {120, u"Family"}, {130, u"Federal"}, {140, u"Governmental"}, {150, u"Health"}, {160, u"Immigration"}, {170, u"Insurance"}, {180, u"Intellectual Property"}, {190, u"International"}, {200, u"Practice"}, {210, u"Procedural"}, {220, u"Property"}, {230, u"State"}, {240, u"Taxation"}, {250, u"Theory"}, {260, u"Torts"}, {270, u"Transportation"}, {300, u"Other"}});
  Add(59, u"Social Issues");
  Add(90, u"Instruction Books");
  Add(900, u"Accessory Books");
  Add(1000, u"Vestamar, Inc.", {{1, u"Company Information"}, {2, u"Product Information"}, {3, u"Documentation"}, {4, u"Other"}});
  Add(1001, u"QWS Internal (Invisible)", {{1, u"Menu Books"}, {2, u"Search Help Books"}, {3, u"Tips Books"}});
}

// Joins the two names with "--": 3 with 40 gives "Art--Music". An unknown category gives an empty
// text, but an unknown subcategory still gives the category's name alone, so 3 with 45 gives
// "Art".
unicode::ustring SubjectCategoryMap::GetName(std::uint32_t category, std::uint32_t subcategory) const {
  const Category* entry = Find(category);
  if (entry == nullptr) {
    if (LogLevelEnabled(kLogWarning)) {
      LogMessage(kLogWarning, kFacility, "No category found for index %ld", static_cast<long>(category));
    }
    return {};
  }
  unicode::ustring name = entry->name;
  const auto it = entry->subcategories.find(subcategory);
  if (it != entry->subcategories.end() && !it->second.empty()) {
    name.append(u"--");
    // This is also the only branch without a warning. A category that has no subcategories at all,
    // such as 4 (Poetry), always goes to the other branch, so its titles log a warning although
    // their heading is complete.
    name.append(it->second);
  } else if (LogLevelEnabled(kLogWarning)) {
    // The name is UTF-16 and the log format takes a narrow string, so it is converted first; the
    // level test before it saves that work when warnings are off.
    const std::string categoryName = UnicodeRangeToUTF8(std::u16string_view(entry->name.c_str(), entry->name.size()));
    LogMessage(kLogWarning, kFacility, "No subcategory found at index %ld for category %s (%ld)",
               static_cast<long>(subcategory), categoryName.c_str(), static_cast<long>(category));
  }
  return name;
}

const SubjectCategoryMap& SubjectCategoryMap::Instance() {
  static const SubjectCategoryMap map;
  return map;
}

// Appends to `types` without clearing it and returns the total size, so entries that were there
// before are counted too. A null title returns 0 and leaves the vector as it was.
std::size_t GetDublinCoreTypes(const CTitle* title, std::vector<unicode::ustring>& types) {
  if (title == nullptr) return 0;
  const CTitle::Version& version = title->GetVersion();
  // A Bible, 1 with 0, gets two types, the specific one first: with the abbreviation "KJV" these
  // are "text.monograph.bible.x-kjv" and then "text.monograph.bible" from the table. When nothing
  // is left of the abbreviation after its language codes are stripped, only the general one is
  // added.
  if (version.type == 1 && version.subtype == 0) {
    unicode::ustring abbreviation;
    StripLanguageCodes(title->GetAbbreviation().GetText().c_str(), abbreviation);
    if (!abbreviation.empty()) {
      // Lower-casing changes the local copy in place, so the title's own abbreviation is not
      // affected.
      WideStrLowerInPlace(abbreviation.data());
      unicode::ustring type(u"text.monograph.bible.x-");
      type.append(abbreviation);
      types.push_back(std::move(type));
    }
  }
  unicode::ustring type = DublinCoreTypesMap::Instance().GetName(version.type, version.subtype);
  // Categories or subcategories without a type name add nothing, so the vector never receives an
  // empty entry.
  if (!type.empty()) types.push_back(std::move(type));
  return types.size();
}

// A null title gives an empty text without a log entry, unlike a title whose category is unknown.
unicode::ustring GetSubjectCategory(const CTitle* title) {
  if (title == nullptr) return {};
  const CTitle::Version& version = title->GetVersion();
  return SubjectCategoryMap::Instance().GetName(version.type, version.subtype);
}

}  // namespace HvrUtil
