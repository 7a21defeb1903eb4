/*
 * Packs encoded keys and values into the byte images of two kinds of tree, and encodes terms in
 * the stored forms. Each tree starts with a root offset, followed by its nodes in depth-first
 * order. An interior node reserves an offset slot per child and patches it when that child's first
 * byte is about to be written. Both builders work on index ranges [lo, hi) of the caller's
 * entries, which they hold by reference and take in the order given.
 */
#include "support/btree_writer.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include <unicode/ucnv.h>

#include "core/unicode/utf8.h"
#include "support/byte_writer.h"

namespace vestamar::test {

// The count is in units and has 16 bits, so a term must stay below 65536 units.
Bytes termEncoding0(std::u16string_view term) {
  ByteWriter w;
  w.u16(static_cast<std::uint16_t>(term.size())).utf16(term);
  return w.take();
}

Bytes termEncoding2(std::u16string_view term) {
  std::string utf8;
  {
    // The inner block finishes and destroys the converter before the string it writes into is
    // read.
    StdUtil::UnicodeToUTF8Converter converter(std::back_inserter(utf8));
    for (const char16_t unit : term) converter.putUnit(unit);
    converter.finish();
  }
  ByteWriter w;
  w.varString(utf8);
  return w.take();
}

Bytes termEncoding4(std::u16string_view term) {
  UErrorCode status = U_ZERO_ERROR;
  // An ICU call given a failed status does nothing, so the one check after the conversion also
  // covers a failed open. The unique_ptr closes the converter on the throwing path too.
  std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open("SCSU", &status), &ucnv_close);
  // ICU does not grow the buffer. If this estimate were too small, the status would report an
  // overflow and the function would throw.
  std::string scsu(term.size() * 4 + 16, '\0');
  const int32_t length = ucnv_fromUChars(converter.get(), scsu.data(), static_cast<int32_t>(scsu.size()),
                                         term.data(), static_cast<int32_t>(term.size()), &status);
  if (U_FAILURE(status)) throw std::runtime_error("SCSU encoding failed");
  scsu.resize(static_cast<std::size_t>(length));
  ByteWriter w;
  w.varString(scsu);
  return w.take();
}

Bytes encodeTerm(std::u16string_view term, int encoding) {
  switch (encoding) {
    case 0: return termEncoding0(term);
    case 2: return termEncoding2(term);
    case 4: return termEncoding4(term);
    default: throw std::invalid_argument("no such term encoding");
  }
}

Bytes lookupPathList(const std::vector<Bytes>& paths) {
  ByteWriter w;
  w.varint(static_cast<std::uint32_t>(paths.size()));
  for (const auto& path : paths) w.bytes(path);
  return w.take();
}

namespace {

// Entries a subtree of `height` levels holds at most.
std::size_t capacity(unsigned fanOut, unsigned height) {
  // Height 0 is a leaf. A node of fanOut entries has fanOut + 1 children, so a fan-out of 2 gives
  // 2, then 2 + 3 * 2 = 8, then 2 + 3 * 8 = 26.
  std::size_t c = fanOut;
  for (unsigned h = 0; h < height; ++h) c = fanOut + (fanOut + 1) * c;
  return c;
}

// Writes a tree whose interior nodes hold entries of their own between their children. The paths
// vector must already have one element per entry, because record stores by entry index.
struct BTreeBuilder {
  const std::vector<TreeEntry>& entries;
  unsigned fanOut;
  ByteWriter out;
  std::vector<Bytes> paths;
  std::size_t nodes = 0;

  void node(std::size_t lo, std::size_t hi, const Bytes& path) {
    ++nodes;
    const std::size_t n = hi - lo;
    // The byte after the count is 1 for a leaf and 0 for an interior node. An empty tree becomes a
    // leaf with count 0.
    if (n <= fanOut) {
      out.u8(static_cast<std::uint8_t>(n)).u8(1);
      for (std::size_t i = 0; i < n; ++i) {
        out.bytes(entries[lo + i].key).bytes(entries[lo + i].value);
        record(lo + i, path, i);
      }
      return;
    }
    unsigned height = 1;
    while (capacity(fanOut, height) < n) ++height;
    const std::size_t below = capacity(fanOut, height - 1);
    // Children and the separators between them must hold n: c * below + c - 1 >= n, so c is (n +
    // 1) / (below + 1) rounded up. With fan-out 2 and n = 10, below is 8 and c is 2. The 9 entries
    // left after one separator are shared as 5 and 4: [0, 5), separator 5, [6, 10).
    const std::size_t children = std::max<std::size_t>(2, (n + 1 + below) / (below + 1));
    const std::size_t inChildren = n - (children - 1);
    // Child i gets share(i) entries, separators between them.
    std::size_t at = lo;
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    std::vector<std::size_t> separators;
    for (std::size_t i = 0; i < children; ++i) {
      const std::size_t share = inChildren / children + (i < inChildren % children ? 1 : 0);
      ranges.emplace_back(at, at + share);
      at += share;
      if (i + 1 < children) separators.push_back(at++);
    }
    out.u8(static_cast<std::uint8_t>(separators.size())).u8(0);
    std::vector<ByteWriter::Slot> slots;
    // The slots stand together before the separators, so they are reserved before any child's
    // place is known.
    for (std::size_t i = 0; i < children; ++i) slots.push_back(out.slot32());
    for (std::size_t i = 0; i < separators.size(); ++i) {
      out.bytes(entries[separators[i]].key).bytes(entries[separators[i]].value);
      record(separators[i], path, i);
    }
    for (std::size_t i = 0; i < children; ++i) {
      out.patchHere(slots[i]);
      Bytes childPath = path;
      childPath.push_back(static_cast<std::uint8_t>(i));
      node(ranges[i].first, ranges[i].second, childPath);
    }
  }

