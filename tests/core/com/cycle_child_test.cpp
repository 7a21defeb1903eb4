#include <gtest/gtest.h>

#include <memory>

#include "core/com/class_registry.h"
#include "test_components.h"

namespace {

using Agent = CQelCycleChildAgentObject<CQelTestFeature>;

void* const kUntouched = reinterpret_cast<void*>(0x1);

TEST(CycleChild, TheAgentIsMadeOnceOnFirstRequest) {
  std::unique_ptr<IUnknown> object(CreateObjectByName(GetClassRegistry(), kTestFeatureProgId));
  IQelCycleChild* child = InterfaceCast<IQelCycleChild>(object.get());
  ASSERT_NE(child, nullptr);

  void* first = nullptr;
  ASSERT_EQ(child->GetAgent(IID_IQelCycleChildAgent, &first), S_OK);
  ASSERT_NE(first, nullptr);
  std::unique_ptr<IQelCycleChildAgent> agent(static_cast<IQelCycleChildAgent*>(first));

  void* second = kUntouched;
  EXPECT_EQ(child->GetAgent(IID_IQelCycleChildAgent, &second), S_OK);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(child->GetAgent(IID_IQelCycleChildAgent, nullptr), E_FAIL);
}

TEST(CycleChild, AnEmptyIdHandsTheAgentOutAsUnknown) {
  CQelTestFeature child;
  void* answer = nullptr;
  ASSERT_EQ(child.GetAgent("", &answer), S_OK);
  ASSERT_NE(answer, nullptr);
  std::unique_ptr<IUnknown> agent(static_cast<IUnknown*>(answer));
  EXPECT_NE(InterfaceCast<IQelCycleChildAgent>(agent.get()), nullptr);
}

TEST(CycleChild, AnAgentThatCannotBeHandedOutIsNotKept) {
  CQelTestFeature child;
  void* answer = kUntouched;
  // The agent answers no such interface: failure, and no agent is lost.
  EXPECT_EQ(child.GetAgent(IID_IQelTestCounter, &answer), E_FAIL);
  EXPECT_EQ(answer, nullptr);
  // Asked for IQelCycleChild the agent answers null with S_OK.
  EXPECT_EQ(child.GetAgent(IID_IQelCycleChild, &answer), S_OK);
  EXPECT_EQ(answer, nullptr);
  // So the next request still gets one.
  ASSERT_EQ(child.GetAgent(IID_IQelCycleChildAgent, &answer), S_OK);
  ASSERT_NE(answer, nullptr);
  delete static_cast<IQelCycleChildAgent*>(answer);
}

TEST(CycleChildAgent, AnswersItsOwnInterfaces) {
  CQelTestFeature child;
  Agent agent(&child);
  void* answer = kUntouched;
  HRESULT hr = agent.QueryInterface(IID_IUnknown, &answer);
  EXPECT_EQ(hr, S_OK);
  EXPECT_EQ(answer, static_cast<IUnknown*>(&agent));
  EXPECT_EQ(agent.QueryInterface(IID_IQelCycleChildAgent, &answer), S_OK);
  EXPECT_EQ(answer, static_cast<IQelCycleChildAgent*>(&agent));
  answer = kUntouched;
  EXPECT_EQ(agent.QueryInterface(IID_IQelCycleChild, &answer), S_OK);
  EXPECT_EQ(answer, nullptr);
  answer = kUntouched;
  EXPECT_EQ(agent.QueryInterface(IID_IQelHasParent, &answer), E_NOINTERFACE);
  EXPECT_EQ(answer, nullptr);
}

TEST(CycleChildAgent, HandsOutTheChildAndSetsItsParentEachTime) {
  CQelTestCounter parentA, parentB;
  auto child = std::make_unique<CQelTestFeature>();
  void* raw = nullptr;
  ASSERT_EQ(child->GetAgent(IID_IQelCycleChildAgent, &raw), S_OK);
  std::unique_ptr<IQelCycleChildAgent> agent(static_cast<IQelCycleChildAgent*>(raw));

  void* handed = nullptr;
  ASSERT_EQ(agent->GetChild(&parentA, IID_IUnknown, &handed), S_OK);
  EXPECT_EQ(handed, static_cast<IUnknown*>(child.get()));
  EXPECT_EQ(child->ParentForTest(), &parentA);
  ASSERT_EQ(agent->GetChild(&parentB, IID_IQelCycleChild, &handed), S_OK);
  EXPECT_EQ(handed, static_cast<IQelCycleChild*>(child.get()));
  EXPECT_EQ(child->ParentForTest(), &parentB);

  try {
    agent->GetChild(&parentA, IID_IUnknown, nullptr);
    ADD_FAILURE() << "no throw";
  } catch (long thrown) {
    EXPECT_EQ(thrown, E_POINTER);
  }
}

TEST(CycleChildAgent, OutlivingItsChildIsSafe) {
  CQelTestCounter parent;
  auto child = std::make_unique<CQelTestFeature>();
  void* raw = nullptr;
  ASSERT_EQ(child->GetAgent(IID_IQelCycleChildAgent, &raw), S_OK);
  std::unique_ptr<IQelCycleChildAgent> agent(static_cast<IQelCycleChildAgent*>(raw));
  child.reset();
  void* handed = kUntouched;
  EXPECT_EQ(agent->GetChild(&parent, IID_IUnknown, &handed), E_UNEXPECTED);
  EXPECT_EQ(handed, nullptr);
}

TEST(CycleChildAgent, DestroyingTheAgentLeavesTheChild) {
  auto child = std::make_unique<CQelTestFeature>();
  void* raw = nullptr;
  ASSERT_EQ(child->GetAgent(IID_IQelCycleChildAgent, &raw), S_OK);
  delete static_cast<IQelCycleChildAgent*>(raw);
  // The child lives on, and still hands out no second agent.
  void* again = kUntouched;
  EXPECT_EQ(child->GetAgent(IID_IQelCycleChildAgent, &again), S_OK);
  EXPECT_EQ(again, nullptr);
}

}  // namespace
