// The morphology compares: relation bits from the scheme's code comparison,
// and the agreement operation language over the scheme's agreement function.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <span>
#include <string>

#include "core/com/class_registry.h"
#include "core/interfaces/datatypes.h"
#include "datatypes/morph/morph_compares.h"
#include "morph/agree/morph_trace.h"

namespace {

using namespace DataTypeStockImpl;

std::string MorphUtf8(const char16_t* text) { return text ? MorphUtil::TraceText(text) : "(null)"; }

constexpr uint32_t kAllRelations = 0xFFF;

const char* const kProgIds[] = {
    "DataTypeStockImpl.QelDataTypeAfMorphCompare",  "DataTypeStockImpl.QelDataTypeFrMorphCompare",
    "DataTypeStockImpl.QelDataTypeJsMorphCompare",  "DataTypeStockImpl.QelDataTypeWyqMorphCompare",
    "DataTypeStockImpl.QelDataTypeHvrMorphCompare", "DataTypeStockImpl.QelDataTypeMrMorphCompare",
    "DataTypeStockImpl.QelDataTypeSedraMorphCompare",
};

TEST(MorphCompareRegistrationTest, EachSchemeIsCreatedByItsProgIdAndAnswersTheCompareInterfaces) {
  for (const char* progId : kProgIds) {
    SCOPED_TRACE(progId);
    std::unique_ptr<IUnknown> object(CreateObjectByName(GetClassRegistry(), progId));
    ASSERT_NE(object, nullptr);
    void* out = nullptr;
    EXPECT_EQ(object->QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, object.get());
    EXPECT_EQ(object->QueryInterface(InterfaceIdOf<IQelDataTypeCompare>, &out), S_OK);
    EXPECT_NE(out, nullptr);
    EXPECT_EQ(object->QueryInterface(InterfaceIdOf<IQelDataTypeCompareEx>, &out), S_OK);
    EXPECT_NE(out, nullptr);
    out = &out;
    EXPECT_EQ(object->QueryInterface(InterfaceIdOf<IQelDataTypeImplInit>, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(object->QueryInterface(InterfaceIdOf<IQelDataTypeParseRender>, &out), E_NOINTERFACE);
  }
}

uint32_t Relations(IQelDataTypeCompare& compare, const char16_t* left, const char16_t* right,
                   uint32_t mask = kAllRelations) {
  uint32_t relations = 0xDEAD;
  EXPECT_EQ(compare.Compare(left, right, mask, &relations), S_OK);
  return relations;
}

TEST(MorphCompareTest, RelationsFollowTheSchemeComparison) {
  CQelDataTypeAfMorphCompare af;
  CQelDataTypeHvrMorphCompare hvr;
  struct Case {
    IQelDataTypeCompare* compare;
    const char16_t* left;
    const char16_t* right;
    uint32_t mask;
    uint32_t expected;
  };
  const Case cases[] = {
      {&af, u"af-morph+he.Ncxsmad", u"af-morph+he.Ncxsmad", kAllRelations, kCompareOrderedEqual},
      {&af, u"af-morph+he.Ncxsmad", u"af-morph+he.Ncxsmad", 0x2, 0},  // less-than alone
      {&af, u"af-morph+he.Ncxsmad", u"af-morph+he.Ncxsmad", 4096, 0},  // dtCompareCrossSubtype alone
      {&af, u"af-morph+he.Ncxsmad", u"af-morph+he.Ncxpmad", 4096, 0},
      // "?" against a letter: the equal side only, never an order.
      {&af, u"af-morph+he.N?xsmad", u"af-morph+he.Ncxsmad", kAllRelations, kCompareOrderedEqual},
      {&af, u"af-morph+he.Ncxsmad", u"af-morph+he.N?xsmad", kAllRelations, kCompareOrderedEqual},
      // A set that shares a letter matches; one that shares none relates in no way.
      {&af, u"af-morph+he.N[cp]xsmad", u"af-morph+he.Ncxsmad", kAllRelations, kCompareOrderedEqual},
      {&af, u"af-morph+he.N[gp]xsmad", u"af-morph+he.Ncxsmad", kAllRelations, 0},
      {&af, u"af-morph+he.N[gp]xsmad", u"af-morph+he.N[cq]xsmad", kAllRelations, 0},
      // Codes in order, both ways; the mask still applies.
      {&af, u"af-morph+he.Ncxpmad", u"af-morph+he.Ncxsmad", kAllRelations, kCompareOrderedBefore},
      {&af, u"af-morph+he.Ncxsmad", u"af-morph+he.Ncxpmad", kAllRelations, kCompareOrderedAfter},
      {&af, u"af-morph+he.Ncxpmad", u"af-morph+he.Ncxsmad", 0x2, 0x2},
      // Different prefixes, codes that do not parse, empty and null texts.
      {&af, u"af-morph.Ncxsmad", u"af-morph+he.Ncxsmad", kAllRelations, 0},
      {&af, u"Ncxsmad", u"af-morph+he.Ncxsmad", kAllRelations, 0},
      {&af, u"af-morph+he.Ncxsmad", u"Ncxsmad", kAllRelations, 0},
      {&af, u"", u"af-morph+he.Ncxsmad", kAllRelations, 0},
      {&af, u"af-morph+he.Ncxsmad", u"", kAllRelations, 0},
      {&af, nullptr, u"af-morph+he.Ncxsmad", kAllRelations, 0},
      {&af, u"af-morph+he.Ncxsmad", nullptr, kAllRelations, 0},
      // Hvr codes of the same kind compare; Greek against Hebrew relate in no way.
      {&hvr, u"hvr-morph+he.ncmsa", u"hvr-morph+he.ncmsa", kAllRelations, kCompareOrderedEqual},
      {&hvr, u"hvr-morph+el.Nmsn", u"hvr-morph+el.Nmsg", kAllRelations, kCompareOrderedAfter},
      {&hvr, u"hvr-morph+el.Nmsn", u"hvr-morph+he.ncmsa", kAllRelations, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(MorphUtf8(c.left) + " vs " + MorphUtf8(c.right) + " mask " + std::to_string(c.mask));
    EXPECT_EQ(Relations(*c.compare, c.left, c.right, c.mask), c.expected);
  }
  uint32_t* nowhere = nullptr;
  EXPECT_EQ(af.Compare(u"af-morph+he.Ncxsmad", u"af-morph+he.Ncxsmad", kAllRelations, nowhere), E_POINTER);
}

struct OperationCase {
  const char16_t* left;
  const char16_t* right;
  const char16_t* operation;
  HRESULT expected;
};

void CheckOperations(IQelDataTypeCompareEx& compare, std::span<const OperationCase> cases) {
  for (const OperationCase& c : cases) {
    SCOPED_TRACE(MorphUtf8(c.left) + " " + MorphUtf8(c.operation) + " " + MorphUtf8(c.right));
    EXPECT_EQ(compare.CompareEx(c.left, c.right, c.operation), c.expected);
  }
}

constexpr const char16_t* kNounMs = u"af-morph+he.Ncxsmad";
constexpr const char16_t* kNounMp = u"af-morph+he.Ncxpmcd";
constexpr const char16_t* kNounFs = u"af-morph+he.Ncxsfad";
constexpr const char16_t* kVerbM = u"af-morph.Vqaxysm3a";

TEST(MorphCompareExTest, RelationNamesAndTheOperationText) {
  CQelDataTypeAfMorphCompare af;
  const OperationCase cases[] = {
      // Relation names go through Compare.
      {kNounMs, kNounMs, u"equal", S_OK},
      {kNounMs, kNounMs, u"left-in-right", S_OK},
      {kNounMs, kNounMs, u"less-than", S_FALSE},
      {kNounMp, kNounMs, u"less-than", S_OK},
      {kNounMp, kNounMs, u"starts-before", S_OK},
      {kNounMs, kNounMp, u"greater-than", S_OK},
      {kNounMs, kNounMp, u"equal", S_FALSE},
      {u"af-morph.Ncxsmad", kNounMs, u"equal", S_FALSE},  // prefixes differ
      {u"", kNounMs, u"equal", S_FALSE},
      {kNounMs, nullptr, u"equal", S_FALSE},
      {kNounMs, kNounMs, u"Equal", S_FALSE},
      {kNounMs, kNounMs, nullptr, S_FALSE},
      // One field only: the text is no relation name.
      {kNounMs, kNounMs, u"agree", S_FALSE},
      {kNounMs, kNounMs, u"agree:", S_FALSE},
      {kNounMs, kNounMs, u":agree", S_FALSE},
      {kNounMs, kNounMs, u"::", S_FALSE},
      // The keyword is matched exactly: case, blanks and relation names are not keywords.
      {kNounMs, kNounMs, u"Agree:gender", S_FALSE},
      {kNounMs, kNounMs, u"equal:gender", S_FALSE},
      {kNounMs, kNounMs, u" agree:gender", S_FALSE},
      // Gender agrees, number does not; a run of ':' is one separator.
      {kNounMs, kNounMp, u"agree:gender", S_OK},
      {kNounMs, kNounMp, u"agree::gender", S_OK},
      {kNounMs, kNounMp, u"agree:gender:", S_OK},
      {kNounMs, kNounMp, u"agree:number", S_FALSE},
      {kNounMs, kNounMp, u"agree:gender:number", S_FALSE},
      {kNounMs, kNounMp, u"agree:number:gender", S_FALSE},
      {kNounMs, kNounFs, u"agree:gender", S_FALSE},
      // Nothing is trimmed: a blank stays in the term, which the scheme does not know.
      {kNounMs, kNounMp, u"agree: gender", S_FALSE},
      // The prefixes play no part in an agreement.
      {kNounMs, kVerbM, u"agree:gender", S_OK},
      // A code that does not parse.
      {u"Ncxsmad", kNounMs, u"agree:gender", S_FALSE},
      {kNounMs, u"", u"agree:gender", S_FALSE},
      // Negation: by the keyword, by the term, both (inverting once).
      {kNounMs, kNounMp, u"not-agree:number", S_OK},
      {kNounMs, kNounMp, u"not-agree:gender", S_FALSE},
      {kNounMs, kNounMp, u"agree:not-number", S_OK},
      {kNounMs, kNounMp, u"not-agree:not-number", S_OK},
      {kNounMs, kNounMp, u"not-agree:not-gender", S_FALSE},
      // Strict: a term that does not apply to both codes fails.
      {kNounMs, kVerbM, u"agree:noun-gender", S_OK},
      {kNounMs, kVerbM, u"strict-agree:noun-gender", S_FALSE},
      {kNounMs, kVerbM, u"agree:strict-noun-gender", S_FALSE},
      {kNounMs, kVerbM, u"strict-not-agree:noun-gender", S_FALSE},
      // "strict-" is taken before "not-" only.
      {kNounMs, kNounMp, u"agree:strict-not-number", S_OK},
      {kNounMs, kNounMp, u"agree:not-strict-number", S_FALSE},
      // A term that is only a prefix leaves an empty term, which fails.
      {kNounMs, kNounMs, u"agree:strict-", S_FALSE},
      {kNounMs, kNounMs, u"agree:not-", S_FALSE},
      // "equal" alone is a relation; as a term it is whole-code equality.
      {kNounMs, kNounMs, u"agree:equal", S_OK},
      {kNounMs, kNounMp, u"agree:equal", S_FALSE},
      // The suffix words of Hvr and Sedra are plain (unknown) terms here.
      {kNounMs, kNounMs, u"agree:left-use-suffix", S_FALSE},
      {kNounMs, kNounMs, u"agree:gender:left-use-suffix:number", S_FALSE},
  };
  CheckOperations(af, cases);
}

TEST(MorphCompareExTest, SuffixTermsSelectTheSuffixForTheLaterTerms) {
  // Main code feminine singular; the suffix masculine plural.
  constexpr const char16_t* kWithSuffix = u"hvr-morph+he.ncfsc+S3mp";
  constexpr const char16_t* kFs = u"hvr-morph+he.ncfsa";
  constexpr const char16_t* kMp = u"hvr-morph+he.ncmpa";
  const OperationCase hvrCases[] = {
      {kWithSuffix, kFs, u"agree:number", S_OK},
      {kWithSuffix, kFs, u"agree:left-use-suffix", S_OK},  // sets a bit, tests nothing
      {u"hvr-morph+he.ncfsa", u"hvr-morph+el.Nmsn", u"agree:left-use-suffix", S_OK},
      {kWithSuffix, kFs, u"agree:left-use-suffix:number", S_FALSE},
      {kWithSuffix, kMp, u"agree:left-use-suffix:number", S_OK},
      {kWithSuffix, kFs, u"agree:number:left-use-suffix", S_OK},
      {kWithSuffix, kFs, u"agree:gender:left-use-suffix:number", S_FALSE},
      {kWithSuffix, kMp, u"agree:gender:left-use-suffix:number", S_FALSE},
      {kWithSuffix, kFs, u"agree:gender:number", S_OK},
      {u"hvr-morph+he.ncfsa", u"nope", u"agree:left-use-suffix", S_FALSE},
  };
  CQelDataTypeHvrMorphCompare hvr;
  CheckOperations(hvr, hvrCases);

  constexpr const char16_t* kSedraA = u"sedra.n+S3mp";
  constexpr const char16_t* kSedraB = u"sedra.n+S3ms";
  CQelDataTypeSedraMorphCompare sedra;
  const OperationCase sedraCases[] = {
      {kSedraA, kSedraB, u"agree:left-use-suffix", S_OK},
      {kSedraA, kSedraA, u"agree:right-suffix-include:equal", S_OK},
  };
  CheckOperations(sedra, sedraCases);
}

// Agreement hooks that fail: an ordinary exception is "does not agree", out of
// memory reaches the caller.
class ThrowingAgree final : public CQelMorphCompareImpl<ThrowingAgree> {
 public:
  bool outOfMemory = false;
  int calls = 0;

 protected:
  std::shared_ptr<MorphUtil::CParsedMorph> CreateParsedMorph() override {
    return std::make_shared<MorphUtil::CAfMorph>();
  }
  bool AgreeTerm(const MorphUtil::CParsedMorph&, const MorphUtil::CParsedMorph&, const MorphUtil::MorphText&,
                 uint32_t) override {
    ++calls;
    if (outOfMemory) throw std::bad_alloc();
    throw std::runtime_error("agreement table broken");
  }
};

TEST(MorphCompareExTest, AFailingAgreementTestDoesNotAgree) {
  ThrowingAgree compare;
  EXPECT_EQ(compare.CompareEx(kNounMs, kNounMs, u"agree:gender"), S_FALSE);
  EXPECT_EQ(compare.CompareEx(kNounMs, kNounMs, u"not-agree:gender"), S_FALSE);
  EXPECT_EQ(compare.calls, 2);
  compare.outOfMemory = true;
  EXPECT_THROW(compare.CompareEx(kNounMs, kNounMs, u"agree:gender"), std::bad_alloc);
}

// Records the flags of each term it is asked about.
class RecordingAgree final : public CQelMorphCompareImpl<RecordingAgree> {
 public:
  std::string asked;

 protected:
  std::shared_ptr<MorphUtil::CParsedMorph> CreateParsedMorph() override {
    return std::make_shared<MorphUtil::CAfMorph>();
  }
  bool AgreeTerm(const MorphUtil::CParsedMorph&, const MorphUtil::CParsedMorph&, const MorphUtil::MorphText& term,
                 uint32_t flags) override {
    asked += "[" + MorphUtil::TraceText(term.view()) + "/" + std::to_string(flags) + "]";
    return term.view() != u"stop";
  }
  uint32_t GetTermFlags(const MorphUtil::MorphText& term) override { return term.view() == u"suffix" ? 0x1 : 0; }
};

TEST(MorphCompareExTest, TermsCarryTheOperationPrefixAndSuffixFlags) {
  struct Case {
    const char16_t* operation;
    HRESULT expected;
    const char* asked;  // each term with its flags
  };
  const Case cases[] = {
      {u"agree:a:b", S_OK, "[a/0][b/0]"},
      {u"not-agree:a", S_OK, "[a/4]"},
      {u"strict-not-agree:not-a", S_OK, "[a/13]"},
      {u"agree:strict-not-a:not-strict-b", S_OK, "[a/10][strict-b/8]"},
      {u"agree:a:suffix:b", S_OK, "[a/0][b/1]"},
      {u"agree:stop:b", S_FALSE, "[stop/0]"},
      {u"agree:suffix", S_OK, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(MorphUtf8(c.operation));
    RecordingAgree compare;
    EXPECT_EQ(compare.CompareEx(kNounMs, kNounMp, c.operation), c.expected);
    EXPECT_EQ(compare.asked, c.asked);
  }
}

}  // namespace
