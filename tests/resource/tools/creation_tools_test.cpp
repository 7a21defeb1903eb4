/*
 * Drives the resource creation tools through their COM interfaces and checks the codes they
 * answer. A table gives a class, one of its interfaces and the expected answers, and the first
 * test makes each object by prog id, asks it for the interface through CallThrough and lets
 * CallEverySlot run the operations. The second test checks which events interface each class
 * answers. The last one calls the compiler directly and looks at the trace its stop operation
 * writes.
 */
#include "resource/tools/resource_creation_tools.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "resource/slot_calls.h"
#include "resource/stream_trace.h"
#include "resource/tools/hot_spot_graphic.h"

namespace {

using resource_test::CallEverySlot;
using resource_test::StreamTrace;

constexpr HRESULT X = E_NOTPROVIDED;

// One row of the fixed results: the class, one of its interfaces, and the
// answers of that interface's operations in order.
struct ToolCase {
  const char* progId;
  const char* interfaceName;
  // Hides the interface type: CallThrough has the same signature for each interface, so rows of
  // different interfaces fit in one array. The QueryInterface result comes back through `asked`,
  // apart from the operations' answers.
  std::vector<HRESULT> (*call)(IUnknown* object, void* argument, HRESULT* asked);
  // Compared as a whole vector, so a differing number of operations fails just as a wrong code
  // does.
  std::vector<HRESULT> answers;
};

template <class Interface>
std::vector<HRESULT> CallThrough(IUnknown* object, void* argument, HRESULT* asked) {
  void* found = nullptr;
  *asked = object->QueryInterface(InterfaceIdOf<Interface>, &found);
  // A refused interface gives an empty vector, which matches no row, since each row lists at least
  // two answers.
  if (found == nullptr) return {};
  // The void pointer must be cast to the very interface that was asked for; with several bases
  // another type could point at the wrong subobject.
  return CallEverySlot(static_cast<Interface*>(found), argument);
}

const ToolCase kToolCases[] = {
    {CLSID_KardoRes_QelKardoHotSpotGraphic, "twin", CallThrough<DIQelKardoHotSpotGraphic>, {X, X, X, S_OK}},
    {CLSID_KardoRes_QelKardoHotSpotGraphicHotSpots, "twin", CallThrough<DIQelKardoHotSpotGraphicHotSpots>, {X, X, X}},
    {CLSID_KardoRes_QelKardoHotSpotGraphicHotSpot, "twin", CallThrough<DIQelKardoHotSpotGraphicHotSpot>, {S_FALSE, X}},
    {CLSID_KardoRes_QelKardoResourceCompiler, "twin", CallThrough<DIQelKardoResourceCompiler>,
     {S_OK, S_OK, S_FALSE, S_OK, S_OK, S_OK, S_FALSE}},
    {CLSID_KardoRes_QelKardoResourceCompiler, "events", CallThrough<IQelKardoResourceCreationEvents>, {S_OK, X, X}},
    {CLSID_KardoRes_QelKardoResourceCreator, "twin", CallThrough<DIQelResourceCreator>, {X, X, X, X, X, X, X}},
    {CLSID_KardoRes_QelKardoResourceCreator, "events", CallThrough<IQelResourceCreationEvents>, {X, X, X}},
    {CLSID_KardoRes_QelKardoResourceIndexer, "twin", CallThrough<DIQelKardoResourceIndexer>, {X, X, X, X, X}},
    {CLSID_KardoRes_QelKardoResourceIndexer, "events", CallThrough<IQelKardoResourceCreationEvents>, {X, X, X}},
    {CLSID_KardoRes_QelKardoResourceCreationManager, "twin", CallThrough<DIQelKardoResourceCreationManager>,
     {X, X, X, X, X, X, X, X}},
    {CLSID_KardoRes_QelKardoResourceCreationEventsBridge, "twin",
     CallThrough<DIQelKardoResourceCreationEventsBridge>, {S_FALSE, X}},
};

TEST(ResourceTools, EveryOperationAnswersItsFixedResultWithoutTouchingItsArgument) {
  for (const ToolCase& c : kToolCases) {
    SCOPED_TRACE(std::string(c.progId) + " " + c.interfaceName);
    // The unique_ptr deletes the object through IUnknown; the pointers that QueryInterface hands
    // out are not released here.
    const std::unique_ptr<IUnknown> object(CreateObjectByName(GetClassRegistry(), c.progId));
    ASSERT_NE(object, nullptr);
    std::string argument = "untouched";
    // Starts as a failure, so the S_OK expected below must have been written by the call.
    HRESULT asked = E_FAIL;
    EXPECT_EQ(c.call(object.get(), &argument, &asked), c.answers);
    EXPECT_EQ(asked, S_OK);
    EXPECT_EQ(argument, "untouched");
    // Again with no argument at all: nothing reads it.
    EXPECT_EQ(c.call(object.get(), nullptr, &asked), c.answers);
  }
}

TEST(ResourceTools, EventsInterfacesAreTheirClassesOwn) {
  // The compiler and the indexer share one events interface; the creator has
  // the other.
  struct Case {
    const char* progId;
    bool kardoEvents;
    bool creatorEvents;
  };
  const Case cases[] = {
      {CLSID_KardoRes_QelKardoResourceCompiler, true, false},
      {CLSID_KardoRes_QelKardoResourceIndexer, true, false},
      {CLSID_KardoRes_QelKardoResourceCreator, false, true},
      {CLSID_KardoRes_QelKardoResourceCreationManager, false, false},
      {CLSID_KardoRes_QelKardoHotSpotGraphic, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progId);
    const std::unique_ptr<IUnknown> object(CreateObjectByName(GetClassRegistry(), c.progId));
    ASSERT_NE(object, nullptr);
    // Preset to a non-null pointer, so a null after a refused request shows that QueryInterface
    // cleared it.
    void* out = object.get();
    EXPECT_EQ(object->QueryInterface(IID_IQelKardoResourceCreationEvents, &out), c.kardoEvents ? S_OK : E_NOINTERFACE);
    EXPECT_EQ(out != nullptr, c.kardoEvents);
    out = object.get();
    EXPECT_EQ(object->QueryInterface(IID_IQelResourceCreationEvents, &out), c.creatorEvents ? S_OK : E_NOINTERFACE);
    EXPECT_EQ(out != nullptr, c.creatorEvents);
    EXPECT_EQ(object->QueryInterface(IID_IUnknown, &out), S_OK);
    // Asking for IUnknown has to give back the same pointer the object was created with, which is
    // how COM compares identity.
    EXPECT_EQ(out, object.get());
    // Another tool's twin is not answered.
    out = object.get();
    EXPECT_EQ(object->QueryInterface(IID_DIQelKardoHotSpotGraphicHotSpots, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
  }
}

TEST(ResourceTools, CompilerStopTracesOnlyWithTheSwitchOn) {
  KardoRes::CQelKardoResourceCompiler compiler;
  std::ostringstream address;
  address << static_cast<const void*>(&compiler);
  // One compiler serves both rounds, so the switch has to take effect per call and not when the
  // object is made.
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "switch on" : "switch off");
    std::string written;
    HRESULT stopped = E_FAIL;
    {
      StreamTrace trace(on);
      stopped = static_cast<DIQelKardoResourceCompiler&>(compiler).Call(SlotTag<6>{}, nullptr);
      // Read while the trace object still exists; the expectations run after it is gone.
      written = trace.text();
    }
    EXPECT_EQ(stopped, S_OK);
    if (on) {
      // Searched for within the text, so other output may surround the line; with the switch off
      // nothing at all may be written.
      EXPECT_NE(written.find("( Stop ) ResourceCompiler Stopping compile " + address.str() + ".\n"), std::string::npos)
          << written;
    } else {
      EXPECT_EQ(written, "");
    }
  }
}

}  // namespace
