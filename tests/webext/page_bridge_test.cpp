// The page bridge without WebKit: the web process's end on a plain
// JavaScriptCore context on a thread of its own, joined by a socketpair to
// the program's PageScriptContext on the test's thread, as a page in a web
// view is joined to its window.
#include "webext/page_bridge.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <jsc/jsc.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/web/bridge_channel.h"
#include "platform/web/page_script_context.h"
#include "webext/page_on_thread.h"

namespace page_bridge_test {

namespace bridge = web::bridge;
using namespace std::chrono_literals;
using platform::ScriptClass;
using platform::ScriptHostObject;
using platform::ScriptMethod;
using platform::ScriptProperty;
using platform::ScriptResult;
using platform::ScriptValue;
using Clock = std::chrono::steady_clock;

constexpr const char* kToken = vestamar::test::PageOnThread::kToken;
constexpr const char* kPageUri = vestamar::test::PageOnThread::kUri;
constexpr std::uint32_t kPageId = vestamar::test::PageOnThread::kPageId;

// What the page's scripts hold of the program: a host object whose methods
// call back into the page.
class Host;
Host& hostOf(ScriptHostObject& self);

// The object the page gets from MakeObject and Kinds. number tells one from another, and
// description is what the page sees as String(object): "made 99" for number 99.
class Made : public ScriptHostObject {
 public:
  const ScriptClass& scriptClass() const override;
  std::string description() const override { return "made " + std::to_string(number); }
  int number = 0;
};

const ScriptProperty kMadeProperties[] = {
    {"Number", [](ScriptHostObject& self) { return ScriptValue::number(static_cast<Made&>(self).number); }},
};
const ScriptClass kMadeClass = {"Made", {}, kMadeProperties};
const ScriptClass& Made::scriptClass() const { return kMadeClass; }

class Host : public ScriptHostObject {
 public:
  const ScriptClass& scriptClass() const override;
  // Not owned. start() points it at the engine of the latest page; it is null before a page is
  // ready, and CallPage uses it without a test.
  platform::ScriptEngine* engine = nullptr;
  std::vector<std::string> log;
  // Weak, so that the list does not keep an object alive: expired() then tells whether the program
  // has let it go. Entries are not removed, so the size still counts each object made.
  std::vector<std::weak_ptr<Made>> made;
  std::string value = "initial";
};

Host& hostOf(ScriptHostObject& self) { return static_cast<Host&>(self); }

ScriptValue CallPage(ScriptHostObject& self, const std::string& function, std::vector<ScriptValue> arguments = {}) {
  ScriptResult result = hostOf(self).engine->call(function, arguments);
  if (result.failed()) throw platform::ScriptException("the page failed: " + result.failure().message);
  return result.value();
}

// The number after a name matches the arguments its function reads: Record and Echo, with 1, take
// arguments[0] without testing the size.
const ScriptMethod kHostMethods[] = {
    {"Relay", 0,
     [](ScriptHostObject& self, std::span<const ScriptValue>) {
       // The middle of the nested call: Inner.b calls Leaf and returns "b:leaf", Relay makes that
       // "relay:b:leaf", and Inner.a('x') ends with "a:x:relay:b:leaf".
       return ScriptValue::string("relay:" + CallPage(self, "Inner.b").asString());
     }},
    {"Leaf", 0, [](ScriptHostObject&, std::span<const ScriptValue>) { return ScriptValue::string("leaf"); }},
    {"Fail", 0,
     [](ScriptHostObject&, std::span<const ScriptValue>) -> ScriptValue {
       throw platform::ScriptException("Invalid parameter not satisfying: text != nil");
     }},
    {"Record", 1,
     [](ScriptHostObject& self, std::span<const ScriptValue> arguments) {
       hostOf(self).log.push_back(arguments[0].asString());
       return ScriptValue();
     }},
    {"MakeObject", 0,
     [](ScriptHostObject& self, std::span<const ScriptValue>) {
       auto made = std::make_shared<Made>();
       // Counts from 1, as the new object is not in the list yet. The list takes only a weak
       // reference, so the strong one leaves with the returned value.
       made->number = static_cast<int>(hostOf(self).made.size()) + 1;
       hostOf(self).made.push_back(made);
       return ScriptValue::hostObject(made);
     }},
    {"Echo", 1, [](ScriptHostObject&, std::span<const ScriptValue> arguments) { return arguments[0]; }},
    {"Kinds", 0,
     [](ScriptHostObject& self, std::span<const ScriptValue>) {
       auto made = std::make_shared<Made>();
       made->number = 99;
       hostOf(self).made.push_back(made);
       return ScriptValue::list({ScriptValue::string("Gen"), ScriptValue::number(1.5), ScriptValue::boolean(true),
                                 ScriptValue::null(), ScriptValue::hostObject(made),
                                 ScriptValue::list({ScriptValue::string("a"), ScriptValue::string("b")})});
     }},
};
const ScriptProperty kHostProperties[] = {
    {"Value", [](ScriptHostObject& self) { return ScriptValue::string(hostOf(self).value); },
     [](ScriptHostObject& self, const ScriptValue& value) { hostOf(self).value = value.asString(); }},
};
const ScriptClass kHostClass = {"Host", kHostMethods, kHostProperties};
const ScriptClass& Host::scriptClass() const { return kHostClass; }

constexpr const char* kPageScript = R"(
var Inner = {
  a: function (text) { return 'a:' + text + ':' + Host.Relay(); },
  b: function () { return 'b:' + Host.Leaf(); }
};
function caught() {
  try { Host.Fail(); return 'no error'; } catch (e) { return (e instanceof Error) + ' ' + e.message; }
}
function thrown() {
  var x = 1;
  throw new Error('the page failed here');
}
function spin(ms) { var end = Date.now() + ms; while (Date.now() < end) {} return 'spun'; }
function record(text) { Host.Record(text); return text; }
function crossing() { Host.Record('page calls'); Host.Record('page goes on'); }
function keepObjects(n) {
  kept = [];
  try { for (var i = 0; i < n; i++) kept.push(Host.MakeObject()); } catch (e) { return kept.length + ' ' + e.message; }
  return String(kept.length);
}
function roundTrip() {
  var made = Host.MakeObject();
  var same = Host.Echo(made) === made;
  var k = Host.Kinds();
  return [same, k.length, k[0], k[1], k[2], k[3], k[4].Number, String(k[4]), k[5].join('+'),
          Host.Echo(undefined) === undefined, Host.Echo(null) === null, Host.Echo('\u1F41') ].join(' ');
}
function setAndRead(text) { Host.Value = text; return Host.Value; }
function closeMidCall() { closeBridge(); return spin(300); }
function madeNumber() { return typeof Host.MakeObject().Number; }
function makeGarbage() {
  var junk = [];
  for (var i = 0; i < 200000; ++i) junk.push({n: i, s: 'x' + i});
  return String(junk.length);
}
)";

