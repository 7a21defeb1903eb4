#include "platform/web/bridge_protocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/byte_writer.h"

namespace bridge_frames_test {

namespace bridge = web::bridge;
using bridge::Value;
using vestamar::test::ByteWriter;
using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

bridge::Header headerOf(const Bytes& bytes) {
  return bridge::decodeHeader(std::span<const std::uint8_t, bridge::kHeaderSize>(bytes.data(), bridge::kHeaderSize));
}

std::vector<Value> payloadOf(const Bytes& frame) {
  return bridge::decodePayload(std::span<const std::uint8_t>(frame).subspan(bridge::kHeaderSize));
}

// A value nested `depth` lists deep around a null.
Value nested(unsigned depth) {
  Value value = Value::null();
  for (unsigned i = 0; i < depth; ++i) value = Value::list({value});
  return value;
}

void expectSame(const Value& a, const Value& b) {
  ASSERT_EQ(a.tag, b.tag);
  if (a.tag == bridge::Tag::Number && std::isnan(a.number)) {
    EXPECT_TRUE(std::isnan(b.number));
  } else {
    EXPECT_EQ(a.number, b.number);
  }
  EXPECT_EQ(a.text, b.text);
  EXPECT_EQ(a.strings, b.strings);
  EXPECT_EQ(a.handle, b.handle);
  EXPECT_EQ(a.classIndex, b.classIndex);
  EXPECT_EQ(a.objectKind, b.objectKind);
  ASSERT_EQ(a.items.size(), b.items.size());
  for (std::size_t i = 0; i < a.items.size(); ++i) expectSame(a.items[i], b.items[i]);
}

TEST(BridgeFrames, EveryKindOfValueComesBackAsItWent) {
  const std::vector<Value> values = {
      Value::undefined(),
      Value::null(),
      Value::boolean(false),
      Value::boolean(true),
      Value::makeNumber(-0.5),
      Value::makeNumber(std::numeric_limits<double>::quiet_NaN()),
      Value::makeNumber(std::numeric_limits<double>::infinity()),
      Value::string(""),
      Value::string("Ὁ λόγος \"quoted\"'); alert(1); //"),
      Value::stringList({"Gen 1:1", "", "Ἰησοῦς"}),
      Value::hostObject(0xfedcba9876543210ull, 7),
      Value::pageObject(42, bridge::PageObjectKind::Function),
      Value::list({Value::string("a"), Value::list({Value::hostObject(1, 2), Value::null()}), nested(14)}),
  };
  const bridge::Header header{0, 0xdeadbeef, 17, 3, bridge::Kind::ErrorReply, bridge::Op::Invoke};
  const Bytes frame = bytesOf(bridge::encodeFrame(header, values));

  const bridge::Header read = headerOf(frame);
  EXPECT_EQ(read.length, frame.size() - bridge::kHeaderSize);
  EXPECT_EQ(read.id, 0xdeadbeefu);
  EXPECT_EQ(read.nestedIn, 17u);
  EXPECT_EQ(read.pageId, 3u);
  EXPECT_EQ(read.kind, bridge::Kind::ErrorReply);
  EXPECT_EQ(read.op, bridge::Op::Invoke);
  const std::vector<Value> back = payloadOf(frame);
  ASSERT_EQ(back.size(), values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    SCOPED_TRACE(i);
    expectSame(values[i], back[i]);
  }
}

TEST(BridgeFrames, EveryTruncationOfAPayloadIsRefused) {
  const std::vector<Value> values = {Value::string("text"), Value::stringList({"a", "bc"}), Value::hostObject(5, 1),
                                     Value::pageObject(6, bridge::PageObjectKind::Array),
                                     Value::list({Value::makeNumber(1), Value::string("x")})};
  const Bytes frame = bytesOf(bridge::encodeFrame({}, values));
  const std::span<const std::uint8_t> payload = std::span<const std::uint8_t>(frame).subspan(bridge::kHeaderSize);
  // A cut that falls between two values leaves a shorter, sound payload.
  std::vector<std::size_t> boundaries = {0};
  for (std::size_t count = 1; count <= values.size(); ++count) {
    boundaries.push_back(bridge::encodeFrame({}, std::span<const Value>(values).first(count)).size() -
                         bridge::kHeaderSize);
  }
  for (std::size_t cut = 0; cut < payload.size(); ++cut) {
    SCOPED_TRACE(cut);
    if (std::find(boundaries.begin(), boundaries.end(), cut) != boundaries.end()) {
      EXPECT_NO_THROW(bridge::decodePayload(payload.first(cut)));
    } else {
      EXPECT_THROW(bridge::decodePayload(payload.first(cut)), bridge::ProtocolError);
    }
  }
}

struct HostilePayload {
  const char* fault;
  Bytes bytes;
};

TEST(BridgeFrames, HostilePayloadsAreRefusedWithoutAllocatingWhatTheyClaim) {
  const std::vector<HostilePayload> cases = {
      {"unknown tag", ByteWriter().u8(10).take()},
      {"tag 255", ByteWriter().u8(255).take()},
      {"number cut short", ByteWriter().u8(4).u32(0).take()},
      {"string longer than the frame", ByteWriter().u8(5).u32(5).text("abcd").take()},
      {"string of 4 GiB", ByteWriter().u8(5).u32(0xffffffff).text("abcd").take()},
      {"string list claiming 4 billion strings", ByteWriter().u8(6).u32(0xffffffff).u32(0).take()},
      {"string list claiming more strings than fit", ByteWriter().u8(6).u32(3).u32(0).u32(0).take()},
      {"list claiming 4 billion items", ByteWriter().u8(9).u32(0xffffffff).u8(0).take()},
      {"list claiming more items than bytes", ByteWriter().u8(9).u32(3).u8(0).u8(0).take()},
      {"host object cut short", ByteWriter().u8(7).u64(1).u16(0).take()},
      {"page object of kind 3", ByteWriter().u8(8).u64(1).u8(3).take()},
      {"lone continuation byte", ByteWriter().u8(5).u32(1).u8(0x80).take()},
      {"overlong slash", ByteWriter().u8(5).u32(2).u8(0xc0).u8(0xaf).take()},
      {"overlong three-byte form", ByteWriter().u8(5).u32(3).u8(0xe0).u8(0x80).u8(0xaf).take()},
      {"surrogate half", ByteWriter().u8(5).u32(3).u8(0xed).u8(0xa0).u8(0x80).take()},
      {"past U+10FFFF", ByteWriter().u8(5).u32(4).u8(0xf4).u8(0x90).u8(0x80).u8(0x80).take()},
      {"lead byte without its tail", ByteWriter().u8(5).u32(1).u8(0xe2).take()},
      {"bad UTF-8 inside a string list", ByteWriter().u8(6).u32(1).u32(1).u8(0xff).take()},
  };
  for (const HostilePayload& hostile : cases) {
    SCOPED_TRACE(hostile.fault);
    EXPECT_THROW(bridge::decodePayload(hostile.bytes), bridge::ProtocolError);
  }
}

TEST(BridgeFrames, ListsNestDeepOnlyToTheLimit) {
  EXPECT_NO_THROW(bridge::encodeFrame({}, std::vector<Value>{nested(bridge::kMaxListDepth)}));
  EXPECT_THROW(bridge::encodeFrame({}, std::vector<Value>{nested(bridge::kMaxListDepth + 1)}), bridge::ProtocolError);

  ByteWriter deep;
  for (unsigned i = 0; i <= bridge::kMaxListDepth; ++i) deep.u8(9).u32(1);
  deep.u8(1);
  EXPECT_THROW(bridge::decodePayload(deep.data()), bridge::ProtocolError);
}

TEST(BridgeFrames, TextThatIsNotUtf8IsNeverSent) {
  EXPECT_THROW(bridge::encodeFrame({}, std::vector<Value>{Value::string("bad \xff")}), bridge::ProtocolError);
  EXPECT_THROW(bridge::encodeFrame({}, std::vector<Value>{Value::stringList({"ok", "\xc0\xaf"})}),
               bridge::ProtocolError);
}

TEST(BridgeFrames, AFrameOverTheLimitIsNeitherWrittenNorRead) {
  const std::string big(bridge::kMaxPayload, 'x');
  EXPECT_THROW(bridge::encodeFrame({}, std::vector<Value>{Value::string(big)}), bridge::ProtocolError);
  EXPECT_THROW(bridge::encodeFrame({}, std::vector<Value>{Value::string(big.substr(0, bridge::kMaxPayload / 2)),
                                                          Value::string(big.substr(0, bridge::kMaxPayload / 2))}),
               bridge::ProtocolError);
}

struct HostileHeader {
  const char* fault;
  Bytes bytes;
};

Bytes header(std::uint32_t length, std::uint8_t kind, std::uint8_t op, std::uint16_t reserved = 0) {
  return ByteWriter().u32(length).u32(1).u32(0).u32(1).u8(kind).u8(op).u16(reserved).take();
}

TEST(BridgeFrames, HeadersTheProtocolDoesNotKnowAreRefused) {
  EXPECT_NO_THROW(headerOf(header(bridge::kMaxPayload, 1, 3)));
  EXPECT_NO_THROW(headerOf(header(0, 4, 22)));
  const std::vector<HostileHeader> cases = {
      {"payload over 64 MiB", header(bridge::kMaxPayload + 1, 1, 3)},
      {"payload of 4 GiB", header(0xffffffff, 1, 3)},
      {"kind 0", header(0, 0, 3)},
      {"kind 5", header(0, 5, 3)},
      {"op 0", header(0, 1, 0)},
      {"op 8, between the two ranges", header(0, 1, 8)},
      {"op 23", header(0, 1, 23)},
      {"reserved field set", header(0, 1, 3, 1)},
  };
  for (const HostileHeader& hostile : cases) {
    SCOPED_TRACE(hostile.fault);
    EXPECT_THROW(headerOf(hostile.bytes), bridge::ProtocolError);
  }
}

}  // namespace bridge_frames_test
