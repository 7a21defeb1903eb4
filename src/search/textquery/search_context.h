// What the nodes of a text query need of the search that runs them: the
// evaluation list they pop their operands from, the running switch and
// cancel callback behind ContinueSearch, the count of evaluated operators,
// and the versification of the open title. The title search is one.
#pragma once

#include <atomic>
#include <cstdint>

#include "search/textquery/search_node.h"
#include "search/textquery/title_seams.h"

namespace refs {
class CRef;
class CRefMap;
}  // namespace refs

namespace KardoRes {

class CSearchContext {
 public:
  // Answers true to stop the search.
  using CancelCallback = bool (*)(void* context);

  // Option flags.
  static constexpr uint32_t kExactPhrase = 0x1;
  static constexpr uint32_t kType3AsSpace = 0x2;
  static constexpr uint32_t kExpandByKind = 0x8;
  static constexpr uint32_t kExpandByTitleLanguages = 0x10;
  static constexpr uint32_t kVersesWanted = 0x20;
  static constexpr uint32_t kWordsWanted = 0x40;
  static constexpr uint32_t kClosePhrase = 0x200;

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

  uint32_t GetFlags() const { return flags_; }
  void SetFlags(uint32_t flags) { flags_ = flags; }

  // The open title's older indexes and word steps; null when there are none.
  ITextQueryIndexes* GetIndexes() const { return indexes_; }
  void SetIndexes(ITextQueryIndexes* indexes) { indexes_ = indexes; }
  IArticleWords* GetArticleWords() const { return articleWords_; }
  void SetArticleWords(IArticleWords* words) { articleWords_ = words; }
  // The string classes' operations, LandedTextQueryStrings unless set.
  const ITextQueryStrings& GetStrings() const { return *strings_; }
  void SetStrings(const ITextQueryStrings* strings) {
    strings_ = strings != nullptr ? strings : &LandedTextQueryStrings::Instance();
  }

  // Whether a verse hit lies in the ranges the search is restricted to.
  // No range is set here, so none does.
  virtual bool IsVerseInRanges(const refs::CRef& /*ref*/) const { return false; }

 private:
  CSearchStack evaluationList_;
  std::atomic<bool> running_{false};
  CancelCallback cancelCallback_ = nullptr;
  void* cancelContext_ = nullptr;
  int32_t evaluatedOperators_ = 0;
  const refs::CRefMap* versificationMap_ = nullptr;
  uint32_t flags_ = 0;
  ITextQueryIndexes* indexes_ = nullptr;
  IArticleWords* articleWords_ = nullptr;
  const ITextQueryStrings* strings_ = &LandedTextQueryStrings::Instance();
};

}  // namespace KardoRes
