// Reading the three stack records (layouts in interlinear_run.h).
#include <string>

#include "files/input/read_values.h"
#include "layout/format/format.h"
#include "layout/interlinear/interlinear_data.h"
#include "layout/interlinear/interlinear_run.h"
#include "layout/runs/article_record_error.h"
#include "layout/runs/char_run.h"
#include "layout/base/title_interface.h"
#include "text/lstring/lstring.h"

namespace {

constexpr std::uint16_t kSegmentTables = 0x0001;  // option of type 514
// Stack flags a record with line content swaps.
constexpr std::uint16_t kDropFlag = 0x0002;
constexpr std::uint16_t kContentFlag = 0x0100;
// Languages the first line tables relabel.
constexpr std::uint16_t kTransliterationScript3 = 0x0EC0;
constexpr std::uint16_t kOriginalScript3 = 0x12C0;

// Counts are signed in the records, so 0xFFFF arrives as -1 and throws here instead of making a
// loop silently read nothing.
std::int16_t ReadCount(input::File& file, const char* what) {
  const auto count = input::ReadValue<std::int16_t>(file);
  if (count < 0) throw ArticleRecordError(std::string("negative ") + what + " " + std::to_string(count));
  return count;
}

// A count of 10 needs at least 20 bytes left in the file; the check comes before any run is read.
std::int16_t ReadRunCount(input::File& file) {
  const std::int16_t count = ReadCount(file, "interlinear run count");
  // Every run record holds at least its type code.
  input::CheckItemCount(file, static_cast<std::size_t>(count), 2);
  return count;
}

bool HasAnyLink(const CRun& run) {
  return run.HasLink() || !run.GetLinkSpans().empty() || !run.GetLinkIds().empty();
}

}  // namespace

// A type other than the three record types reads nothing and leaves an empty stack. The
// interlinear data stays null without a title, so the readers test it before use.
CInterlinearRun::CInterlinearRun(input::File& file, CFormatList* formats, ITitle* title, std::uint16_t type,
                                 ComponentRunReader readRun)
    : title_(title), data_(title != nullptr ? title->GetInterlinearData(false) : nullptr), recordType_(type) {
  if (type == kPackedType) {
    readPacked(file, formats, readRun);
  } else if (type == kLineMaskType || type == kSegmentType) {
    readLines(file, formats, readRun);
  }
}

// This clears the format in the title's own line description, which every stack of the title
// shares, not a copy held by this stack.
void CInterlinearRun::dropLineFormat(std::int32_t line) {
  if (data_ == nullptr) return;
  if (CInterlinearData::Line* description = data_->GetLine(line)) description->lineFormat = nullptr;
}

void CInterlinearRun::readPacked(input::File& file, CFormatList* formats, ComponentRunReader readRun) {
  m_wFlags = input::ReadValue<std::uint16_t>(file);
  m_wState = 0;
  m_dwFields = 0;
  const auto valueLength = input::ReadValue<std::uint16_t>(file);
  const std::vector<char> values = input::ReadArray<char>(file, valueLength);
  const std::int16_t count = ReadRunCount(file);
  std::int32_t line = 0;
  for (std::int16_t i = 0; i < count; ++i) {
    std::unique_ptr<CRun> run = readRun(file, formats, title_);
    if (run == nullptr) continue;
    placeRun(line, 0, std::move(run), true);
    dropLineFormat(line);
    ++line;
  }
  // readPackedValues uses the interlinear data without a test and starts behind the first byte, so
  // both the null check and the marker check must come first.
  if (data_ != nullptr && !values.empty() && values.front() == data_->GetMarker()) readPackedValues(values);
  // Cleared after the values are handled, since readPackedValues makes line formats while they are
  // pending; later packed records then use the descriptions as they stand.
  if (data_ != nullptr) data_->SetFormatsPending(false);
}

void CInterlinearRun::readPackedValues(const std::vector<char>& values) {
  const char marker = data_->GetMarker();
  std::int32_t line = 1;
  std::size_t i = 1;
  while (i < values.size() && line < data_->GetLineCount()) {
    if (values[i] == marker) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < values.size() && values[end] != marker) ++end;
    const std::string value(values.begin() + static_cast<std::ptrdiff_t>(i),
                            values.begin() + static_cast<std::ptrdiff_t>(end));
    // Moves to the marker behind the value, or to the end; the next round skips the marker.
    i = end;
    CInterlinearData::Line& description = *data_->GetLine(line);

    CLString text;
    text.SetLanguage(description.language);
    // A NUL inside ends the value, as it ends the text the map decodes.
    if (!value.empty() && value.front() != 0) {
      if (description.fontMap != nullptr) {
        text.SetMapped(value.c_str(), description.fontMap);
      } else {
        text.SetText(description.language, value.c_str());
      }
      text.ApplyTypography(CLString::kTypographicPunctuation | CLString::kFinalForms);
    }
    // Must run before the format test below, which makes no run for a line whose description has
    // no format.
    if (data_->AreFormatsPending()) data_->MakeLineFormat(&description);

    std::string link;
    bool hasLink = false;
    if (data_->GetVersion() <= 1) {
      // Both language tests read the description, not the text, so relabelling the text here does
      // not affect the link test that follows.
      if (description.language == data_->GetOriginalLanguage() &&
          data_->GetTransliterationLanguage() == kTransliterationScript3) {
        text.SetLanguage(kOriginalScript3);
      }
      if (description.language == data_->GetTransliterationLanguage() && data_->GetScriptIndex() >= 0 &&
          title_ != nullptr) {
        // The link is two marker characters followed by the value's undecoded bytes. It is passed
        // on with its size, so it does not depend on a terminator.
        link.push_back(title_->GetMarkerCharacter(0));
        link.push_back(title_->GetMarkerCharacter(data_->GetScriptIndex()));
        link += value;
        hasLink = true;
      }
    }
    // Without a format the line keeps the runs it has, yet its number is still used up, so the
    // next value goes to the next line.
    if (description.lineFormat != nullptr) {
      auto run = std::make_unique<CCharRun>(text, description.lineFormat, 0, 0, description.fields);
      if (hasLink) {
        run->SetLink(link.data(), static_cast<std::int32_t>(link.size()));
        m_wFlags |= kLink;
      }
      placeRun(line, 0, std::move(run), true);
    }
    ++line;
  }
  // Flags 0x0003 become 0x0101: the drop bit goes, the content bit comes, and the others, a link
  // bit set above included, stay.
  m_wFlags = static_cast<std::uint16_t>((m_wFlags & ~kDropFlag) | kContentFlag);
}

