#include <gtest/gtest.h>

#include <memory>

#include "test_components.h"

namespace {

void* const kLinksUntouched = reinterpret_cast<void*>(0x1);

TEST(HasParent, SetAndGetThroughTheParentsInterfaces) {
  CQelTestCounter parent;
  CQelTestFeature child;
  EXPECT_EQ(child.SetParent(&parent), S_OK);

  void* answer = kLinksUntouched;
  EXPECT_EQ(child.GetParent(IID_IQelTestCounter, &answer), S_OK);
  EXPECT_EQ(answer, static_cast<IQelTestCounter*>(&parent));
  // The parent lacks the interface: general failure and null.
  answer = kLinksUntouched;
  EXPECT_EQ(child.GetParent(IID_IQelCycleChild, &answer), E_GENERALFAILURE);
  EXPECT_EQ(answer, nullptr);
  // A cast-list interface the parent does not have answers null with S_OK;
  // GetParent still reports the missing interface.
  answer = kLinksUntouched;
  EXPECT_EQ(child.GetParent(IID_IQelAdvise, &answer), E_GENERALFAILURE);
  EXPECT_EQ(answer, nullptr);
}

TEST(HasParent, NullParentFailsAndLeavesNoParent) {
  CQelTestCounter parent;
  CQelTestFeature child;
  ASSERT_EQ(child.SetParent(&parent), S_OK);
  EXPECT_EQ(child.SetParent(nullptr), E_FAIL);
  void* answer = kLinksUntouched;
  EXPECT_EQ(child.GetParent(IID_IUnknown, &answer), E_GENERALFAILURE);
  EXPECT_EQ(answer, nullptr);
  EXPECT_EQ(child.GetParent(IID_IUnknown, nullptr), E_POINTER);
}

TEST(HasOwner, KeepsTheOwnerAsItsInterface) {
  CQelTestCounter owner;
  CQelTestOwned owned;
  void* answer = kLinksUntouched;
  // No owner yet: success with null.
  EXPECT_EQ(owned.GetOwner(IID_IQelTestCounter, &answer), S_OK);
  EXPECT_EQ(answer, nullptr);

  ASSERT_EQ(owned.SetOwner(IID_IQelTestCounter, &owner), S_OK);
  EXPECT_EQ(owned.OwnerForTest(), static_cast<IQelTestCounter*>(&owner));
  EXPECT_EQ(owned.GetOwner(IID_DIQelTestCounter, &answer), S_OK);
  EXPECT_EQ(answer, static_cast<DIQelTestCounter*>(&owner));
  // The owner lacks the interface: still S_OK, and null.
  answer = kLinksUntouched;
  EXPECT_EQ(owned.GetOwner(IID_IQelCycleChild, &answer), S_OK);
  EXPECT_EQ(answer, nullptr);
  EXPECT_EQ(owned.GetOwner(IID_IQelTestCounter, nullptr), E_FAIL);

  // Set through another id of the same owner, it is still kept as T.
  ASSERT_EQ(owned.SetOwner(IID_IUnknown, &owner), S_OK);
  EXPECT_EQ(owned.OwnerForTest(), static_cast<IQelTestCounter*>(&owner));
}

TEST(HasOwner, AnOwnerWithoutTheInterfaceIsRefusedAndNullClears) {
  CQelTestCounter owner;
  CQelTestFeature notACounter;
  CQelTestOwned owned;
  ASSERT_EQ(owned.SetOwner(IID_IQelTestCounter, &owner), S_OK);
  EXPECT_EQ(owned.SetOwner(IID_IQelTestCounter, &notACounter), E_FAIL);
  EXPECT_EQ(owned.OwnerForTest(), nullptr);

  ASSERT_EQ(owned.SetOwner(IID_IQelTestCounter, &owner), S_OK);
  EXPECT_EQ(owned.SetOwner(IID_IQelTestCounter, nullptr), S_OK);
  EXPECT_EQ(owned.OwnerForTest(), nullptr);
}

TEST(HasApplication, OwnLinkAnswersThroughTheApplication) {
  CQelTestCounter application;
  CQelTestAppChild child;
  void* answer = kLinksUntouched;
  EXPECT_EQ(child.GetApplication(IID_IQelTestCounter, &answer), S_OK);
  EXPECT_EQ(answer, nullptr);

  EXPECT_EQ(child.SetApplication(IID_IQelTestCounter, nullptr), S_OK);  // changes nothing
  ASSERT_EQ(child.SetApplication(IID_IQelTestCounter, &application), S_OK);
  EXPECT_EQ(child.GetApplication(IID_DIQelTestCounter, &answer), S_OK);
  EXPECT_EQ(answer, static_cast<DIQelTestCounter*>(&application));

  // No frame: the failure reaches the caller as a thrown code, and the link
  // is gone.
  CQelTestFeature notAnApplication;
  try {
    child.SetApplication(IID_IQelTestCounter, &notAnApplication);
    ADD_FAILURE() << "no throw";
  } catch (long thrown) {
    EXPECT_EQ(ResultFromThrownCode(thrown), E_NOINTERFACE);
  }
  answer = kLinksUntouched;
  EXPECT_EQ(child.GetApplication(IID_IUnknown, &answer), S_OK);
  EXPECT_EQ(answer, nullptr);
  try {
    child.GetApplication(IID_IUnknown, nullptr);
    ADD_FAILURE() << "no throw";
  } catch (long thrown) {
    EXPECT_EQ(thrown, E_POINTER);
  }
}

TEST(HasApplication, ParentLinkAnswersThroughTheParent) {
  CQelTestCounter parent;
  CQelTestParentAppChild child;
  void* answer = kLinksUntouched;
  EXPECT_EQ(child.GetApplication(IID_IQelTestCounter, &answer), S_OK);
  EXPECT_EQ(answer, nullptr);
  ASSERT_EQ(child.SetParent(&parent), S_OK);
  EXPECT_EQ(child.GetApplication(IID_IQelTestCounter2, &answer), S_OK);
  EXPECT_EQ(answer, static_cast<IQelTestCounter2*>(&parent));
  answer = kLinksUntouched;
  EXPECT_EQ(child.GetApplication(IID_IQelCycleChild, &answer), S_OK);
  EXPECT_EQ(answer, nullptr);
}

// An object that is no service provider is still kept (the stock resource
// passes it on as its data type manager provider), but never handed out as
// a service provider.
TEST(ServiceProviderConsumer, KeepsAnyObjectButHandsOutOnlyAServiceProvider) {
  CQelTestProvider provider;
  CQelTestCounter notAProvider;
  CQelTestConsumer<IQelServiceProvider> consumer;
  EXPECT_EQ(consumer.SetServiceProvider(&provider), S_OK);
  EXPECT_EQ(consumer.ProviderForTest(), static_cast<IQelServiceProvider*>(&provider));
  EXPECT_EQ(consumer.ObjectForTest(), static_cast<IUnknown*>(&provider));
  EXPECT_EQ(consumer.SetServiceProvider(&notAProvider), S_OK);
  EXPECT_EQ(consumer.ProviderForTest(), nullptr);
  EXPECT_EQ(consumer.ObjectForTest(), static_cast<IUnknown*>(&notAProvider));
  ASSERT_EQ(consumer.SetServiceProvider(&provider), S_OK);
  EXPECT_EQ(consumer.SetServiceProvider(nullptr), S_FALSE);
  EXPECT_EQ(consumer.ProviderForTest(), nullptr);
  EXPECT_EQ(consumer.ObjectForTest(), nullptr);
}

// Hands out a provider that is a separate object (no cast reaches it).
class DelegatingObject final : public IUnknown {
 public:
  HRESULT QueryInterface(InterfaceId iid, void** out) override {
    if (iid == IID_IUnknown) {
      *out = static_cast<IUnknown*>(this);
    } else if (iid == IID_IQelServiceProvider) {
      *out = static_cast<IQelServiceProvider*>(&provider);
    } else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    return S_OK;
  }
  CQelTestProvider provider;
};

TEST(ServiceProviderConsumer, TakesAProviderThatIsOnlyReachedByQuery) {
  DelegatingObject object;
  CQelTestConsumer<IQelServiceProvider> consumer;
  EXPECT_EQ(consumer.SetServiceProvider(&object), S_OK);
  EXPECT_EQ(consumer.ProviderForTest(), static_cast<IQelServiceProvider*>(&object.provider));
}

TEST(ServiceProviderConsumer, UnknownProviderIsKeptAsGiven) {
  CQelTestCounter anything;
  CQelTestConsumer<IUnknown> consumer;
  EXPECT_EQ(consumer.SetServiceProvider(&anything), S_OK);
  EXPECT_EQ(consumer.ProviderForTest(), static_cast<IUnknown*>(&anything));
  EXPECT_EQ(consumer.SetServiceProvider(nullptr), S_FALSE);
  EXPECT_EQ(consumer.ProviderForTest(), nullptr);
}

}  // namespace
