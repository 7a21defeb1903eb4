// The manager offers the whole family at once: one class must be able to
// implement every interface, with the operations the engine-facing and
// script-facing sides share (Render, Compare, GetAlias, Refresh) written once.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "core/com/component.h"
#include "core/datatypes/compare_ex_impl.h"
#include "core/interfaces/datatypes.h"

namespace {

// One object behind all the listed interfaces. A method whose name and parameters several
// interfaces declare is written once and overrides the declaration in each of them, while methods
// that share a name but differ in parameters need a body each. If two interfaces came to declare
// the same parameters with different return types, this class would no longer compile.
class StubManager final
    : public Component<StubManager, IQelDataTypeManager, IQelDataTypeManager2, IQelDataTypeManager3,
                       DIQelDataTypeManager, DIQelDataTypeManager2, DIQelDataTypeManager3,
                       DIQelDataTypeManager4, IQelDataTypeImplementations, IQelDataTypeCompare,
                       IQelDataTypeCompareEx, IQelDataTypeParseRender, IQelDataTypeScanText,
                       IQelDataTypeIndexing, IQelFileManagerConsumer>,
      public DataTypeStockImpl::IQelDataTypeCompareExImpl<StubManager> {
 public:
  // The counters show that calls made through different interfaces land in the same body of the
  // same object.
  int refreshes = 0;
  int renders = 0;

  // Shared by both sides.
  HRESULT Render(const char16_t*, const char16_t*, const char16_t*, char16_t** text) override {
    // Counted before the failure is returned, so the tests can observe the call although nothing
    // is rendered. The out pointer is set to null, which leaves the caller nothing to free.
    ++renders;
    *text = nullptr;
    return E_NOTIMPL;
  }
  // Treats any two texts as equal and reports those equal relations that the mask asks for; a mask
  // without them gives 0. CompareEx results in the tests therefore depend on the operator name,
  // not on the texts.
  HRESULT Compare(const char16_t*, const char16_t*, uint32_t mask, uint32_t* relations) override {
    *relations = mask & kCompareOrderedEqual;
    return S_OK;
  }
  HRESULT GetAlias(const char16_t*, const char16_t*, char16_t** alias) override {
    *alias = nullptr;
    return S_OK;
  }
  HRESULT Refresh() override {
    ++refreshes;
    return S_OK;
  }

  // A manager's own operators come first; the twelve relations fall back.
  HRESULT CompareEx(const char16_t* left, const char16_t* right, const char16_t* op) override {
    // The base must be named here: an unqualified call would find this very override and recurse
    // without end.
    return IQelDataTypeCompareExImpl<StubManager>::CompareEx(left, right, op);
  }

  // From here down the bodies that return E_NOTIMPL leave their out parameters unwritten, so a
  // test that calls one must not read them afterwards.
  HRESULT GetDataType(const char16_t*, InterfaceId, void**) override { return E_NOTIMPL; }
  HRESULT GetDataTypeNames(InterfaceId, void**, uint32_t*) override { return E_NOTIMPL; }
  HRESULT GetDataTypeCount(uint32_t*) override { return E_NOTIMPL; }
  HRESULT GetDataTypeByIndex(uint32_t, InterfaceId, void**) override { return E_NOTIMPL; }
  HRESULT GetLastUpdate(int32_t*) override { return E_NOTIMPL; }
  HRESULT GetDataTypeFromAlias(const char16_t*, const char16_t*, InterfaceId, void**) override {
    return E_NOTIMPL;
  }
  HRESULT Parent(IUnknown**) override { return S_FALSE; }
  HRESULT DataTypes(DIQelDataTypes**) override { return E_NOTIMPL; }
  HRESULT Constants(const DataTypeConstantTable**) override { return E_NOTIMPL; }
  HRESULT Parse(const char16_t*, const char16_t*, const char16_t*, DIQelDataTypeParseResult**) override {
    return E_NOTIMPL;
  }
  HRESULT MultiParse(const char16_t*, const char16_t*, const char16_t*,
                     DIQelDataTypeMultiParseResult**) override {
    return E_NOTIMPL;
  }
  HRESULT MultiRender(IUnknown*, const char16_t*, const char16_t*, char16_t**) override {
    return E_NOTIMPL;
  }
  HRESULT GetDataTypeFromAlias(const char16_t*, const char16_t*, DIQelDataType**) override {
    return E_NOTIMPL;
  }
  HRESULT ScanText(const char16_t*, const char16_t*, const char16_t*,
                   DIQelDataTypeScanTextResults**) override {
    return E_NOTIMPL;
  }
  // Unlike the three-parameter form above, which answers with S_OK or S_FALSE, this one has a bool
  // for the answer and keeps the HRESULT for success or failure.
  HRESULT CompareEx(const char16_t*, const char16_t*, const char16_t*, bool*) override {
    return E_NOTIMPL;
  }
  HRESULT GetCompareImpl(const char16_t*, InterfaceId, void**) override { return E_NOTIMPL; }
  HRESULT GetIndexingImpl(const char16_t*, InterfaceId, void**) override { return E_NOTIMPL; }
  HRESULT GetParseRenderImpl(const char16_t*, const char16_t*, InterfaceId, void**) override {
    return E_NOTIMPL;
  }
  HRESULT GetScanTextImpl(const char16_t*, const char16_t*, InterfaceId, void**) override {
    return E_NOTIMPL;
  }
  // An overload of the Parse above: the parsed text goes out as a plain array with a number beside
  // it instead of as a result object.
  HRESULT Parse(const char16_t*, const char16_t*, const char16_t*, char16_t**, int32_t*) override {
    return E_NOTIMPL;
  }
  HRESULT MultiParse(const char16_t*, const char16_t*, const char16_t*, uint32_t*, char16_t***,
                     int32_t*) override {
    return E_NOTIMPL;
  }
  HRESULT MultiRender(uint32_t, const char16_t* const*, const char16_t*, const char16_t*,
                      char16_t**) override {
    return E_NOTIMPL;
  }
  HRESULT ScanText(const char16_t*, const char16_t*, const char16_t*, uint32_t*,
                   DataTypeScanTextHit**) override {
    return E_NOTIMPL;
  }
  HRESULT MakeIndexReferences(const char16_t*, char16_t**, char16_t**) override { return E_NOTIMPL; }
  HRESULT SetFileManager(IUnknown*) override { return S_OK; }
};

TEST(DataTypeInterfaces, SharedOperationsAreOneOperation) {
  StubManager manager;
  char16_t* text = nullptr;
  // Render fails by design and its result is ignored; what matters is that both interfaces raise
  // the one counter, from 0 to 2.
  InterfaceCast<IQelDataTypeParseRender>(&manager)->Render(u"x.1", u"en", u"short", &text);
  InterfaceCast<DIQelDataTypeManager>(&manager)->Render(u"x.1", u"en", u"short", &text);
  EXPECT_EQ(manager.renders, 2);
  InterfaceCast<IQelDataTypeManager3>(&manager)->Refresh();
  InterfaceCast<DIQelDataTypeManager4>(&manager)->Refresh();
  EXPECT_EQ(manager.refreshes, 2);
  // Each extension is reached from its base's object.
  EXPECT_NE(InterfaceCast<IQelDataTypeManager>(InterfaceCast<DIQelDataTypeManager4>(&manager)), nullptr);
}

TEST(DataTypeInterfaces, OverriddenCompareExFallsBackOnTheRelationNames) {
  StubManager manager;
  IQelDataTypeCompareEx* named = InterfaceCast<IQelDataTypeCompareEx>(&manager);
  ASSERT_NE(named, nullptr);
  // The stub's Compare finds equality, so "intersect" holds and "less-than" does not. Names are
  // matched with their case: "Intersect" is no known relation and gives S_FALSE, the same answer
  // as a relation that does not hold.
  EXPECT_EQ(named->CompareEx(u"x.1", u"x.1", u"intersect"), S_OK);
  EXPECT_EQ(named->CompareEx(u"x.1", u"x.1", u"less-than"), S_FALSE);
  EXPECT_EQ(named->CompareEx(u"x.1", u"x.1", u"Intersect"), S_FALSE);
}

TEST(DataTypeInterfaces, ScanTextHitsOwnTheirReferences) {
  // The receiver frees an array of hits with one array delete; the leak check
  // sees any text left behind.
  auto* hits = new DataTypeScanTextHit[2];
  // Three characters and the closing zero. The hit frees its text with an array delete, so the
  // text must come from an array new.
  hits[0].reference = new char16_t[4]{u'a', u'.', u'1', 0};
  // The move must empty the source. If both hits kept the pointer, the delete below would free the
  // same array twice.
  hits[1] = std::move(hits[0]);
  EXPECT_EQ(hits[0].reference, nullptr);
  EXPECT_EQ(hits[1].reference[0], u'a');
  // A hit that was moved from can be filled again, so both elements own a text when the array
  // goes.
  hits[0].reference = new char16_t[1]{0};
  delete[] hits;
}

}  // namespace
