// Writes the starting corpus of fuzz_page_bridge_frames into
// <folder>/page_bridge_frames: the frames a page sends in the headless
// bridge tests, after its greeting (see page_bridge_frames_fuzzer.cpp: the
// fixture host object is handle 1 of class 1 on page 1), and a few a hostile
// page would.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "platform/web/bridge_protocol.h"
#include "support/files.h"

int VESTAMAR_SEED_WRITER_MAIN(make_page_bridge_frames_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_page_bridge_frames_seeds <corpus folder>\n";
    return 2;
  }
  namespace bridge = web::bridge;
  using bridge::Kind;
  using bridge::Op;
  using bridge::Value;
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "page_bridge_frames";
  const Value host = Value::hostObject(1, 1);
  const auto frame = [](Kind kind, Op op, std::uint32_t id, std::vector<Value> values) {
    return bridge::encodeFrame({0, id, 0, 1, kind, op}, values);
  };
  const auto seed = [&](const std::string& name, const std::string& bytes) {
    vestamar::test::writeFile(folder / name, bytes);
  };
  seed("invoke", frame(Kind::Request, Op::Invoke, 3, {host, Value::string("Echo"), Value::string("Ὁ λόγος")}));
  seed("invoke_list", frame(Kind::Request, Op::Invoke, 3,
                            {host, Value::string("Echo"),
                             Value::list({Value::stringList({"a", "b"}), Value::makeNumber(2), Value::null()})}));
  seed("invoke_failing", frame(Kind::Request, Op::Invoke, 3, {host, Value::string("Fail")}));
  seed("invoke_making", frame(Kind::Request, Op::Invoke, 3, {host, Value::string("Make")}) +
                            frame(Kind::Reply, Op::InstallClasses, 3, {Value::boolean(true)}));
  seed("get", frame(Kind::Request, Op::Get, 4, {host, Value::string("Value")}));
  seed("set_then_get", frame(Kind::Request, Op::Set, 5, {host, Value::string("Value"), Value::string("new")}) +
                           frame(Kind::Request, Op::Get, 6, {host, Value::string("Value")}));
  seed("release", frame(Kind::Notice, Op::Release, 0, {host, Value::makeNumber(1)}) +
                      frame(Kind::Request, Op::Invoke, 7, {host, Value::string("Echo"), Value::null()}));
  seed("console", frame(Kind::Notice, Op::Console, 0,
                        {Value::makeNumber(3), Value::string("page says"), Value::string("vshell:///Fuzz.html"),
                         Value::makeNumber(9)}));
  seed("page_ready_again", frame(Kind::Request, Op::PageReady, 8, {Value::string("vshell:///Fuzz.html")}));
  seed("foreign_page", frame(Kind::Request, Op::PageReady, 9, {Value::string("https://example.org/")}));
  seed("made_up_handle", frame(Kind::Request, Op::Invoke, 10, {Value::hostObject(99, 1), Value::string("Echo")}));
  seed("program_op", frame(Kind::Request, Op::Eval, 11, {Value::string("1"), Value::string("x")}));
  seed("reply_to_nothing", frame(Kind::Reply, Op::Call, 4000, {Value()}));
  std::string oversize = frame(Kind::Request, Op::Get, 12, {});
  oversize[3] = 0x04;
  oversize[0] = 1;
  seed("oversize", oversize);
  return 0;
}
