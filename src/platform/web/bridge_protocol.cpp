/*
 * Turns frames into bytes and back, keeping no state between calls. Encoding appends the values
 * behind 20 blank bytes and fills those in once the payload length is known. Decoding takes two
 * calls: decodeHeader() checks the header and gives the payload length, and decodePayload() then
 * needs exactly that many bytes, which a Reader walks from front to back. Whatever the format does
 * not allow is thrown as ProtocolError, so a caller never gets half a result.
 */
#include "platform/web/bridge_protocol.h"

#include <bit>
#include <cstring>

namespace web::bridge {
namespace {

// Built byte by byte, so neither alignment nor the machine's byte order matters: 2c 01 00 00 gives
// 300. Each byte is widened before its shift, as a plain int could overflow at 24.
std::uint32_t readU32(const std::uint8_t* bytes) {
  return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
         std::uint32_t(bytes[3]) << 24;
}

std::uint64_t readU64(const std::uint8_t* bytes) {
  return std::uint64_t(readU32(bytes)) | std::uint64_t(readU32(bytes + 4)) << 32;
}

void putU32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(value >> shift & 0xff));
}

void putU64(std::string& out, std::uint64_t value) {
  // The low half goes first, as readU64() expects.
  putU32(out, static_cast<std::uint32_t>(value));
  putU32(out, static_cast<std::uint32_t>(value >> 32));
}

// decodeHeader() refuses what this does not list, so a new Op needs its number inside these
// ranges.
bool knownOp(std::uint8_t op) { return (op >= 1 && op <= 7) || (op >= 16 && op <= 22); }

// Reads values from a payload; every read is checked against what is left.
class Reader {
 public:
  // Borrows the bytes, which must outlive the reader. at_ only moves forward and never passes
  // their end.
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool atEnd() const { return at_ == bytes_.size(); }