// Shuts the page's socket from inside a page's call, noting when.
struct ClosingPeer {
  // Borrowed from the page: the socket is only shut down through it, so its owner can still close
  // the descriptor.
  int fd;
  std::atomic<Clock::rep>* closedAt;
};
void CloseBridge(gpointer data) {
  auto* peer = static_cast<ClosingPeer*>(data);
  // Noted before the shutdown, so the program cannot see the closing earlier than the recorded
  // time, and the delay measured from it is not negative.
  peer->closedAt->store(Clock::now().time_since_epoch().count());
  ::shutdown(peer->fd, SHUT_RDWR);
}
void DeleteClosingPeer(gpointer data) { delete static_cast<ClosingPeer*>(data); }

// Gives a script's value as text, or "exception: " and the message if it threw. A script of
// declarations alone gives "undefined", which start() expects from kPageScript. Belongs on the
// page's thread, so tests run it through pageDoes or post.
std::string Evaluate(JSCContext* context, const char* source) {
  JSCValue* value = jsc_context_evaluate(context, source, -1);
  char* text = jsc_value_to_string(value);
  std::string result = text ? text : "";
  g_free(text);
  g_object_unref(value);
  if (JSCException* exception = jsc_context_get_exception(context)) {
    result = std::string("exception: ") + jsc_exception_get_message(exception);
    // The message has been copied by now. Without clearing, the next Evaluate on this context
    // would find the old exception and report it.
    jsc_context_clear_exception(context);
  }
  return result;
}

