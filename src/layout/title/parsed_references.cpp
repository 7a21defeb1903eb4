/*
 * Collects the references of character runs and hot spots into one ordered list, filtered by data
 * type, field and text window. ParseRun picks a reader for the kind of run, the readers hand code
 * texts to ParseFieldCode or ParseMarkText, and AddReference does the filtering and storing for
 * all of them. While a code is read, codeEntry_ holds its span and currentFieldBits_ the fields of
 * its run, and AddReference takes both from there. Options have to be set before parsing, since
 * nothing is filtered afterwards, and results add up over several calls until Reset.
 */
#include "layout/title/parsed_references.h"

#include <string>
#include <utility>

#include "core/collections/name_value_map.h"
#include "core/params/parameter_text.h"
#include "layout/base/article_anchors.h"
#include "layout/graphics/hgraph_run.h"
#include "layout/hotspot/hot_spot.h"
#include "layout/links/resource_url.h"
#include "layout/references/data_type_reference.h"
#include "layout/runs/data_type_run.h"
#include "layout/runs/mark_run.h"
#include "layout/runs/run.h"
#include "layout/title/resource_identity.h"
#include "layout/title/title.h"

namespace {

constexpr std::uint16_t kRunHasCode = 0x0001;
constexpr std::uint16_t kRunHasHotSpots = 0x0040;
constexpr std::uint16_t kStateAnnotation = 0x0004;
constexpr std::uint16_t kHotSpotPopup = 0x0020;
constexpr std::uint16_t kHotSpotLink = 0x0001;

// Space-separated names; runs of spaces give no empty name.
std::set<unicode::ustring> SplitNames(const unicode::ustring& text) {
  std::set<unicode::ustring> names;
  unicode::ustring name;
  for (char16_t unit : text.view()) {
    if (unit == u' ') {
      if (!name.empty()) names.insert(name);
      name.clear();
    } else {
      name.push_back(unit);
    }
  }
  if (!name.empty()) names.insert(name);
  return names;
}

// Flag 0x1 says so, but a run read from a file keeps its code text (and
// entry and anchor lists) without that flag.
bool CarriesCodes(const CRun& run) {
  return (run.GetFlags() & kRunHasCode) != 0 || run.GetLink() != nullptr || !run.GetLinkSpans().empty() ||
         !run.GetLinkIds().empty();
}

const unicode::ustring* FindValue(const NameValueMap& options, const char16_t* name) {
  auto it = options.Find(unicode::ustring(name));
  return it == options.end() ? nullptr : &it->second;
}

bool ValueIs(const NameValueMap& options, const char16_t* name, const char16_t* value) {
  const unicode::ustring* found = FindValue(options, name);
  return found != nullptr && *found == unicode::ustring(value);
}

// Each unit keeps its low byte.
std::string Narrow(const unicode::ustring& text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t unit : text.view()) out.push_back(static_cast<char>(unit & 0xFF));
  return out;
}

}  // namespace

