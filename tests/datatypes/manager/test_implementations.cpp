/*
 * Gives the manager tests implementations that can be created by ProgID. Two base classes hold the
 * behaviour: one returns a fixed result code from every request, often with output left behind,
 * and the other gives predictable answers. The final classes join a base with Component and the
 * list of interfaces they offer. Registration happens in the constructors of constants near the
 * end, before any test body runs. What the implementations see goes into one record for the whole
 * process, so a test that reads the counts must reset it first.
 */
#include "test_implementations.h"

#include <stdexcept>
#include <vector>

#include "core/com/class_registry.h"
#include "core/com/wide_str.h"
#include "core/interfaces/datatype_results.h"
#include "core/unicode/wide_text.h"
#include "core/xml/xml_dom.h"
#include "core/xml/xml_lang.h"

namespace vestamar::test {
namespace {

// Answers every request the same way.
class FixedAnswerImpl : public virtual IQelDataTypeCompare,
                        public virtual IQelDataTypeParseRender,
                        public virtual IQelDataTypeScanText,
                        public virtual IQelDataTypeIndexing {
 public:
  // The code is returned after the out parameters are written, so a caller that looks at the
  // outputs before the result would take them for an answer. The interfaces are virtual bases,
  // which lets these overrides also serve the interfaces that Component lists in the derived
  // classes.
  explicit FixedAnswerImpl(HRESULT answer) : answer_(answer) {}
  HRESULT Compare(const char16_t*, const char16_t*, uint32_t, uint32_t* relations) override {
    *relations = 0;
    return answer_;
  }
  HRESULT Parse(const char16_t*, const char16_t*, const char16_t*, char16_t** reference, int32_t* score) override {
    // Leaves something behind, which the manager must not hand on.
    *reference = WideStrDup(u"left.behind");
    *score = 5;
    return answer_;
  }
  HRESULT Render(const char16_t*, const char16_t*, const char16_t*, char16_t** text) override {
    *text = WideStrDup(u"left behind");
    return answer_;
  }
  // Unlike Parse, this leaves empty outputs: a zero count with a null array.
  HRESULT MultiParse(const char16_t*, const char16_t*, const char16_t*, uint32_t* count, char16_t*** references,
                     int32_t* score) override {
    *count = 0;
    *references = nullptr;
    *score = 0;
    return answer_;
  }
  HRESULT MultiRender(uint32_t, const char16_t* const*, const char16_t*, const char16_t*, char16_t** text) override {
    *text = WideStrDup(u"left behind");
    return answer_;
  }
  // Reports one real hit together with the failure, so the count alone says nothing about success.
  HRESULT ScanText(const char16_t*, const char16_t*, const char16_t*, uint32_t* count,
                   DataTypeScanTextHit** hits) override {
    *hits = new DataTypeScanTextHit[1];
    (*hits)[0].reference = WideStrDup(u"left.behind");
    *count = 1;
    return answer_;
  }
  HRESULT MakeIndexReferences(const char16_t*, char16_t** first, char16_t** second) override {
    // Half a result: the first text made, the second not.
    *first = WideStrDup(u"left.behind");
    *second = nullptr;
    return answer_;
  }

 private:
  HRESULT answer_;
};

// Differs from FailingImpl in the code it returns, E_NOTIMPL against E_INVALIDARG, and in not
// listing IQelDataTypeCompareEx. A test can so tell a declined request from a failed one.
class DecliningImpl final
    : public Component<DecliningImpl, IQelDataTypeCompare, IQelDataTypeParseRender, IQelDataTypeScanText,
                       IQelDataTypeIndexing>,
      public FixedAnswerImpl {
 public:
  DecliningImpl() : FixedAnswerImpl(E_NOTIMPL) {}
};

// Takes CompareEx from the stock mixin, which is given this class as its template argument; the
// base has no CompareEx of its own.
class FailingImpl final
    : public Component<FailingImpl, IQelDataTypeCompare, IQelDataTypeCompareEx, IQelDataTypeParseRender,
                       IQelDataTypeScanText, IQelDataTypeIndexing>,
      public FixedAnswerImpl,
      public DataTypeStockImpl::IQelDataTypeCompareExImpl<FailingImpl> {
 public:
  FailingImpl() : FixedAnswerImpl(E_INVALIDARG) {}
};

// The working implementation: predictable answers that differ from every
// fallback of the manager.
class WorkingImpl : public virtual IQelDataTypeCompare,
                    public virtual IQelDataTypeParseRender,
                    public virtual IQelDataTypeScanText {
 public:
  // Counted in the base, so creations of the three classes built on it all go to the same counter.
  WorkingImpl() { ++Counting().creations; }
  // The texts are ignored. The relation is reported only if the mask asks for it; otherwise the
  // answer is zero relations with S_OK.
  HRESULT Compare(const char16_t*, const char16_t*, uint32_t mask, uint32_t* relations) override {
    *relations = mask & kCompareOrderedBefore;
    return S_OK;
  }
  HRESULT Parse(const char16_t* dataType, const char16_t* input, const char16_t*, char16_t** reference,
                int32_t* score) override {
    // Counted and recorded before the early return, so an input that reads nothing is still seen
    // as a call.
    ++Counting().parses;
    Counting().parsedType = WideStrView(dataType);
    // Returns success without touching reference or score, so the caller must have given them
    // values beforehand.
    if (WideStrView(input) == u"nothing") return S_OK;  // read nothing
    const std::u16string text = std::u16string(WideStrView(dataType)) + u"." + std::u16string(WideStrView(input));
    *reference = WideStrDup(text.c_str());
    *score = 77;
    return S_OK;
  }
  HRESULT Render(const char16_t* reference, const char16_t*, const char16_t*, char16_t** text) override {
    // Gives tests one reference that fails among others that succeed; any text containing "bad"
    // will do. Otherwise "bible.1" becomes "[bible.1]".
    if (WideStrView(reference).find(u"bad") != std::u16string_view::npos) return E_INVALIDARG;
    const std::u16string rendered = u"[" + std::u16string(WideStrView(reference)) + u"]";
    *text = WideStrDup(rendered.c_str());
    return S_OK;
  }
  // Several references are read and rendered one by one by the manager.
  HRESULT MultiParse(const char16_t*, const char16_t*, const char16_t*, uint32_t*, char16_t***, int32_t*) override {
    return E_NOTIMPL;
  }
  HRESULT MultiRender(uint32_t, const char16_t* const*, const char16_t*, const char16_t*, char16_t**) override {
    return E_NOTIMPL;
  }
  HRESULT ScanText(const char16_t* dataType, const char16_t*, const char16_t*, uint32_t* count,
                   DataTypeScanTextHit** hits) override {
    // Made with new[] and handed to the caller. The type is put in front of fixed numbers, so
    // "bible" gives "bible.1.1.1" and "bible.2.2.2" whatever text is scanned.
    auto* found = new DataTypeScanTextHit[2];
    const std::u16string type(WideStrView(dataType));
    found[0].reference = WideStrDup((type + u".1.1.1").c_str());
    found[0].start = 3;
    found[0].length = 6;
    found[0].quality = 90;
    found[1].reference = WideStrDup((type + u".2.2.2").c_str());
    found[1].start = 20;
    found[1].length = 7;
    found[1].quality = 60;
    *hits = found;
    *count = 2;
    return S_OK;
  }
};

class CountingImpl final
    : public Component<CountingImpl, IQelDataTypeCompare, IQelDataTypeCompareEx, IQelDataTypeParseRender,
                       IQelDataTypeScanText, IQelDataTypeImplInit>,
      public WorkingImpl,
      public DataTypeStockImpl::IQelDataTypeCompareExImpl<CountingImpl> {
 public:
  HRESULT Init(IUnknown* dataType, const XmlDom::XmlElement* element) override {
    CountingRecord& record = Counting();
    // Counted before the arguments are looked at, so a call with nulls is counted too. In that
    // case the recorded names keep their earlier values.
    ++record.inits;
    DIQelDataType* definition = InterfaceCast<DIQelDataType>(dataType);
    WideStrArrayHolder name;
    if (definition != nullptr && definition->Name(name.receive()) == S_OK) record.initName = name.view();
    if (element != nullptr) {
      record.initElement = element->GetTagName().chars();
      const unicode::ustring language = GetXmlLang(*element);
      // Narrows one character at a time, which is enough for ASCII language tags such as "en".
      record.initLanguage = std::string(language.begin(), language.end());
    }
    return S_OK;
  }
};

// Leaves IQelDataTypeImplInit out of its list, so its creations are counted while inits stays as
// it was.
class UninitialisedImpl final
    : public Component<UninitialisedImpl, IQelDataTypeCompare, IQelDataTypeParseRender, IQelDataTypeScanText>,
      public WorkingImpl {};

// Lists the Init interface but refuses the call. The base has already counted the creation by
// then, so a test can see that the object was made before Init failed.
class FailingInitImpl final
    : public Component<FailingInitImpl, IQelDataTypeCompare, IQelDataTypeParseRender, IQelDataTypeImplInit>,
      public WorkingImpl {
 public:
  HRESULT Init(IUnknown*, const XmlDom::XmlElement*) override { return E_INVALIDARG; }
};

IUnknown* CreateThrowing() {
  // Counted before the throw, so a test can tell how many times creation was tried.
  ++Counting().throwingCreations;
  throw std::runtime_error("no such class here");
}

const ClassRegistration<CountingImpl> kRegisterCounting(kCountingProgId);
const ClassRegistration<DecliningImpl> kRegisterDeclining(kDecliningProgId);
const ClassRegistration<FailingImpl> kRegisterFailing(kFailingProgId);
const ClassRegistration<UninitialisedImpl> kRegisterUninitialised(kUninitialisedProgId);
const ClassRegistration<FailingInitImpl> kRegisterFailingInit(kFailingInitProgId);
// The bool exists only so that the call can run as an initialiser. This class needs a creator
// function of its own, because ClassRegistration is given a class and not a function that throws.
const bool kRegisterThrowing = RegisterClassName(GetClassRegistry(), kThrowingProgId, &CreateThrowing);

}  // namespace

CountingRecord& Counting() {
  // Made on first use, so it is ready even if something asks for it during static initialisation.
  // Every caller shares the one object.
  static CountingRecord record;
  return record;
}

}  // namespace vestamar::test
