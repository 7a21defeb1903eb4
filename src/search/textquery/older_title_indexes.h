// A title's older indexes as the text query operands read them: its book
// index's flag byte and languages, and look-ups in its word, Bible word,
// phrase and reference indexes. Most of those indexes find nothing on this
// platform (their look-ups and hit lists are not provided), so the operands
// evaluate to nothing found through them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "search/textquery/title_seams.h"

namespace indexes {
class CBkIndex;
}

namespace KardoRes {

class COlderTitleIndexes : public ITextQueryIndexes {
 public:
  // The book index is borrowed and outlives this object.
  explicit COlderTitleIndexes(indexes::CBkIndex& book) : book_(book) {}

  uint8_t GetIndexFlags() const override;
  std::vector<uint16_t> GetLanguages() const override;
  std::unique_ptr<WordHitReader> FindWord(const CLString& word) override;
  std::unique_ptr<VerseHitReader> FindBibleWord(const CLString& word) override;
  std::unique_ptr<WordHitReader> FindKey(const CLString& key) override;
  std::unique_ptr<WordHitReader> FindReference(const refs::CExtRef& reference) override;
  void WalkWordKeys(bool bible, int languageId, char16_t first,
                    const std::function<bool(const CLString& key)>& visit) override;

 private:
  indexes::CBkIndex& book_;
};

}  // namespace KardoRes
