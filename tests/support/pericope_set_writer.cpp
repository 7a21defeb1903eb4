/*
 * Writes pericopes in two binary forms, tables of titles and references and a search tree over the
 * references, and packs them with a small XML document into one data type file. The tree is built
 * in memory from sorted leaves upwards, then written from the root down, each child offset being
 * patched in when its node's place is known. Both forms number a pericope by its position in the
 * caller's list: the tables are in that order and the leaf keys store that number.
 */
#include "support/pericope_set_writer.h"

#include <algorithm>
#include <memory>
#include <numeric>

#include "core/unicode/utf8.h"
#include "support/byte_writer.h"
#include "support/data_type_file_writer.h"
#include "support/data_type_manager_double.h"
#include "support/xml_text.h"

namespace vestamar::test {

namespace {

// An unreadable reference counts as a default span instead of failing, so it still gets a place in
// the order.
DottedSpan Span(const std::u16string& reference) {
  auto span = ParseDottedReference(reference);
  return span ? *span : DottedSpan{};
}

// The index is the pericope's place in the caller's list and travels with the text through the
// sort.
struct Key {
  std::u16string text;
  std::uint32_t index = 0;
};

// An internal node holds two keys for each child, the child's first and last, and one bound for
// each child; a leaf holds its own keys and no bounds.
struct Node {
  bool leaf = true;
  std::vector<Key> keys;  // all keys, edges included
  std::vector<std::unique_ptr<Node>> children;
  std::vector<std::u16string> bounds;
  Key first, last, endsLast;  // of the whole subtree
};

// Needs at least one key, since it reads the front and back.
std::unique_ptr<Node> Leaf(std::vector<Key> keys) {
  auto node = std::make_unique<Node>();
  node->keys = std::move(keys);
  node->first = node->keys.front();
  node->last = node->keys.back();
  // The key that ends last need not be the last in order: one covering 1 to 9 sorts before one
  // covering 2 to 3, yet ends after it.
  node->endsLast = *std::max_element(node->keys.begin(), node->keys.end(),
                                     [](const Key& a, const Key& b) { return Span(a.text).end < Span(b.text).end; });
  return node;
}

// Joins at least one child: leaves a to d and e to h give the keys a, d, e, h. The children are
// moved in last, because the edges and bounds are read from them first.
std::unique_ptr<Node> Internal(std::vector<std::unique_ptr<Node>> children) {
  auto node = std::make_unique<Node>();
  node->leaf = false;
  for (const auto& child : children) {
    node->keys.push_back(child->first);
    node->keys.push_back(child->last);
    node->bounds.push_back(child->endsLast.text);
  }
  node->first = children.front()->first;
  node->last = children.back()->last;
  node->endsLast = children.front()->endsLast;
  for (const auto& child : children)
    if (Span(node->endsLast.text).end < Span(child->endsLast.text).end) node->endsLast = child->endsLast;
  node->children = std::move(children);
  return node;
}

// Good for one tree, as Write hands its buffer away. count_ must be set before Write, because the
// indexPastCount switch writes it, and the switches must outlive the writer, which holds only a
// reference.
class TreeWriter {
 public:
  explicit TreeWriter(const ReferenceTreeSwitches& switches) : switches_(switches) {}

  std::vector<std::uint8_t> Write(const Node& root) {
    // The output opens with the root's offset, which points just behind that slot.
    const auto rootSlot = out_.slot32();
    out_.patch(rootSlot, out_.size());
    WriteNode(root, true, true);
    return out_.take();
  }

 private:
  // Writes a node as key count, leaf flag, child offsets, keys and bounds, then its children depth
  // first. Offsets count from the start of the output.
  void WriteNode(const Node& node, bool root, bool firstLeaf) {
    const std::size_t at = out_.size();
    const std::size_t n = node.keys.size();
    out_.u8(static_cast<std::uint8_t>(n)).u8(node.leaf ? 1 : 0);
    std::vector<ByteWriter::Slot> slots;
    for (std::size_t i = 0; i < node.children.size(); ++i) slots.push_back(out_.slot32());
    for (std::size_t i = 0; i < n; ++i) {
      const bool edge = i == 0 || i + 1 == n;
      // Below the root the first and last key texts are left out, since the parent's keys already
      // include them. A leaf of a, b, c under the root writes only the text of b, but still all
      // three indexes.
      if (root || !edge) out_.varString(unicode::Utf8(node.keys[i].text));
      if (node.leaf) {
        // firstLeaf stays true only along the leftmost path, so a single key in the whole tree
        // gets the wrong index.
        const bool broken = switches_.indexPastCount && firstLeaf && i == 0;
        out_.varint(broken ? count_ : node.keys[i].index);
      }
    }
    for (const auto& bound : node.bounds) out_.varString(unicode::Utf8(bound));
    for (std::size_t i = 0; i < node.children.size(); ++i) {
      // The child starts at the current end of the output. Where several switches hit the same
      // child the later test wins: with two children, cyclicChild overrides zeroChildOffset. The
      // child is written in any case.
      std::uint64_t offset = out_.size();
      if (root && i == 1 && switches_.zeroChildOffset) offset = 0;
      if (root && i + 1 == node.children.size() && switches_.cyclicChild) offset = at;
      if (root && i == 0 && switches_.childPastEntry) offset = 0x7FFFFFF0;
      out_.patch(slots[i], offset);
      WriteNode(*node.children[i], false, firstLeaf && i == 0);
    }
  }

 public:
  std::uint32_t count_ = 0;