namespace HvrUtil {

ParsedReferences::ParsedReferences(CTitle* title) : m_pTitle(title) {}

// A title of another class becomes a null title, and the parser then works without the data that
// only a CTitle has.
ParsedReferences ParsedReferences::ForTitle(ITitle* title) { return ParsedReferences(dynamic_cast<CTitle*>(title)); }

std::vector<ParsedReference> ReadRunReferences(ITitle* title, CRun& run, RunReferenceKind kind,
                                               std::u16string_view options) {
  ParsedReferences parser = ParsedReferences::ForTitle(title);
  if (!options.empty()) parser.SetOptionsFromText(unicode::ustring(options.data(), options.size()));
  if (kind == RunReferenceKind::kMark) {
    parser.ParseMarkRun(&run);
  } else {
    parser.ParseRun(&run);
  }
  return parser.GetReferences();
}

// Makes the parser ready for new runs but keeps the flags and type filters, which Clear drops as
// well. The primary count must go back to 0 together with the list, because AddReference uses it
// as an insert position.
void ParsedReferences::Reset() {
  references_.clear();
  primaryCount_ = 0;
  seenAnchors_.clear();
  codeEntry_.reset();
  currentFieldBits_ = 0;
  SetRunWindow(0, 0, kNoWindowEnd);
}

void ParsedReferences::Clear() {
  flags_ = 0;
  includeTypes_.clear();
  excludeTypes_.clear();
  Reset();
}

// Returns the previous flags, so a caller can put them back later.
std::uint32_t ParsedReferences::SetFlags(std::uint32_t flags) { return std::exchange(flags_, flags); }

void ParsedReferences::SetRunWindow(std::uint32_t runPosition, std::uint32_t windowStart, std::uint32_t windowEnd) {
  windowPosition_ = runPosition;
  windowStart_ = windowStart;
  windowEnd_ = windowEnd;
}

// An option that is missing leaves the earlier setting alone, and flags are only added here, never
// taken away.
void ParsedReferences::SetOptions(const NameValueMap& options) {
  bool typeList = false;
  const unicode::ustring* dataType = FindValue(options, u"data-type");
  const unicode::ustring* dataTypeAlt = FindValue(options, u"datatype");
  if (dataType != nullptr || dataTypeAlt != nullptr) {
    unicode::ustring value = dataType != nullptr ? *dataType : unicode::ustring();
    // "datatype" counts only when "data-type" is missing or empty.
    if (value.empty() && dataTypeAlt != nullptr) value = *dataTypeAlt;
    if (!value.empty()) {
      includeTypes_ = SplitNames(value);
      typeList = true;
    }
  }
  if (const unicode::ustring* exclude = FindValue(options, u"data-type-exclude"); exclude && !exclude->empty()) {
    excludeTypes_ = SplitNames(*exclude);
    typeList = true;
  }
  // Exact matching is switched on only along with a type list from the same options.
  if (typeList && ValueIs(options, u"data-type-name-match", u"exact")) flags_ |= kExactTypeMatch;
  if (ValueIs(options, u"hidable-text", u"no")) flags_ |= kNoHidableText;
  if (ValueIs(options, u"interlinear-top-line", u"default")) flags_ |= kDefaultTopLine;
  if (ValueIs(options, u"hyperlink-promote", u"no")) flags_ |= kNoPromotion;
  if (ValueIs(options, u"ref-type", u"article")) flags_ |= kArticleRefs;
  if (ValueIs(options, u"ref-type", u"local")) flags_ |= kLocalRefs;
  if (const unicode::ustring* field = FindValue(options, u"field"); field && !field->empty()) {
    fieldFilterNames_ = SplitNames(*field);
    // The names are kept beside the mask, because a reference can also pass by its own field
    // names. Without a title the mask stays 0 and only those names can match.
    fieldMask_ = 0;
    if (m_pTitle != nullptr) {
      for (const unicode::ustring& name : fieldFilterNames_) fieldMask_ |= m_pTitle->GetFieldBit(Narrow(name));
    }
  }
}

void ParsedReferences::SetOptionsFromText(const unicode::ustring& text) {
  if (text.empty()) return;
  NameValueMap options;
  ParseNameValuePairs(options, text);
  SetOptions(options);
}

// A filter "text" accepts "text+en" through the part before the plus sign, unless exact matching
// is on. The reverse doesn't hold: a filter "text+en" refuses plain "text".
bool ParsedReferences::matchesType(const std::set<unicode::ustring>& types, const unicode::ustring& type) const {
  if (types.count(type) != 0) return true;
  if ((flags_ & kExactTypeMatch) != 0) return false;
  const std::u16string_view view = type.view();
  const std::size_t plus = view.find(u'+');
  if (plus == std::u16string_view::npos) return false;
  return types.count(unicode::ustring(view.data(), plus)) != 0;
}

// Tests whether the code's span overlaps the window, with the end excluded. The span is compared
// once with the window moved by the run position and once with the window as given. At run
// position 100 with a window of 10 to 20, a code at 115 passes the first test and one at 12 the
// second. A code without a span is always let in.
bool ParsedReferences::admitsWindow() const {
  if (!codeEntry_ || codeEntry_->start == ParsedReference::kNoSpan) return true;
  const std::uint32_t s = codeEntry_->start;
  const std::uint32_t e = codeEntry_->start + codeEntry_->length;
  if (windowPosition_ + windowStart_ < e && s < windowPosition_ + windowEnd_) return true;
  return windowStart_ < e && s < windowEnd_;
}

// Returns null when a filter refuses the reference. The pointer it returns holds only until the
// next call, since the list may move its elements. The caller's field names are moved out, but
// only when the reference is stored.
ParsedReference* ParsedReferences::AddReference(const unicode::ustring& type, const unicode::ustring& text,
                                                std::int16_t language, std::uint32_t fieldBits,
                                                std::vector<unicode::ustring>* fieldNames) {
  if (!includeTypes_.empty() && !matchesType(includeTypes_, type)) return nullptr;
  if (!excludeTypes_.empty() && matchesType(excludeTypes_, type)) return nullptr;

  const std::uint32_t bits = currentFieldBits_ | fieldBits;
  // A mask with all bits set lets everything through. Otherwise one common bit is enough and,
  // failing that, one matching field name.
  if (!fieldFilterNames_.empty() && fieldMask_ != 0xFFFFFFFFu && (bits & fieldMask_) == 0) {
    bool named = false;
    if (fieldNames != nullptr) {
      for (const unicode::ustring& name : *fieldNames) named = named || fieldFilterNames_.count(name) != 0;
    }
    if (!named) return nullptr;
  }
  if (!admitsWindow()) return nullptr;

  bool primary = false;
  if ((flags_ & kNoPromotion) == 0) {
    // The caller can force the choice with -2 or rule it out with -1; for any other language the
    // title decides by data type. The no-promotion flag overrules even -2.
    if (language == -2) {
      primary = true;
    } else if (language != -1 && m_pTitle != nullptr) {
      primary = m_pTitle->IsHyperlinkDataType(type);
    }
  }

  ParsedReference record;
  record.type = type;
  record.text = text;
  record.language = language;
  record.flags = static_cast<std::uint16_t>((primary ? ParsedReference::kPrimary : 0) |
                                            ((flags_ & kParsingAnchors) != 0 ? ParsedReference::kFromAnchor : 0));
  record.fieldBits = bits;
  if (fieldNames != nullptr) {
    record.fieldNames = std::move(*fieldNames);
    fieldNames->clear();
  }
  if (codeEntry_) {
    record.start = codeEntry_->start;
    record.length = codeEntry_->length;
  }
  if (primary) {
    // Primary references stay in front in the order they came: with P1 and N1 in the list, a new
    // P2 gives P1, P2, N1.
    auto at = references_.insert(references_.begin() + primaryCount_, std::move(record));
    ++primaryCount_;
    return &*at;
  }
  references_.push_back(std::move(record));
  return &references_.back();
}

bool ParsedReferences::HasSameReference(const unicode::ustring& type, const unicode::ustring& text) const {
  for (const ParsedReference& reference : references_) {
    if (reference.type == type && reference.text == text) return true;
  }
  return false;
}

// Returns by how much the list grew, so references refused by a filter don't count.
int ParsedReferences::ParseRun(CRun* run) {
  if (run == nullptr) return 0;
  const std::size_t before = references_.size();
  // The old field bits are saved because a hot spot can lead back into this method for another
  // run, and the outer run still needs its own bits afterwards.
  const std::uint32_t savedBits = std::exchange(currentFieldBits_, run->GetFields());
  if ((run->GetState() & kStateAnnotation) != 0) {
    ParseAnnotationRun(run);
  } else {
    const MFCObjectType kind = run->GetObjectType();
    // There is no early exit here, since a picture may also carry codes or hot spots.
    if (kind == MFCObjectType::HGraphRun) ParsePictureRun(run);
    if (kind == MFCObjectType::InterlinearRun) {
      ParseInterlinearRun(run);
    } else if (CarriesCodes(*run)) {
      // Codes go before hot spots: a run that has codes never gets its hot spots read.
      ParseFieldRun(run);
    } else if ((run->GetFlags() & kRunHasHotSpots) != 0) {
      const std::int32_t count = run->GetHotSpotCount();
      for (std::int32_t i = 0; i < count; ++i) ParseHotSpot(run->GetHotSpot(i));
    }
  }
  currentFieldBits_ = savedBits;
  return static_cast<int>(references_.size() - before);
}

int ParsedReferences::ParseHotSpot(CHotSpot* hotSpot) {
  if (hotSpot == nullptr) return 0;
  CRun* run = hotSpot->GetRun();
  const char* link = hotSpot->GetText().GetString();
  // A hot spot without a text of its own stands for its run, so the run is parsed instead.
  if (link == nullptr || *link == '\0') return ParseRun(run);
  std::uint32_t fieldBits = 0;
  std::uint16_t flags = 0;
  std::uint16_t flags2 = 0;
  if (run != nullptr) {
    fieldBits = run->GetFields();
    flags = run->GetFlags();
    flags2 = run->GetState();
  }
  // Both bits set here are ones that ParseLinkText takes as a popup, so either hot-spot flag turns
  // a link text into one.
  if ((hotSpot->GetFlags() & kHotSpotPopup) != 0) flags |= 0x100;
  if ((hotSpot->GetFlags() & kHotSpotLink) != 0) flags |= 0x2;
  return ParseFieldCode(link, fieldBits, flags, flags2);
}

// Takes the text of a mark from its typed reference if there is one, then from its stored text,
// and last from its reference text. Runs of other kinds add nothing.
int ParsedReferences::ParseMarkRun(CRun* run) {
  if (run == nullptr) return 0;
  std::string text;
  if (run->GetObjectType() == MFCObjectType::MarkRun) {
    const auto* mark = static_cast<const CMarkRun*>(run);
    if (mark->GetTypedReference() != nullptr) {
      mark->GetTypedReference()->GetFullText(text);
    } else if (mark->GetText() != nullptr) {
      text = mark->GetText();
    } else {
      // Already the data-type name, a point and the value.
      text = mark->GetReferenceText();
    }
  } else if (run->GetObjectType() == MFCObjectType::DataTypeRun) {
    const auto* dataTypeRun = static_cast<const CDataTypeRun*>(run);
    if (dataTypeRun->GetReference() != nullptr) dataTypeRun->GetReference()->GetFullText(text);
  } else {
    return 0;
  }
  return ParseMarkText(text.c_str(), 0, 0, 0);
}

int ParsedReferences::ParseFieldCodeList(CRun* run) {
  if (run == nullptr) return 0;
  const std::size_t before = references_.size();
  for (const CRun::LinkSpan& entry : run->GetLinkSpans()) {
    CodeSpan span;
    span.start = static_cast<std::uint32_t>(entry.start);
    span.length = static_cast<std::uint32_t>(entry.count);
    codeEntry_ = span;
    ParseFieldCode(entry.text.c_str(), run->GetFields(), run->GetFlags(), run->GetState());
  }
  // Without this reset, references added later would get the span of the last entry and be tested
  // against the window with it.
  codeEntry_.reset();
  return static_cast<int>(references_.size() - before);
}

int ParsedReferences::ParseFieldRun(CRun* run) {
  if (run == nullptr) return 0;
  const std::size_t before = references_.size();
  // With neither flag or with both, the run's own codes and its anchors are read. The local flag
  // alone leaves only the codes, and the article flag alone only the anchors.
  if ((flags_ & kLocalRefs) != 0 || (flags_ & kArticleRefs) == 0) {
    if (!run->GetLinkSpans().empty()) {
      ParseFieldCodeList(run);
    } else if (run->GetLink() != nullptr) {
      ParseFieldCode(run->GetLink(), run->GetFields(), run->GetFlags(), run->GetState());
    }
  }
  const bool localOnly = (flags_ & kLocalRefs) != 0 && (flags_ & kArticleRefs) == 0;
  if (!localOnly && m_pTitle != nullptr && !run->GetLinkIds().empty()) {
    const std::uint32_t savedFlags = flags_;
    flags_ |= kParsingAnchors;
    for (std::uint32_t number : run->GetLinkIds()) {
      // Each anchor is read once until the next Reset, even when several runs name it. The number
      // is noted before the lookup, so an unknown one isn't looked up again.
      if (!seenAnchors_.insert(number).second) continue;
      const ArticleAnchor* anchor = m_pTitle->FindAnchor(number);
      if (anchor == nullptr) continue;
      codeEntry_ = CodeSpan{anchor->dwValue1, anchor->dwValue2};
      ParseFieldCode(anchor->strName.c_str(), run->GetFields(), run->GetFlags(), run->GetState());
    }
    codeEntry_.reset();
    // Only the anchor bit goes back to its former state; other flags stay as they are now.
    flags_ = (flags_ & ~kParsingAnchors) | (savedFlags & kParsingAnchors);
  }
  return static_cast<int>(references_.size() - before);
}

int ParsedReferences::ParseAnnotationRun(CRun* run) {
  if (run == nullptr) return 0;
  unicode::ustring text(u"id=");
  // Without a code text the annotation is still added, with nothing after "id=".
  if (const char* code = run->GetLink(); code != nullptr) text.append(unicode::ustring(code));
  // The count is what was really added: a filtered annotation adds nothing.
  return AddReference(unicode::ustring(u"annotation"), text, 0, run->GetFields()) != nullptr ? 1 : 0;
}

// The file name is what follows the first "!" in the specification; without a "!" nothing is
// added. "x!map.HSG" gives the name "map.HSG" and the type "hvr-hsg".
int ParsedReferences::ParsePictureRun(CRun* run) {
  if (run == nullptr || run->GetObjectType() != MFCObjectType::HGraphRun) return 0;
  const std::string& name = static_cast<const CHGraphRun*>(run)->GetSpecification();
  const std::size_t bang = name.find('!');
  if (bang == std::string::npos) return 0;
  const std::string fileName = name.substr(bang + 1);
  std::string extension;
  const std::size_t point = fileName.rfind('.');
  // A name whose only point is its first character counts as having no extension.
  if (point != std::string::npos && point > 0) extension = fileName.substr(point + 1);
  unicode::ustring type(extension.c_str(), extension.size());
  // Setting bit 0x20 lowers ASCII letters, so "hsg" is recognised in any case. Other extensions
  // become the type exactly as written.
  if (extension.size() == 3 && (extension[0] | 0x20) == 'h' && (extension[1] | 0x20) == 's' &&
      (extension[2] | 0x20) == 'g') {
    type = unicode::ustring(u"hvr-hsg");
  }
  const unicode::ustring resourceId = m_pTitle != nullptr ? GetTitleResourceId(*m_pTitle) : unicode::ustring();
  const unicode::ustring file(fileName.c_str(), fileName.size());
  NameValueMap map;
  map.Set(unicode::ustring(u"type"), type);
  map.Set(unicode::ustring(u"res"), resourceId);
  map.Set(unicode::ustring(u"name"), file);
  map.Set(unicode::ustring(u"path"), MakeResourceUrl(resourceId, file));
  return AddReference(unicode::ustring(u"image"), FormatNameValuePairs(map), 0, 0) != nullptr ? 1 : 0;
}

}  // namespace HvrUtil
