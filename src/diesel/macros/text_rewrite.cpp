#include "diesel/macros/text_rewrite.h"

#include <algorithm>
#include <string>

namespace Diesel {
namespace {

using Size = unicode::ustring::size_type;

bool Contains(const unicode::ustring& text, const unicode::ustring& part) {
  return std::search(text.begin(), text.end(), part.begin(), part.end()) != text.end();
}

void ReplaceInOnePass(unicode::ustring& text, const unicode::ustring& old, const unicode::ustring& replacement) {
  std::u16string result;
  const char16_t* next = text.begin();
  for (;;) {
    const char16_t* found = std::search(next, text.end(), old.begin(), old.end());
    result.append(next, found);
    if (found == text.end()) break;
    result.append(replacement.begin(), replacement.end());
    next = found + old.size();
  }
  text.assign(result.data(), result.data() + result.size());
}

}  // namespace

bool ReplaceAllOccurrences(unicode::ustring& text, const unicode::ustring& old, const unicode::ustring& replacement,
                           uint64_t workLimit) {
  if (old.empty()) return true;
  if (Contains(replacement, old)) {
    ReplaceInOnePass(text, old, replacement);
    return true;
  }
  // done holds the rewritten text up to the scan point and never contains
  // old; pending holds the rest in reverse, so a replacement is pushed back
  // in front of it. The first time done ends with old, that is the first
  // occurrence in the whole current text.
  const Size oldSize = old.size();
  std::u16string done;
  std::u16string pending(text.begin(), text.end());
  std::reverse(pending.begin(), pending.end());
  const uint64_t limit = uint64_t{text.size()} * (1 + oldSize + replacement.size()) + workLimit;
  for (uint64_t scanned = 0; !pending.empty(); ++scanned) {
    if (scanned > limit) return false;
    done.push_back(pending.back());
    pending.pop_back();
    if (done.size() >= oldSize && done.back() == old.end()[-1] &&
        std::equal(old.begin(), old.end(), done.end() - oldSize)) {
      done.resize(done.size() - oldSize);
      pending.append(replacement.begin(), replacement.end());
      std::reverse(pending.end() - replacement.size(), pending.end());
    }
  }
  text.assign(done.data(), done.data() + done.size());
  return true;
}

void TranslateUnits(unicode::ustring& text, const unicode::ustring& from, const unicode::ustring& to) {
  const Size pairs = std::min(from.size(), to.size());
  char16_t* units = text.data();
  if (!units) return;
  for (Size k = 0; k < pairs; ++k) {
    // A one-unit replacement can never form a new occurrence of another
    // unit, so replacing each occurrence once is the whole rewriting.
    std::replace(units, units + text.size(), from.begin()[k], to.begin()[k]);
  }
}

}  // namespace Diesel
