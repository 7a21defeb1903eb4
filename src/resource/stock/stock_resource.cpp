/*
 * Answers calls about a resource's title, metadata, references and positions by turning texts into
 * ranges and back around stockDataTypes_. Conversions from one reference form to another go
 * through a position text: the reference is placed first, then the position conversion runs on the
 * result. Text and list outputs are cleared before the work starts, so S_FALSE comes with an empty
 * result. ScoreReference keeps the reference it scored and its position, which
 * ConvertReferenceToPosition reuses for the same text. Citation data is converted from metadata_
 * at the first request and then kept.
 */
#include "resource/stock/stock_resource.h"

#include <memory>
#include <string>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/wide_str.h"
#include "core/interfaces/metadata_converter.h"
#include "core/time/iso8601.h"
#include "core/unicode/utf8.h"
#include "indexes/position/position_text.h"
#include "resource/stock/hand_out.h"

namespace ResUtil {
namespace {

const XmlDom::XChar* X(const char* text) { return reinterpret_cast<const XmlDom::XChar*>(text); }

constexpr char kMetadataConverterProgId[] = "MetadataConverter.QelMetadataConverter";

unicode::ustring FromXml(const XmlDom::XmlString& text) {
  // A missing attribute or node arrives as a null string and becomes empty text, which lets the
  // attribute getters run without a test of their own.
  if (text.IsNull()) return {};
  const char* chars = text.chars();
  return UTF8ToUString(chars, std::char_traits<char>::length(chars));
}

}  // namespace

CStockResource::CStockResource() = default;

CStockResource::CStockResource(CStockDataTypes::ManagerSource managerSource)
    : stockDataTypes_(std::move(managerSource)) {}

CStockResource::~CStockResource() {
  // Both callbacks are let go while the other members still exist; the members' own destructors
  // run only after this body.
  settingsCallback_ = nullptr;
  citationCallback_ = nullptr;
}

unicode::ustring CStockResource::RootAttribute(const char* name) const {
  if (root_.IsNull()) return {};
  return FromXml(root_.GetAttribute(X(name)));
}

// ---- default position forms ----

bool CStockResource::ParsePosition(const char16_t* text, SearchUtil::CArticleOffsetRange& range) {
  if (text == nullptr) return false;
  const std::optional<HvrUtil::PositionFields> fields = HvrUtil::ParsePositionForms(text);
  if (!fields) return false;
  range.SetSpan(fields->article, fields->offset, fields->length);
  return true;
}

unicode::ustring CStockResource::FormatPosition(const SearchUtil::CArticleOffsetRange& range) {
  // Only the start is written: a range from article 5, offset 120, to offset 180 becomes a text
  // made from 5 and 120, so reading it back does not restore the end.
  const std::u16string text = HvrUtil::FormatPositionText(range.StartArticle(), u"", range.StartOffset(), 0);
  return unicode::ustring(text.data(), text.size());
}

// With this answer DescribePosition returns S_FALSE, and the data types' callback gets false as
// well.
bool CStockResource::GetReferenceText(const SearchUtil::CArticleOffsetRange&, unicode::ustring&) { return false; }

// ConvertPositionToReference asks with rangeForm true and takes the first text;
// ConvertPositionToReferences asks with false and hands out the whole list.
std::uint32_t CStockResource::DoFindReferences(const SearchUtil::CArticleOffsetRange& range,
                                               const unicode::ustring& name, bool rangeForm,
                                               std::vector<unicode::ustring>& texts) {
  return stockDataTypes_.FindReferences(range, name, rangeForm, &texts);
}

// ---- IQelResource ----

HRESULT CStockResource::GetTitle(char16_t** title) {
  if (const HRESULT cleared = ClearTextOut(title); Failed(cleared)) return cleared;
  return MethodFrame([&] {
    HandOutText(title_, title);
  });
}

HRESULT CStockResource::GetSortTitle(char16_t** title) {
  const HRESULT cleared = ClearTextOut(title);
  if (Failed(cleared)) return cleared;
  // The title stands in only when there is no root or no sort-title node. A node that is there but
  // empty gives empty text.
  if (!root_.IsNull()) {
    XmlDom::XmlNode node = root_.SelectSingleNode(X("header/sort-title"));
    if (!node.IsNull()) {
      HandOutText(FromXml(node.GetText()), title);
      return S_OK;
    }
  }
  return GetTitle(title);
}

// S_FALSE is a success code, here and below, so a caller must compare with S_OK instead of testing
// for failure.
HRESULT CStockResource::IsAvailable() { return available_ ? S_OK : S_FALSE; }

// ---- IQelHasMetadata ----

HRESULT CStockResource::GetGuid(char16_t** id) {
  if (const HRESULT cleared = ClearTextOut(id); Failed(cleared)) return cleared;
  return MethodFrame([&]() -> HRESULT {
    if (resourceId_.empty()) return S_FALSE;
    HandOutText(resourceId_, id);
    return S_OK;
  });
}

HRESULT CStockResource::GetVersion(std::int32_t* time) {
  if (time == nullptr) return E_POINTER;
  return MethodFrame([&]() -> HRESULT {
    *time = 0;
    // Without a root the time stays 0, and S_FALSE tells this apart from a version that was read.
    if (root_.IsNull()) return S_FALSE;
    const unicode::ustring version = RootAttribute("version");
    *time = ParseIsoDateTime(version.c_str());
    return S_OK;
  });
}

HRESULT CStockResource::GetName(char16_t** name) {
  if (const HRESULT cleared = ClearTextOut(name); Failed(cleared)) return cleared;
  return MethodFrame([&] {
    HandOutText(RootAttribute("name"), name);
  });
}

HRESULT CStockResource::GetCreator(char16_t** creator) {
  if (const HRESULT cleared = ClearTextOut(creator); Failed(cleared)) return cleared;
  return MethodFrame([&] {
    HandOutText(RootAttribute("creator"), creator);
  });
}

HRESULT CStockResource::GetOwnerName(char16_t** owner) {
  if (const HRESULT cleared = ClearTextOut(owner); Failed(cleared)) return cleared;
  return MethodFrame([&] {
    HandOutText(RootAttribute("owner"), owner);
  });
}

HRESULT CStockResource::GetMetadataElement(InterfaceId, void** element) {
  if (element == nullptr) return E_POINTER;
  *element = nullptr;
  // The caller gets the address of a member: it stays the resource's own and is good only as long
  // as the resource lives. The interface id passed in is not looked at.
  if (metadata_.IsNull()) return S_FALSE;
  *element = &metadata_;
  return S_OK;
}

// ---- positions ----

HRESULT CStockResource::IsValidPosition(const char16_t* position) {
  return MethodFrame([&]() -> HRESULT {
    SearchUtil::CArticleOffsetRange range;
    return ParsePosition(position, range) ? S_OK : S_FALSE;
  });
}

HRESULT CStockResource::DescribePosition(const char16_t* position, std::uint32_t, char16_t** text) {
  if (const HRESULT cleared = ClearTextOut(text); Failed(cleared)) return cleared;
  return MethodFrame([&]() -> HRESULT {
    SearchUtil::CArticleOffsetRange range;
    unicode::ustring reference;
    if (!ParsePosition(position, range) || !GetReferenceText(range, reference)) return S_FALSE;
    HandOutText(reference, text);
    return S_OK;
  });
}

HRESULT CStockResource::ComparePositions(const char16_t* first, const char16_t* second, std::uint32_t,
                                         std::int32_t* order) {
  if (order == nullptr) ThrowResult(E_POINTER);
  *order = 0;
  SearchUtil::CArticleOffsetRange a;
  SearchUtil::CArticleOffsetRange b;
  // S_FALSE leaves order at 0, so 0 means the same place only together with S_OK. It is the answer
  // when neither range is less than the other.
  if (!ParsePosition(first, a) || !ParsePosition(second, b)) return S_FALSE;
  *order = a < b ? -1 : (b < a ? 1 : 0);
  return S_OK;
}

// ---- references ----

int CStockResource::Resolve(const char16_t* reference, std::int32_t minimum, std::uint32_t option,
                            std::int32_t finalValue, std::vector<CResolvedReference>& matches) {
  const unicode::ustring text = TextOf(reference);
  if (text.empty()) return 0;
  CResolveQuery query;
  query.text = text;
  query.minimumConfidence = minimum;
  query.mode = CResolveQuery::kModePrefixSpan;
  query.options = option;
  query.finalValue = finalValue;
  return stockDataTypes_.ResolveReference(query, &matches);
}

HRESULT CStockResource::GetReferenceDataTypes(std::uint32_t* count, char16_t*** names) {
  const HRESULT cleared = ClearListOut(count, names);
  if (Failed(cleared)) ThrowResult(cleared);
  std::vector<unicode::ustring> found;
  stockDataTypes_.GetDataTypes(found);
  HandOutList(found, count, names);
  return S_OK;
}

HRESULT CStockResource::TestReference(const char16_t* reference, std::uint32_t, std::int32_t* result) {
  if (result == nullptr) return E_POINTER;
  *result = 0;
  return MethodFrame([&] {
    *result = stockDataTypes_.TestReference(TextOf(reference));
  });
}

HRESULT CStockResource::ScoreReference(const char16_t* reference, std::int32_t minimum, std::uint32_t option,
                                       std::int32_t* score) {
  if (score == nullptr) ThrowResult(E_POINTER);
  *score = 0;
  // The pair is reset before the lookup, so if Resolve throws, the new reference is not left
  // beside an older position.
  cachedReference_ = TextOf(reference);
  cachedPosition_.clear();
  std::vector<CResolvedReference> matches;
  const int confidence = Resolve(reference, minimum, option, -1, matches);
  // With minimum 50 a confidence of 70 is the score, while 30 gives -50: a negative score says
  // that the limit was missed.
  std::int32_t value = confidence >= minimum ? confidence : -minimum;
  if (!matches.empty()) {
    // A match that names no place scores 0 whatever its confidence and leaves no position for
    // ConvertReferenceToPosition to reuse.
    if (matches.front().ranges.empty()) {
      value = 0;
    } else {
      cachedPosition_ = FormatPosition(matches.front().ranges.front());
    }
  }
  *score = value;
  return S_OK;
}

HRESULT CStockResource::CanExploreReference(const char16_t* reference) {
  return MethodFrame([&]() -> HRESULT { return stockDataTypes_.IsHierarchical(TextOf(reference)) ? S_OK : S_FALSE; });
}

HRESULT CStockResource::GetRelatedReference(const char16_t* reference, std::uint32_t relation, std::uint32_t,
                                            char16_t** related) {
  const HRESULT cleared = ClearTextOut(related);
  if (Failed(cleared)) ThrowResult(cleared);
  const unicode::ustring found = stockDataTypes_.GetNewReference(TextOf(reference), static_cast<int>(relation));
  if (found.empty()) return S_FALSE;
  HandOutText(found, related);
  return S_OK;
}

HRESULT CStockResource::ConvertReferenceToTextReferences(const char16_t* reference, std::uint32_t option,
                                                         std::uint32_t* count, char16_t*** names) {
  const HRESULT cleared = ClearListOut(count, names);
  if (Failed(cleared)) ThrowResult(cleared);
  // The holder owns the position text between the two conversions, so the exits below need no
  // release of their own.
  WideStrArrayHolder position;
  const HRESULT placed = ConvertReferenceToPosition(reference, option, position.receive());
  ThrowIfFailedSeeLog(placed);
  // A failure has been thrown by now, so this catches S_FALSE: a reference without a position has
  // nothing to convert.
  if (placed != S_OK) return S_FALSE;
  const HRESULT answer = ConvertPositionToTextReferences(position.get(), 0, count, names);
  ThrowIfFailedSeeLog(answer);
  return answer;
}

HRESULT CStockResource::ConvertReferenceToScheme(const char16_t* reference, const char16_t* dataType,
                                                 std::uint32_t option, char16_t** result) {
  const HRESULT cleared = ClearTextOut(result);
  if (Failed(cleared)) ThrowResult(cleared);
  WideStrArrayHolder position;
  const HRESULT placed = ConvertReferenceToPosition(reference, option, position.receive());
  ThrowIfFailedSeeLog(placed);
  if (placed != S_OK) return S_FALSE;
  const HRESULT answer = ConvertPositionToReference(position.get(), dataType, option, result);
  ThrowIfFailedSeeLog(answer);
  return answer;
}

HRESULT CStockResource::ConvertReferenceToSchemes(const char16_t* reference, const char16_t* dataType,
                                                  std::uint32_t countArgument, std::uint32_t option,
                                                  std::uint32_t* count, char16_t*** results) {
  const HRESULT cleared = ClearListOut(count, results);
  if (Failed(cleared)) ThrowResult(cleared);
  WideStrArrayHolder position;
  const HRESULT placed = ConvertReferenceToPosition(reference, option, position.receive());
  ThrowIfFailedSeeLog(placed);
  if (placed != S_OK) return S_FALSE;
  const HRESULT answer = ConvertPositionToReferences(position.get(), dataType, countArgument, option, count, results);
  ThrowIfFailedSeeLog(answer);
  return answer;
}

HRESULT CStockResource::ConvertPositionToTextReferences(const char16_t* position, std::uint32_t,
                                                        std::uint32_t* count, char16_t*** names) {
  const HRESULT cleared = ClearListOut(count, names);
  if (Failed(cleared)) ThrowResult(cleared);
  SearchUtil::CArticleOffsetRange range;
  if (!ParsePosition(position, range)) return S_FALSE;
  std::vector<unicode::ustring> found;
  stockDataTypes_.FindAllReferences(range, found);
  if (found.empty()) return S_FALSE;
  HandOutList(found, count, names);
  return S_OK;
}

HRESULT CStockResource::ConvertPositionToReference(const char16_t* position, const char16_t* dataType,
                                                   std::uint32_t, char16_t** reference) {
  const HRESULT cleared = ClearTextOut(reference);
  if (Failed(cleared)) ThrowResult(cleared);
  SearchUtil::CArticleOffsetRange range;
  if (!ParsePosition(position, range)) return S_FALSE;
  std::vector<unicode::ustring> found;
  DoFindReferences(range, TextOf(dataType), true, found);
  if (found.empty()) return S_FALSE;
  HandOutText(found.front(), reference);
  return S_OK;
}

HRESULT CStockResource::ConvertPositionToReferences(const char16_t* position, const char16_t* dataType,
                                                    std::uint32_t countArgument, std::uint32_t,
                                                    std::uint32_t* count, char16_t*** references) {
  const HRESULT cleared = ClearListOut(count, references);
  if (Failed(cleared)) ThrowResult(cleared);
  SearchUtil::CArticleOffsetRange range;
  // A count of 0 is answered before the position is read or a lookup is made.
  if (countArgument == 0 || !ParsePosition(position, range)) return S_FALSE;
  std::vector<unicode::ustring> found;
  DoFindReferences(range, TextOf(dataType), false, found);
  if (found.empty()) return S_FALSE;
  HandOutList(found, count, references);
  return S_OK;
}

HRESULT CStockResource::ConvertReferenceToPosition(const char16_t* reference, std::uint32_t option,
                                                   char16_t** position) {
  if (const HRESULT cleared = ClearTextOut(position); Failed(cleared)) return cleared;
  return MethodFrame([&]() -> HRESULT {
    const unicode::ustring text = TextOf(reference);
    // Reuses what ScoreReference kept for the same text and saves a second lookup. The test for an
    // empty position is needed: an empty reference could match an empty cachedReference_ and would
    // then hand out empty text with S_OK.
    if (!cachedPosition_.empty() && text == cachedReference_) {
      HandOutText(cachedPosition_, position);
      return S_OK;
    }
    if (text.empty()) return S_FALSE;
    std::vector<CResolvedReference> matches;
    Resolve(reference, 0, option, 1, matches);
    // Only the first range of the first match is used; a match without ranges gives S_FALSE.
    if (matches.empty() || matches.front().ranges.empty()) return S_FALSE;
    HandOutText(FormatPosition(matches.front().ranges.front()), position);
    return S_OK;
  });
}

HRESULT CStockResource::ConvertReferenceToPositions(const char16_t* reference, std::uint32_t maximum,
                                                    std::uint32_t option, std::uint32_t* count,
                                                    char16_t*** positions) {
  if (const HRESULT cleared = ClearListOut(count, positions); Failed(cleared)) return cleared;
  return MethodFrame([&]() -> HRESULT {
    if (maximum == 0) return S_FALSE;
    std::vector<CResolvedReference> matches;
    if (Resolve(reference, 0, option, -1, matches) == 0) return S_FALSE;
    std::vector<unicode::ustring> found;
    for (const CResolvedReference& match : matches) {
      for (const SearchUtil::CArticleOffsetRange& range : match.ranges) {
        // The break leaves just the inner loop, but the size stays at the limit, so later matches
        // add nothing. With maximum 3 and matches of 2 and 4 ranges, 2 positions come from the
        // first and 1 from the second.
        if (found.size() >= maximum) break;
        found.push_back(FormatPosition(range));
      }
    }
    HandOutList(found, count, positions);
    return S_OK;
  });
}

// ---- consumers ----

HRESULT CStockResource::SetServiceProvider(IUnknown* provider) {
  return MethodFrame([&]() -> HRESULT {
    const HRESULT kept = IQelServiceProviderConsumerImplT<IQelServiceProvider>::SetServiceProvider(provider);
    // The index set does not own the provider, so it is told of one only after the base class has
    // answered S_OK; any other answer leaves the indexes as they were.
    if (kept == S_OK) stockIndexes_.SetDataTypeManagerProvider(provider);
    return kept;
  });
}

HRESULT CStockResource::SetSettingsCallback(IUnknown* callback) {
  const HRESULT kept = MethodFrame([&] {
    settingsCallback_ = nullptr;
    if (callback == nullptr) return;
    void* unknown = nullptr;
    // By COM rules the query for IUnknown gives the object's identity pointer, with a reference
    // already added.
    callback->QueryInterface(IID_IUnknown, &unknown);
    settingsCallback_ = static_cast<IUnknown*>(unknown);
  });
  if (kept != S_OK) return kept;
  // Runs after the frame, once the new callback is stored. The return for null leaves only the
  // lambda, so clearing the callback comes here too.
  return ApplySettingsStep();
}

HRESULT CStockResource::SetCitationRendererCallback(IUnknown* callback) {
  return MethodFrame<E_GENERALFAILURE>([&]() -> HRESULT {
    citationCallback_ = nullptr;
    if (callback == nullptr) return S_FALSE;
    // held starts as null, so a query that does not fill it leaves the resource without a
    // callback, and the query's own result goes back to the caller.
    IQelResourceCitationRendererCallback* held = nullptr;
    const HRESULT hr = QueryInterfaceAs(callback, &held);
    citationCallback_ = held;
    return hr;
  });
}

// ---- not hooks ----

bool CStockResource::PreferredText(void* self, const SearchUtil::CArticleOffsetRange& range,
                                   unicode::ustring& text) {
  // self is the resource that PrepareStockDataTypes registered; the static function turns the
  // plain callback back into a member call.
  return static_cast<CStockResource*>(self)->GetReferenceText(range, text);
}

void CStockResource::PrepareStockDataTypes(CStockDataTypes& dataTypes) {
  // The data types are given a raw pointer to this resource, so they must not use the callback
  // after it is gone.
  dataTypes.SetPreferredTextCallback(&CStockResource::PreferredText, this);
}

HRESULT CStockResource::GetActiveReference(const SearchUtil::CArticleOffsetRange& range, char16_t** text,
                                           std::uint32_t flags) {
  if (const HRESULT cleared = ClearTextOut(text); Failed(cleared)) return cleared;
  return MethodFrame([&]() -> HRESULT {
    unicode::ustring found;
    if (!stockDataTypes_.FindActiveReference(range, metadata_.IsNull() ? nullptr : &metadata_, found, flags))
      return S_FALSE;
    if (found.empty()) return S_FALSE;
    HandOutText(found, text);
    return S_OK;
  });
}

std::unique_ptr<IUnknown> CStockResource::NewMetadataConverter() const {
  // A converterSource_ that is set takes precedence over the class registry; either way the caller
  // owns the object.
  return std::unique_ptr<IUnknown>(converterSource_ ? converterSource_()
                                                    : CreateObjectByName(GetClassRegistry(), kMetadataConverterProgId));
}

void CStockResource::SetCitationMetadata(const XmlDom::XmlElement& element) {
  // A null element changes nothing. A real one replaces the citation and marks it as built, so
  // GetCitationMetadata returns it without a conversion.
  if (element.IsNull()) return;
  citation_ = std::make_unique<XmlDom::XmlElement>(element);
  citationBuilt_ = true;
}

const XmlDom::XmlElement* CStockResource::GetCitationMetadata() {
  // Without metadata citationBuilt_ is not set here, so metadata that comes later can still be
  // converted.
  if (citationBuilt_ || metadata_.IsNull()) return citation_.get();
  // Set before the attempt, so a missing converter or a failed conversion is not tried again;
  // later calls return null.
  citationBuilt_ = true;
  const std::unique_ptr<IUnknown> object = NewMetadataConverter();
  IQelMetadataConverter* converter = InterfaceCast<IQelMetadataConverter>(object.get());
  if (converter == nullptr) return nullptr;

  // The MARC record is tried first, and the Dublin Core data only if it yields no citation.
  XmlDom::XmlElement marc = metadata_.FindChildElement(X("marc-record"));
  if (!marc.IsNull()) {
    const unicode::ustring text = FromXml(marc.GetText());
    if (!text.empty()) {
      void* result = nullptr;
      // Both tests are needed: only a non-null element that comes with S_OK is taken over, and
      // citation_ then owns it.
      if (converter->Convert(u"usmarc-base64", text.c_str(), u"citation-qel", u"basic", &result) == S_OK &&
          result != nullptr)
        citation_.reset(static_cast<XmlDom::XmlElement*>(result));
    }
  }
  if (citation_ == nullptr) {
    XmlDom::XmlElement dublinCore = metadata_.FindChildElement(X("dc-metadata"));
    if (!dublinCore.IsNull()) {
      void* result = nullptr;
      if (converter->Convert(u"dc-qel", &dublinCore, u"citation-qel", u"basic", &result) == S_OK &&
          result != nullptr)
        citation_.reset(static_cast<XmlDom::XmlElement*>(result));
    }
  }
  return citation_.get();
}

}  // namespace ResUtil
