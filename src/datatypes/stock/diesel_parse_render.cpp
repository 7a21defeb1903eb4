/*
 * Turns typed text into references and references into display text by running the diesel
 * templates of a data type's definition. Init has to succeed first and only once; it reads the
 * scheme and prepares the renderer that all later calls share. Parse tries the scheme's methods on
 * the part before a dash and applies the best one to the part behind it, while Render runs the
 * render template over the fields of each side. MultiParse and MultiRender repeat these for each
 * piece or reference, and every template run goes through evaluate, which charges it to one budget
 * per outermost request.
 */
#include "datatypes/stock/diesel_parse_render.h"

#include <string_view>
#include <utility>
#include <vector>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/utility.h"
#include "core/log/assertion.h"
#include "core/log/log.h"
#include "core/port/cstringw.h"
#include "core/unicode/wide_text.h"
#include "core/xml/xml_dom.h"
#include "datatypes/stock/diesel_template_definition.h"
#include "datatypes/stock/diesel_template_text.h"
#include "diesel/interp/diesel_budget.h"
#include "diesel/scheme/diesel_scheme.h"
#include "diesel/scheme/sr_diesel_renderer.h"

namespace DataTypeStockImpl {

namespace {

// Parse tries no further methods once one reaches this score, so of several such methods the first
// in order wins.
constexpr uint32_t kCertainScore = 100;

// The variable that hands the part of the input being read to Match. Input
// never becomes template text, so it cannot run, and each method's
// expression is the same text for every input, parsed once. A control
// character that XML cannot hold keeps definitions from naming it.
constexpr char16_t kPartVariable[] = u"\x01part";

unicode::ustring Text(std::u16string_view units) {
  return unicode::ustring(units.data(), static_cast<unicode::ustring::size_type>(units.size()));
}

// Outside text as an interpreter argument that gives back exactly the text.
unicode::ustring EscapedText(std::u16string_view units) {
  unicode::ustring text = Text(units);
  CDieselScheme::EscapeTextForDiesel(text);
  return text;
}

// The values are unsigned, so a plain subtraction would wrap: with a limit of 10 and 12 spent this
// gives 0 instead of a huge number.
uint64_t Remaining(uint64_t limit, uint64_t spent) { return spent >= limit ? 0 : limit - spent; }

// A method index without its pair runs as an empty method; the definition
// is at fault, so it is reported, and the parse goes on.
void ReportMissingMethod(bool start, int32_t method) {
  AssertionInfo info(start ? "m_Scheme.GetParseStartMethod(nParseIndex, strTemplate, strMap)"
                           : "m_Scheme.GetParseEndMethod(nParseIndex, strTemplate, strMap)",
                     __FILE__, __LINE__);
  ReportAssertion(info);
  if (LogLevelEnabled(kLogError)) {
    LogMessage(kLogError, "DieselParseRender", "Parse method %d has no %s template and map", static_cast<int>(method),
               start ? "start" : "end");
  }
}

}  // namespace

// What Init reads, kept together so that it can be swapped in as a whole. The renderer carries
// state from call to call (subtype, fields, the part variable, score), so each request sets what
// it needs before it evaluates.
struct CQelDataTypeStandardDieselParseRender::Definition {
  CDieselScheme scheme;
  CSRDieselRenderer renderer;
  char16_t marker = kDefaultFieldMarker;
};

// The work budget of a request: the outermost call starts it, and every
// evaluation it makes (each parse method, each piece of a MultiParse, both
// sides of a range) draws on what is left.
class CQelDataTypeStandardDieselParseRender::RequestScope {
 public:
  explicit RequestScope(CQelDataTypeStandardDieselParseRender& owner) : owner_(owner) {
    // Only the step from depth 0 clears the totals. MultiParse opens the first scope, and the
    // Parse calls it makes run at depth 2 and go on counting.
    if (owner_.requestDepth_++ == 0) {
      owner_.callsSpent_ = 0;
      owner_.unitsSpent_ = 0;
    }
  }
  RequestScope(const RequestScope&) = delete;
  RequestScope& operator=(const RequestScope&) = delete;
  // Done in the destructor so that an exception cannot leave the depth above 0, which would keep
  // the totals from being cleared for the next request.
  ~RequestScope() { --owner_.requestDepth_; }