class PageBridgeTest : public ::testing::Test {
 protected:
  // The way to the page's end: work gets the PageBridge and its JSCContext, which live on another
  // thread, and its result comes back to the test.
  template <class Work>
  auto pageDoes(Work work) {
    return page_->does(std::move(work));
  }

  // `limits` hold from the page's first script on.
  void start(web::BridgeLimits limits = {5000ms, bridge::kMaxHandles}) {
    page_ = std::make_unique<vestamar::test::PageOnThread>();
    connection_ = &page_->connection();
    // Must be set before open(), which brings the page to announce itself. It runs again when the
    // page reloads: engine_ is then replaced, while host_ stays the same and keeps its log.
    connection_->onPageReady = [this](std::uint32_t pageId, const std::string& uri) {
      readyUris_.push_back(uri);
      engine_ = std::make_unique<web::PageScriptContext>(*connection_, pageId);
      host_->engine = engine_.get();
      engine_->setGlobal("Host", ScriptValue::hostObject(host_));
    };
    ASSERT_TRUE(page_->open());
    ASSERT_TRUE(engine_);
    ASSERT_EQ(pageDoes([](webext::PageBridge&, JSCContext* context) { return Evaluate(context, kPageScript); }),
              "undefined");
    // Set after kPageScript is loaded, so a very short limit in a test does not strike the setup.
    connection_->setLimits(limits);
  }

  void TearDown() override {
    page_.reset();
    engine_.reset();
  }

  // Folds a failure into the text as "failed: " and its message, so a row can expect a failure in
  // the same field as a value.
  std::string callPage(const std::string& function, std::vector<ScriptValue> arguments = {}) {
    ScriptResult result = engine_->call(function, arguments);
    if (result.failed()) return "failed: " + result.failure().message;
    return result.value().asString();
  }

  std::shared_ptr<Host> host_ = std::make_shared<Host>();
  std::unique_ptr<vestamar::test::PageOnThread> page_;
  web::BridgeConnection* connection_ = nullptr;
  std::unique_ptr<web::PageScriptContext> engine_;
  std::vector<std::string> readyUris_;
};

struct CallCase {
  const char* behaviour;
  const char* function;
  std::vector<ScriptValue> arguments;
  const char* expected;
};

TEST_F(PageBridgeTest, CallsCrossBothWaysAndNest) {
  start();
  EXPECT_EQ(readyUris_, std::vector<std::string>{kPageUri});
  // In the roundTrip row the two spaces after "true" are the null: join writes it as an empty
  // text. The quoted text would close its string and run Host.Fail() if it were pasted into a
  // script.
  const std::vector<CallCase> cases = {
      {"nested program -> page -> program -> page -> program",
       "Inner.a",
       {ScriptValue::string("x")},
       "a:x:relay:b:leaf"},
      {"a text with quotes goes as an argument, never as source",
       "record",
       {ScriptValue::string("Peter's \"Collection\"'); Host.Fail(); ('")},
       "Peter's \"Collection\"'); Host.Fail(); ('"},
      {"a host exception is a catchable Error in the page",
       "caught",
       {},
       "true Invalid parameter not satisfying: text != nil"},
      {"values and host objects keep what they are both ways",
       "roundTrip",
       {},
       "true 6 Gen 1.5 true  99 made 99 a+b true true \u1F41"},
      {"a writable property is written and read through the program",
       "setAndRead",
       {ScriptValue::string("new")},
       "new"},
      {"a missing function fails the call", "Nowhere.nothing", {}, "failed: no script function named Nowhere.nothing"},
  };
  for (const CallCase& test : cases) {
    SCOPED_TRACE(test.behaviour);
    EXPECT_EQ(callPage(test.function, test.arguments), test.expected);
  }
  EXPECT_EQ(host_->value, "new");
  EXPECT_EQ(host_->log, std::vector<std::string>{"Peter's \"Collection\"'); Host.Fail(); ('"});
}

