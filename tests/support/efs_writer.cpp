/*
 * Builds a volume image in two stages: the chained calls only fill in header fields and a tree of
 * nodes in memory, and build() turns these into bytes. Paths go through folderNode, which makes
 * missing folders on the way, so a folder need not be added before its files. Entries keep the
 * order in which they were added. build() changes no member, so it can be called again after more
 * entries are added.
 */
#include "support/efs_writer.h"

#include <stdexcept>

namespace vestamar::test {
namespace {

// Turns each char into one UTF-16 unit without decoding UTF-8, so only ASCII names come out as the
// same text.
std::u16string widen(std::string_view s) { return std::u16string(s.begin(), s.end()); }

}  // namespace

EfsWriter& EfsWriter::headerBlob(std::vector<std::uint8_t> blob) {
  blob_ = std::move(blob);
  return *this;
}

EfsWriter& EfsWriter::signature(std::string_view fourCharacters) {
  signature_ = std::string(fourCharacters);
  return *this;
}

EfsWriter& EfsWriter::version(std::uint32_t version) {
  version_ = version;
  return *this;
}

// The reference points into a children vector, and adding a sibling to that vector may move the
// node. Callers use it at once and don't keep it.
EfsWriter::Node& EfsWriter::folderNode(std::string_view path) {
  Node* node = &root_;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::u16string name = widen(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Leading, doubled and trailing slashes give empty parts, so "/a//b/" reaches the same node as
    // "a/b".
    if (name.empty()) continue;
    Node* next = nullptr;
    // Only folders match: a file called "a" doesn't stop a folder "a" from being created beside
    // it.
    for (Node& child : node->children)
      if (child.isFolder && child.name == name) next = &child;
    if (!next) {
      node->children.push_back(Node{name, true, {}, {}});
      next = &node->children.back();
    }
    node = next;
  }
  return *node;
}

EfsWriter& EfsWriter::file(std::string_view path, std::vector<std::uint8_t> data) {
  // A length of 0 marks a folder, so a file always has bytes.
  if (data.empty()) throw std::invalid_argument("an EFS file entry needs at least one byte");
  // For "a/b/c.dat" the last slash is at 3, so the parent is "a/b" and the name "c.dat". Without a
  // slash the parent path is empty and folderNode returns the root. A name added twice gives two
  // entries.
  size_t slash = path.rfind('/');
  Node& parent = folderNode(slash == std::string_view::npos ? std::string_view() : path.substr(0, slash));
  parent.children.push_back(
      Node{widen(slash == std::string_view::npos ? path : path.substr(slash + 1)), false, std::move(data), {}});
  return *this;
}

EfsWriter& EfsWriter::file(std::string_view path, std::string_view text) {
  return file(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

EfsWriter& EfsWriter::folder(std::string_view path) {
  folderNode(path);
  return *this;
}

EfsWriter& EfsWriter::rawFile(std::u16string_view nameUnits, std::vector<std::uint8_t> data) {
  if (data.empty()) throw std::invalid_argument("an EFS file entry needs at least one byte");
  root_.children.push_back(Node{std::u16string(nameUnits), false, std::move(data), {}});
  return *this;
}

// Writes the count, then the records of all the nodes, then their contents in the same order.
// Offsets aren't known while the records are written, so each one is a slot filled in by the
// second loop. A folder's content is another such list, which makes the layout depth-first; an
// empty folder still gets a list, with count 0.
void EfsWriter::writeList(ByteWriter& w, const std::vector<Node>& nodes) const {
  w.u32(static_cast<std::uint32_t>(nodes.size()));
  std::vector<ByteWriter::Slot> offsets;
  for (const Node& node : nodes) {
    offsets.push_back(w.slot64());
    w.u64(node.isFolder ? 0 : node.data.size());
    w.fixedName16(node.name, nameWidth_);
  }
  for (size_t i = 0; i < nodes.size(); ++i) {
    w.patchHere(offsets[i]);
    if (nodes[i].isFolder)
      writeList(w, nodes[i].children);
    else
      w.bytes(nodes[i].data);
  }
}

std::vector<std::uint8_t> EfsWriter::build() const {
  ByteWriter w;
  writeEfsHeader(w, nameWidth_, blob_, signature_, version_);
  writeList(w, root_.children);
  return w.take();
}

// The fixed fields take 4 + 4 + 12 + 8 + 4 = 32 bytes before the blob and 16 + 4 = 20 after it, so
// with an empty blob the top list starts at byte 52.
void writeEfsHeader(ByteWriter& w, std::uint32_t nameWidth, const std::vector<std::uint8_t>& blob,
                    std::string_view signature, std::uint32_t version) {
  w.tag(signature).u32(version).zeros(12).u64(blob.size()).zeros(4).bytes(blob).zeros(16).u32(nameWidth);
}

void writeEfsEntry(ByteWriter& w, std::uint64_t offset, std::uint64_t length, std::u16string_view name,
                   std::uint32_t nameWidth) {
  w.u64(offset).u64(length).fixedName16(name, nameWidth);
}

}  // namespace vestamar::test
