// CTitle::Open: the title's information ("LISTINFO", "misc"), its tables
// ("ttbl"), its title data ("gtdt") and its book index.
#include <algorithm>
#include <cctype>
#include <string>

#include "core/log/loglib.h"
#include "files/input/read_values.h"
#include "files/riff/chunk_file.h"
#include "indexes/book/bk_index.h"
#include "indexes/book/title_book.h"
#include "layout/format/format_list.h"
#include "layout/interlinear/interlinear_data.h"
#include "layout/style/para_style_table.h"
#include "layout/title/title.h"
#include "layout/title/title_data_error.h"
#include "refs/maps/ref_maps.h"
#include "refs/system/bible_reference_data.h"
#include "text/fontmaps/font_map_list.h"

namespace {

constexpr riff::Tag kTitleForm = riff::makeTag("GTTL");
constexpr char kLogCategory[] = "Output";
// Field and display-level names longer than this are refused.
constexpr std::size_t kMaxNameBytes = 1023;

// Languages whose interlinear line is the lemma line.
constexpr std::uint16_t kLemmaLanguages[] = {4104, 6157, 4800};
// Languages of the second special line, with its kind 1 to 3.
constexpr std::uint16_t kSpecialLanguages[] = {3080, 3085, 3776};

// Binding to an array of five chars admits only four-character tags with their terminator, so a
// tag of another length does not compile. The result points into the parent's tree and must not
// outlive it; null means the chunk is absent.
const riff::Chunk* FindChunk(const riff::Chunk& parent, const char (&tag)[5]) {
  const auto found = parent.find(riff::makeTag(tag), 0);
  return found != parent.end() ? &*found : nullptr;
}

// An empty name answers null without asking the list of font maps.
CUnicodeFontMap* FontMapOf(const std::string& name) {
  return name.empty() ? nullptr : FindUnicodeFontMap(name.c_str());
}

// "flds" and "dlev": u16 (ignored), u32 count, counted names. Empty names
// are skipped.
template <typename Add>
void ReadNames(input::File& data, Add add) {
  input::ReadValue<std::uint16_t>(data);
  const auto count = input::ReadValue<std::uint32_t>(data);
  // Two bytes is the least a name can take, that of its length word with no characters after it.
  input::CheckItemCount(data, count, sizeof(std::uint16_t));
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto length = input::ReadValue<std::uint16_t>(data);
    // Tested before the bytes are read: 1023 passes, 1024 throws and ends the whole list, with the
    // names already added left in place.
    if (length > kMaxNameBytes) throw TitleDataError("a name of " + std::to_string(length) + " bytes");
    const std::vector<char> bytes = input::ReadArray<char>(data, length);
    if (length != 0) add(std::string(bytes.begin(), bytes.end()));
  }
}

// The count is in UTF-16 units, not bytes, and no terminator is dropped from them.
std::u16string ReadUnits(input::File& data) {
  const auto count = input::ReadValue<std::uint32_t>(data);
  const std::vector<std::uint16_t> units = input::ReadArray<std::uint16_t>(data, count);
  return std::u16string(units.begin(), units.end());
}

void ReadMultilingual(input::File& data, CMLString& text) {
  text.Read(data, 0, CMLString::kStoredCount | CMLString::kStoredTerminator);
}

// Spaces go, the rest is lower-cased; "default" names the default map.
std::string NormalizeMapName(const std::string& name) {
  std::string out;
  for (const char c : name) {
    // The cast to unsigned char comes first because std::tolower is undefined for negative values,
    // which a plain char above 0x7F can have.
    if (c != ' ') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // Compared after the clean-up, so "Default" and "DE FAULT" give the empty name too.
  return out == "default" ? std::string() : out;
}

}  // namespace

// Nothing is read here. Either file may be null: Open tests the title file and BuildBookIndex the
// index file.
CTitle::CTitle(input::File* titleFile, input::File* indexFile) : titleFile_(titleFile), indexFile_(indexFile) {}