TEST_F(PageBridgeTest, APageExceptionReachesTheProgramWithItsMessageAndLine) {
  start();
  ScriptResult result = engine_->call("thrown", {});
  ASSERT_TRUE(result.failed());
  EXPECT_NE(result.failure().message.find("the page failed here"), std::string::npos) << result.failure().message;
  EXPECT_EQ(result.failure().line, 11u);
  EXPECT_FALSE(result.failure().timedOut);

  ScriptResult evaluated = engine_->evaluate("1 +\n\n(", "broken.js");
  ASSERT_TRUE(evaluated.failed());
  EXPECT_EQ(evaluated.failure().line, 3u);
  EXPECT_EQ(engine_->evaluate("Host.Leaf() + 1", "sum.js").value().asString(), "leaf1");
}

TEST_F(PageBridgeTest, PageObjectsAreKeptByHandleUntilTheProgramLetsGo) {
  start();
  auto kept = [this] {
    // A request after the releases: the page reads them first.
    EXPECT_FALSE(engine_->evaluate("0", "sync.js").failed());
    return pageDoes([](webext::PageBridge& bridge, JSCContext*) { return bridge.keptPageObjects(kPageId); });
  };
  // Held in optionals so that reset() can end the program's hold on each object in the middle of
  // the test.
  std::optional<ScriptResult> function = engine_->evaluate("(function (x) { return 'f' + x; })", "f.js");
  std::optional<ScriptResult> array = engine_->evaluate("[10, 20, 30]", "a.js");
  ASSERT_FALSE(function->failed());
  ASSERT_TRUE(function->value().isObject());
  EXPECT_EQ(function->value().asObject().kind(), platform::ScriptObjectKind::Function);
  EXPECT_EQ(array->value().asObject().kind(), platform::ScriptObjectKind::Array);
  const std::vector<ScriptValue> two = {ScriptValue::number(2)};
  // An empty name calls the object itself and not one of its methods: the function applied to 2
  // gives "f2".
  EXPECT_EQ(engine_->callObject(function->value().asObject(), "", two).value().asString(), "f2");
  EXPECT_EQ(engine_->getIndex(array->value().asObject(), 1).value().asNumber(), 20);
  EXPECT_EQ(engine_->getProperty(array->value().asObject(), "length").value().asNumber(), 3);
  // This handle lives only to the end of the statement, so kept() counts 2 and not 3.
  EXPECT_EQ(engine_->global("Inner").kind(), platform::ScriptValueKind::Object);
  EXPECT_EQ(kept(), 2u);
  function.reset();
  array.reset();
  EXPECT_EQ(kept(), 0u);
}

// The page's collector takes the objects it dropped, the program hears of
// it and lets them go, and an object of a class whose every earlier object
// was taken still has the class's properties.
TEST_F(PageBridgeTest, ObjectsThePageDroppedAreReleasedAndTheirClassLivesOn) {
  // Making the garbage takes the page seconds on a loaded machine under the
  // sanitizers; the test is about the collector, not the call limit.
  start({60s, bridge::kMaxHandles});
  // Each round drops one Made object and then makes 200000 small objects to bring the collector to
  // run. Reading Number in a later round also shows that the class outlives its objects.
  for (int round = 0; round < 12; ++round) {
    EXPECT_EQ(callPage("madeNumber"), "number") << "round " << round;
    EXPECT_EQ(callPage("makeGarbage"), "200000");
  }
  EXPECT_FALSE(engine_->evaluate("0", "sync.js").failed());  // the page sends its releases first
  ASSERT_EQ(host_->made.size(), 12u);
  // Only the oldest is checked: a collector gives no promise on when it takes any one object, and
  // the later ones may still be there.
  EXPECT_TRUE(host_->made.front().expired()) << "the first object the page dropped is let go";
}

