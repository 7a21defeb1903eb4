// What the nodes of a text query need of the search that runs them: the
// evaluation list they pop their operands from, the running switch and
// cancel callback behind ContinueSearch, the count of evaluated operators,
// and the versification of the open title. The title search is one.
#pragma once

#include <atomic>
#include <cstdint>

#include "search/textquery/search_node.h"

namespace refs {
class CRefMap;
}

namespace KardoRes {

class CSearchContext {
 public:
  // Answers true to stop the search.
  using CancelCallback = bool (*)(void* context);

  CSearchContext() = default;
  CSearchContext(const CSearchContext&) = delete;
  CSearchContext& operator=(const CSearchContext&) = delete;
  virtual ~CSearchContext() = default;

  // The postfix list under evaluation; operators pop their operands off it.
  CSearchStack& GetEvaluationList() { return evaluationList_; }

  // May be cleared from another thread to stop at the next test.
  void SetRunning(bool running) { running_.store(running, std::memory_order_relaxed); }
  bool IsRunning() const { return running_.load(std::memory_order_relaxed); }

  void SetCancelCallback(CancelCallback callback, void* context) {
    cancelCallback_ = callback;
    cancelContext_ = context;
  }

  // False once the running switch is off or the cancel callback asks to
  // stop.
  bool ContinueSearch() const;

  int32_t GetEvaluatedOperatorCount() const { return evaluatedOperators_; }
  void ResetEvaluatedOperatorCount() { evaluatedOperators_ = 0; }
  void CountEvaluatedOperator() { ++evaluatedOperators_; }

  // The versification that verse hits are numbered in; null when unknown.
  virtual const refs::CRefMap* GetVersificationMap() const { return versificationMap_; }
  void SetVersificationMap(const refs::CRefMap* map) { versificationMap_ = map; }

 private:
  CSearchStack evaluationList_;
  std::atomic<bool> running_{false};
  CancelCallback cancelCallback_ = nullptr;
  void* cancelContext_ = nullptr;
  int32_t evaluatedOperators_ = 0;
  const refs::CRefMap* versificationMap_ = nullptr;
};

}  // namespace KardoRes