// Each way out passes through BuildBookIndex. Without a usable title file, information or tables,
// its answer becomes the result; once the tables are loaded the answer is true, whatever happens
// to the title data or the index.
bool CTitle::Open() {
  // A file whose position is already at its end counts as having no title, just as an empty one
  // does.
  if (titleFile_ == nullptr || titleFile_->length() == 0 || titleFile_->position() >= titleFile_->length())
    return BuildBookIndex();
  std::unique_ptr<riff::Chunk> root;
  try {
    root = riff::readChunkTree(*titleFile_, kTitleForm);
    ReadInformation(*root);
  } catch (const util::RuntimeError&) {
    // Members set before the failure keep their values, but the tables and the title data are not
    // tried any more.
    LOGLIB_TRACE(kLogCategory, "Failed to read title information from LISTINFO subchunk.");
    return BuildBookIndex();
  }
  bool tables = false;
  try {
    tables = ReadTables();
  } catch (const util::RuntimeError&) {
    // Damaged tables count as none: nothing half-read is kept.
  }
  // Reached both for a title without "ttbl" and for one whose tables threw while loading.
  if (!tables) {
    LOGLIB_TRACE(kLogCategory, "err CTitle::Open() couldn't read in tables.");
    return BuildBookIndex();
  }
  // Named formats are plain pointers and may point into the format list ReadTables has just
  // replaced, so they are dropped and "default" is made anew from the new list.
  ResetNamedFormats();
  RefreshFonts(true, true);
  // Optional: a title without this chunk still opens and keeps the values its members had.
  if (const riff::Chunk* data = FindChunk(*root, "gtdt")) {
    try {
      input::Range range = riff::chunkRange(*titleFile_, *data);
      ReadTitleData(range);
    } catch (const util::RuntimeError&) {
      // What was read before the end stays; the rest keeps its fixed values.
      LOGLIB_TRACE(kLogCategory, "err CTitle::Open() couldn't read the title data.");
    }
  }
  // Has to follow the title data, which supplies refMapName_ for choosing the reference map. The
  // answer is ignored because the title itself is open by now.
  BuildBookIndex();
  return true;
}

// Each chunk is optional, and a read that fails throws through to Open. Field names in "misc" come
// after those in "LISTINFO" and replace them, since ReadFieldNames clears the list first. The
// interlinear marks come last because they look fields up by name and may append some; done
// earlier, a later field list would wipe those out.
void CTitle::ReadInformation(const riff::Chunk& root) {
  if (const auto info = riff::Chunk::findPath(root, "LISTINFO")) {
    if (const riff::Chunk* c = FindChunk(*info, "bkid")) {
      input::Range data = riff::chunkRange(*titleFile_, *c);
      version_.type = input::ReadValue<std::uint16_t>(data);
      version_.subtype = input::ReadValue<std::uint16_t>(data);
      version_.publisher = input::ReadValue<std::uint32_t>(data);
      version_.date = input::ReadValue<std::uint16_t>(data);
    }
    if (const riff::Chunk* c = FindChunk(*info, "mufm")) {
      input::Range data = riff::chunkRange(*titleFile_, *c);
      ReadLemmaFonts(data);
    }
    if (const riff::Chunk* c = FindChunk(*info, "wlnk")) {
      input::Range data = riff::chunkRange(*titleFile_, *c);
      ReadWordLink(data);
    }
    // The chunk's presence is the whole information; its content is not read.
    if (FindChunk(*info, "marc") != nullptr) hasMarc_ = true;
    // "ilin" wins when a title has both chunks. The flag tells ReadInterlinear whether records of
    // the plain layout end with a name.
    if (const riff::Chunk* c = FindChunk(*info, "ilin")) {
      input::Range data = riff::chunkRange(*titleFile_, *c);
      ReadInterlinear(data, false);
    } else if (const riff::Chunk* c2 = FindChunk(*info, "ili2")) {
      input::Range data = riff::chunkRange(*titleFile_, *c2);
      ReadInterlinear(data, true);
    }
    if (const riff::Chunk* c = FindChunk(*info, "flds")) {
      input::Range data = riff::chunkRange(*titleFile_, *c);
      ReadFieldNames(data);
    }
  }
  if (const riff::Chunk* misc = FindChunk(root, "misc")) {
    if (const riff::Chunk* c = FindChunk(*misc, "flds")) {
      input::Range data = riff::chunkRange(*titleFile_, *c);
      ReadFieldNames(data);
    }
    if (const riff::Chunk* c = FindChunk(*misc, "dlev")) {
      input::Range data = riff::chunkRange(*titleFile_, *c);
      ReadDisplayLevels(data);
    }
  }
  MarkInterlinearFields();
}

void CTitle::ReadLemmaFonts(input::File& data) {
  input::ReadValue<std::uint16_t>(data);
  lemmaLanguage_ = input::ReadValue<std::uint16_t>(data);
  input::ReadShortString(data, lemmaFontName_);
  // Replaced before the lookup, so that the font map belongs to the new name and not to the stored
  // one.
  if (lemmaFontName_ == "Hebrew") lemmaFontName_ = "*BHS Hebrew";
  // May be null. AddStandardFields later takes a found map as the sign that the title has a lemma,
  // and likewise for the gloss.
  lemmaFontMap_ = FontMapOf(lemmaFontName_);
  glossLanguage_ = input::ReadValue<std::uint16_t>(data);
  input::ReadShortString(data, glossFontName_);
  glossFontMap_ = FontMapOf(glossFontName_);
}