TEST_F(PageBridgeTest, ARequestNotNestedInThePagesCallWaitsUntilItsScriptReturns) {
  start();
  // The page's script calls the program; before the program reads that
  // call, it calls the page itself. The page must finish its own script
  // first, as it would with the objects in its own process.
  auto script =
      page_->post([](webext::PageBridge&, JSCContext* context) { return Evaluate(context, "crossing(); 'done'"); });
  // Waits for the page's call to arrive without reading it, so it is still pending when the
  // program makes its own call.
  pollfd readable{connection_->fd(), POLLIN, 0};
  ASSERT_EQ(::poll(&readable, 1, 5000), 1);
  // While it waits for its answer the program serves both of the page's Record calls; the page
  // takes up the program's request after crossing() is done. That gives the order checked below.
  EXPECT_EQ(callPage("record", {ScriptValue::string("program calls")}), "program calls");
  connection_->serveUntil([&] { return script.wait_for(0s) == std::future_status::ready; }, 5s);
  EXPECT_EQ(script.get(), "done");
  EXPECT_EQ(host_->log, (std::vector<std::string>{"page calls", "page goes on", "program calls"}));
}

TEST_F(PageBridgeTest, APageInAnEndlessLoopFailsTheCallAfterTheLimit) {
  start({150ms, bridge::kMaxHandles});
  bool told = false;
  connection_->onUnresponsive = [&](std::uint32_t pageId) { told = pageId == kPageId; };
  const auto started = Clock::now();
  ScriptResult result = engine_->call("spin", std::vector<ScriptValue>{ScriptValue::number(1500)});
  const auto waited = Clock::now() - started;
  ASSERT_TRUE(result.failed());
  EXPECT_TRUE(result.failure().timedOut);
  EXPECT_TRUE(told);
  EXPECT_GE(waited, 150ms);
  // The loop runs for 1500 ms, so a wait below 1400 ms means that the call gave up by itself and
  // did not get the page's answer.
  EXPECT_LT(waited, 1400ms);
  // The page's late answer is dropped; the next call gets its own.
  std::this_thread::sleep_for(1500ms);
  // The sleep has let the loop end and its answer "spun" arrive; taken for this call's answer, it
  // would show up here in place of "later".
  EXPECT_EQ(callPage("record", {ScriptValue::string("later")}), "later");
}

TEST_F(PageBridgeTest, ThePeerClosingMidCallFailsItAtOnce) {
  start();
  // On the test's stack, while the ClosingPeer that points to it is freed with the page's
  // function, which may be later. DeleteClosingPeer therefore must not touch it.
  std::atomic<Clock::rep> closedAt{0};
  pageDoes([&](webext::PageBridge&, JSCContext* context) {
    JSCValue* close =
        jsc_value_new_function(context, "closeBridge", G_CALLBACK(CloseBridge),
                               new ClosingPeer{page_->pageFd(), &closedAt}, DeleteClosingPeer, G_TYPE_NONE, 0);
    jsc_context_set_value(context, "closeBridge", close);
    g_object_unref(close);
  });
  ScriptResult result = engine_->call("closeMidCall", {});
  const auto failedAt = Clock::now();
  ASSERT_TRUE(result.failed());
  EXPECT_FALSE(result.failure().timedOut);
  ASSERT_NE(closedAt.load(), 0);
  // The page goes on spinning for 300 ms after the shutdown. A bound of 250 ms on the delay thus
  // shows that the closed socket itself ended the call, not the end of the script.
  const auto after = failedAt - Clock::time_point(Clock::duration(closedAt.load()));
  // 10 ms on a quiet machine; the margin is for a loaded one.
  EXPECT_LT(after, 250ms) << std::chrono::duration_cast<std::chrono::microseconds>(after).count() << " us";
  EXPECT_FALSE(connection_->isOpen());
  EXPECT_TRUE(engine_->call("record", std::vector<ScriptValue>{ScriptValue::string("x")}).failed());
}

