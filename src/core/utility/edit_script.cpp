#include "core/utility/edit_script.h"

#include <cstddef>

namespace {

using Index = std::ptrdiff_t;

// Collects runs: between two common runs the removed and the added units of
// the recursion's pieces are summed, so a change reads as one removal then
// one addition, however the bisection split it.
class RunWriter {
 public:
  explicit RunWriter(std::vector<EditRun>& runs) : runs_(runs) {}
  void Common(Index n) {
    if (n <= 0) return;
    Flush();
    if (!runs_.empty() && runs_.back().kind == kEditCommon) {
      runs_.back().count += static_cast<std::uint32_t>(n);
    } else {
      runs_.push_back({kEditCommon, static_cast<std::uint32_t>(n)});
    }
  }
  void Removed(Index n) { removed_ += n; }
  void Added(Index n) { added_ += n; }
  void Flush() {
    if (removed_ > 0) runs_.push_back({kEditFirstOnly, static_cast<std::uint32_t>(removed_)});
    if (added_ > 0) runs_.push_back({kEditSecondOnly, static_cast<std::uint32_t>(added_)});
    removed_ = added_ = 0;
  }

 private:
  std::vector<EditRun>& runs_;
  Index removed_ = 0;
  Index added_ = 0;
};

struct Snake {
  Index x0, y0, x1, y1;  // the diagonal from (x0, y0) to (x1, y1)
};

class Differ {
 public:
  Differ(std::u16string_view a, std::u16string_view b, RunWriter& out)
      : a_(a), b_(b), out_(out) {
    // Diagonals -max-1 .. max+1 of the largest sub-problem, the whole pair.
    const Index max = (static_cast<Index>(a.size() + b.size()) + 1) / 2 + 1;
    offset_ = max;
    forward_.assign(static_cast<std::size_t>(2 * max + 1), 0);
    backward_.assign(static_cast<std::size_t>(2 * max + 1), 0);
  }

  void Diff(Index aLo, Index aHi, Index bLo, Index bHi) {
    Index prefix = 0;
    while (aLo + prefix < aHi && bLo + prefix < bHi && a_[aLo + prefix] == b_[bLo + prefix]) ++prefix;
    out_.Common(prefix);
    aLo += prefix;
    bLo += prefix;
    Index suffix = 0;
    while (aLo < aHi - suffix && bLo < bHi - suffix && a_[aHi - 1 - suffix] == b_[bHi - 1 - suffix]) ++suffix;
    aHi -= suffix;
    bHi -= suffix;

    if (aLo == aHi) {
      out_.Added(bHi - bLo);
    } else if (bLo == bHi) {
      out_.Removed(aHi - aLo);
    } else {
      // Both sides are non-empty and differ at both ends, so the script
      // needs at least two edits and each half of the bisection at least
      // one: both calls below are strictly smaller problems.
      Snake s{};
      if (MiddleSnake(aLo, aHi, bLo, bHi, s)) {
        Diff(aLo, s.x0, bLo, s.y0);
        out_.Common(s.x1 - s.x0);
        Diff(s.x1, aHi, s.y1, bHi);
      } else {
        out_.Removed(aHi - aLo);
        out_.Added(bHi - bLo);
      }
    }
    out_.Common(suffix);
  }

 private:
  Index& F(Index k) { return forward_[static_cast<std::size_t>(k + offset_)]; }
  Index& B(Index k) { return backward_[static_cast<std::size_t>(k + offset_)]; }

  // Forward paths run on diagonals k = x - y from (0, 0); backward paths on
  // diagonals of the reversed texts from (n, m). The paths that meet first
  // hold the middle snake of a shortest script.
  bool MiddleSnake(Index aLo, Index aHi, Index bLo, Index bHi, Snake& snake) {
    const Index n = aHi - aLo;
    const Index m = bHi - bLo;
    const Index delta = n - m;
    const bool odd = (delta & 1) != 0;
    const Index maxD = (n + m + 1) / 2;
    F(1) = 0;
    B(1) = 0;
    for (Index d = 0; d <= maxD; ++d) {
      for (Index k = -d; k <= d; k += 2) {
        Index x = (k == -d || (k != d && F(k - 1) < F(k + 1))) ? F(k + 1) : F(k - 1) + 1;
        Index y = x - k;
        const Index x0 = x, y0 = y;
        while (x < n && y < m && a_[aLo + x] == b_[bLo + y]) ++x, ++y;
        F(k) = x;
        const Index back = delta - k;
        if (odd && back >= -(d - 1) && back <= d - 1 && x + B(back) >= n) {
          snake = {aLo + x0, bLo + y0, aLo + x, bLo + y};
          return true;
        }
      }
      for (Index k = -d; k <= d; k += 2) {
        Index x = (k == -d || (k != d && B(k - 1) < B(k + 1))) ? B(k + 1) : B(k - 1) + 1;
        Index y = x - k;
        const Index x0 = x, y0 = y;
        while (x < n && y < m && a_[aHi - 1 - x] == b_[bHi - 1 - y]) ++x, ++y;
        B(k) = x;
        const Index front = delta - k;
        if (!odd && front >= -d && front <= d && x + F(front) >= n) {
          snake = {aHi - x, bHi - y, aHi - x0, bHi - y0};
          return true;
        }
      }
    }
    // Two paths always meet by d = ceil((n + m) / 2); this answer only keeps
    // the recursion finite should that ever fail.
    return false;
  }

  std::u16string_view a_;
  std::u16string_view b_;
  RunWriter& out_;
  Index offset_ = 0;
  std::vector<Index> forward_;
  std::vector<Index> backward_;
};

}  // namespace

std::vector<EditRun> MakeEditScript(std::u16string_view first, std::u16string_view second) {
  std::vector<EditRun> runs;
  RunWriter writer(runs);
  Differ differ(first, second, writer);
  differ.Diff(0, static_cast<Index>(first.size()), 0, static_cast<Index>(second.size()));
  writer.Flush();
  return runs;
}
