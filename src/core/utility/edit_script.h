// The shortest edit script between two texts of 16-bit units, as runs of
// one kind each. Text ranges use it to carry a position from a saved piece
// of text into the piece found again in a changed article.
//
// Myers' O(ND) difference in its linear-space form: the common prefix and
// suffix are split off, then the middle snake of the two texts is found by
// searching from both ends at once, and the parts before and after it are
// solved the same way. Time O((N + M) D) for D differences, memory O(N + M),
// with no limit on D.
//
//   MakeEditScript(u"abcd", u"axcd") == {{1, 1}, {2, 1}, {3, 1}, {1, 2}}
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

enum EditRunKind : std::int32_t {
  kEditCommon = 1,      // units in both texts
  kEditFirstOnly = 2,   // units of the first text only (deleted)
  kEditSecondOnly = 3,  // units of the second text only (inserted)
};

struct EditRun {
  EditRunKind kind;
  std::uint32_t count;
  bool operator==(const EditRun&) const = default;
};

// The runs of a minimal edit script from `first` to `second`, in text order;
// adjacent runs of one kind are merged and no run is empty. Where a change
// both removes and adds units, the removed units come first. Two empty
// texts give no runs.
std::vector<EditRun> MakeEditScript(std::u16string_view first, std::u16string_view second);
