/*
 * Turns a WordLink model into a run of bytes and back. Writer appends keys, tags and values to one
 * string, and Reader walks the bytes in the same order, demanding the exact key and tag at every
 * field, so a Write function and its Read counterpart must change together. Verbs are written in
 * full once, in the default order, and the verb map refers to them by position, so after decoding
 * both lists share the same objects. Reading reports trouble by exception, and
 * DecodeWordLinkDataTypes turns the two kinds it expects into null and a reason.
 */
#include "bridge/wordlink/wordlink_archive.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "core/util/describe_thrown.h"
#include "core/util/op.h"
#include "files/input/mem_file.h"
#include "files/input/read_values.h"
#include "files/io/exceptions.h"

namespace bridge {

namespace {

// These numbers are stored in archives, so an existing one can't change its meaning without making
// old archives unreadable.
enum class Tag : std::uint8_t { kText = 1, kAbsent = 2, kInt32 = 3, kBool = 4, kArray = 5, kMap = 6 };

// The least bytes an item of an array or map takes, for the count check.
constexpr std::size_t kLeastItemBytes = 8;

// ---- Writing

class Writer {
 public:
  void u8(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
  void u32(std::uint32_t value) {
    // The lowest byte goes first: 0x01020304 is written as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8) u8(static_cast<std::uint8_t>(value >> shift));
  }
  void text(std::string_view value) {
    u32(static_cast<std::uint32_t>(value.size()));
    bytes_.append(value);
  }
  // The key "name" with kText takes 9 bytes: a length of 4 in four bytes, the four letters and the
  // tag.
  void field(const char* key, Tag tag) {
    text(key);
    u8(static_cast<std::uint8_t>(tag));
  }
  void textField(const char* key, std::string_view value) {
    field(key, Tag::kText);
    text(value);
  }
  void optionalTextField(const char* key, const std::optional<std::string>& value) {
    if (value) {
      textField(key, *value);
    } else {
      // No value follows this tag, so an absent text stays distinct from an empty one, which has
      // kText and a length of 0.
      field(key, Tag::kAbsent);
    }
  }
  void int32Field(const char* key, std::int32_t value) {
    field(key, Tag::kInt32);
    // The cast keeps the bit pattern, so -1 becomes FF FF FF FF and int32Field() of Reader casts
    // it back to -1.
    u32(static_cast<std::uint32_t>(value));
  }
  void boolField(const char* key, bool value) {
    field(key, Tag::kBool);
    u8(value ? 1 : 0);
  }
  // Moves the buffer out, so this is the last call on a Writer.
  std::string take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

// ReadVerb() expects exactly this order of fields. Whether the verb is enabled is not written.
void WriteVerb(Writer& out, const VWordLinkVerb& verb) {
  const VWordLinkVerb::Fields& fields = verb.fields();
  out.textField("name", fields.name);
  out.optionalTextField("resourceID", fields.resourceID);
  out.textField("title", fields.title);
  out.textField("sortTitle", fields.sortTitle);
  out.int32Field("priority", fields.priority);
  out.optionalTextField("command", fields.command);
  out.int32Field("score", fields.score);
}

void WriteDataType(Writer& out, const VWordLinkDataType& dataType) {
  const VWordLinkDataType::Appearance& appearance = dataType.appearance();
  // One snapshot serves both the verb list and the map, so the positions written below fit the
  // list even if the data type is edited meanwhile. It also keeps alive the IDs that `entries`
  // points to.
  const auto orders = dataType.orders();
  out.textField("name", appearance.name);
  out.textField("title", appearance.title);
  out.textField("sortTitle", appearance.sortTitle);
  out.field("defaultVerbOrder", Tag::kArray);
  out.u32(static_cast<std::uint32_t>(orders->defaultVerbOrder.size()));
  for (const WordLinkVerbRef& verb : orders->defaultVerbOrder) WriteVerb(out, *verb);
  // Only verbs of the default order can be named; the model keeps every
  // resource verb there.
  std::vector<std::pair<const std::string*, std::uint32_t>> entries;
  for (const auto& [id, verb] : orders->verbMap) {
    for (std::size_t i = 0; i < orders->defaultVerbOrder.size(); ++i) {
      // Compares the objects, not their contents. With the default order v0, v1, v2 and "R1"
      // mapped to v2, the entry is "R1" and 2.
      if (orders->defaultVerbOrder[i] == verb) {
        entries.emplace_back(&id, static_cast<std::uint32_t>(i));
        break;
      }
    }
  }
  out.field("verbMap", Tag::kMap);
  // The count goes before the items, and a verb missing from the default order gives no entry;
  // that is why the entries are gathered first instead of writing the size of verbMap.
  out.u32(static_cast<std::uint32_t>(entries.size()));
  for (const auto& [id, index] : entries) {
    out.text(*id);
    out.u32(index);
  }
  out.boolField("isHyperlink", appearance.isHyperlink);
  out.textField("textColor", appearance.textColor);
  out.optionalTextField("hoverAction", appearance.hoverAction);
  out.optionalTextField("overAction", appearance.overAction);
}

// ---- Reading

class Malformed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Bytes that run out surface as an io::Exception from the input layer; bytes that are there but
// don't fit the format surface as Malformed.
class Reader {
 public:
  explicit Reader(std::string_view bytes)
      : file_(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<io::offset_t>(bytes.size())) {}

  bool atEnd() const { return file_.position() == file_.length(); }

  std::uint32_t u32() { return input::ReadValue<std::uint32_t>(file_); }
  std::uint8_t u8() { return input::ReadValue<std::uint8_t>(file_); }

  std::string text() {
    const std::uint32_t size = u32();
    // The length is checked before the string is made, so a damaged length fails here instead of
    // asking for a huge allocation.
    input::CheckItemCount(file_, size, 1);
    std::string value(size, '\0');
    file_.readBytes(value.data(), size);
    return value;
  }

  // A count of items, each at least kLeastItemBytes long.
  std::uint32_t count() {
    const std::uint32_t n = u32();
    // The smallest item is an entry of verbMap: a u32 length for an empty ID and a u32 index, 8
    // bytes. A count of 3 therefore needs at least 24 bytes left.
    input::CheckItemCount(file_, n, kLeastItemBytes);
    return n;
  }

  // Reads the key and tag, which must be these.
  void field(const char* key, Tag tag) {
    if (fieldTag(key) != tag) throw Malformed(std::string("field \"") + key + "\" has the wrong type");
  }
  Tag fieldTag(const char* key) {
    const std::string found = text();
    if (found != key) throw Malformed(std::string("expected the key \"") + key + "\", found \"" + found + "\"");
    // A byte outside the known tags is still a valid value of the enum; it matches none of the
    // tags the callers compare with and so ends as a wrong type.
    return static_cast<Tag>(u8());
  }

  std::string textField(const char* key) {
    field(key, Tag::kText);
    return text();
  }
  std::optional<std::string> optionalTextField(const char* key) {
    const Tag tag = fieldTag(key);
    if (tag == Tag::kAbsent) return std::nullopt;
    if (tag != Tag::kText) throw Malformed(std::string("field \"") + key + "\" has the wrong type");
    return text();
  }
  std::int32_t int32Field(const char* key) {
    field(key, Tag::kInt32);
    return static_cast<std::int32_t>(u32());
  }
  bool boolField(const char* key) {
    field(key, Tag::kBool);
    const std::uint8_t value = u8();
    if (value > 1) throw Malformed(std::string("field \"") + key + "\" is no truth value");
    return value == 1;
  }

 private:
  input::MemFile<util::op::Noop> file_;
};

WordLinkVerbRef ReadVerb(Reader& in) {
  VWordLinkVerb::Fields fields;
  fields.name = in.textField("name");
  fields.resourceID = in.optionalTextField("resourceID");
  fields.title = in.textField("title");
  fields.sortTitle = in.textField("sortTitle");
  fields.priority = in.int32Field("priority");
  fields.command = in.optionalTextField("command");
  fields.score = in.int32Field("score");
  return std::make_shared<VWordLinkVerb>(std::move(fields));
}

WordLinkDataTypeRef ReadDataType(Reader& in, const WordLinkServices& services) {
  VWordLinkDataType::Appearance appearance;
  appearance.name = in.textField("name");
  appearance.title = in.textField("title");
  appearance.sortTitle = in.textField("sortTitle");
  in.field("defaultVerbOrder", Tag::kArray);
  std::vector<WordLinkVerbRef> verbs;
  // The count is read once, in the loop's first part, before the first verb.
  for (std::uint32_t i = 0, n = in.count(); i < n; ++i) verbs.push_back(ReadVerb(in));
  in.field("verbMap", Tag::kMap);
  std::map<std::string, WordLinkVerbRef> verbMap;
  for (std::uint32_t i = 0, n = in.count(); i < n; ++i) {
    std::string id = in.text();
    const std::uint32_t index = in.u32();
    // The index refers to the order in the archive, so it is resolved here, before restore() sorts
    // the verbs.
    if (index >= verbs.size()) throw Malformed("a resource verb of " + appearance.name + " names no verb");
    const WordLinkVerbRef& verb = verbs[index];
    // A verb without a resource ID compares unequal to any text, so it is refused as well.
    if (verb->resourceID() != id) throw Malformed("resource " + id + " of " + appearance.name + " has another's verb");
    // The map gets the same shared verb as the list, not a copy. `id` may be moved from by now, so
    // the message names the data type instead.
    if (!verbMap.emplace(std::move(id), verb).second) throw Malformed("a resource of " + appearance.name + " twice");
  }
  appearance.isHyperlink = in.boolField("isHyperlink");
  appearance.textColor = in.textField("textColor");
  appearance.hoverAction = in.optionalTextField("hoverAction");
  appearance.overAction = in.optionalTextField("overAction");
  return VWordLinkDataType::restore(std::move(appearance), std::move(verbs), std::move(verbMap), services);
}

}  // namespace

std::string EncodeWordLinkDataTypes(const VWordLinkDataTypes& model) {
  Writer out;
  const auto map = model.dataTypeMap();
  out.field("dataTypeMap", Tag::kMap);
  out.u32(static_cast<std::uint32_t>(map->size()));
  for (const auto& [name, dataType] : *map) {
    // The name is written here as the map's key and again inside the data type; decoding checks
    // that the two agree.
    out.text(name);
    WriteDataType(out, *dataType);
  }
  return out.take();
}

std::unique_ptr<VWordLinkDataTypes> DecodeWordLinkDataTypes(std::string_view bytes, const WordLinkServices& services,
                                                            std::string* whyNot) {
  try {
    Reader in(bytes);
    in.field("dataTypeMap", Tag::kMap);
    VWordLinkDataTypes::DataTypeMap map;
    for (std::uint32_t i = 0, n = in.count(); i < n; ++i) {
      std::string name = in.text();
      WordLinkDataTypeRef dataType = ReadDataType(in, services);
      if (dataType->name() != name) throw Malformed("data type " + dataType->name() + " filed as " + name);
      if (!map.emplace(std::move(name), std::move(dataType)).second) throw Malformed("a data type twice");
    }
    // Trailing bytes make the whole archive unusable, even though a complete model has been read.
    if (!in.atEnd()) throw Malformed("bytes after the end");
    return std::make_unique<VWordLinkDataTypes>(services, std::move(map));
  } catch (const Malformed& error) {
    // `whyNot` is set only on failure; on success it keeps what the caller had in it.
    if (whyNot != nullptr) *whyNot = error.what();
  } catch (const io::Exception&) {
    if (whyNot != nullptr) *whyNot = "the archive ends early: " + util::DescribeCurrentException();
  }
  return nullptr;
}

}  // namespace bridge