// Types 513 and 514 differ in their header and in the options word. With type 513 the options stay
// 0, so no segment tables are read.
void CInterlinearRun::readLines(input::File& file, CFormatList* formats, ComponentRunReader readRun) {
  std::uint16_t options = 0;
  if (recordType_ == kSegmentType) {
    ReadHeader(file);
    options = input::ReadValue<std::uint16_t>(file);
  } else {
    m_wFlags = input::ReadValue<std::uint16_t>(file);
    m_wState = 0;
    m_dwFields = 0;
  }
  // Placed after both header forms, because the type 513 branch sets the fields to 0 and would
  // wipe the bit.
  if ((m_wFlags & kBibleText) != 0 && title_ != nullptr) m_dwFields |= title_->GetFieldBit("bible");

  const std::int16_t count = ReadCount(file, "interlinear line count");
  const auto length = input::ReadValue<std::uint32_t>(file);
  // -1 asks for line 0's length; any other value must leave room for the
  // run's line-break position in a 32-bit count.
  if (length != 0xFFFFFFFF && length >= 0x7FFFFFFF)
    throw ArticleRecordError("interlinear stack length " + std::to_string(length));
  // The value 0xFFFFFFFF becomes -1, the same as the member's initial value.
  length_ = static_cast<std::int32_t>(length);
  input::ReadValue<std::uint16_t>(file);  // reserved
  const auto mask = input::ReadValue<std::uint32_t>(file);
  if (mask != 0) m_wFlags = static_cast<std::uint16_t>((m_wFlags & ~kDropFlag) | kContentFlag);

  CFormat* placeholder = title_ != nullptr ? title_->GetNamedFormat("default") : nullptr;
  for (std::int32_t i = 0; i < count; ++i) {
    const CInterlinearData::Line* description = data_ != nullptr ? data_->GetLine(i) : nullptr;
    if ((mask & (1u << (i % 32))) == 0) {
      // Lines the title does not have are never shown: no placeholder, so a
      // large count costs nothing.
      if (description == nullptr) continue;
      auto empty = std::make_unique<CCharRun>(placeholder, 0, 0, 0);
      if (title_ != nullptr) empty->SetFormat(title_->ApplyDataTypeStyle(empty->GetFormat(), *empty));
      placeRun(i, 0, std::move(empty), false);
      dropLineFormat(i);
      continue;
    }
    const std::int16_t runs = ReadRunCount(file);
    // The reference serves this round alone: a later lineAt can grow the line list and move its
    // entries.
    LineEntry& line = lineAt(i);
    for (std::int16_t k = 0; k < runs; ++k) {
      std::unique_ptr<CRun> run = readRun(file, formats, title_);
      if (run == nullptr) continue;
      // An absorbed run is not stored, so a line can end up with fewer runs than its record count
      // says.
      if ((run->GetFlags() & kMergeWithPrevious) != 0 && !line.runs.empty() &&
          line.runs.back()->GetObjectType() == MFCObjectType::CharRun &&
          static_cast<CCharRun&>(*line.runs.back()).Absorb(*run, i == 0)) {
        continue;
      }
      if (description != nullptr) run->SetFields(run->GetFields() | description->fields);
      // A link in any stored run marks the whole stack as linked.
      if (HasAnyLink(*run)) {
        m_wFlags |= kLink;
        if (i != 0 && title_ != nullptr && run->GetObjectType() == MFCObjectType::CharRun) {
          auto& text = static_cast<CCharRun&>(*run);
          text.SetFormat(title_->ApplyDataTypeStyle(text.GetFormat(), text));
        }
      }
      // The run goes straight into the line's list, so its on-line bit and its parent are set
      // here.
      run->SetState(static_cast<std::uint16_t>(run->GetState() | kOnLine));
      run->SetParentRun(this);
      line.runs.push_back(std::move(run));
    }
    // Read after all the line's runs, both because the bytes follow them and because each
    // segment's start is checked against the finished list.
    if ((options & kSegmentTables) != 0) readSegments(file, line);
    dropLineFormat(i);
  }
}

// Each segment takes 4 bytes, so a count of 3 needs 12 bytes left before room is reserved.
void CInterlinearRun::readSegments(input::File& file, LineEntry& line) {
  const auto count = input::ReadValue<std::uint16_t>(file);
  input::CheckItemCount(file, count, 4);
  line.segments.clear();
  line.segments.reserve(count);
  for (std::uint16_t s = 0; s < count; ++s) {
    Segment segment;
    segment.firstRun = input::ReadValue<std::uint16_t>(file);
    segment.runCount = input::ReadValue<std::uint16_t>(file);
    // One that starts past the line's runs keeps its number but holds none.
    if (segment.firstRun >= line.runs.size()) segment = Segment{};
    line.segments.push_back(segment);
  }
  // Holds the largest segment count over the stack's lines and does not fall below its initial 1.
  if (count > segmentMaximum_) segmentMaximum_ = count;
}