 private:
  CQelDataTypeStandardDieselParseRender& owner_;
};

CQelDataTypeStandardDieselParseRender::CQelDataTypeStandardDieselParseRender()
    : callLimit_(Diesel::kMaxExpansionCalls), unitLimit_(Diesel::kMaxExpansionUnits) {}
// Defaulted here, where Definition is a complete type, because deleting it through the owning
// pointer requires that.
CQelDataTypeStandardDieselParseRender::~CQelDataTypeStandardDieselParseRender() = default;

CQelDataTypeStandardDieselParseRender::Definition& CQelDataTypeStandardDieselParseRender::definition() {
  if (!definition_) ThrowResult(E_UNEXPECTED);
  return *definition_;
}

void CQelDataTypeStandardDieselParseRender::evaluate(unicode::ustring& text, const unicode::ustring& forms,
                                                     const unicode::ustring& language) {
  Definition& d = definition();
  Diesel::DieselExpansionBudget& budget = d.renderer.GetBudget();
  // Each run may use only what the request has left: with a limit of 1000 calls and 300 spent,
  // this run gets 700.
  budget.SetLimits(Remaining(callLimit_, callsSpent_), Remaining(unitLimit_, unitsSpent_));
  // What the evaluation spent counts however it ends.
  struct Tally {
    CQelDataTypeStandardDieselParseRender& owner;
    // Held by reference so that the destructor reads the counts as they are after Evaluate, not as
    // they were when the tally was set up.
    const Diesel::DieselExpansionBudget& budget;
    ~Tally() {
      owner.callsSpent_ += budget.GetCallsSpent();
      owner.unitsSpent_ += budget.GetUnitsSpent();
    }
  } tally{*this, budget};
  // The text is both input and output: the template goes in and the expanded result takes its
  // place.
  d.renderer.Evaluate(&d.scheme, text, forms, language);
}

unicode::ustring CQelDataTypeStandardDieselParseRender::attempt(const unicode::ustring& escapedName,
                                                                std::u16string_view part, int32_t method, bool start,
                                                                const unicode::ustring& language, uint32_t& score) {
  Definition& d = definition();
  QelUtil::CStringW pattern;
  QelUtil::CStringW map;
  const bool found = start ? d.scheme.GetParseStartMethod(method, pattern, map)
                           : d.scheme.GetParseEndMethod(method, pattern, map);
  if (!found) {
    ReportMissingMethod(start, method);
    // Both are emptied, so that a lookup that filled only one of them does not leave half a method
    // behind.
    pattern = QelUtil::CStringW();
    map = QelUtil::CStringW();
  }
  // The definition's pattern keeps any "$(" it holds as a call.
  unicode::ustring escapedPattern(static_cast<const unicode::ustring&>(pattern));
  CDieselScheme::EscapeForDiesel(escapedPattern);

  // name.$(if,$(match,part,pattern),map): "name." and the map's output when
  // the pattern matches, "name." alone when it does not.
  unicode::ustring expression(escapedName);
  expression.append(u".$(if,$(match,$(get,");
  expression.append(kPartVariable);
  expression.append(u"),");
  expression.append(escapedPattern);
  expression.append(u"),");
  // The map is appended as it stands, whereas the name and the pattern were escaped before.
  expression.append(static_cast<const unicode::ustring&>(map));
  expression.push_back(u')');

  d.renderer.SetVariable(kPartVariable, Text(part));
  // The score is reset before each run so that GetScore below speaks for this method alone and not
  // for one tried earlier.
  d.renderer.ResetScore(false);
  evaluate(expression, unicode::ustring(), language);
  score = d.renderer.GetScore();
  return expression;
}

unicode::ustring CQelDataTypeStandardDieselParseRender::renderFields(std::u16string_view part,
                                                                     const unicode::ustring& forms,
                                                                     const unicode::ustring& language) {
  Definition& d = definition();
  // Fields stay in the renderer between runs. Without this the end of a range would be rendered
  // with the fields of its start.
  d.renderer.ClearFields();
  for (const std::u16string_view field : SplitFields(part)) d.renderer.AddField(Text(field));
  // Works on a copy, because evaluate overwrites the text with its output.
  unicode::ustring text = d.scheme.GetRenderTemplate();
  evaluate(text, forms, language);
  return text;
}

HRESULT CQelDataTypeStandardDieselParseRender::Parse(const char16_t* dataType, const char16_t* input,
                                                     const char16_t* language, char16_t** reference,
                                                     int32_t* score) {
  if (reference != nullptr) *reference = nullptr;
  if (score != nullptr) *score = 0;
  InitOutPointer(reference);
  InitOutSigned(score);
  const std::u16string_view name = WideStrView(dataType);
  const std::u16string_view inputText = WideStrView(input);
  // Answered before the definition is needed, so empty input gives S_OK, no reference and score 0
  // even when Init has not run.
  if (name.empty() || inputText.empty()) return S_OK;

  Definition& d = definition();
  const RequestScope request(*this);
  d.renderer.SetSubType(Text(SubTypeOf(name)));
  const unicode::ustring escapedName = EscapedText(name);
  const unicode::ustring languageText(language);

  // Only the first dash splits the input: "3-5" gives "3" and "5", and "1-2-3" gives "1" and
  // "2-3". Without a dash the whole input is the start part.
  const size_t dash = inputText.find(u'-');
  const std::u16string_view startPart = inputText.substr(0, dash);
  const std::u16string_view endPart =
      dash == std::u16string_view::npos ? std::u16string_view() : inputText.substr(dash + 1);

  uint32_t bestScore = 0;
  int32_t bestMethod = -1;
  unicode::ustring result;
  const int32_t methods = d.scheme.GetParseMethodCount();
  for (int32_t method = 0; method < methods; ++method) {
    uint32_t methodScore = 0;
    unicode::ustring attempted = attempt(escapedName, startPart, method, true, languageText, methodScore);
    // The comparison is strict, so of equal scores the earlier method is kept: 40, 70, 70 selects
    // the second method. A method that scores 0 is never selected, so bestMethod is a valid index
    // whenever bestScore is above 0.
    if (methodScore > bestScore) {
      bestScore = methodScore;
      bestMethod = method;
      result = std::move(attempted);
      if (bestScore >= kCertainScore) break;
    }
  }
  // No match is not an error: the caller gets S_OK with a null reference and score 0.
  if (bestScore == 0) return S_OK;

  // The end is read by the method that won for the start, and its score does not change the
  // result. Input that ends in the dash, such as "3-", has no end part and gives a single
  // reference.
  if (!endPart.empty()) {
    uint32_t ignored = 0;
    const unicode::ustring end = attempt(escapedName, endPart, bestMethod, false, languageText, ignored);
    result = JoinRange(result.view(), end.view());
  }
  *reference = WideStrDupOrThrow(result.c_str());
  *score = static_cast<int32_t>(bestScore);
  return S_OK;
}

HRESULT CQelDataTypeStandardDieselParseRender::Render(const char16_t* reference, const char16_t* language,
                                                      const char16_t* style, char16_t** text) {
  InitOutPointer(text);
  const std::u16string_view referenceText = WideStrView(reference);
  if (referenceText.empty()) return S_OK;

  Definition& d = definition();
  const RequestScope request(*this);
  d.renderer.SetSubType(Text(SubTypeOf(referenceText)));
  const ReferenceParts parts = SplitReference(referenceText);
  const unicode::ustring forms(style);
  const unicode::ustring languageText(language);

  const unicode::ustring startText = renderFields(parts.start, forms, languageText);
  unicode::ustring endText;
  if (!parts.end.empty()) endText = renderFields(parts.end, forms, languageText);

  unicode::ustring shown;
  // An end that renders to nothing is dropped and the start stands alone. If the start is empty as
  // well, the reference itself is shown, so a non-empty reference is not passed over in silence.
  if (!endText.empty()) {
    shown = RangeText(startText.view(), endText.view(), d.marker);
  } else if (startText.empty()) {
    shown = Text(referenceText);
  } else {
    shown = MarkedText(startText.view(), d.marker);
  }
  *text = WideStrDupOrThrow(shown.c_str());
  return S_OK;
}

HRESULT CQelDataTypeStandardDieselParseRender::MultiParse(const char16_t* dataType, const char16_t* input,
                                                          const char16_t* language, uint32_t* count,
                                                          char16_t*** references, int32_t* score) {
  return MethodFrame([&] {
    if (score != nullptr) *score = 0;
    ClearOutParams(references, count);
    InitOutSigned(score);
    const std::u16string_view inputText = WideStrView(input);
    if (WideStrView(dataType).empty() || inputText.empty()) return;

    const RequestScope request(*this);
    // Pieces run to each ',' and behind the last one; a ',' at the very end
    // adds none. They are not trimmed.
    std::vector<WideStrArrayHolder> parsed;
    // 64 bits wide so that adding the scores of many pieces does not overflow before the average
    // is taken.
    uint64_t scoreSum = 0;
    // "a,b," gives the pieces "a" and "b", while "a,,b" gives three with an empty one between. The
    // input is not empty here, so there is at least one piece and the division below is never by
    // zero.
    for (size_t start = 0; start < inputText.size();) {
      const size_t comma = inputText.find(u',', start);
      const size_t end = comma == std::u16string_view::npos ? inputText.size() : comma;
      // Parse expects text that ends in a null character, which a slice of the input does not
      // have, so the piece is copied.
      const unicode::ustring piece = Text(inputText.substr(start, end - start));
      WideStrArrayHolder& entry = parsed.emplace_back();
      int32_t pieceScore = 0;
      // The HRESULT is not looked at: a piece without a match keeps a null entry and score 0 and
      // still counts in the average. Scores of 100, 0 and 80 give 180 / 3 = 60.
      Parse(dataType, piece.c_str(), language, entry.receive(), &pieceScore);
      scoreSum += static_cast<uint32_t>(pieceScore);
      if (comma == std::u16string_view::npos) break;
      start = comma + 1;
    }
    // The last slot stays null and ends the array.
    WideStrListHolder list(static_cast<uint32_t>(parsed.size() + 1));
    // The strings are handed over only after the list has been allocated. A piece without a match
    // leaves a null slot among the others, so readers should go by the count and not stop at the
    // first null.
    for (size_t i = 0; i < parsed.size(); ++i) list[static_cast<uint32_t>(i)] = parsed[i].release();
    *score = static_cast<int32_t>(scoreSum / parsed.size());
    *count = static_cast<uint32_t>(parsed.size());
    *references = list.release();
  });
}

HRESULT CQelDataTypeStandardDieselParseRender::MultiRender(uint32_t count, const char16_t* const* references,
                                                           const char16_t* language, const char16_t* style,
                                                           char16_t** text) {
  return MethodFrame([&] {
    InitOutPointer(text);
    // Only the first reference is tested. When it is empty there is no output at all, whatever
    // follows it.
    if (count == 0 || references == nullptr || WideStrView(references[0]).empty()) return;
    const RequestScope request(*this);
    // A later reference that is empty renders as nothing between its commas.
    unicode::ustring joined;
    for (uint32_t i = 0; i < count; ++i) {
      if (i > 0) joined.push_back(u',');
      WideStrArrayHolder rendered;
      // With an empty middle reference, three references give "a,,c". The holder lives inside the
      // loop, so each rendered text is freed before the next one is made.
      Render(references[i], language, style, rendered.receive());
      joined.append(rendered.view());
    }
    *text = WideStrDupOrThrow(joined.c_str());
  });
}

HRESULT CQelDataTypeStandardDieselParseRender::Init(IUnknown* dataType, const XmlDom::XmlElement* element) {
  // A second Init is refused and the definition already in place stays as it is.
  if (definition_) return E_UNEXPECTED;
  if (element == nullptr || element->IsNull()) return E_INVALIDARG;
  return MethodFrame([&] {
    // Built aside and kept only when complete, so a failure leaves nothing.
    auto read = std::make_unique<Definition>();
    read->renderer.AddMacroLibrary();
    // The object is only tested for this interface here; nothing of it is kept.
    if (InterfaceCast<IQelHasMetadata>(dataType) == nullptr) ThrowResult(E_NOINTERFACE);
    // Fills the scheme through the reference and returns the marker that Render later passes to
    // RangeText or MarkedText.
    read->marker = ReadDieselTemplateDefinition(*element, read->scheme);
    definition_ = std::move(read);
  });
}

namespace {
const ClassRegistration<CQelDataTypeStandardDieselParseRender> kRegisterDieselParseRender(
    CLSID_DataTypeStockImpl_QelDataTypeStandardDieselParseRender);
}  // namespace

}  // namespace DataTypeStockImpl
