// The frames of the page bridge: how a page in the web process and the
// program call each other over one Unix stream socket. Both ends use this
// codec (the web-process extension compiles it in); it knows nothing of
// JavaScript or of the host's objects.
//
// A frame is a 20-byte header and a payload, all little-endian:
//
//   offset | size | meaning
//   -------+------+-------------------------------------------------------
//        0 |    4 | length of the payload that follows (at most 64 MiB)
//        4 |    4 | id: the sender's number of a request; a reply repeats it
//        8 |    4 | nestedIn: the other side's request this one is served
//          |      | inside, 0 when none
//       12 |    4 | pageId: the web page (WebKit's page id) it concerns
//       16 |    1 | kind: 1 request, 2 reply, 3 error reply, 4 notice
//       17 |    1 | op (below)
//       18 |    2 | 0
//
// The payload is a sequence of values, each a tag byte and its body:
//
//   tag | value       | body
//   ----+-------------+----------------------------------------------------
//     0 | undefined   | none
//     1 | null        | none
//     2 | false       | none
//     3 | true        | none
//     4 | number      | f64
//     5 | string      | u32 byte count, UTF-8 bytes (valid UTF-8 only)
//     6 | string list | u32 count, that many strings as tag 5's body
//     7 | host object | u64 handle, u32 class index
//     8 | page object | u64 handle, u8 kind (0 object, 1 function, 2 array)
//     9 | list        | u32 count, that many values (nested at most 16 deep)
//
// Counts are checked against the bytes left before anything is allocated;
// a payload with bytes left over after its last value is refused.
//
// Operations and their payloads (a reply holds one value; an error reply a
// message string and a line number):
//
//   page -> program                       program -> page
//   1 HELLO (token)                       16 INSTALL_CLASSES (index, name,
//   2 PAGE_READY (uri)                       method count, {name, arity}...,
//   3 INVOKE (host, name, args...)           property count, {name, writable}...)
//   4 GET (host, name)                    17 SET_WINDOW (name, value)
//   5 SET (host, name, value)             18 CALL (path, args...) or
//   6 RELEASE notice (host, count)           CALL (page object, method, args...)
//   7 CONSOLE notice (level, message,     19 GET_PAGE (page object, key); handle
//     source, line)                          0 is the window
//                                         20 INDEX (page object, index)
//                                         21 EVAL (source, name)
//                                         22 RELEASE_PAGE notice (page object)
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace web::bridge {

inline constexpr std::size_t kHeaderSize = 20;
inline constexpr std::uint32_t kMaxPayload = 64u << 20;
inline constexpr unsigned kMaxListDepth = 16;
// The host objects one page may hold at once.
inline constexpr std::size_t kMaxHandles = 1'000'000;

// A frame or value the codec refuses; the message names the fault.
class ProtocolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Kind : std::uint8_t { Request = 1, Reply = 2, ErrorReply = 3, Notice = 4 };

enum class Op : std::uint8_t {
  Hello = 1,
  PageReady = 2,
  Invoke = 3,
  Get = 4,
  Set = 5,
  Release = 6,
  Console = 7,
  InstallClasses = 16,
  SetWindow = 17,
  Call = 18,
  GetPage = 19,
  Index = 20,
  Eval = 21,
  ReleasePage = 22,
};

// Ops the page sends; the others are the program's.
bool isPageOp(Op op);
const char* opName(Op op);

struct Header {
  std::uint32_t length = 0;
  std::uint32_t id = 0;
  std::uint32_t nestedIn = 0;
  std::uint32_t pageId = 0;
  Kind kind = Kind::Request;
  Op op = Op::Hello;
};

enum class Tag : std::uint8_t {
  Undefined = 0,
  Null = 1,
  False = 2,
  True = 3,
  Number = 4,
  String = 5,
  StringList = 6,
  HostObject = 7,
  PageObject = 8,
  List = 9,
};

enum class PageObjectKind : std::uint8_t { Object = 0, Function = 1, Array = 2 };

struct Value {
  Tag tag = Tag::Undefined;
  double number = 0;
  std::string text;
  std::vector<std::string> strings;
  std::uint64_t handle = 0;
  std::uint32_t classIndex = 0;
  PageObjectKind objectKind = PageObjectKind::Object;
  std::vector<Value> items;

  static Value undefined() { return {}; }
  static Value null();
  static Value boolean(bool value);
  static Value makeNumber(double value);
  static Value string(std::string text);
  static Value stringList(std::vector<std::string> strings);
  static Value hostObject(std::uint64_t handle, std::uint32_t classIndex);
  static Value pageObject(std::uint64_t handle, PageObjectKind kind);
  static Value list(std::vector<Value> items);

  bool isString() const { return tag == Tag::String; }
  bool isNumber() const { return tag == Tag::Number; }
  // True for null and undefined.
  bool isNothing() const { return tag == Tag::Undefined || tag == Tag::Null; }
};

struct Frame {
  Header header;
  std::vector<Value> values;
};

// Reads a header from its 20 bytes. Refuses an unknown kind or op, a
// non-zero reserved field and a payload length over kMaxPayload.
Header decodeHeader(std::span<const std::uint8_t, kHeaderSize> bytes);
// Reads the values of a payload; refuses anything the tables above do not
// allow, and bytes left over.
std::vector<Value> decodePayload(std::span<const std::uint8_t> payload);
// The whole frame; `header.length` is set from the payload. Refuses a
// payload over kMaxPayload, a list nested too deep and text that is not
// UTF-8.
std::string encodeFrame(const Header& header, std::span<const Value> values);

bool isValidUtf8(std::string_view text);

}  // namespace web::bridge
