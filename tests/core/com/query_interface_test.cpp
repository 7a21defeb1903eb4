/*
 * Checks the identity rules of QueryInterface on the test components: an id is matched by its
 * address, the interface pointers of one object lead to the same IUnknown, and an answer points to
 * the interface asked for. Several tests go through the Query helper, which returns the answer
 * and, if wanted, the result code, so that a null answer with success can be told from a refusal.
 * The two functions declared here are defined in another translation unit and show whether both
 * units see one address for each id.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "test_components.h"

InterfaceId UnknownIdSeenFromOtherUnit();
InterfaceId HasParentIdSeenFromOtherUnit();

namespace {

// Returns the raw answer, which the caller must cast to exactly the interface that iid names. The
// object must not be null.
void* Query(IUnknown* object, InterfaceId iid, HRESULT* hr = nullptr) {
  void* answer = reinterpret_cast<void*>(0x1);  // must be overwritten
  const HRESULT result = object->QueryInterface(iid, &answer);
  if (hr != nullptr) *hr = result;
  return answer;
}

// EXPECT_EQ compares the addresses of the ids, EXPECT_STREQ their characters.
TEST(InterfaceIds, AreOneAddressInEveryUnitAndHoldTheName) {
  EXPECT_EQ(UnknownIdSeenFromOtherUnit(), IID_IUnknown);
  EXPECT_EQ(HasParentIdSeenFromOtherUnit(), IID_IQelHasParent);
  EXPECT_STREQ(IID_IUnknown, "IUnknown");
  EXPECT_STREQ(IID_IQelCycleChildAgent, "IQelCycleChildAgent");
  EXPECT_STREQ(InterfaceIdOf<IQelTestCounter2>, "IQelTestCounter2");
}

TEST(QueryInterface, EveryInterfacePointerAnswersTheSameUnknown) {
  auto counter = std::make_unique<CQelTestCounter>();
  IUnknown* unknown = counter.get();
  IUnknown* const expected = static_cast<IUnknown*>(Query(unknown, IID_IUnknown));
  ASSERT_NE(expected, nullptr);

  const InterfaceId ids[] = {IID_IQelTestCounter, IID_IQelTestCounter2, IID_DIQelTestCounter,
                             IID_IQelHasParent, IID_IQelHasParentInit};
  for (InterfaceId id : ids) {
    SCOPED_TRACE(id);
    HRESULT hr = E_FAIL;
    void* answer = Query(unknown, id, &hr);
    ASSERT_EQ(hr, S_OK);
    ASSERT_NE(answer, nullptr);
    // Each answer is a pointer of the interface its id names; from there the
    // object's IUnknown is reached through the virtual base.
    IUnknown* through = nullptr;
    // The conversion to the virtual base reads the object itself, so casting the void pointer to
    // the wrong interface would go astray. An id added to the list above needs its own line here,
    // or through stays null and Query calls through it.
    if (id == IID_IQelTestCounter) through = static_cast<IQelTestCounter*>(answer);
    if (id == IID_IQelTestCounter2) through = static_cast<IQelTestCounter2*>(answer);
    if (id == IID_DIQelTestCounter) through = static_cast<DIQelTestCounter*>(answer);
    if (id == IID_IQelHasParent) through = static_cast<IQelHasParent*>(answer);
    if (id == IID_IQelHasParentInit) through = static_cast<IQelHasParentInit*>(answer);
    EXPECT_EQ(Query(through, IID_IUnknown), expected);
  }
}

TEST(QueryInterface, AnswersArePointersOfTheNamedInterface) {
  auto counter = std::make_unique<CQelTestCounter>();
  IQelTestCounter2* counter2 = nullptr;
  ASSERT_EQ(QueryInterfaceAs(counter.get(), &counter2), S_OK);
  ASSERT_NE(counter2, nullptr);
  // The 5 is added through one interface and read through another, which shows that both pointers
  // reach the same object.
  EXPECT_EQ(counter2->Add(5), S_OK);

  DIQelTestCounter* script = InterfaceCast<DIQelTestCounter>(counter2);
  ASSERT_NE(script, nullptr);
  std::int32_t total = 0;
  EXPECT_EQ(script->GetTotalChecked(&total), S_OK);
  EXPECT_EQ(total, 5);
}

TEST(QueryInterface, EqualTextAtAnotherAddressIsAnotherId) {
  auto counter = std::make_unique<CQelTestCounter>();
  // The arrays hold the same characters as the ids but at new addresses, so a comparison by
  // content would wrongly find them.
  const char unknownText[] = "IUnknown";
  const char counterText[] = "IQelTestCounter";
  ASSERT_NE(static_cast<const char*>(unknownText), IID_IUnknown);
  for (const char* id : {static_cast<const char*>(unknownText),
                         static_cast<const char*>(counterText)}) {
    HRESULT hr = S_OK;
    EXPECT_EQ(Query(counter.get(), id, &hr), nullptr) << id;
    EXPECT_EQ(hr, E_NOINTERFACE) << id;
  }
}

// S_OK alone does not promise a usable pointer: a refused id gives null with E_NOINTERFACE, while
// one from AnsweredByCast that the class lacks gives null with S_OK.
TEST(QueryInterface, UnlistedInterfacesAreNotAnsweredAndCastListAnswersNull) {
  auto counter = std::make_unique<CQelTestCounter>();
  HRESULT hr = S_OK;
  // Inherited but not listed.
  EXPECT_EQ(Query(counter.get(), IID_IQelTestUnlisted, &hr), nullptr);
  EXPECT_EQ(hr, E_NOINTERFACE);
  // Listed for a dynamic cast the class does not have: null, yet success.
  EXPECT_EQ(Query(counter.get(), IID_IQelAdvise, &hr), nullptr);
  EXPECT_EQ(hr, S_OK);
  EXPECT_EQ(Query(counter.get(), IID_IQelHasApplication, &hr), nullptr);
  EXPECT_EQ(hr, S_OK);
  // Not listed anywhere.
  EXPECT_EQ(Query(counter.get(), IID_IQelCycleChild, &hr), nullptr);
  EXPECT_EQ(hr, E_NOINTERFACE);
  EXPECT_EQ(Query(counter.get(), nullptr, &hr), nullptr);
  EXPECT_EQ(hr, E_NOINTERFACE);
  // Called directly, because Query passes a valid slot each time.
  EXPECT_EQ(counter->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

TEST(QueryInterface, CastListAnswersTheInterfaceWhenTheClassHasIt) {
  auto source = std::make_unique<CQelTestSource>();
  HRESULT hr = E_FAIL;
  void* advise = Query(source.get(), IID_IQelAdvise, &hr);
  EXPECT_EQ(hr, S_OK);
  EXPECT_EQ(advise, static_cast<IQelAdvise*>(source.get()));
}

TEST(Ownership, AnObjectIsDeletedThroughAnyOfItsInterfaces) {
  IUnknown* object = new CQelTestCounter;
  IQelTestCounter2* counter2 = InterfaceCast<IQelTestCounter2>(object);
  ASSERT_NE(counter2, nullptr);
  // Both pointers name one object, so exactly one delete is right, and it works through an
  // interface only with a virtual destructor.
  delete counter2;  // the sanitizers report a wrong or leaked deletion
}

}  // namespace
