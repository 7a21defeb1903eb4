#include "core/utility/string_similarity.h"

#include <cstdint>
#include <vector>

#include "core/unicode/wide_text.h"

namespace {

// Inclusive ranges of a and b still to be matched.
struct PendingPair {
  int64_t s1, e1, s2, e2;
};

struct CommonRun {
  int64_t p1 = 0, p2 = 0, length = 0;
};

// The longest run common to a[s1..e1] and b[s2..e2]; the first found wins
// ties. After each run the scan of b goes on behind it.
CommonRun LongestCommonRun(const char16_t* a, const char16_t* b, const PendingPair& pair) {
  CommonRun best;
  for (int64_t i = pair.s1; i <= pair.e1; ++i) {
    int64_t j = pair.s2;
    while (j <= pair.e2) {
      if (a[i] != b[j]) {
        ++j;
        continue;
      }
      int64_t run = 0;
      while (i + run <= pair.e1 && j + run <= pair.e2 && a[i + run] == b[j + run]) ++run;
      if (run > best.length) best = {i, j, run};
      j += run;
    }
  }
  return best;
}

}  // namespace

int StringSimilarity(const char16_t* a, const char16_t* b) {
  const int64_t la = WideStrLen(a);
  const int64_t lb = WideStrLen(b);
  if (la == 0 || lb == 0) return 0;

  int64_t matched = 0;
  std::vector<PendingPair> pending{{0, la - 1, 0, lb - 1}};
  while (!pending.empty()) {
    const PendingPair pair = pending.back();
    pending.pop_back();
    const CommonRun run = LongestCommonRun(a, b, pair);
    if (run.length == 0) continue;
    matched += 2 * run.length;
    if (run.p1 > pair.s1 && run.p2 > pair.s2) pending.push_back({pair.s1, run.p1 - 1, pair.s2, run.p2 - 1});
    if (run.p1 + run.length - 1 < pair.e1 && run.p2 + run.length - 1 < pair.e2)
      pending.push_back({run.p1 + run.length, pair.e1, run.p2 + run.length, pair.e2});
  }
  return static_cast<int>((matched * 100 + (la + lb + 1) / 2) / (la + lb));
}