 private:
  const ReferenceTreeSwitches& switches_;
  ByteWriter out_;
};

}  // namespace

std::vector<std::uint8_t> pericopeCompiledData(const std::vector<PericopeFixture>& pericopes,
                                               const CompiledDataSwitches& switches) {
  const auto count = static_cast<std::uint32_t>(pericopes.size());
  ByteWriter out;
  out.u32(1).u32(0).u32(count);
  // The slots are reserved in this order, titles before references, whatever the order in which
  // the tables are written later.
  const auto titleTable = out.slot32(), titlePool = out.slot32(), referenceTable = out.slot32(),
             referencePool = out.slot32();
  const auto writeTexts = [&](ByteWriter::Slot tableSlot, ByteWriter::Slot poolSlot, bool titles) {
    std::vector<std::uint32_t> offsets;
    std::uint32_t units = 0;
    for (const auto& pericope : pericopes) {
      offsets.push_back(units);
      // Offsets count UTF-16 units from the start of the pool, not bytes, with one more for the
      // closing zero: "AB" and "C" start at 0 and 3.
      units += static_cast<std::uint32_t>((titles ? pericope.title : pericope.reference).size()) + 1;
    }
    out.patchHere(tableSlot);
    for (std::size_t i = 0; i < offsets.size(); ++i) {
      const bool broken = titles && i == 0 && switches.titleOffsetPastData;
      out.u32(broken ? 0x40000000u : offsets[i]);
    }
    out.patchHere(poolSlot);
    for (std::size_t i = 0; i < pericopes.size(); ++i) {
      const bool open = titles && switches.lastTitleUnterminated && i + 1 == pericopes.size();
      out.utf16(titles ? pericopes[i].title : pericopes[i].reference, !open);
    }
  };
  writeTexts(referenceTable, referencePool, false);
  writeTexts(titleTable, titlePool, true);  // the titles last, so an open title ends the data
  // Must follow both writeTexts calls: it needs the final size and replaces the offset that the
  // first call patched in.
  if (switches.tableOffsetPastData) out.patch(referenceTable, out.size() + 16);
  return out.take();
}

std::vector<std::uint8_t> pericopeReferenceTree(const std::vector<PericopeFixture>& pericopes, unsigned fanOut,
                                                const ReferenceTreeSwitches& switches) {
  std::vector<Key> keys;
  for (std::size_t i = 0; i < pericopes.size(); ++i)
    keys.push_back(Key{pericopes[i].reference, static_cast<std::uint32_t>(i)});
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    const DottedSpan x = Span(a.text), y = Span(b.text);
    return x.start != y.start ? x.start < y.start : x.end < y.end;
  });
  // The key count is one byte and a node has two keys for each child: 127 children give 254, while
  // 128 would give 256 and wrap to 0. With a fan-out of 1 no level would shrink and the loop below
  // would never end.
  fanOut = std::clamp(fanOut, 2u, 127u);
  std::vector<std::unique_ptr<Node>> level;
  // Ten pericopes at a fan-out of 4 make leaves of 4, 4 and 2, then one root over the three.
  for (std::size_t i = 0; i < keys.size(); i += fanOut)
    level.push_back(Leaf(std::vector<Key>(keys.begin() + i, keys.begin() + std::min(keys.size(), i + fanOut))));
  // No pericopes still give a tree, a root leaf without keys; it is made directly because Leaf
  // needs a key.
  if (level.empty()) level.push_back(std::make_unique<Node>());
  while (level.size() > 1) {
    std::vector<std::unique_ptr<Node>> up;
    for (std::size_t i = 0; i < level.size(); i += fanOut) {
      std::vector<std::unique_ptr<Node>> group;
      for (std::size_t j = i; j < std::min(level.size(), i + fanOut); ++j) group.push_back(std::move(level[j]));
      up.push_back(Internal(std::move(group)));
    }
    level = std::move(up);
  }
  TreeWriter writer(switches);
  writer.count_ = static_cast<std::uint32_t>(pericopes.size());
  return writer.Write(*level.front());
}

// Each switch drops the XML element and its entry together, so an override counts only while its
// part is switched on. An empty override means generated data, so an empty entry cannot be asked
// for this way.
std::vector<std::uint8_t> writePericopeSetFile(const std::vector<PericopeFixture>& pericopes,
                                               const PericopeSetFileOptions& options) {
  std::string document =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<qel-pericope-set category=\"PericopeSets\" name=\"" +
      xmlEscaped(options.name) + "\" guid=\"" + xmlEscaped(options.guid) + "\"><metadata>";
  if (options.withDataTypeElement) document += "<data-type name=\"" + xmlEscaped(options.dataType) + "\"/>";
  for (const auto& [language, title] : options.titles)
    document += "<title xml:lang=\"" + language + "\" sort-as=\"" +
                (options.sortAs.empty() ? xmlEscaped(title) + " sort" : xmlEscaped(options.sortAs)) + "\">" +
                xmlEscaped(title) + "</title>";
  document += "</metadata>";
  if (options.withCompiledData) document += "<compiled-data path=\"compiled.dat\"/>";
  if (options.withReferenceIndex) document += "<reference-index path=\"refindex.dat\"/>";
  document += "<pericopes path=\"pericopes.xml\"/></qel-pericope-set>";

  const auto asText = [](const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); };
  std::vector<DataFileEntry> entries{{"main.xml", document}, {"pericopes.xml", "<pericopes/>"}};
  if (options.withCompiledData)
    entries.push_back(
        {"compiled.dat", asText(options.compiledOverride.empty() ? pericopeCompiledData(pericopes, options.compiled)
                                                                 : options.compiledOverride)});
  if (options.withReferenceIndex)
    entries.push_back({"refindex.dat", asText(options.treeOverride.empty()
                                                  ? pericopeReferenceTree(pericopes, options.fanOut, options.tree)
                                                  : options.treeOverride)});
  return writeDataTypeFile("<dtf ref=\"main.xml\"/>", entries);
}

}  // namespace vestamar::test