  // Reads one value, calling itself for the items of a list; depth is the number of lists around
  // it. The layouts mirror putValue(), so a change to one needs the same change in the other.
  Value value(unsigned depth) {
    const auto tag = static_cast<Tag>(take(1)[0]);
    switch (tag) {
      case Tag::Undefined:
        return Value::undefined();
      case Tag::Null:
        return Value::null();
      case Tag::False:
        return Value::boolean(false);
      case Tag::True:
        return Value::boolean(true);
      case Tag::Number: {
        // The bits are reinterpreted, not converted, so fractions and infinities arrive as they
        // were sent.
        const std::uint64_t bits = readU64(take(8));
        return Value::makeNumber(std::bit_cast<double>(bits));
      }
      case Tag::String:
        return Value::string(string());
      case Tag::StringList: {
        // Each string takes at least its 4-byte count.
        const std::uint32_t count = countOf(4);
        std::vector<std::string> strings;
        strings.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) strings.push_back(string());
        return Value::stringList(std::move(strings));
      }
      case Tag::HostObject: {
        // Taken in a statement of its own: the order in which arguments are evaluated is not
        // fixed, and the handle comes before the class index.
        const std::uint64_t handle = readU64(take(8));
        return Value::hostObject(handle, readU32(take(4)));
      }
      case Tag::PageObject: {
        const std::uint64_t handle = readU64(take(8));
        const std::uint8_t kind = take(1)[0];
        if (kind > 2) throw ProtocolError("page object of unknown kind " + std::to_string(kind));
        return Value::pageObject(handle, static_cast<PageObjectKind>(kind));
      }
      case Tag::List: {
        // The outermost list has depth 0, so 16 nested lists pass and a 17th is refused, even an
        // empty one. This also bounds the recursion.
        if (depth >= kMaxListDepth) throw ProtocolError("lists nested deeper than " + std::to_string(kMaxListDepth));
        const std::uint32_t count = countOf(1);
        std::vector<Value> items;
        items.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) items.push_back(value(depth + 1));
        return Value::list(std::move(items));
      }
    }
    // Reached by a tag byte that names no enumerator, since the switch has no default.
    throw ProtocolError("value of unknown tag " + std::to_string(static_cast<unsigned>(tag)));
  }

 private:
  const std::uint8_t* take(std::size_t count) {
    // Compares with what is left instead of adding to at_, a sum that could wrap for a huge count.
    if (count > bytes_.size() - at_) throw ProtocolError("value runs past the end of its frame");
    const std::uint8_t* start = bytes_.data() + at_;
    at_ += count;
    return start;
  }

  // A count of items that take at least `smallest` bytes each: no more than
  // the bytes left can hold.
  std::uint32_t countOf(std::size_t smallest) {
    const std::uint32_t count = readU32(take(4));
    // Dividing avoids a product that could overflow. With 8 bytes left and at least 4 an item, a
    // count of 3 is refused because only 2 fit.
    if (count > (bytes_.size() - at_) / smallest)
      throw ProtocolError("count of " + std::to_string(count) + " items runs past the end of its frame");
    return count;
  }

  std::string string() {
    const std::uint32_t length = readU32(take(4));
    const auto* start = reinterpret_cast<const char*>(take(length));
    std::string text(start, length);
    if (!isValidUtf8(text)) throw ProtocolError("string that is not UTF-8");
    return text;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

void putString(std::string& out, const std::string& text) {
  if (text.size() > kHeaderSize + kMaxPayload - out.size()) throw ProtocolError("frame over 64 MiB");
  if (!isValidUtf8(text)) throw ProtocolError("string that is not UTF-8");
  putU32(out, static_cast<std::uint32_t>(text.size()));
  out += text;
}

void putValue(std::string& out, const Value& value, unsigned depth) {
  // Tested at the start of each value so that an oversized list stops early; the exact limit is
  // checked in encodeFrame().
  if (out.size() > kHeaderSize + kMaxPayload) throw ProtocolError("frame over 64 MiB");
  out.push_back(static_cast<char>(value.tag));
  switch (value.tag) {
    case Tag::Undefined:
    case Tag::Null:
    case Tag::False:
    case Tag::True:
      return;
    case Tag::Number:
      putU64(out, std::bit_cast<std::uint64_t>(value.number));
      return;
    case Tag::String:
      putString(out, value.text);
      return;
    case Tag::StringList:
      putU32(out, static_cast<std::uint32_t>(value.strings.size()));
      for (const std::string& text : value.strings) putString(out, text);
      return;
    case Tag::HostObject:
      putU64(out, value.handle);
      putU32(out, value.classIndex);
      return;
    case Tag::PageObject:
      putU64(out, value.handle);
      out.push_back(static_cast<char>(value.objectKind));
      return;
    case Tag::List:
      // The same limit as in Reader::value(), so that the other end does not refuse a list this
      // end has sent.
      if (depth >= kMaxListDepth) throw ProtocolError("lists nested deeper than " + std::to_string(kMaxListDepth));
      putU32(out, static_cast<std::uint32_t>(value.items.size()));
      for (const Value& item : value.items) putValue(out, item, depth + 1);
      return;
  }
  throw ProtocolError("value of unknown tag");
}

}  // namespace

// Like the factories below, starts from a default Value and sets the tag and just the fields that
// tag uses.
Value Value::null() {
  Value value;
  value.tag = Tag::Null;
  return value;
}

Value Value::boolean(bool truth) {
  Value value;
  // The truth lives in the tag itself; no other field holds it.
  value.tag = truth ? Tag::True : Tag::False;
  return value;
}

Value Value::makeNumber(double number) {
  Value value;
  value.tag = Tag::Number;
  value.number = number;
  return value;
}

Value Value::string(std::string text) {
  Value value;
  value.tag = Tag::String;
  value.text = std::move(text);
  return value;
}

Value Value::stringList(std::vector<std::string> strings) {
  Value value;
  value.tag = Tag::StringList;
  value.strings = std::move(strings);
  return value;
}

Value Value::hostObject(std::uint64_t handle, std::uint32_t classIndex) {
  Value value;
  value.tag = Tag::HostObject;
  value.handle = handle;
  value.classIndex = classIndex;
  return value;
}

Value Value::pageObject(std::uint64_t handle, PageObjectKind kind) {
  Value value;
  value.tag = Tag::PageObject;
  value.handle = handle;
  value.objectKind = kind;
  return value;
}

Value Value::list(std::vector<Value> items) {
  Value value;
  value.tag = Tag::List;
  value.items = std::move(items);
  return value;
}

// Relies on the numbering: Console (7) is the page's, InstallClasses (16) the program's.
bool isPageOp(Op op) { return static_cast<std::uint8_t>(op) < 16; }