void CTitle::ReadWordLink(input::File& data) {
  input::ReadValue<std::uint16_t>(data);
  input::ReadShortString(data, wordLinkName_);
  wordLinkLanguage_ = input::ReadValue<std::uint16_t>(data);
  input::ReadShortString(data, wordLinkFontName_);
  wordLinkFontMap_ = FontMapOf(wordLinkFontName_);
}

// The first word picks the record layout. Layout 1 holds language, font, multilingual name and a
// visibility byte; layout 2 holds language, font, options, fields and name; any other value means
// options and fields, with a name only when `withNames` is set.
void CTitle::ReadInterlinear(input::File& data, bool withNames) {
  interlinear_ = std::make_unique<CInterlinearData>(this);
  interlinear_->SetFlags(static_cast<std::uint16_t>(interlinear_->GetFlags() | CInterlinearData::kFromTitleTable));
  const auto format = input::ReadValue<std::uint16_t>(data);
  interlinear_->SetVersion(format);
  // Stored as 16 bits, of which only the low byte is kept.
  interlinear_->SetMarker(static_cast<char>(input::ReadValue<std::uint16_t>(data)));
  const auto count = input::ReadValue<std::uint16_t>(data);
  // Every line record takes at least four bytes.
  input::CheckItemCount(data, count, 4);
  bool lemmaFound = false;
  bool specialFound = false;
  for (std::uint16_t i = 0; i < count; ++i) {
    CInterlinearData::Line& line = interlinear_->AddLine();
    bool visible = true;
    if (format == 1) {
      line.language = input::ReadValue<std::uint16_t>(data);
      input::ReadShortString(data, line.fontName);
      line.fontMap = FontMapOf(line.fontName);
      CMLString name;
      ReadMultilingual(data, name);
      line.nameText = name.GetText();
      visible = input::ReadValue<std::uint8_t>(data) != 0;
      // Layout 1 stores no field bits, so a line's role is worked out from its language and name,
      // and MarkInterlinearFields sets the bits later. The first line in one of these languages
      // decides; later ones are passed over.
      if (!lemmaFound && std::count(std::begin(kLemmaLanguages), std::end(kLemmaLanguages), line.language) != 0) {
        interlinear_->SetOriginalLanguage(line.language);
        lemmaFound = true;
      }
      const auto* special = std::find(std::begin(kSpecialLanguages), std::end(kSpecialLanguages), line.language);
      if (!specialFound && special != std::end(kSpecialLanguages)) {
        interlinear_->SetTransliterationLanguage(line.language);
        // Position in the table plus one: 3080 gives 1, 3085 gives 2 and 3776 gives 3.
        interlinear_->SetScriptIndex(static_cast<std::int32_t>(special - std::begin(kSpecialLanguages)) + 1);
        specialFound = true;
      }
      // Case counts here. No flag stops the search, so with several matching names the last line
      // becomes the gloss line.
      if (std::u16string_view(line.nameText.c_str(), line.nameText.size()).find(u"Gloss") != std::u16string_view::npos)
        interlinear_->SetGlossLine(i);
    } else if (format == 2) {
      line.language = input::ReadValue<std::uint16_t>(data);
      if (line.language == 0) line.language = kDefaultLanguage;
      input::ReadShortString(data, line.fontName);
      line.fontMap = FontMapOf(line.fontName);
      line.options = input::ReadValue<std::uint32_t>(data);
      line.fields = input::ReadValue<std::uint32_t>(data);
      const std::u16string name = ReadUnits(data);
      line.nameText = unicode::ustring(name.data(), name.size());
      // Bit 0 of the options is the visibility, here and in the plain layout below.
      visible = (line.options & 1) != 0;
    } else {
      line.options = input::ReadValue<std::uint32_t>(data);
      line.fields = input::ReadValue<std::uint32_t>(data);
      if (withNames) {
        const std::u16string name = ReadUnits(data);
        line.nameText = unicode::ustring(name.data(), name.size());
      }
      visible = (line.options & 1) != 0;
    }
    interlinear_->SetOrderEntry(i, visible ? i : i + CInterlinearData::kSwitchedOff);
  }
}

void CTitle::ReadFieldNames(input::File& data) {
  ClearFields();
  // Appended without a test for duplicates, so the nth non-empty name is field n even when a name
  // repeats.
  ReadNames(data, [this](std::string name) { AppendFieldName(std::move(name)); });
}

void CTitle::ReadDisplayLevels(input::File& data) {
  ClearDisplayLevels();
  // A repeated name keeps the level it got first and takes up no new one.
  ReadNames(data, [this](const std::string& name) { GetDisplayLevel(name, true); });
}