TEST_F(PageBridgeTest, APageHoldsNoMoreHostObjectsThanTheLimit) {
  start({5000ms, 4});
  // Host and three more.
  EXPECT_EQ(callPage("keepObjects", {ScriptValue::number(10)}), "3 the page holds too many host objects (4)");
  // Still 4: the object of the refused fourth MakeObject is not held. The first three stay in the
  // page's global kept, so the collector cannot make room.
  EXPECT_EQ(engine_->heldHostObjects(), 4u);
}

TEST_F(PageBridgeTest, AFrameOverTheLimitFailsTheCallAndTheConnectionStays) {
  start();
  const std::string big(bridge::kMaxPayload, 'x');
  ScriptResult result = engine_->call("record", std::vector<ScriptValue>{ScriptValue::string(big)});
  ASSERT_TRUE(result.failed());
  EXPECT_NE(result.failure().message.find("64 MiB"), std::string::npos) << result.failure().message;
  EXPECT_EQ(callPage("record", {ScriptValue::string("small")}), "small");
}

TEST_F(PageBridgeTest, AReloadedPageGetsItsRootsAgainAndOldHandlesGoDead) {
  start();
  ScriptResult function = engine_->evaluate("(function () { return 1; })", "f.js");
  const platform::ScriptObjectHandle old = function.value().asObject();
  const bool ready = pageDoes([](webext::PageBridge& bridge, JSCContext*) {
    // A new context under the same page id is what a reload looks like to the program. pageReady
    // must come first in the next line, as Host is put into the context during it.
    JSCContext* fresh = jsc_context_new();
    const bool ok = bridge.pageReady(kPageId, fresh, kPageUri) && Evaluate(fresh, "typeof Host.Leaf") == "function";
    g_object_unref(fresh);
    return ok;
  });
  EXPECT_TRUE(ready);
  EXPECT_EQ(readyUris_.size(), 2u);
  // The handle was given out by the engine that the reload replaced, and it knows that: engine()
  // is null, not a pointer to the old one.
  EXPECT_EQ(old.engine(), nullptr);
  EXPECT_EQ(engine_->evaluate("Host.Leaf()", "x.js").value().asString(), "leaf");
}

// ---- a hostile page: raw frames against the program's end ----

class HostilePage : public ::testing::Test {
 public:
  // gtest runs this once before each test, and the tests call it again to begin every row with a
  // new connection. engine_ goes first, as it was built on the connection that is replaced below.
  void SetUp() override {
    engine_.reset();
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    connection_ = std::make_unique<web::BridgeConnection>(fds[0], kToken, web::BridgeLimits{300ms, 10});
    connection_->onPageReady = [this](std::uint32_t pageId, const std::string&) {
      engine_ = std::make_unique<web::PageScriptContext>(*connection_, pageId);
    };
    peer_ = std::make_unique<bridge::Channel>(fds[1]);
  }

