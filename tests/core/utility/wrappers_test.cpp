/*
 * Checks the baggage and metadata wrappers, objects made by ProgID that pass their calls on to an
 * owner. FakeOwner plays that owner: its public fields choose the result and values it answers
 * with, and record what it was asked. MakeWrapper creates a wrapper through the class registry
 * and, when given an owner, sets it first as parent and then as owner. The tests call the wrapper
 * and compare both sides, what came back and what the owner saw, and repeat the calls with no
 * owner, a refused owner and null out pointers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/com/class_registry.h"
#include "core/com/component.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/component_links.h"
#include "core/interfaces/utility.h"
#include "core/utility/named_constants.h"

namespace {

// An object with metadata and baggage, answering from fields the test sets.
class FakeOwner final : public Component<FakeOwner, IQelHasBaggage, IQelHasMetadata> {
 public:
  HRESULT GetBaggageType(const char16_t* item, std::int32_t* kind) override {
    // Records the argument so that a test can tell the call arrived with the item it passed in.
    lastItem = item;
    *kind = kind_;
    return result;
  }
  HRESULT GetBaggagePath(const char16_t* item, const char16_t* relativePath,
                         char16_t** path) override {
    // Joins both arguments into one string, so a swapped or dropped one shows: "maps" and "a.png"
    // are recorded as "maps|a.png".
    lastItem = std::u16string(item) + u"|" + relativePath;
    *path = WideStrDup(text.c_str());
    return result;
  }
  HRESULT GetGuid(char16_t** out) override { return Text(u"guid:", out); }
  HRESULT GetVersion(std::int32_t* time) override {
    *time = version;
    return result;
  }
  HRESULT GetName(char16_t** out) override { return Text(u"name:", out); }
  HRESULT GetCreator(char16_t** out) override { return Text(u"creator:", out); }
  HRESULT GetOwnerName(char16_t** out) override { return Text(u"owner:", out); }
  // Hands back the owner itself whatever interface is asked for; the id is only recorded, so the
  // test can check which one the wrapper requested.
  HRESULT GetMetadataElement(InterfaceId iid, void** element) override {
    elementIid = iid;
    *element = static_cast<IUnknown*>(this);
    return result;
  }

  // Returned by every getter of this class. The out values are filled whatever it holds, so a test
  // can see that a wrapper passes on the result and the value independently.
  HRESULT result = S_OK;
  std::int32_t kind_ = kBaggageFolder;
  std::int32_t version = 0;
  std::u16string text = u"value";
  std::u16string lastItem;
  InterfaceId elementIid = nullptr;

 private:
  // The prefix makes each getter's answer distinct, so a wrapper method that forwards to the wrong
  // getter fails its comparison. The text is a fresh array that the receiver must free with
  // delete[].
  HRESULT Text(const char16_t* prefix, char16_t** out) {
    *out = WideStrDup((prefix + text).c_str());
    return result;
  }
};

// Creates a wrapper the way an owner hands one out: by ProgID, with the
// owner as parent and, through IQelHasOwnerInit, as owner.
template <class Wrapper, class OwnerInterface>
std::unique_ptr<Wrapper> MakeWrapper(const char* progId, FakeOwner* owner) {
  std::unique_ptr<IUnknown> object(CreateObjectByName(GetClassRegistry(), progId));
  if (!object) return nullptr;
  // A null owner skips both settings, which gives the tests a wrapper with neither parent nor
  // owner.
  if (owner) {
    IUnknown* self = static_cast<IUnknown*>(owner);
    EXPECT_EQ(InterfaceCast<IQelHasParentInit>(object.get())->SetParent(self), S_OK);
    IQelHasOwnerInit* init = InterfaceCast<IQelHasOwnerInit>(object.get());
    EXPECT_NE(init, nullptr);
    // The owner is set together with the interface it is to be used through. An object that does
    // not answer that interface is refused, as the last test shows.
    EXPECT_EQ(init->SetOwner(InterfaceIdOf<OwnerInterface>, self), S_OK);
  }
  Wrapper* wrapper = InterfaceCast<Wrapper>(object.get());
  EXPECT_NE(wrapper, nullptr);
  // Both pointers name the same object through different interfaces. Without the release it would
  // be deleted at the end of this function and the returned pointer would dangle.
  object.release();
  return std::unique_ptr<Wrapper>(wrapper);
}

TEST(Wrappers, AnswerTheirInterfaces) {
  for (const char* progId : {CLSID_Utility_QelBaggage, CLSID_Utility_QelMetadata}) {
    SCOPED_TRACE(progId);
    std::unique_ptr<IUnknown> object(CreateObjectByName(GetClassRegistry(), progId));
    ASSERT_NE(object, nullptr);
    for (InterfaceId iid : {IID_IQelHasParent, IID_IQelHasParentInit, IID_IQelHasApplication,
                            IID_IQelHasOwner, IID_IQelHasOwnerInit}) {
      void* answer = nullptr;
      EXPECT_EQ(object->QueryInterface(iid, &answer), S_OK) << iid;
      EXPECT_NE(answer, nullptr) << iid;
    }
    // Starts as a non-null value, its own address, so that null afterwards proves the failed query
    // cleared it.
    void* answer = &answer;
    EXPECT_EQ(object->QueryInterface(IID_IQelStrings, &answer), E_NOINTERFACE);
    EXPECT_EQ(answer, nullptr);
  }
  std::unique_ptr<IUnknown> baggage(CreateObjectByName(GetClassRegistry(), "Utility.QelBaggage"));
  EXPECT_NE(InterfaceCast<DIQelBaggage>(baggage.get()), nullptr);
  // Each wrapper answers its own script interface; asking the baggage object for the metadata one
  // must give null.
  EXPECT_EQ(InterfaceCast<DIQelMetadata>(baggage.get()), nullptr);
  std::unique_ptr<IUnknown> metadata(CreateObjectByName(GetClassRegistry(), "Utility.QelMetadata"));
  EXPECT_NE(InterfaceCast<DIQelMetadata>(metadata.get()), nullptr);
}

TEST(BaggageWrapper, HandsOutItsConstantsOnce) {
  auto baggage = MakeWrapper<DIQelBaggage, IQelHasBaggage>(CLSID_Utility_QelBaggage, nullptr);
  ASSERT_NE(baggage, nullptr);
  const NamedConstants* table = nullptr;
  ASSERT_EQ(baggage->Constants(&table), S_OK);
  ASSERT_NE(table, nullptr);
  const std::map<unicode::ustring, std::int32_t> expected = {
      {unicode::ustring(u"utilBaggageNone"), 0},
      {unicode::ustring(u"utilBaggageFile"), 1},
      {unicode::ustring(u"utilBaggageFolder"), 2},
      {unicode::ustring(u"utilBaggageExternal"), 3},
  };
  EXPECT_EQ(table->values, expected);

  // Starts at the first table, so the null expected below shows that the second call clears the
  // pointer instead of leaving it alone.
  const NamedConstants* again = table;
  EXPECT_EQ(baggage->Constants(&again), S_FALSE);
  EXPECT_EQ(again, nullptr);
  // The first table stays valid while the wrapper lives.
  EXPECT_EQ(table->values.size(), 4u);
  // A null out pointer gives E_FAIL here, unlike the forwarding methods, which give E_POINTER.
  EXPECT_EQ(baggage->Constants(nullptr), E_FAIL);
}

TEST(BaggageWrapper, ForwardsToItsOwner) {
  FakeOwner owner;
  auto baggage = MakeWrapper<DIQelBaggage, IQelHasBaggage>(CLSID_Utility_QelBaggage, &owner);
  ASSERT_NE(baggage, nullptr);

  // A value outside the constants 0 to 3, so a kind that was never written cannot pass for an
  // answer.
  std::int32_t kind = -7;
  EXPECT_EQ(baggage->BaggageType(u"maps", &kind), S_OK);
  EXPECT_EQ(kind, kBaggageFolder);
  EXPECT_EQ(owner.lastItem, u"maps");

  // S_FALSE is a success code other than S_OK. Expecting it back together with the path shows that
  // the wrapper does not flatten the owner's result.
  owner.result = S_FALSE;
  owner.text = u"/data/maps/a.png";
  WideStrArrayHolder path;
  EXPECT_EQ(baggage->BaggagePath(u"maps", u"a.png", path.receive()), S_FALSE);
  EXPECT_EQ(path.view(), u"/data/maps/a.png");
  EXPECT_EQ(owner.lastItem, u"maps|a.png");

  EXPECT_EQ(baggage->BaggageType(u"maps", nullptr), E_POINTER);
  EXPECT_EQ(baggage->BaggagePath(u"maps", u"a", nullptr), E_POINTER);

  // Application and Parent are the owner that set itself as parent.
  void* application = nullptr;
  EXPECT_EQ(baggage->Application(&application), S_OK);
  EXPECT_EQ(application, static_cast<IUnknown*>(&owner));
  void* parent = nullptr;
  EXPECT_EQ(baggage->Parent(&parent), S_OK);
  EXPECT_EQ(parent, static_cast<IUnknown*>(&owner));
  // Deleting the wrapper leaves the owner alone (the sanitizer would see it).
}

TEST(MetadataWrapper, ForwardsEachTextToItsOwner) {
  FakeOwner owner;
  auto metadata = MakeWrapper<DIQelMetadata, IQelHasMetadata>(CLSID_Utility_QelMetadata, &owner);
  ASSERT_NE(metadata, nullptr);
  struct Case {
    HRESULT (DIQelMetadata::*operation)(char16_t**);
    const char16_t* expected;
  };
  const Case cases[] = {
      {&DIQelMetadata::Guid, u"guid:value"},
      {&DIQelMetadata::Name, u"name:value"},
      {&DIQelMetadata::Creator, u"creator:value"},
      {&DIQelMetadata::OwnerName, u"owner:value"},
  };
  // The text has to arrive with each of the three results, E_FAIL included: these methods pass on
  // both without looking at the result. Version differs and gives no text on failure.
  for (HRESULT result : {S_OK, S_FALSE, E_FAIL}) {
    owner.result = result;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "result " << result);
      WideStrArrayHolder text;
      EXPECT_EQ((metadata.get()->*c.operation)(text.receive()), result);
      EXPECT_EQ(text.view(), c.expected);
      // A null out pointer is answered with E_POINTER whatever result the owner is set to give.
      EXPECT_EQ((metadata.get()->*c.operation)(nullptr), E_POINTER);
    }
  }
}

TEST(MetadataWrapper, VersionIsTheYear) {
  FakeOwner owner;
  auto metadata = MakeWrapper<DIQelMetadata, IQelHasMetadata>(CLSID_Utility_QelMetadata, &owner);
  ASSERT_NE(metadata, nullptr);
  owner.version = 1079352000;  // 2004-03-15T12:00:00Z
  WideStrArrayHolder year;
  EXPECT_EQ(metadata->Version(year.receive()), S_OK);
  EXPECT_EQ(year.view(), u"2004");

  // One second below 946684800, where 2000 begins in UTC. A conversion in local time would already
  // read 2000 in a zone east of UTC.
  owner.version = 946684799;  // 1999-12-31T23:59:59Z: UTC, whatever the zone
  EXPECT_EQ(metadata->Version(year.receive()), S_OK);
  EXPECT_EQ(year.view(), u"1999");

  // A failure comes back as it is, with no text.
  owner.result = E_NOTPROVIDED;
  // The holder still had "1999" from the call before, so null here means that the failure left no
  // old year behind.
  EXPECT_EQ(metadata->Version(year.receive()), E_NOTPROVIDED);
  EXPECT_EQ(year.get(), nullptr);
  // An owner without a version gives no year either (not "1970").
  owner.result = S_FALSE;
  owner.version = 0;
  EXPECT_EQ(metadata->Version(year.receive()), S_FALSE);
  EXPECT_EQ(year.get(), nullptr);
  EXPECT_EQ(metadata->Version(nullptr), E_POINTER);
}

TEST(MetadataWrapper, ElementAsksForTheScriptInterface) {
  FakeOwner owner;
  auto metadata = MakeWrapper<DIQelMetadata, IQelHasMetadata>(CLSID_Utility_QelMetadata, &owner);
  ASSERT_NE(metadata, nullptr);
  void* element = nullptr;
  EXPECT_EQ(metadata->Element(&element), S_OK);
  EXPECT_EQ(element, static_cast<IUnknown*>(&owner));
  // The caller names no interface; the wrapper itself asks the owner for the metadata script
  // interface.
  EXPECT_EQ(owner.elementIid, IID_DIQelMetadata);
  EXPECT_EQ(metadata->Element(nullptr), E_POINTER);
}

TEST(Wrappers, WithoutAnOwnerAnswerOneAndNothing) {
  auto metadata = MakeWrapper<DIQelMetadata, IQelHasMetadata>(CLSID_Utility_QelMetadata, nullptr);
  ASSERT_NE(metadata, nullptr);
  for (auto operation : {&DIQelMetadata::Guid, &DIQelMetadata::Version, &DIQelMetadata::Name,
                         &DIQelMetadata::Creator, &DIQelMetadata::OwnerName}) {
    char16_t* text = WideStrDup(u"stale");
    // The wrapper overwrites the pointer without freeing what it held, so a second pointer keeps
    // the old text for the delete[] below.
    char16_t* stale = text;
    EXPECT_EQ((metadata.get()->*operation)(&text), S_FALSE);
    EXPECT_EQ(text, nullptr);
    delete[] stale;
  }
  void* element = &element;
  EXPECT_EQ(metadata->Element(&element), S_FALSE);
  EXPECT_EQ(element, nullptr);

  auto baggage = MakeWrapper<DIQelBaggage, IQelHasBaggage>(CLSID_Utility_QelBaggage, nullptr);
  ASSERT_NE(baggage, nullptr);
  // Neither 0 nor a valid kind, so the 0 expected below must have been written by the call.
  std::int32_t kind = 9;
  EXPECT_EQ(baggage->BaggageType(u"x", &kind), S_FALSE);
  EXPECT_EQ(kind, 0);
  char16_t* path = nullptr;
  EXPECT_EQ(baggage->BaggagePath(u"x", u"y", &path), S_FALSE);
  EXPECT_EQ(path, nullptr);

  // No parent: Parent fails, Application hands out nothing.
  void* parent = &parent;
  EXPECT_EQ(baggage->Parent(&parent), E_GENERALFAILURE);
  EXPECT_EQ(parent, nullptr);
  // Set again because the call before cleared it; otherwise the next null check would prove
  // nothing.
  parent = &parent;
  EXPECT_EQ(metadata->Parent(&parent), E_GENERALFAILURE);
  EXPECT_EQ(parent, nullptr);
  void* application = &application;
  EXPECT_EQ(baggage->Application(&application), S_OK);
  EXPECT_EQ(application, nullptr);
}

TEST(Wrappers, AnOwnerWithoutTheInterfaceIsRefused) {
  FakeOwner owner;
  std::unique_ptr<IUnknown> object(CreateObjectByName(GetClassRegistry(), CLSID_Utility_QelMetadata));
  ASSERT_NE(object, nullptr);
  // IQelStrings is not one of the owner's interfaces.
  EXPECT_EQ(InterfaceCast<IQelHasOwnerInit>(object.get())
                ->SetOwner(IID_IQelStrings, static_cast<IUnknown*>(&owner)),
            E_FAIL);
  WideStrArrayHolder text;
  // After the refusal the wrapper behaves as one that never had an owner: S_FALSE, not the owner's
  // text.
  EXPECT_EQ(InterfaceCast<DIQelMetadata>(object.get())->Name(text.receive()), S_FALSE);
}

}  // namespace
