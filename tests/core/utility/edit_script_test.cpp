#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/utility/edit_script.h"

namespace {

// The longest common subsequence by the plain quadratic table.
std::size_t LcsByTable(const std::u16string& a, const std::u16string& b) {
  std::vector<std::vector<std::uint32_t>> t(a.size() + 1, std::vector<std::uint32_t>(b.size() + 1, 0));
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      t[i][j] = a[i - 1] == b[j - 1] ? t[i - 1][j - 1] + 1 : std::max(t[i - 1][j], t[i][j - 1]);
    }
  }
  return t[a.size()][b.size()];
}

// Applies the script to `a`, checking that common runs really are common;
// answers the text it builds, or "<bad>" when the script does not fit.
std::u16string ApplyScript(const std::u16string& a, const std::u16string& b, const std::vector<EditRun>& runs) {
  std::u16string out;
  std::size_t i = 0, j = 0;
  for (const EditRun& r : runs) {
    switch (r.kind) {
      case kEditCommon:
        if (i + r.count > a.size() || j + r.count > b.size() || a.compare(i, r.count, b, j, r.count) != 0) {
          return u"<bad>";
        }
        out.append(a, i, r.count);
        i += r.count;
        j += r.count;
        break;
      case kEditFirstOnly:
        if (i + r.count > a.size()) return u"<bad>";
        i += r.count;
        break;
      case kEditSecondOnly:
        if (j + r.count > b.size()) return u"<bad>";
        out.append(b, j, r.count);
        j += r.count;
        break;
    }
  }
  if (i != a.size() || j != b.size()) return u"<bad>";
  return out;
}

std::size_t CommonUnits(const std::vector<EditRun>& runs) {
  std::size_t n = 0;
  for (const EditRun& r : runs) {
    if (r.kind == kEditCommon) n += r.count;
  }
  return n;
}

// No empty runs, no two neighbours of one kind, and a change is a removal
// then an addition (never an addition followed by a removal).
void ExpectMerged(const std::vector<EditRun>& runs) {
  for (std::size_t k = 0; k < runs.size(); ++k) {
    EXPECT_GT(runs[k].count, 0u);
    if (k > 0) {
      EXPECT_NE(runs[k - 1].kind, runs[k].kind) << "runs " << k - 1 << " and " << k;
      EXPECT_FALSE(runs[k - 1].kind == kEditSecondOnly && runs[k].kind == kEditFirstOnly) << "run " << k;
    }
  }
}

TEST(MakeEditScript, SmallPairs) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    std::vector<EditRun> runs;
  };
  const Case cases[] = {
      {u"", u"", {}},
      {u"abc", u"", {{kEditFirstOnly, 3}}},
      {u"", u"abc", {{kEditSecondOnly, 3}}},
      {u"abc", u"abc", {{kEditCommon, 3}}},
      {u"abcd", u"axcd", {{kEditCommon, 1}, {kEditFirstOnly, 1}, {kEditSecondOnly, 1}, {kEditCommon, 2}}},
      {u"abc", u"xyz", {{kEditFirstOnly, 3}, {kEditSecondOnly, 3}}},
      {u"abc", u"abxc", {{kEditCommon, 2}, {kEditSecondOnly, 1}, {kEditCommon, 1}}},
      {u"xabc", u"abc", {{kEditFirstOnly, 1}, {kEditCommon, 3}}},
      {u"abc", u"abcx", {{kEditCommon, 3}, {kEditSecondOnly, 1}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.runs, MakeEditScript(c.a, c.b)) << std::u16string(c.a).size() << "/" << std::u16string(c.b).size();
  }
}

// Random pairs over small alphabets (so that many units repeat), one text
// often an edited copy of the other: the script is as short as the quadratic
// table says, rebuilds the second text, and its runs are merged.
TEST(MakeEditScript, RandomPairsAgreeWithQuadraticTable) {
  std::mt19937 random(20261214);
  for (int round = 0; round < 3000; ++round) {
    const int alphabet = 1 + static_cast<int>(random() % 5);
    auto unit = [&] { return static_cast<char16_t>(u'a' + random() % alphabet); };
    std::u16string a, b;
    const std::size_t na = random() % 40;
    for (std::size_t i = 0; i < na; ++i) a.push_back(unit());
    if (round % 2 == 0) {
      b = a;
      const int edits = static_cast<int>(random() % 6);
      for (int e = 0; e < edits; ++e) {
        const std::size_t at = b.empty() ? 0 : random() % (b.size() + 1);
        switch (random() % 3) {
          case 0: b.insert(at, 1 + random() % 3, unit()); break;
          case 1: if (at < b.size()) b.erase(at, 1 + random() % 3); break;
          default: if (at < b.size()) b[at] = unit(); break;
        }
      }
    } else {
      const std::size_t nb = random() % 40;
      for (std::size_t i = 0; i < nb; ++i) b.push_back(unit());
    }
    const std::vector<EditRun> runs = MakeEditScript(a, b);
    ASSERT_EQ(LcsByTable(a, b), CommonUnits(runs)) << "round " << round;
    ASSERT_EQ(b, ApplyScript(a, b, runs)) << "round " << round;
    ExpectMerged(runs);
  }
}

// Half a million units a side with a few scattered changes: a quadratic
// table would need a quarter of a trillion cells; the bisection keeps two
// arrays of about N + M entries and finishes at once.
TEST(MakeEditScript, LongPairWithFewDifferencesRunsInLinearSpace) {
  std::mt19937 random(7);
  std::u16string a(500000, u'a');
  for (char16_t& c : a) c = static_cast<char16_t>(u'a' + random() % 26);
  std::u16string b = a;
  b.insert(1000, u"INSERTED");
  b.erase(250000, 5);
  b[400000] = u'#';
  b += u"tail";
  const std::vector<EditRun> runs = MakeEditScript(a, b);
  EXPECT_EQ(b, ApplyScript(a, b, runs));
  EXPECT_EQ(a.size() - 5 - 1, CommonUnits(runs));
  ExpectMerged(runs);
}

}  // namespace
