/*
 * Creates placeholder objects by ProgID and checks that they answer the right interfaces while
 * their operations report E_NOTPROVIDED and leave out values alone. A table built at compile time
 * drives the main test: each row names a class, the ids it answers, the ids it answers with null,
 * and a callback that calls the operations. The main test queries the ids first and runs the
 * callback after that, on the same object. The smaller tests cover object identity, the refused
 * Advise, the debug notice and the match between the table and the class registry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/interfaces/component_links.h"
#include "core/interfaces/unprovided.h"
#include "core/interfaces/utility.h"
#include "core/log/log.h"
#include "support/captured_log.h"

namespace {

// A value an operation must leave where it is.
int marker = 0;

// Calls every slot of Interface (those of the interfaces it extends too)
// with an out pointer that already holds a value.
template <class Interface, int OperationCount>
struct Slots {
  // Slots are numbered from kFirstInterfaceSlot, so the last one is kFirstInterfaceSlot - 1 +
  // OperationCount. Adding or removing an operation stops the build here until the count in the
  // table is changed as well.
  static_assert(Interface::kLastSlot == kFirstInterfaceSlot - 1 + OperationCount,
                "the slot layout callers compiled against");
  static constexpr InterfaceId id = InterfaceIdOf<Interface>;

  // A failed ASSERT leaves just this function, so the other interfaces of the same row are still
  // tried.
  static void CallEvery(IUnknown* object) {
    Interface* self = InterfaceCast<Interface>(object);
    ASSERT_NE(self, nullptr);
    // The slot number is a template argument, so a run-time loop cannot supply it. The sequence 0
    // to OperationCount - 1 unfolds into one CallOne per slot instead: with 4 operations,
    // kFirstInterfaceSlot to kFirstInterfaceSlot + 3.
    [&]<int... Index>(std::integer_sequence<int, Index...>) {
      (CallOne<kFirstInterfaceSlot + Index>(self), ...);
    }(std::make_integer_sequence<int, OperationCount>{});
  }

  template <int Slot>
  static void CallOne(Interface* self) {
    // The pointer starts at marker, so a slot that nulled it would be noticed as well as one that
    // stored an object.
    void* out = &marker;
    EXPECT_EQ(self->Call(SlotTag<Slot>{}, &out), E_NOTPROVIDED) << id << " slot " << Slot;
    EXPECT_EQ(out, &marker) << id << " slot " << Slot;
  }
};

// The link interfaces have named methods rather than numbered slots, so their calls are written by
// hand. The shape matches Slots, a static id and a static CallEvery, which is what Case needs from
// its type arguments.
struct HasApplicationOps {
  static constexpr InterfaceId id = IID_IQelHasApplication;
  static void CallEvery(IUnknown* object) {
    void* out = &marker;
    EXPECT_EQ(InterfaceCast<IQelHasApplication>(object)->GetApplication(IID_IUnknown, &out),
              E_NOTPROVIDED);
    EXPECT_EQ(out, &marker);
  }
};

// A parent link that is there only to say it is not provided.
struct HasParentOps {
  static constexpr InterfaceId id = IID_IQelHasParent;
  static void CallEvery(IUnknown* object) {
    void* out = &marker;
    EXPECT_EQ(InterfaceCast<IQelHasParent>(object)->GetParent(IID_IUnknown, &out), E_NOTPROVIDED);
    EXPECT_EQ(out, &marker);
  }
};

struct HasOwnerOps {
  static constexpr InterfaceId id = IID_IQelHasOwner;
  static void CallEvery(IUnknown* object) {
    void* out = &marker;
    EXPECT_EQ(InterfaceCast<IQelHasOwner>(object)->GetOwner(IID_IUnknown, &out), E_NOTPROVIDED);
    EXPECT_EQ(out, &marker);
  }
};

struct AdviseOps {
  static constexpr InterfaceId id = IID_IQelAdvise;
  static void CallEvery(IUnknown* object) {
    IQelAdvise* advise = InterfaceCast<IQelAdvise>(object);
    // A nonzero start value shows that Advise writes nothing, not even a zero cookie.
    std::uint32_t cookie = 77;
    EXPECT_EQ(advise->Advise(IID_IUnknown, object, &cookie), E_NOTPROVIDED);
    EXPECT_EQ(cookie, 77u);
    EXPECT_EQ(advise->Unadvise(IID_IUnknown, 1), E_NOTPROVIDED);
  }
};

// One row of the table. An id in answered must give a usable pointer, and a known id in neither
// list must give E_NOINTERFACE.
struct PlaceholderCase {
  const char* progId;
  std::vector<InterfaceId> answered;
  // Listed for a dynamic cast that finds nothing: S_OK with null.
  std::vector<InterfaceId> answeredNull;
  // A plain function pointer is enough because the lambda made in Case captures nothing: the
  // interface types are fixed when the template is instantiated.
  void (*callEveryOperation)(IUnknown*);
};

// Builds a row from operation types by expanding the pack twice, once into the list of ids and
// once into a comma fold that runs each CallEvery from left to right. The QelPoint row, with 4 and
// 3 slots, gets two ids and a callback that makes seven calls.
template <class... Interfaces>
PlaceholderCase Case(const char* progId, std::vector<InterfaceId> answeredNull = {}) {
  return {progId, {Interfaces::id...}, std::move(answeredNull),
          [](IUnknown* object) { (Interfaces::CallEvery(object), ...); }};
}

// The rows below copy these lists while they are being initialized, so both must stay defined
// ahead of kPlaceholders.
const std::vector<InterfaceId> kParent = {IID_IQelHasParent, IID_IQelHasParentInit};
const std::vector<InterfaceId> kParentOwner = {IID_IQelHasParent, IID_IQelHasParentInit,
                                               IID_IQelHasOwnerInit};

// A row has to name each known id its class answers. An id left out here but known through another
// row or through EveryKnownId is expected to be refused, and the main test fails when the object
// answers it.
const PlaceholderCase kPlaceholders[] = {
    Case<Slots<DIQelClipboardFormat, 3>>(CLSID_Utility_QelClipboardFormat),
    Case<Slots<DIQelClipboardFormats, 8>, Slots<DIQelClipboardFormats2, 10>>(
        CLSID_Utility_QelClipboardFormats),
    Case<Slots<DIQelCollectionEventsBridge, 2>>(CLSID_Utility_QelCollectionEventsBridge),
    Case<Slots<DIQelDdeSession, 3>>(CLSID_Utility_QelDdeSession),
    Case<Slots<DIQelExecuteActionBridge, 2>>(CLSID_Utility_QelExecuteActionBridge),
    Case<Slots<DIQelExecuteCommandBridge, 2>>(CLSID_Utility_QelExecuteCommandBridge),
    Case<Slots<DIQelFeatures, 5>, HasApplicationOps, HasOwnerOps>(CLSID_Utility_QelFeatures,
                                                                  kParentOwner),
    Case<Slots<DIQelFileOperations, 13>, Slots<DIQelFileOperations2, 16>,
         Slots<DIQelFileOperations3, 17>, Slots<DIQelFileOperations4, 19>>(
        CLSID_Utility_QelFileOperations),
    Case<Slots<DIQelIntegers, 7>, Slots<IQelIntegers, 4>>(CLSID_Utility_QelIntegers),
    Case<Slots<DIQelJobCallback, 5>>(CLSID_Utility_QelJobCallback),
    Case<Slots<DIQelJScriptAsyncCallback, 2>, Slots<IQelAsyncCallback, 1>>(
        CLSID_Utility_QelJScriptAsyncCallback),
    Case<Slots<DIQelObjectCreator, 2>>(CLSID_Utility_QelObjectCreator),
    Case<Slots<DIQelObjects, 7>, Slots<IQelObjects, 4>>(CLSID_Utility_QelObjects),
    Case<Slots<DIQelOffsetLengthPair, 4>, Slots<IQelOffsetLengthPair, 3>>(
        CLSID_Utility_QelOffsetLengthPair),
    Case<Slots<DIQelOffsetLengthPairs, 7>, Slots<IQelOffsetLengthPairs, 4>>(
        CLSID_Utility_QelOffsetLengthPairs),
    Case<Slots<DIQelOptions, 6>, HasApplicationOps, HasOwnerOps, AdviseOps>(
        CLSID_Utility_QelOptions, kParentOwner),
    Case<Slots<DIQelOptionsEventsBridge, 2>>(CLSID_Utility_QelOptionsEventsBridge),
    Case<Slots<DIQelParameters, 11>, Slots<IQelParameters, 12>, HasApplicationOps, AdviseOps>(
        CLSID_Utility_QelParameters, kParent),
    Case<Slots<DIQelParametersEventsBridge, 2>>(CLSID_Utility_QelParametersEventsBridge),
    Case<Slots<DIQelParametersNames, 6>, HasApplicationOps>(CLSID_Utility_QelParametersNames,
                                                           {IID_IQelHasParent}),
    Case<Slots<DIQelPoint, 4>, Slots<IQelPoint, 3>>(CLSID_Utility_QelPoint),
    Case<Slots<DIQelPoints, 7>, Slots<IQelPoints, 4>>(CLSID_Utility_QelPoints),
    Case<Slots<DIQelQueryActionBridge, 2>>(CLSID_Utility_QelQueryActionBridge),
    Case<Slots<DIQelRectangle, 8>, Slots<IQelRectangle, 3>>(CLSID_Utility_QelRectangle),
    Case<Slots<DIQelRectangles, 7>, Slots<IQelRectangles, 4>>(CLSID_Utility_QelRectangles),
    Case<Slots<DIQelRunningObjectTable, 1>>(CLSID_Utility_QelRunningObjectTable),
    Case<Slots<DIQelScreenCapture, 2>>(CLSID_Utility_QelScreenCapture),
    Case<Slots<DIQelScriptLog, 12>>(CLSID_Utility_QelScriptLog),
    Case<Slots<DIQelWindowStateEventsBridge, 2>>(CLSID_Utility_QelWindowStateEventsBridge),
    Case<Slots<DIQelLibrarianResource, 12>>(CLSID_Librarian_QelLibrarianResource),
    Case<Slots<DIQelLibrarianResourceEventsBridge, 2>>(CLSID_Librarian_QelLibrarianResourceEventsBridge),
    Case<Slots<DIQelLibrarianResourceLocationState, 4>>(CLSID_Librarian_QelLibrarianResourceLocationState),
    Case<Slots<DIQelLibrarianSortableResourceTitle, 4>>(CLSID_Librarian_QelLibrarianSortableResourceTitle),
    Case<Slots<DIQelLibrarianLocation, 15>>(CLSID_Librarian_QelLibrarianLocation),
    Case<Slots<DIQelLibrarianLocationEventsBridge, 2>>(CLSID_Librarian_QelLibrarianLocationEventsBridge),
    Case<Slots<DIQelLibrarianVolume, 7>>(CLSID_Librarian_QelLibrarianVolume),
    Case<Slots<DIQelLibrarianVolumeEventsBridge, 2>>(CLSID_Librarian_QelLibrarianVolumeEventsBridge),
    Case<Slots<DIQelLibrarianVolumes, 6>, Slots<IQelLibrarianVolumes, 7>, HasParentOps, HasApplicationOps>(
        CLSID_Librarian_QelLibrarianVolumes),
    Case<Slots<DIQelLibrarianInformation, 20>, Slots<DIQelLibrarianInformation2, 21>>(
        CLSID_Librarian_QelLibrarianInformation),
    Case<Slots<DIQelLibrarianKeyValuePair, 4>>(CLSID_Librarian_QelLibrarianKeyValuePair),
    Case<Slots<DIQelLibrarianKeyValuePairs, 5>>(CLSID_Librarian_QelLibrarianKeyValuePairs),
};

// Every id a placeholder might wrongly answer.
std::vector<InterfaceId> EveryKnownId() {
  // These shared ids come first, then the answered ids of all rows, so each placeholder is also
  // tried with the interfaces of the others. An id that several rows answer appears more than
  // once, which just repeats a check.
  std::vector<InterfaceId> ids = {IID_IQelHasParent, IID_IQelHasParentInit, IID_IQelHasOwner,
                                  IID_IQelHasOwnerInit, IID_IQelHasApplication,
                                  IID_IQelHasApplicationInit, IID_IQelAdvise, IID_IQelCycleChild,
                                  IID_IQelServiceProvider, IID_IQelStrings, IID_DIQelStrings};
  for (const PlaceholderCase& c : kPlaceholders)
    ids.insert(ids.end(), c.answered.begin(), c.answered.end());
  return ids;
}

bool ContainsId(const std::vector<InterfaceId>& ids, InterfaceId id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

TEST(Placeholders, AnswerTheirInterfacesAndNotProvidedEverywhere) {
  const std::vector<InterfaceId> everyId = EveryKnownId();
  for (const PlaceholderCase& c : kPlaceholders) {
    SCOPED_TRACE(c.progId);
    // The test owns the object and deletes it at the end of the round. Pointers obtained through
    // QueryInterface are borrowed from it and are not released.
    std::unique_ptr<IUnknown> object(CreateObjectByName(GetClassRegistry(), c.progId));
    ASSERT_NE(object, nullptr);
    IUnknown* self = object.get();

    for (InterfaceId id : c.answered) {
      void* answer = nullptr;
      EXPECT_EQ(self->QueryInterface(id, &answer), S_OK) << id;
      ASSERT_NE(answer, nullptr) << id;
    }
    for (InterfaceId id : c.answeredNull) {
      // Starting from marker proves that the null was written by QueryInterface and was not there
      // before.
      void* answer = &marker;
      EXPECT_EQ(self->QueryInterface(id, &answer), S_OK) << id;
      EXPECT_EQ(answer, nullptr) << id;
    }
    for (InterfaceId id : everyId) {
      if (ContainsId(c.answered, id) || ContainsId(c.answeredNull, id)) continue;
      // A refused query has to clear the out pointer, whereas an operation that is not provided
      // has to leave it as it was.
      void* answer = &marker;
      EXPECT_EQ(self->QueryInterface(id, &answer), E_NOINTERFACE) << id;
      EXPECT_EQ(answer, nullptr) << id;
    }
    // An id with the right text at another address is another id.
    const std::string copy = c.answered.front();
    void* answer = &marker;
    EXPECT_EQ(self->QueryInterface(copy.c_str(), &answer), E_NOINTERFACE);

    // This comes after the answered ids have each given a non-null pointer, which the link
    // operations count on, since they call straight through the result of InterfaceCast.
    c.callEveryOperation(self);
  }
}

TEST(Placeholders, EveryInterfaceIsTheSameObject) {
  std::unique_ptr<IUnknown> point(CreateObjectByName(GetClassRegistry(), "Utility.QelPoint"));
  ASSERT_NE(point, nullptr);
  DIQelPoint* script = InterfaceCast<DIQelPoint>(point.get());
  IQelPoint* engine = InterfaceCast<IQelPoint>(point.get());
  ASSERT_NE(script, nullptr);
  ASSERT_NE(engine, nullptr);
  // COM identity is judged by the IUnknown pointer, so going back to it from either interface must
  // lead to the pointer the object was created with.
  EXPECT_EQ(InterfaceCast<IUnknown>(static_cast<IUnknown*>(script)), point.get());
  EXPECT_EQ(InterfaceCast<IUnknown>(static_cast<IUnknown*>(engine)), point.get());
  EXPECT_EQ(InterfaceCast<IQelStrings>(point.get()), nullptr);
}

TEST(Placeholders, OptionsAdviseIsReachedButNotProvided) {
  std::unique_ptr<IUnknown> options(CreateObjectByName(GetClassRegistry(), "Utility.QelOptions"));
  ASSERT_NE(options, nullptr);
  void* parent = &marker;
  // The two queries differ in kind: the parent link reports success without a pointer, while
  // IQelAdvise below gives a real one. A caller finds out that advising is refused by making the
  // call.
  EXPECT_EQ(options->QueryInterface(IID_IQelHasParent, &parent), S_OK);
  EXPECT_EQ(parent, nullptr);
  IQelAdvise* advise = InterfaceCast<IQelAdvise>(options.get());
  ASSERT_NE(advise, nullptr);
  std::uint32_t cookie = 5;
  EXPECT_EQ(advise->Advise(IID_IUnknown, options.get(), &cookie), E_NOTPROVIDED);
  EXPECT_EQ(cookie, 5u);
}

// Every call would flood the log at error level: the notice is a debug line.
TEST(Placeholders, NoteTheCallOnlyInTheDebugLog) {
  std::unique_ptr<IUnknown> point(CreateObjectByName(GetClassRegistry(), "Utility.QelPoint"));
  ASSERT_NE(point, nullptr);
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  // Sets the global log level, makes one call and answers the captured text. The quiet level has
  // to be tried first, so that its text cannot contain the line the debug call writes.
  auto logged = [&](int level) {
    g_logLevel = level;
    EXPECT_EQ(InterfaceCast<IQelPoint>(point.get())->Call(SlotTag<5>{}, nullptr), E_NOTPROVIDED);
    return log.text();
  };
  const std::string errorsOnly = logged(1);
  const std::string debug = logged(3);
  EXPECT_EQ(errorsOnly, "");
  // The notice ends in the slot number, here the 5 of SlotTag<5>.
  EXPECT_NE(debug.find("***  PORT: Utility.QelPoint:5"), std::string::npos) << debug;
}

TEST(Placeholders, AreAllRegistered) {
  const std::vector<std::string> registered = RegisteredProgIds(GetClassRegistry());
  // These Utility classes are registered too but have no row in the table, so they are added by
  // hand.
  std::vector<std::string> expected = {CLSID_Utility_QelStrings, CLSID_Utility_QelBaggage,
                                       CLSID_Utility_QelMetadata};
  for (const PlaceholderCase& c : kPlaceholders) {
    // rfind from position 0 can match at the very start alone, which makes this a prefix test. It
    // leaves out the Librarian rows.
    if (std::string(c.progId).rfind("Utility.", 0) == 0) expected.push_back(c.progId);
  }
  for (const std::string& progId : expected)
    EXPECT_TRUE(std::find(registered.begin(), registered.end(), progId) != registered.end())
        << progId;
  // The table covers every placeholder the Utility component has.
  const auto utility = std::count_if(registered.begin(), registered.end(), [](const std::string& p) {
    return p.rfind("Utility.", 0) == 0;
  });
  // The loop above shows that the expected names are registered, and equal counts then rule out a
  // registered Utility name that is missing from the table, as long as neither list repeats one. A
  // new Utility class therefore needs a row, or an entry beside the three at the top.
  EXPECT_EQ(static_cast<size_t>(utility), expected.size());
}

}  // namespace