  void record(std::size_t entry, const Bytes& path, std::size_t slot) {
    // The first byte counts those after it. Slot 1 of the root's child 0 gives 2, 0, 1; slot 0 of
    // the root itself gives 1, 0.
    Bytes p;
    p.push_back(static_cast<std::uint8_t>(path.size() + 1));
    p.insert(p.end(), path.begin(), path.end());
    p.push_back(static_cast<std::uint8_t>(slot));
    paths[entry] = std::move(p);
  }
};

// Writes a tree whose interior nodes hold no values, only the first, last and cover key of each
// child. A child can therefore leave out its own first and last key, which are written in full
// only at the root.
struct RangeBuilder {
  const std::vector<RangeTreeEntry>& entries;
  unsigned fanOut;
  unsigned maxChildren;
  ByteWriter out;
  std::size_t nodes = 0;

  // The range must not be empty. Among equal ends the earliest entry wins.
  std::size_t coverOf(std::size_t lo, std::size_t hi) const {
    std::size_t best = lo;
    for (std::size_t i = lo + 1; i < hi; ++i)
      if (entries[i].end > entries[best].end) best = i;
    return best;
  }

  void node(std::size_t lo, std::size_t hi, bool root) {
    ++nodes;
    const std::size_t n = hi - lo;
    if (n <= fanOut) {
      out.u8(static_cast<std::uint8_t>(n)).u8(1);
      if (root) out.bytes(entries[lo].key);
      out.bytes(entries[lo].value);
      for (std::size_t i = 1; i + 1 < n; ++i) out.bytes(entries[lo + i].key).bytes(entries[lo + i].value);
      if (root) out.bytes(entries[hi - 1].key);
      out.bytes(entries[hi - 1].value);
      return;
    }
    // Enough children for fanOut entries each, within the limit: fan-out 4 and n = 10 give 3
    // children of 4, 3 and 3. Where the limit cuts the number, the larger children split again.
    const std::size_t children = std::clamp<std::size_t>((n + fanOut - 1) / fanOut, 2, maxChildren);
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    std::size_t at = lo;
    for (std::size_t i = 0; i < children; ++i) {
      const std::size_t share = n / children + (i < n % children ? 1 : 0);
      ranges.emplace_back(at, at + share);
      at += share;
    }
    // Two boundary keys per child: 127 children make 254, which still fits the count byte.
    const std::size_t count = 2 * children;
    out.u8(static_cast<std::uint8_t>(count)).u8(0);
    std::vector<ByteWriter::Slot> slots;
    for (std::size_t i = 0; i < children; ++i) slots.push_back(out.slot32());
    // For the ranges [0, 4), [4, 7), [7, 10) these are 0, 3, 4, 6, 7, 9. Below the root only 3, 4,
    // 6, 7 are written.
    std::vector<std::size_t> keys;
    for (const auto& [first, last] : ranges) {
      keys.push_back(first);
      keys.push_back(last - 1);
    }
    if (root) out.bytes(entries[keys.front()].key);
    for (std::size_t i = 1; i + 1 < count; ++i) out.bytes(entries[keys[i]].key);
    if (root) out.bytes(entries[keys.back()].key);
    for (const auto& [first, last] : ranges) out.bytes(entries[coverOf(first, last)].key);
    for (std::size_t i = 0; i < children; ++i) {
      out.patchHere(slots[i]);
      node(ranges[i].first, ranges[i].second, false);
    }
  }
};

}  // namespace

BTreeImage writeBTree(const std::vector<TreeEntry>& entries, unsigned fanOut) {
  if (fanOut < 1 || fanOut > 255) throw std::invalid_argument("fan-out out of range");
  BTreeBuilder builder{entries, fanOut, {}, std::vector<Bytes>(entries.size()), 0};
  const auto root = builder.out.slot32();
  // The root node follows its offset directly, so the value stored is 4.
  builder.out.patchHere(root);
  builder.node(0, entries.size(), {});
  return {builder.out.take(), std::move(builder.paths), builder.nodes};
}

RangeTreeImage writeRangeBTree(const std::vector<RangeTreeEntry>& entries, unsigned fanOut) {
  // An empty tree is refused because even the smallest leaf reads a first and a last entry.
  if (entries.empty() || fanOut < 1 || fanOut > 255) throw std::invalid_argument("bad range tree");
  RangeBuilder builder{entries, fanOut, std::min(fanOut, 127u), {}, 0};
  // A fan-out of 1 would give a limit of 1, below the lower bound of the clamp, and a single child
  // would be as large as its parent, so the recursion would not end.
  if (builder.maxChildren < 2) builder.maxChildren = 2;
  const auto root = builder.out.slot32();
  builder.out.patchHere(root);
  builder.node(0, entries.size(), true);
  return {builder.out.take(), builder.nodes};
}

}  // namespace vestamar::test
