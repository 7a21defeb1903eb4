// The resource's text-range implementation as a component: the interfaces
// it answers, alone and under a class built on it, and the places of the
// operations this platform does not provide.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "layout/title/title.h"
#include "resource/textrange/kardo_resource_text_range_impl.h"
#include "support/captured_log.h"

namespace resource::testing {
namespace {

using KardoRes::CKardoResourceTextRangeImpl;
using vestamar::test::CapturedLog;

// Makes the implementation the way other code would, by name through the class registry, and hands
// it over as an owned IUnknown. Nothing binds it here, so its resource and title links are still
// null. The callers assert the pointer before use.
std::unique_ptr<IUnknown> MakeTextRangeImpl() {
  return std::unique_ptr<IUnknown>(
      CreateObjectByName(GetClassRegistry(), CLSID_KardoRes_KardoResourceTextRangeImpl));
}

// Asks the object for one interface and returns the answer as a borrowed pointer: it lives as long
// as the object and is not freed. A refused interface is recorded by EXPECT but does not end the
// test, so the answer can then be null.
template <class Interface>
Interface* TextRangeInterface(IUnknown* object) {
  Interface* answer = nullptr;
  EXPECT_EQ(QueryInterfaceAs(object, &answer), S_OK);
  return answer;
}

// A class built on the implementation the way the resource object is: it
// adds an interface of its own after the fourteen.
class ResourceLike final
    : public KardoRes::TextRangeComponent<ResourceLike, IQelResource, IQelResourceSearchArticleConvert>,
      public CKardoResourceTextRangeImpl {
 public:
  using CKardoResourceTextRangeImpl::GetTitle;
  // Declaring this overload would hide the GetTitle without arguments that the implementation
  // brings, so the using line above keeps both callable. The links test below needs the one
  // without arguments.
  HRESULT GetTitle(char16_t**) override { return S_FALSE; }
  HRESULT GetSortTitle(char16_t**) override { return S_FALSE; }
  HRESULT IsAvailable() override { return S_OK; }
  // The bodies of this class are not run by the tests here. They only make it a class that can be
  // constructed, so that its interfaces can be asked for.
  HRESULT ConvertSearchArticleToPosition(const char16_t*, const char16_t*, std::uint32_t, char16_t**) override {
    return S_OK;
  }
  HRESULT ConvertSearchArticleToTextReferences(const char16_t*, const char16_t*, std::uint32_t, std::uint32_t*,
                                               char16_t***) override {
    return S_OK;
  }
  HRESULT ConvertSearchArticleToReference(const char16_t*, const char16_t*, const char16_t*, std::uint32_t,
                                          char16_t**) override {
    return S_OK;
  }
  HRESULT ConvertSearchArticleToReferences(const char16_t*, const char16_t*, const char16_t*, std::uint32_t,
                                           std::uint32_t, std::uint32_t*, char16_t***) override {
    return S_OK;
  }
};

// Reaches the interface by two ways, QueryInterface and dynamic_cast, and wants the same address
// from both. With several interface bases each one sits at its own address, so S_OK alone would
// not show that the answer points at the right one.
template <class Interface>
void ExpectAnswered(IUnknown* object, const char* name) {
  void* out = nullptr;
  EXPECT_EQ(object->QueryInterface(InterfaceIdOf<Interface>, &out), S_OK) << name;
  Interface* direct = dynamic_cast<Interface*>(object);
  EXPECT_NE(direct, nullptr) << name;
  // Compared as void pointers, because whoever asks by identifier takes the raw address and casts
  // it without any adjustment.
  EXPECT_EQ(out, static_cast<void*>(direct)) << name;
}

// Used for the implementation alone and for the class built on it, so both are held to the same
// set. The short name tells which interface failed.
void ExpectAllFourteen(IUnknown* object) {
  ExpectAnswered<IQelResourceTextRangeRelative>(object, "Relative");
  ExpectAnswered<IQelResourceTextRangeAbsolute>(object, "Absolute");
  ExpectAnswered<IQelResourceTextRangeText>(object, "Text");
  ExpectAnswered<IQelResourceTextRangeCreate>(object, "Create");
  ExpectAnswered<IQelResourceTextRangeConvert>(object, "Convert");
  ExpectAnswered<IQelResourceTextRangeDuplicate>(object, "Duplicate");
  ExpectAnswered<IQelResourceTextRangeFind>(object, "Find");
  ExpectAnswered<IQelResourceTextRangeSearch>(object, "Search");
  ExpectAnswered<IQelResourceTextRangePersist2>(object, "Persist2");
  ExpectAnswered<IQelResourceTextRangePersist>(object, "Persist");
  ExpectAnswered<IQelResourceTextRangeFields>(object, "Fields");
  ExpectAnswered<IQelResourceTextRangeElements>(object, "Elements");
  ExpectAnswered<IQelResourceTextRangeElementsEx>(object, "ElementsEx");
  ExpectAnswered<IQelResourceTextRangeElementsAll>(object, "ElementsAll");
}

TEST(TextRangeImpl, MadeByItsProgIdWithoutResourceOrTitle) {
  auto object = MakeTextRangeImpl();
  ASSERT_NE(object, nullptr);
  ExpectAllFourteen(object.get());

  void* out = object.get();
  EXPECT_EQ(object->QueryInterface(IID_IUnknown, &out), S_OK);
  // Asking for IUnknown has to give back the very pointer the object was made as, since that
  // pointer is its identity.
  EXPECT_EQ(out, static_cast<void*>(object.get()));
  out = object.get();
  // The slot holds a real address before the call, so the null afterwards proves that a refusal
  // clears it. These two interfaces are the ones ResourceLike adds; the implementation alone must
  // not claim them.
  EXPECT_EQ(object->QueryInterface(IID_IQelResource, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  out = object.get();
  EXPECT_EQ(object->QueryInterface(IID_IQelResourceSearchArticleConvert, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);

  // The links are not reachable through IUnknown, hence the cast to the class itself.
  auto* impl = dynamic_cast<CKardoResourceTextRangeImpl*>(object.get());
  ASSERT_NE(impl, nullptr);
  EXPECT_EQ(impl->GetResource(), nullptr);
  EXPECT_EQ(impl->GetTitle(), nullptr);
}

TEST(TextRangeImpl, ClassBuiltOnItAnswersBothSetsAndKeepsItsLinks) {
  auto object = std::make_unique<ResourceLike>();
  ExpectAllFourteen(object.get());
  ExpectAnswered<IQelResource>(object.get(), "IQelResource");
  ExpectAnswered<IQelResourceSearchArticleConvert>(object.get(), "SearchArticleConvert");

  // Only kept, never followed: any address stands for the resource.
  auto* resource = reinterpret_cast<KardoRes::CKardoResource*>(object.get());
  // Declared after the object and so destroyed before it. The links are set back to null at the
  // end, which leaves the object no pointer to a title that is gone.
  CTitle title;
  object->SetResourceAndTitle(resource, &title);
  EXPECT_EQ(object->GetResource(), resource);
  EXPECT_EQ(object->GetTitle(), &title);
  object->SetResourceAndTitle(nullptr, nullptr);
  EXPECT_EQ(object->GetResource(), nullptr);
  EXPECT_EQ(object->GetTitle(), nullptr);
}

// The operations this platform does not provide keep their places with
// their own answers; some leave a port line in the log.
TEST(TextRangeImpl, OperationsNotProvidedAnswerInTheirPlaces) {
  auto object = MakeTextRangeImpl();
  ASSERT_NE(object, nullptr);
  // The implementation object is passed as the range too. None of the expected answers is
  // E_INVALIDARG, so these operations answer without refusing it.
  IUnknown* range = object.get();
  std::uint32_t count = 7;
  // The lambdas capture nothing, which lets them be stored as plain function pointers; whatever
  // they need comes in as arguments.
  const struct {
    const char* name;
    HRESULT (*call)(IUnknown* object, IUnknown* range, std::uint32_t* count);
    HRESULT expected;
    bool logs;
  } cases[] = {
      {"Text second", [](IUnknown* o, IUnknown* r, std::uint32_t*) {
         // SlotTag picks the operation by its place in the interface. IUnknown takes places 0 to
         // 2, so an interface's first own operation is 3, and the second, called here, is 4.
         return TextRangeInterface<IQelResourceTextRangeText>(o)->Call(SlotTag<4>{}, r);
       }, E_NOTPROVIDED, true},
      {"Absolute third", [](IUnknown* o, IUnknown*, std::uint32_t* c) {
         return TextRangeInterface<IQelResourceTextRangeAbsolute>(o)->Call(SlotTag<5>{}, static_cast<void*>(c));
       }, E_NOTIMPL, false},
      {"Absolute fourth", [](IUnknown* o, IUnknown*, std::uint32_t* c) {
         return TextRangeInterface<IQelResourceTextRangeAbsolute>(o)->Call(SlotTag<6>{}, static_cast<void*>(c));
       }, E_NOTIMPL, false},
      {"Elements first", [](IUnknown* o, IUnknown*, std::uint32_t* c) {
         return TextRangeInterface<IQelResourceTextRangeElements>(o)->Call(SlotTag<3>{}, static_cast<void*>(c));
       }, S_FALSE, false},
      {"Elements second", [](IUnknown* o, IUnknown*, std::uint32_t* c) {
         return TextRangeInterface<IQelResourceTextRangeElements>(o)->Call(SlotTag<4>{}, static_cast<void*>(c));
       }, E_NOTPROVIDED, false},
      {"Find", [](IUnknown* o, IUnknown* r, std::uint32_t*) {
         return TextRangeInterface<IQelResourceTextRangeFind>(o)->Call(SlotTag<3>{}, r, 1, 2, 3, 4);
       }, E_NOTPROVIDED, true},
      {"ElementsEx first", [](IUnknown* o, IUnknown* r, std::uint32_t* c) {
         return TextRangeInterface<IQelResourceTextRangeElementsEx>(o)->Call(SlotTag<3>{}, r, 0u, 1u, c);
       }, E_NOTPROVIDED, true},
      {"ElementsEx second", [](IUnknown* o, IUnknown* r, std::uint32_t* c) {
         return TextRangeInterface<IQelResourceTextRangeElementsEx>(o)->Call(SlotTag<4>{}, r, 0u, 1u, c);
       }, S_OK, true},
  };
  // The answer and the log line are independent: the second ElementsEx operation returns S_OK and
  // still logs, while the second Elements operation returns E_NOTPROVIDED and stays quiet.
  for (const auto& c : cases) {
    // A new capture for each case, so a line logged by one case cannot satisfy the next.
    CapturedLog log(7, CapturedLog::StandardError::kSwallow);
    EXPECT_EQ(c.call(object.get(), range, &count), c.expected) << c.name;
    EXPECT_EQ(count, 7u) << c.name << ": the argument is not touched";
    const std::string text = log.text();
    // Comparing two booleans checks both directions: a quiet operation that starts to log fails
    // just like a logging one that falls silent.
    EXPECT_EQ(text.find("***  PORT: ") != std::string::npos, c.logs) << c.name << ": " << text;
    if (c.logs) {
      EXPECT_NE(text.find("kardo_resource_text_range_impl.cpp:"), std::string::npos) << text;
    }
  }
}

}  // namespace
}  // namespace resource::testing