// Needed for layout 1 only, as the other layouts store each line's field bits in the file.
void CTitle::MarkInterlinearFields() {
  if (interlinear_ == nullptr || interlinear_->GetVersion() != 1) return;
  const std::uint16_t lemma = interlinear_->GetOriginalLanguage();
  for (std::int32_t i = 0; i < interlinear_->GetLineCount(); ++i) {
    CInterlinearData::Line* line = interlinear_->GetLine(i);
    // Zero means no lemma language was found; without that test, lines with language 0 would be
    // marked. GetFieldBitAdd answers 0 when no bit is left, which leaves the line unmarked.
    if (lemma != 0 && line->language == lemma) line->fields |= GetFieldBitAdd("lemma");
  }
  // When there is no such line the "gloss" field is not appended either.
  if (CInterlinearData::Line* gloss = interlinear_->GetLine(interlinear_->GetGlossLine()))
    gloss->fields |= GetFieldBitAdd("gloss");
}

// Starts again from the beginning of the file with a tree of its own, because AddStandardFields
// also calls it on a title that is not open. A missing "ttbl" answers false; damaged data throws.
bool CTitle::ReadTables() {
  titleFile_->seek(0);
  const std::unique_ptr<riff::Chunk> root = riff::readChunkTree(*titleFile_, kTitleForm);
  const riff::Chunk* tables = FindChunk(*root, "ttbl");
  if (tables == nullptr) return false;
  input::Range data = riff::chunkRange(*titleFile_, *tables);
  auto formats = std::make_unique<CFormatList>();
  formats->Load(data);
  auto styles = std::make_unique<CParaStyleTable>();
  // Continues in the same range where the formats ended, so the two loads cannot change places.
  styles->Load(data, formats.get(), this);
  // Both members are replaced only after both loads succeeded; a throw above leaves the earlier
  // tables untouched.
  formatList_ = std::move(formats);
  styleTable_ = std::move(styles);
  return true;
}

// The values have no tags, so the order of the reads is the format. Each goes straight into its
// member, which is how a chunk that ends early still yields its first part.
void CTitle::ReadTitleData(input::File& data) {
  articleCount_ = input::ReadValue<std::uint32_t>(data);
  firstArticle_ = input::ReadValue<std::uint32_t>(data);
  lastArticle_ = input::ReadValue<std::uint32_t>(data);
  defaultArticle_ = input::ReadValue<std::uint32_t>(data);
  stored16_ = input::ReadValue<std::uint32_t>(data);
  options_ = input::ReadValue<std::uint32_t>(data);
  titleFlags_ = input::ReadValue<std::uint32_t>(data);
  stored28_ = input::ReadValue<std::uint32_t>(data);
  bandColorMask_ = input::ReadValue<std::uint32_t>(data);
  for (std::uint32_t& color : bandColors_) color = input::ReadValue<std::uint32_t>(data);
  data.readBytes(codeCharacters_, sizeof codeCharacters_);
  // Text options follow the option word as soon as it is known.
  if ((options_ & kOwnTextOptions) != 0) {
    // Bits 0x1000 and 0x4000 carry over as 0x1 and 0x4, while 0x2000 is inverted: 0x2 is set when
    // it is clear. Of these three, 0x1000 and 0x4000 alone give 7, and 0x2000 and 0x4000 give 4.
    textOptions_ = ((options_ & 0x1000) != 0 ? 0x1u : 0u) | ((options_ & 0x2000) != 0 ? 0u : 0x2u) |
                   ((options_ & 0x4000) != 0 ? 0x4u : 0u);
  }
  input::ReadShortString(data, firstShortText_);
  ReadMultilingual(data, title_);
  ReadMultilingual(data, abbreviation_);
  input::ReadShortString(data, resourceName_);
  for (CMLString& text : texts_) ReadMultilingual(data, text);
  std::string mapName;
  input::ReadShortString(data, mapName);
  refMapName_ = NormalizeMapName(mapName);
}

// False means there is no index file or no reference map. In the second case bookIndex_ is already
// set, so a non-null index is not proof of an opened one.
bool CTitle::BuildBookIndex() {
  if (indexFile_ == nullptr) return false;
  bookIndex_ = std::make_unique<indexes::CBkIndex>(indexFile_);
  // Without the title's map nor the default one the book stays unopened.
  if (refs::TheRefMaps().FindMap(refMapName_) == nullptr) return false;
  try {
    indexes::OpenTitleBookIndex(*bookIndex_, *indexFile_, refMapName_);
  } catch (const util::RuntimeError&) {
    // A damaged index leaves the book without indexes; the title still opens.
  }
  return true;
}
