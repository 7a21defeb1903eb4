// Lifetime agents. A keeper (the library system, for its features) does not
// hold a child directly: it holds the child's agent, a small separate object
// that stands for the child and hands it out, setting its parent each time.
//
//   child = CreateObjectByName(...);                      // by ProgID
//   InterfaceCast<IQelCycleChild>(child)->GetAgent(IID_IQelCycleChildAgent, &agent);
//   agent->GetChild(parent, IID_IUnknown, &object);        // also sets the parent
//
// The keeper owns the agent. Neither object owns the other; whichever is
// destroyed first unhooks itself from the other.
#pragma once

#include <memory>
#include <type_traits>

#include "core/com/check.h"
#include "core/com/component.h"
#include "core/com/method_frame.h"
#include "core/interfaces/component_links.h"

template <class T>
class CQelCycleChildAgentObject;

// Mix-in of the child class T: implements IQelCycleChild.
//
// By default only the first request gets the agent: its keeper owns it.
// A class T that declares `static constexpr bool kAgentOnEveryRequest =
// true` hands the same agent out on every request, as long as it lives;
// its callers keep it once (a keeper that asks again holds what it holds).
template <class T>
class CObjectRootCycleChild : public virtual IQelCycleChild {
 public:
  ~CObjectRootCycleChild() override {
    if (agent_ != nullptr) agent_->ChildDestroyed();
  }

  // The first call makes the agent and hands it out as `iid` (an empty id
  // means IUnknown); every later call succeeds with null, or with the same
  // agent for a class that hands it out on every request. When the agent
  // does not answer `iid` it is dropped again, since no one could own it.
  HRESULT GetAgent(InterfaceId iid, void** out) override {
    if (iid == nullptr || *iid == '\0') iid = IID_IUnknown;
    return MethodFrame([&]() -> HRESULT {
      InitOutPointer(out);
      if constexpr (EveryRequest()) {
        if (agent_ != nullptr) return agent_->QueryInterface(iid, out);
      }
      if (agentIssued_) return S_OK;
      T* child = dynamic_cast<T*>(this);
      CheckArgument(child != nullptr);
      auto agent = std::make_unique<CQelCycleChildAgentObject<T>>(child);
      void* answer = nullptr;
      const HRESULT hr = agent->QueryInterface(iid, &answer);
      ThrowIfFailed(hr);
      if (answer == nullptr) return hr;
      agent_ = agent.release();
      agentIssued_ = true;
      *out = answer;
      return S_OK;
    });
  }

 private:
  friend class CQelCycleChildAgentObject<T>;
  void AgentDestroyed() { agent_ = nullptr; }

  // Asked once T is complete, from GetAgent.
  static constexpr bool EveryRequest() {
    if constexpr (requires { T::kAgentOnEveryRequest; }) {
      return T::kAgentOnEveryRequest;
    } else {
      return false;
    }
  }

  CQelCycleChildAgentObject<T>* agent_ = nullptr;  // not owned
  bool agentIssued_ = false;
};

// The agent of a child of class T.
template <class T>
class CQelCycleChildAgentObject final
    : public Component<CQelCycleChildAgentObject<T>, IQelCycleChildAgent> {
 public:
  // Asked for IQelCycleChild the agent answers a null cast, with S_OK.
  using AnsweredByCast = InterfaceList<IQelCycleChild>;

  explicit CQelCycleChildAgentObject(T* child) : child_(child) {}
  ~CQelCycleChildAgentObject() override {
    if (child_ != nullptr) child_->CObjectRootCycleChild<T>::AgentDestroyed();
  }

  // Hands out the child as `iid` and sets its parent to `parent`.
  // E_UNEXPECTED once the child is gone. No frame: a null out pointer throws
  // E_POINTER to the caller.
  HRESULT GetChild(IUnknown* parent, InterfaceId iid, void** out) override {
    InitOutPointer(out);
    if (child_ == nullptr) return E_UNEXPECTED;
    if (iid == nullptr || *iid == '\0') iid = IID_IUnknown;
    // The pointer handed out must be of the type the caller asked for.
    const HRESULT hr = static_cast<IUnknown*>(child_)->QueryInterface(iid, out);
    if constexpr (std::is_convertible_v<T*, IQelHasParentInit*>) {
      static_cast<IQelHasParentInit*>(child_)->SetParent(parent);
    }
    return hr;
  }

  T* Child() const { return child_; }

 private:
  friend class CObjectRootCycleChild<T>;
  void ChildDestroyed() { child_ = nullptr; }

  T* child_;  // not owned
};

// GetChild of a child that is its own agent (the library system, the system
// cache): hands itself out as `iid` (an empty id means IUnknown) and takes
// `parent` as its parent. No frame: a null out pointer throws E_POINTER.
template <class T>
HRESULT HandOutSelfAsChild(T& child, IUnknown* parent, InterfaceId iid, void** out) {
  InitOutPointer(out);
  if (iid == nullptr || *iid == '\0') iid = IID_IUnknown;
  const HRESULT hr = static_cast<IUnknown*>(&child)->QueryInterface(iid, out);
  static_cast<IQelHasParentInit&>(child).SetParent(parent);
  return hr;
}