const char* opName(Op op) {
  switch (op) {
    case Op::Hello:
      return "HELLO";
    case Op::PageReady:
      return "PAGE_READY";
    case Op::Invoke:
      return "INVOKE";
    case Op::Get:
      return "GET";
    case Op::Set:
      return "SET";
    case Op::Release:
      return "RELEASE";
    case Op::Console:
      return "CONSOLE";
    case Op::InstallClasses:
      return "INSTALL_CLASSES";
    case Op::SetWindow:
      return "SET_WINDOW";
    case Op::Call:
      return "CALL";
    case Op::GetPage:
      return "GET_PAGE";
    case Op::Index:
      return "INDEX";
    case Op::Eval:
      return "EVAL";
    case Op::ReleasePage:
      return "RELEASE_PAGE";
  }
  return "?";
}

// Kind and op stay raw bytes until they are checked, so a returned Header holds only known
// enumerators.
Header decodeHeader(std::span<const std::uint8_t, kHeaderSize> bytes) {
  Header header;
  header.length = readU32(bytes.data());
  header.id = readU32(bytes.data() + 4);
  header.nestedIn = readU32(bytes.data() + 8);
  header.pageId = readU32(bytes.data() + 12);
  const std::uint8_t kind = bytes[16];
  const std::uint8_t op = bytes[17];
  // Refused before the payload is read, so a reader never waits for, or buffers, more than the
  // limit.
  if (header.length > kMaxPayload)
    throw ProtocolError("frame over 64 MiB (" + std::to_string(header.length) + " bytes)");
  if (kind < 1 || kind > 4) throw ProtocolError("frame of unknown kind " + std::to_string(kind));
  if (!knownOp(op)) throw ProtocolError("frame of unknown operation " + std::to_string(op));
  if (bytes[18] != 0 || bytes[19] != 0) throw ProtocolError("frame whose reserved field is not 0");
  header.kind = static_cast<Kind>(kind);
  header.op = static_cast<Op>(op);
  return header;
}

// An empty payload is allowed and gives no values.
std::vector<Value> decodePayload(std::span<const std::uint8_t> payload) {
  if (payload.size() > kMaxPayload) throw ProtocolError("frame over 64 MiB");
  Reader reader(payload);
  std::vector<Value> values;
  while (!reader.atEnd()) values.push_back(reader.value(0));
  return values;
}

// The length in the given header is ignored.
std::string encodeFrame(const Header& header, std::span<const Value> values) {
  std::string out(kHeaderSize, '\0');
  for (const Value& value : values) putValue(out, value, 0);
  const std::size_t length = out.size() - kHeaderSize;
  if (length > kMaxPayload) throw ProtocolError("frame over 64 MiB (" + std::to_string(length) + " bytes)");
  std::string head;
  putU32(head, static_cast<std::uint32_t>(length));
  putU32(head, header.id);
  putU32(head, header.nestedIn);
  putU32(head, header.pageId);
  // Four numbers fill bytes 0 to 15, so kind lands at 16 and op at 17, where decodeHeader() looks;
  // two zeros complete the 20.
  head.push_back(static_cast<char>(header.kind));
  head.push_back(static_cast<char>(header.op));
  head.append(2, '\0');
  std::memcpy(out.data(), head.data(), kHeaderSize);
  return out;
}

// Checks one character a round: the lead byte sets how many bytes follow, and these add six bits
// each. Empty text is valid.
bool isValidUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t i = 0;
  while (i < size) {
    const unsigned char lead = bytes[i];
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t extra = 0;
    std::uint32_t code = 0;
    // 0xc0 and 0xc1 could only start overlong forms, so the two-byte case needs no later check for
    // them.
    if (lead >= 0xc2 && lead <= 0xdf) {
      extra = 1;
      code = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
      extra = 2;
      code = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
      extra = 3;
      code = lead & 0x07;
    } else {
      return false;
    }
    // Refuses a text that ends inside a character before the loop could read past it.
    if (extra > size - i - 1) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      if ((bytes[i + k] & 0xc0) != 0x80) return false;
      // For e2 82 ac the code goes from 0x2 to 0x82 to 0x20ac.
      code = code << 6 | (bytes[i + k] & 0x3f);
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((extra == 2 && code < 0x800) || (extra == 3 && (code < 0x10000 || code > 0x10ffff)) ||
        (code >= 0xd800 && code <= 0xdfff))
      return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace web::bridge
