// Book names as readers of each language write them: a table per language
// read through the reference parser, and a cross-check against every book
// name and abbreviation of SWORD's locale files (Debian's libsword-common).
#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "bible_test_support.h"
#include "datatypes/bible/bible_parse.h"
#include "datatypes/bible/read_one_reference.h"

namespace {

namespace fs = std::filesystem;
using bible_test::RecordFor;
using bible_test::Utf16;
using bible_test::Utf8;

// The whole input "<name> 3<chapter-verse separator>16" read as one
// reference; 0 when it reads as no book.
int BookReadFromParse(const refs::BookNameRecord& record, const std::string& name) {
  const std::u16string input = Utf16(name) + u" 3" + std::u16string(record.chapterVerseSeparator.view()) + u"16";
  const DataTypeBibleImpl::ConverterSource noConverter = []() -> IKardoBibleDataTypeReferenceConvert& {
    throw std::logic_error("no map is named");
  };
  const std::string read = Utf8(DataTypeBibleImpl::ParseOneAttempt(u"bible", input, record, noConverter).reference);
  if (!read.starts_with("bible.") || !read.ends_with(".3.16")) return 0;
  return std::stoi(read.substr(6));
}

struct BookNamesCase {
  const char* text;  // book name only; " 3:16" in the language's separator is added
  int book;
};

struct Language {
  const char* tag;
  std::vector<BookNamesCase> cases;
};

// Per language: full name, short names, an abbreviation with and without
// its point, the numbered books in each numbering style the language uses,
// and a text that begins names of several books, read as the first of them
// in record order (an exact name always comes before a beginning).
const Language kLanguages[] = {
    {"af",
     {{"Romeine", 66}, {"Rom", 66}, {"Rom.", 66}, {"Ps", 19}, {"Openbaring", 87}, {"1 Korintiërs", 67},
      {"1Kor", 67}, {"1. Kor", 67}, {"I Kor", 67}, {"1 Pet", 81},
      {"Ju", 7}}},  // the English "Judges" before Judit and Judas
    {"ca",
     {{"Romans", 66}, {"Rm", 66}, {"Rm.", 66}, {"Salms", 19}, {"Gènesi", 1}, {"1 Corintis", 67}, {"1Co", 67},
      {"I Co", 67}, {"Jo", 6}}},  // Josuè before Job, Joel, Jonàs and Joan
    {"cs",
     {{"Římanům", 66}, {"Ř", 66}, {"Ř.", 66}, {"Žalmy", 19}, {"1 Korintským", 67}, {"1K", 67}, {"1. K", 67},
      {"I K", 67}, {"1 Petrova", 81}, {"1. Mojžíšova", 1},
      {"Jud", 41}}},  // Judita before Judův
    {"da",
     {{"Romerbrevet", 66}, {"Romerne", 66}, {"Rom", 66}, {"Rom.", 66}, {"Salmerne", 19}, {"Første Mosebog", 1},
      {"1 Mos", 1}, {"1. Mos", 1}, {"1Mos", 1}, {"1. Korinther", 67}, {"1 Kor", 67}, {"1. Pet", 81},
      {"Ma", 39}}},  // Malakias' Bog before Matthæusevangeliet and Markusevangeliet
    {"de",
     {{"Römer", 66}, {"Röm", 66}, {"Röm.", 66}, {"Psalm", 19}, {"1. Mose", 1}, {"1Mo", 1}, {"1 Kor", 67},
      {"1. Kor", 67}, {"1.Kor", 67}, {"1Kor", 67}, {"Offb", 87},
      {"Ju", 41}}},  // Judit before Judas
    {"es",
     {{"Romanos", 66}, {"Ro", 66}, {"Ro.", 66}, {"Salmos", 19}, {"1 Corintios", 67}, {"1Co", 67},
      {"I Corintios", 67}, {"San Juan", 64}, {"Ap", 87},
      {"Ju", 7}}},  // Jueces before Judit, Juan and Judas
    {"fr",
     {{"Romains", 66}, {"Rm", 66}, {"Rm.", 66}, {"Ro", 66}, {"Psaumes", 19}, {"1 Corinthiens", 67}, {"1Co", 67},
      {"I Co", 67}, {"1 Pi", 81}, {"Ap", 87}, {"Jdt", 41},
      {"Jd", 86}}},  // Jude's own abbreviation, though Judith's "Jdt" begins with it
    {"in",
     {{"Roma", 66}, {"Rm", 66}, {"Rm.", 66}, {"Mazmur", 19}, {"1 Korintus", 67}, {"1Kor", 67}, {"I Kor", 67},
      {"Why", 87}, {"Ep", 60}}},  // "Epistle to the Laodiceans" before "Ephesians"
    {"it",
     {{"Romani", 66}, {"Rm", 66}, {"Rm.", 66}, {"Salmi", 19}, {"1 Corinzi", 67}, {"1Cor", 67}, {"I Cor", 67},
      {"1 Cr", 13}, {"Gv", 64}, {"Ap", 87}, {"Esth", 17}, {"Flm", 78},
      {"Gl", 29},   // Gioele in the Italian Bishops' abbreviations
      {"Gi", 6}}},  // Giosuè before Giudici, Giobbe and Gioele
    {"ko", {{"로마서", 66}, {"롬", 66}, {"롬.", 66}, {"시편", 19}, {"고린도전서", 67}, {"고전", 67}, {"요", 64}, {"계", 87}}},
    {"nl",
     {{"Romeinen", 66}, {"Rom", 66}, {"Rom.", 66}, {"Psalmen", 19}, {"1 Korintiërs", 67}, {"1Kor", 67},
      {"1. Kor", 67}, {"I Kor", 67}, {"Openb", 87}, {"Fil", 71},
      {"Ju", 41}}},  // Judit before Judas
    {"no",
     {{"Romerne", 66}, {"Rom", 66}, {"Rom.", 66}, {"Salmene", 19}, {"1. Peter", 81}, {"1 Pet", 81}, {"1Pet", 81},
      {"1. Mos", 1}, {"Åp", 87},
      {"Ma", 39}}},  // Malaki before Matteus and Markus
    {"pl",
     {{"Rzymian", 66}, {"Rz", 66}, {"Rz.", 66}, {"Psalmy", 19}, {"1 Koryntian", 67}, {"1 Kor", 67}, {"1Kor", 67},
      {"I Kor", 67}, {"Ap", 87}, {"Obj", 87}, {"Obj.", 87}, {"Objawienie św. Jana", 87}, {"Tob", 40},
      {"3 Esd", 52},
      {"Ma", 39}}},  // Malachiasza before Mat and Mar
    {"pt",
     {{"Romanos", 66}, {"Rm", 66}, {"Rm.", 66}, {"Salmos", 19}, {"1 Coríntios", 67}, {"1Co", 67},
      {"I Coríntios", 67}, {"Fl", 71}, {"Fm", 78}, {"Ap", 87},
      {"Ju", 7}}},  // Juízes before Judite and Judas
    {"ru",
     {{"Римлянам", 66}, {"Рим", 66}, {"Рим.", 66}, {"Псалтирь", 19}, {"1 Коринфянам", 67}, {"1Кор", 67},
      {"1 Кор", 67}, {"Откр", 87},
      {"Ма", 39}}},  // Малахия before Матфей and Марк
    {"sl",
     {{"Rimljanom", 66}, {"Rim", 66}, {"Rim.", 66}, {"Psalmi", 19}, {"1 Kor", 67}, {"1Kor", 67}, {"1. Kor", 67},
      {"Raz", 87},
      {"Ju", 41}}},  // Judita before Judovo pismo
    {"sq",
     {{"Romakëve", 66}, {"Rom", 66}, {"Rom.", 66}, {"Psalmet", 19}, {"1 Kor", 67}, {"1Kor", 67}, {"I Kor", 67},
      {"I e Korintasve", 67},
      {"Ju", 41}}},  // Judita before Juda
    {"sv",
     {{"Romarbrevet", 66}, {"Rom", 66}, {"Rom.", 66}, {"Psaltaren", 19}, {"1 Kor", 67}, {"1Kor", 67},
      {"1. Kor", 67}, {"1 Mos", 1}, {"Upp", 87},
      {"Ju", 41}}},  // Judit before Judas
    {"th",
     {{"โรม", 66}, {"รม", 66}, {"รม.", 66}, {"สดุดี", 19}, {"1 โครินธ์", 67}, {"1คร", 67},
      {"มา", 39}}},  // มาลาคี before มาระโก
    {"tn",
     {{"Baroma", 66}, {"Barom", 66}, {"Barom.", 66}, {"Dipesalema", 19}, {"1 Bakorintha", 67}, {"1Bak", 67},
      {"Jo", 6}}},  // Joshua before Jobe, Joele, Jona and Johane
    {"zh",
     {{"羅馬書", 66}, {"羅", 66}, {"罗马书", 66}, {"詩篇", 19}, {"哥林多前書", 67}, {"林前", 67}, {"启", 87},
      {"拉", 15}}},  // Ezra in the Union Version
};

TEST(BookNamesByLanguage, EachLanguageReadsTheNamesItsReadersWrite) {
  ASSERT_EQ(std::size(kLanguages), refs::BookNameRecords().size() - 1);  // all but English
  for (const Language& language : kLanguages) {
    const refs::BookNameRecord& record = RecordFor(Utf16(language.tag));
    ASSERT_EQ(Utf8(record.languageTag.view()), language.tag);
    for (const BookNamesCase& c : language.cases) {
      EXPECT_EQ(BookReadFromParse(record, c.text), c.book) << language.tag << " " << c.text;
    }
  }
}

// ---- the cross-check against SWORD's locale files ----

const fs::path kSwordLocales = "/usr/share/sword/locales.d";

// SWORD's book codes and English names, in this program's book order.
const char* const kSwordCodes[87] = {
    "Gen",   "Exod",  "Lev",    "Num",    "Deut",  "Josh", "Judg",  "Ruth", "1Sam", "2Sam",  "1Kgs",    "2Kgs",
    "1Chr",  "2Chr",  "Ezra",   "Neh",    "Esth",  "Job",  "Ps",    "Prov", "Eccl", "Song",  "Isa",     "Jer",
    "Lam",   "Ezek",  "Dan",    "Hos",    "Joel",  "Amos", "Obad",  "Jonah", "Mic", "Nah",   "Hab",     "Zeph",
    "Hag",   "Zech",  "Mal",    "Tob",    "Jdt",   "AddEsth", "Wis", "Sir", "Bar",  "EpJer", "PrAzar",  "Sus",
    "Bel",   "1Macc", "2Macc",  "1Esd",   "PrMan", "AddPs", "3Macc", "2Esd", "4Macc", "Odes", "PssSol", "EpLao",
    "Matt",  "Mark",  "Luke",   "John",   "Acts",  "Rom",  "1Cor",  "2Cor", "Gal",  "Eph",   "Phil",    "Col",
    "1Thess", "2Thess", "1Tim", "2Tim",   "Titus", "Phlm", "Heb",   "Jas",  "1Pet", "2Pet",  "1John",   "2John",
    "3John", "Jude",  "Rev"};
const char* const kSwordEnglishNames[87] = {
    "Genesis", "Exodus", "Leviticus", "Numbers", "Deuteronomy", "Joshua", "Judges", "Ruth", "I Samuel",
    "II Samuel", "I Kings", "II Kings", "I Chronicles", "II Chronicles", "Ezra", "Nehemiah", "Esther", "Job",
    "Psalms", "Proverbs", "Ecclesiastes", "Song of Solomon", "Isaiah", "Jeremiah", "Lamentations", "Ezekiel",
    "Daniel", "Hosea", "Joel", "Amos", "Obadiah", "Jonah", "Micah", "Nahum", "Habakkuk", "Zephaniah", "Haggai",
    "Zechariah", "Malachi", "Tobit", "Judith", "Additions to Esther", "Wisdom", "Sirach", "Baruch",
    "Epistle of Jeremiah", "Prayer of Azariah", "Susanna", "Bel and the Dragon", "I Maccabees", "II Maccabees",
    "I Esdras", "Prayer of Manasses", "Additional Psalm", "III Maccabees", "II Esdras", "IV Maccabees", "Odes",
    "Psalms of Solomon", "Laodiceans", "Matthew", "Mark", "Luke", "John", "Acts", "Romans", "I Corinthians",
    "II Corinthians", "Galatians", "Ephesians", "Philippians", "Colossians", "I Thessalonians",
    "II Thessalonians", "I Timothy", "II Timothy", "Titus", "Philemon", "Hebrews", "James", "I Peter", "II Peter",
    "I John", "II John", "III John", "Jude", "Revelation of John"};

// The locale files of each language: "<name>-utf8.conf".
const std::map<std::string, std::vector<std::string>> kSwordFiles = {
    {"af", {"af"}},         {"cs", {"cs"}},
    {"da", {"da"}},         {"de", {"de", "de_abbrev"}},
    {"es", {"es"}},         {"fr", {"fr", "fr_abbrev"}},
    {"in", {"id"}},         {"it", {"it"}},
    {"ko", {"ko", "ko_abbrev"}}, {"nl", {"nl"}},
    {"no", {"no"}},         {"pl", {"pl"}},
    {"pt", {"pt", "pt_BR"}}, {"ru", {"ru"}},
    {"sl", {"sl"}},         {"sv", {"sv"}},
    {"th", {"th"}},         {"zh", {"zh_Hant", "zh_TW", "zh_CN", "zh_Hans"}},
};

struct SwordName {
  std::string name;
  int book = 0;
};

std::string TrimmedText(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The languages whose records also take the abbreviations the files write
// themselves ("[Pref Abbrevs]", as SWORD's programs write references).
const std::set<std::string> kWithWrittenAbbreviations = {"it", "pl"};

// The book names of a locale file: the values of "[Text]" whose key is a
// book's English name, the keys of "[Book Abbrevs]" whose value is a book's
// code and, when asked, the values of "[Pref Abbrevs]" whose key is one.
// Books this program does not number are left out.
std::vector<SwordName> ReadSwordNames(const fs::path& file, bool writtenAbbreviations) {
  std::map<std::string, int> byCode;
  std::map<std::string, int> byEnglish;
  for (int book = 1; book <= 87; ++book) {
    byCode[kSwordCodes[book - 1]] = book;
    byEnglish[kSwordEnglishNames[book - 1]] = book;
  }
  std::ifstream in(file);
  std::vector<SwordName> names;
  std::string section;
  std::string line;
  while (std::getline(in, line)) {
    line = TrimmedText(line);
    if (line.starts_with("[")) {
      section = line;
      continue;
    }
    const std::size_t equals = line.find('=');
    if (line.starts_with("#") || equals == std::string::npos) continue;
    const std::string key = TrimmedText(line.substr(0, equals));
    const std::string value = TrimmedText(line.substr(equals + 1));
    if (key.empty() || value.empty()) continue;
    if (section == "[Text]" && byEnglish.contains(key)) names.push_back({value, byEnglish[key]});
    if (writtenAbbreviations && section == "[Pref Abbrevs]" && byCode.contains(key))
      names.push_back({value, byCode[key]});
    if (section == "[Book Abbrevs]" && byCode.contains(value)) names.push_back({key, byCode[value]});
  }
  return names;
}

// Names of the files that reach another book or none, and why.
struct KnownConflict {
  const char* tag;
  const char* name;  // as the file writes it, compared ignoring case
  int book;          // the file's book
  const char* reason;
};
const KnownConflict kKnownConflicts[] = {
    {"fr", "Ps 151", 54, "ends in a number, read as Psalm 151"},
    {"fr", "Ps151", 54, "ends in a number, read as Psalm 151"},
    {"fr", "Psaume 151", 54, "ends in a number, read as Psalm 151"},
    {"in", "IITI", 75, "the file gives it to 1 and 2 Timothy; 2 Timothy keeps it"},
    {"it", "1CR", 67, "1 Chronicles in the Italian Bishops' abbreviations, as the file's \"1 CR\""},
    {"it", "2CR", 68, "2 Chronicles in the Italian Bishops' abbreviations, as the file's \"2 CRO\""},
    {"it", "2 CR", 68, "2 Chronicles in the Italian Bishops' abbreviations, as the file's \"1 CR\" is 1 Chronicles"},
    {"it", "GIO", 6, "Giona (Jonah) in this record; Joshua is Gs"},
    {"it", "GL", 69, "Gioele (Joel) in the Italian Bishops' abbreviations; Galatians is Gal"},
    {"nl", "PHIL", 78, "the file gives it to Philippians and Philemon; Philippians keeps it"},
    {"nl", "FIL", 78, "Filippenzen in the Nieuwe Bijbelvertaling; Philemon is Filem"},
    {"nl", "PH", 78, "the file gives it to Philippians and Philemon; Philippians keeps it"},
    {"nl", "JUD", 41, "Judas (Jude) in the Nieuwe Bijbelvertaling; Judith is Jdt"},
    {"pl", "WYJŚCIAJ", 2, "a typing error in the file for Wyjścia"},
    {"pl", "1 M", 51, "1 Maccabees; the file's key for it is \"2Macc\", given twice"},
    {"pl", "Ps 151", 54, "ends in a number, read as Psalm 151"},
    {"zh", "拉", 39, "Ezra in the Union Version; the file gives it to Ezra and Malachi"},
    {"zh", "多", 40, "Titus (提多書) in the Union Version"},
};

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return icu::UnicodeString::fromUTF8(a).caseCompare(icu::UnicodeString::fromUTF8(b), U_FOLD_CASE_DEFAULT) == 0;
}

const KnownConflict* FindKnownConflict(const std::string& tag, const SwordName& name) {
  for (const KnownConflict& conflict : kKnownConflicts) {
    if (conflict.tag == tag && conflict.book == name.book && SameIgnoringCase(conflict.name, name.name))
      return &conflict;
  }
  return nullptr;
}

// Each name with a chapter and verse reads as its book, through the reader
// of one reference (a name may hold a "-", which the whole parser takes for
// a range).
int BookReadFromPiece(const refs::BookNameRecord& record, const std::string& name) {
  const std::u16string piece = Utf16(name) + u" 3" + std::u16string(record.chapterVerseSeparator.view()) + u"16";
  DataTypeBibleImpl::ReferenceParseContext context;
  const std::string read = Utf8(DataTypeBibleImpl::ReadOneReference(u"bible", record, piece, context).text);
  if (!read.starts_with("bible.") || !read.ends_with(".3.16")) return 0;
  return std::stoi(read.substr(6));
}

TEST(BookNamesByLanguage, EveryNameOfSwordsLocaleFilesReachesItsBook) {
  if (!fs::exists(kSwordLocales / "de-utf8.conf"))
    GTEST_SKIP() << "libsword-common is not installed (" << kSwordLocales << "): no cross-check";
  std::size_t checked = 0;
  std::vector<const KnownConflict*> seen;
  for (const auto& [tag, files] : kSwordFiles) {
    const refs::BookNameRecord& record = RecordFor(Utf16(tag));
    ASSERT_EQ(Utf8(record.languageTag.view()), tag);
    for (const std::string& file : files) {
      const std::vector<SwordName> names =
          ReadSwordNames(kSwordLocales / (file + "-utf8.conf"), kWithWrittenAbbreviations.contains(tag));
      EXPECT_GE(names.size(), 60u) << file;
      for (const SwordName& name : names) {
        const int read = BookReadFromPiece(record, name.name);
        ++checked;
        if (const KnownConflict* conflict = FindKnownConflict(tag, name)) {
          EXPECT_NE(read, name.book) << tag << " \"" << name.name << "\" now reaches its book: drop it from the table";
          seen.push_back(conflict);
          continue;
        }
        EXPECT_EQ(read, name.book) << file << ": \"" << name.name << "\" reaches book " << read;
      }
    }
  }
  EXPECT_GT(checked, 5000u);
  for (const KnownConflict& conflict : kKnownConflicts) {
    EXPECT_NE(std::find(seen.begin(), seen.end(), &conflict), seen.end())
        << conflict.tag << " \"" << conflict.name << "\" is no longer in the files";
  }
}

}  // namespace