  // Goes around Channel's own encoding, so damaged frames can be sent. MSG_NOSIGNAL makes a closed
  // peer show as an error of send and not as SIGPIPE, which would end the test program.
  void sendRaw(const std::string& bytes) {
    ASSERT_EQ(::send(peer_->fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
  }

  // Sends a request and returns the program's answer, or nothing when the
  // program closed the connection.
  std::optional<bridge::Frame> ask(bridge::Op op, std::vector<bridge::Value> values, std::uint32_t pageId = kPageId,
                                   bridge::Kind kind = bridge::Kind::Request) {
    peer_->send(bridge::Header{0, ++id_, 0, pageId, kind, op}, values);
    return answer();
  }

  // Both ends are on one thread: the program first handles what has arrived, then its reply is
  // read. Nothing within 200 ms and a closed connection both give nullopt, so callers test
  // isOpen() as well.
  std::optional<bridge::Frame> answer() {
    connection_->serveAvailable();
    bridge::Received received;
    if (peer_->next(received, Clock::now() + 200ms) != bridge::Channel::Wait::Frame) return std::nullopt;
    return received.frame;
  }

  void greet() {
    auto greeting = ask(bridge::Op::Hello, {bridge::Value::string(kToken)});
    ASSERT_TRUE(greeting);
    ASSERT_EQ(greeting->header.kind, bridge::Kind::Reply);
  }

  std::unique_ptr<web::BridgeConnection> connection_;
  std::unique_ptr<web::PageScriptContext> engine_;
  std::unique_ptr<bridge::Channel> peer_;
  std::uint32_t id_ = 0;
};

struct RefusedRequest {
  const char* fault;
  std::function<std::optional<bridge::Frame>(HostilePage&)> send;
  const char* error;  // the error reply's text, or null when the connection must close
};

TEST_F(HostilePage, EveryBadFrameGetsAnErrorReplyOrClosesTheConnection) {
  using bridge::Op;
  using bridge::Value;
  // No row is given a host object, as onPageReady sets no global here; a handle of 1 is as made up
  // as 12345. The row without a method name still gets "malformed call", so the shape of a call is
  // checked before its handle.
  std::vector<RefusedRequest> cases = {
      {"a call for a page never announced",
       [](HostilePage& t) {
         return t.ask(Op::Invoke, {Value::hostObject(1, 1), Value::string("Leaf")}, 99);
       },
       "the page is not one of ours"},
      {"a page of the web announcing itself",
       [](HostilePage& t) { return t.ask(Op::PageReady, {Value::string("https://example.org/")}, 98); },
       "only pages of ours get a bridge"},
      {"a local file announcing itself",
       [](HostilePage& t) { return t.ask(Op::PageReady, {Value::string("file:///etc/passwd")}, 98); },
       "only pages of ours get a bridge"},
      {"a made-up host object",
       [](HostilePage& t) {
         return t.ask(Op::Invoke, {Value::hostObject(12345, 1), Value::string("Leaf")});
       },
       "the object is no longer available"},
      {"a call without a method name", [](HostilePage& t) { return t.ask(Op::Invoke, {Value::hostObject(1, 1)}); },
       "malformed call"},
      {"the program's own operation", [](HostilePage& t) { return t.ask(Op::Eval, {Value::string("1")}); },
       "no such request: EVAL"},
      {"a second greeting", [](HostilePage& t) { return t.ask(Op::Hello, {Value::string(kToken)}); },
       "no such request: HELLO"},
      {"a string that runs past its frame",
       [](HostilePage& t) {
         std::string frame = bridge::encodeFrame({0, 50, 0, kPageId, bridge::Kind::Request, Op::Get},
                                                 std::vector<Value>{Value::string("abc")});
         // The frame's own size still fits; only the text now claims 9 bytes where 3 follow. The
         // program knows where the next frame starts, so it can answer and go on.
         frame[bridge::kHeaderSize + 1] = 9;  // the string's length
         t.sendRaw(frame);
         return t.answer();
       },
       "value runs past the end of its frame"},
      {"text that is not UTF-8",
       [](HostilePage& t) {
         std::string frame = bridge::encodeFrame({0, 51, 0, kPageId, bridge::Kind::Request, Op::Get},
                                                 std::vector<Value>{Value::string("abc")});
         frame.back() = '\xff';
         t.sendRaw(frame);
         return t.answer();
       },
       "string that is not UTF-8"},
      {"a reply to nothing, then a sound request",
       [](HostilePage& t) {
         // Nothing asked for reply 4000. It must be dropped without an answer, or the ask below
         // would read that answer and not its own.
         t.peer_->send({0, 4000, 0, kPageId, bridge::Kind::Reply, Op::Invoke}, std::vector<Value>{Value()});
         return t.ask(Op::Get, {Value::hostObject(1, 1), Value::string("Value")});
       },
       "the object is no longer available"},
      {"a frame over 64 MiB",
       [](HostilePage& t) {
         std::string frame = bridge::encodeFrame({0, 52, 0, kPageId, bridge::Kind::Request, Op::Get}, {});
         // The size is in the first four bytes, lowest first: 04 00 00 01 read from the top is
         // 67108865, one more than 64 MiB.
         frame[3] = 0x04;
         frame[0] = 1;  // 64 MiB + 1
         t.sendRaw(frame);
         return t.answer();
       },
       nullptr},
      {"a frame of unknown kind",
       [](HostilePage& t) {
         std::string frame = bridge::encodeFrame({0, 53, 0, kPageId, bridge::Kind::Request, Op::Get}, {});
         frame[16] = 9;
         t.sendRaw(frame);
         return t.answer();
       },
       nullptr},
  };
  for (RefusedRequest& test : cases) {
    SCOPED_TRACE(test.fault);
    SetUp();
    greet();
    ask(Op::PageReady, {Value::string(kPageUri)});
    ASSERT_TRUE(engine_);
    std::optional<bridge::Frame> answer = test.send(*this);
    if (test.error == nullptr) {
      EXPECT_FALSE(answer) << "the program answered";
      EXPECT_FALSE(connection_->isOpen());
      continue;
    }
    ASSERT_TRUE(answer) << "no answer";
    EXPECT_EQ(answer->header.kind, bridge::Kind::ErrorReply);
    ASSERT_FALSE(answer->values.empty());
    EXPECT_EQ(answer->values[0].text, test.error);
    EXPECT_TRUE(connection_->isOpen());
  }
}

TEST_F(HostilePage, APeerMustGreetWithTheTokenFirst) {
  struct Greeting {
    const char* fault;
    bridge::Op op;
    std::vector<bridge::Value> values;
  };
  const std::vector<Greeting> cases = {
      {"a wrong token", bridge::Op::Hello, {bridge::Value::string("00000000000000000000000000000000")}},
      {"the token cut short", bridge::Op::Hello, {bridge::Value::string(std::string(kToken).substr(0, 31))}},
      {"no token", bridge::Op::Hello, {}},
      {"a page announced before the greeting", bridge::Op::PageReady, {bridge::Value::string(kPageUri)}},
  };
  for (const Greeting& test : cases) {
    SCOPED_TRACE(test.fault);
    SetUp();
    // Not even an error reply is sent before a right greeting; the connection just closes.
    EXPECT_FALSE(ask(test.op, test.values));
    EXPECT_FALSE(connection_->isOpen());
    EXPECT_FALSE(engine_);
  }
}

TEST(PageBridgeGreeting, AWebProcessWithTheWrongTokenIsRefused) {
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
  web::BridgeConnection connection(fds[0], kToken);
  // hello waits for the program's answer while serveUntil below has to read the request, so the
  // two need different threads.
  auto refused = std::async(std::launch::async, [fd = fds[1]] {
    webext::PageBridge page(fd, 2s);
    return page.hello("ffffffffffffffffffffffffffffffff");
  });
  // The condition is never true, so this ends when the connection closes or after 3 s, longer than
  // the page's own 2 s.
  connection.serveUntil([] { return false; }, 3s);
  EXPECT_FALSE(refused.get());
  EXPECT_FALSE(connection.isOpen());
}

}  // namespace page_bridge_test
