/*
 * Runs the program's end of the page bridge: BridgeConnection moves frames over one web process's
 * socket, and a PageScriptContext per page turns script values into wire values and back. A peer
 * must greet with the token first; then a page announces itself, the ready hook may make its
 * context, and calls flow both ways. Calls are synchronous but nest: while request() waits for its
 * answer it serves the page's own requests, whose host code may call the page again. Host objects
 * sent to a page are kept alive in its handle table until released. A value must go through
 * prepare() before toWire().
 */
#include "platform/web/page_script_context.h"

#include <algorithm>
#include <cmath>

#include "platform/main_thread.h"
#include "platform/system_log.h"
#include "platform/web/bridge_peer.h"

namespace web {

using bridge::Frame;
using bridge::Kind;
using bridge::Op;
using bridge::Tag;
using bridge::Value;
using platform::ScriptFailure;
using platform::ScriptResult;
using platform::ScriptValue;
using platform::ScriptValueKind;

namespace {

constexpr const char* kFacility = "PageBridge";
constexpr const char* kGone = "the page's web process is gone";

ScriptFailure failureOf(std::string message) { return ScriptFailure{std::move(message), 0, false}; }

bool startsWithShellScheme(const std::string& uri) { return uri.rfind("vshell:", 0) == 0; }

platform::ScriptObjectKind kindOf(bridge::PageObjectKind kind) {
  switch (kind) {
    case bridge::PageObjectKind::Function:
      return platform::ScriptObjectKind::Function;
    case bridge::PageObjectKind::Array:
      return platform::ScriptObjectKind::Array;
    case bridge::PageObjectKind::Object:
      break;
  }
  return platform::ScriptObjectKind::Object;
}

bridge::PageObjectKind wireKindOf(platform::ScriptObjectKind kind) {
  switch (kind) {
    case platform::ScriptObjectKind::Function:
      return bridge::PageObjectKind::Function;
    case platform::ScriptObjectKind::Array:
      return bridge::PageObjectKind::Array;
    case platform::ScriptObjectKind::Object:
      break;
  }
  return bridge::PageObjectKind::Object;
}

// Also true for an empty list, so toWire() tests for emptiness before it picks the string form.
bool allStrings(const std::vector<ScriptValue>& items) {
  return std::all_of(items.begin(), items.end(), [](const ScriptValue& item) { return item.isString(); });
}

// A host method's failure as the page sees it.
class HostFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace

// ---- the connection ----

BridgeConnection::BridgeConnection(int fd, std::string token, BridgeLimits limits)
    : channel_(fd), token_(std::move(token)), limits_(limits) {}

// The contexts are not owned here and may outlive the connection. Clearing their pointer makes
// their later calls fail as gone instead of reaching a dead object.
BridgeConnection::~BridgeConnection() {
  for (auto& [id, page] : pages_) page->connection_ = nullptr;
}

void BridgeConnection::closeWith(const std::string& reason) {
  if (!channel_.isOpen()) return;
  channel_.close(reason);
  platform::SystemLog::write(4, kFacility, "closed the connection of a web process: " + reason);
}

bool BridgeConnection::serveAvailable() {
  // Inside a wait of ours (a host method turning a nested loop), the wait
  // reads the socket: an answer it waits for must not be taken here.
  if (waiting_ > 0) return channel_.isOpen();
  bridge::Received received;
  while (channel_.isOpen()) {
    // With the present moment as deadline the loop takes what has arrived and ends at the first
    // read that brings no frame.
    const auto now = bridge::Channel::Clock::now();
    const bridge::Channel::Wait got = channel_.next(received, now);
    if (got != bridge::Channel::Wait::Frame) break;
    serve(received);
  }
  if (!channel_.isOpen() && !channel_.closeReason().empty())
    platform::SystemLog::write(6, kFacility, "a web process left: " + channel_.closeReason());
  return channel_.isOpen();
}

// The result tells whether the connection is still open, not whether `done` came true; a caller
// that must tell a timeout apart asks `done` again. With a timeout of 12 ms and a silent page, the
// waits end after about 5, 10 and 12 ms.
bool BridgeConnection::serveUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  using Clock = bridge::Channel::Clock;
  // `done` may turn true without a frame (another thread's work): it is
  // asked again at least every few milliseconds.
  constexpr std::chrono::milliseconds kSlice{5};
  const auto deadline = Clock::now() + timeout;
  bridge::Received received;
  while (channel_.isOpen() && !done() && Clock::now() < deadline) {
    if (channel_.next(received, std::min(deadline, Clock::now() + kSlice)) == bridge::Channel::Wait::Frame)
      serve(received);
  }
  return channel_.isOpen();
}

void BridgeConnection::reply(const bridge::Header& to, const Value& value) {
  bridge::Header header{0, to.id, innermostServed(), to.pageId, Kind::Reply, to.op};
  std::string error;
  // A value that cannot be sent while the channel stays open is answered with a refusal instead,
  // so the peer is not left waiting for a reply that never left.
  if (!channel_.send(header, std::span<const Value>(&value, 1), &error) && channel_.isOpen()) refuse(to, error);
}

void BridgeConnection::refuse(const bridge::Header& to, const std::string& message) {
  // An error reply carries the message and then a line number, the same pair request() reads from
  // the page's errors; 0 stands for no line.
  const Value values[] = {Value::string(message), Value::makeNumber(0)};
  bridge::Header header{0, to.id, innermostServed(), to.pageId, Kind::ErrorReply, to.op};
  channel_.send(header, values);
}

// The first frame must be a Hello request holding exactly one string, the token. Any other first
// frame closes the connection, so no later step of serve() runs for a peer that has not greeted.
void BridgeConnection::greet(const Frame& frame) {
  const bool sound = frame.header.kind == Kind::Request && frame.header.op == Op::Hello && frame.values.size() == 1 &&
                     frame.values[0].isString() && bridge::sameToken(frame.values[0].text, token_);
  if (!sound) {
    closeWith(frame.header.op == Op::Hello ? "a peer greeted with the wrong token" : "a peer spoke before it greeted");
    return;
  }
  greeted_ = true;
  reply(frame.header, Value::boolean(true));
}

void BridgeConnection::serve(bridge::Received& received) {
  const Frame& frame = received.frame;
  if (!greeted_) {
    greet(frame);
    return;
  }
  // The greeting is checked before this, so an ungreeted peer gets no refusal text. Only a request
  // is answered, since the sender of a notice waits for nothing.
  if (!received.refused.empty()) {
    platform::SystemLog::write(
        4, kFacility, std::string("refused a page's ") + bridge::opName(frame.header.op) + ": " + received.refused);
    if (frame.header.kind == Kind::Request) refuse(frame.header, received.refused);
    return;
  }
  switch (frame.header.kind) {
    case Kind::Reply:
    case Kind::ErrorReply:
      // Only a reply nobody waits for gets here: one to a call that ran past
      // its limit, or one the page made up.
      if (abandoned_.erase(frame.header.id) == 0)
        platform::SystemLog::write(4, kFacility, "dropped a reply to no request of ours");
      return;
    case Kind::Request:
    case Kind::Notice:
      break;
  }
  // A second Hello after the greeting is refused like an unknown request. Notices of this sort are
  // dropped without a word.
  if (!bridge::isPageOp(frame.header.op) || frame.header.op == Op::Hello) {
    if (frame.header.kind == Kind::Request)
      refuse(frame.header, std::string("no such request: ") + bridge::opName(frame.header.op));
    return;
  }
  servePageRequest(frame);
}

// One count for all connections of the process. Object calls are counted before they run, so
// failing ones are included; page announcements, console messages and releases are not. Relaxed
// order is enough because the number guards no other data.
std::atomic<std::uint64_t> BridgeConnection::servedCalls_{0};

std::uint64_t BridgeConnection::servedCalls() { return servedCalls_.load(std::memory_order_relaxed); }

// The order of the cases matters. PageReady comes before the lookup in pages_ because the page has
// no context until its hook has run, and Console is passed on even for a page without one.
// Everything after that needs a known page that is still ours.
void BridgeConnection::servePageRequest(const Frame& frame) {
  const bridge::Header& header = frame.header;
  const bool isRequest = header.kind == Kind::Request;
  if (header.op == Op::PageReady) {
    if (!isRequest) return;
    if (frame.values.size() != 1 || !frame.values[0].isString() || !startsWithShellScheme(frame.values[0].text)) {
      refuse(header, "only pages of ours get a bridge");
      return;
    }
    serving_.push_back(header.id);
    try {
      if (onPageReady) onPageReady(header.pageId, frame.values[0].text);
    } catch (const std::exception& failure) {
      platform::SystemLog::write(3, kFacility, std::string("setting up a page's window failed: ") + failure.what());
    }
    serving_.pop_back();
    // The constructor of PageScriptContext enters the page in pages_, so the answer tells whether
    // the hook left a context behind, even when it threw afterwards.
    reply(header, Value::boolean(pages_.contains(header.pageId)));
    return;
  }
  if (header.op == Op::Console) {
    const auto& v = frame.values;
    if (v.size() == 4 && v[0].isNumber() && v[1].isString() && v[2].isString() && v[3].isNumber() && onConsole) {
      // The range is tested before the cast because converting a double that does not fit is
      // undefined: 12 stays 12, while -1, NaN and 1e9 become 0.
      ConsoleMessage message{static_cast<int>(v[0].number), v[1].text, v[2].text,
                             v[3].number >= 0 && v[3].number < 1e9 ? static_cast<unsigned>(v[3].number) : 0};
      onConsole(header.pageId, message);
    }
    // A page sends these as notices; one sent as a request still gets its
    // answer, or the page would wait out its limit.
    if (isRequest) reply(header, Value());
    return;
  }
  auto found = pages_.find(header.pageId);
  // Having a context is not enough: the view may have moved on to another page since, so the hook
  // is asked for each request.
  if (found == pages_.end() || (pageIsOurs && !pageIsOurs(header.pageId))) {
    if (isRequest) refuse(header, "the page is not one of ours");
    return;
  }
  PageScriptContext& page = *found->second;
  if (header.op == Op::Release) {
    page.serveRelease(frame);
    if (isRequest) reply(header, Value());
    return;
  }
  if (!isRequest) return;
  servedCalls_.fetch_add(1, std::memory_order_relaxed);
  // Host code run below may call the page, which may call the host again, so the ids form a stack.
  // While it is not empty, an inner request() that ends leaves buffered frames to the loop that
  // called serve().
  serving_.push_back(header.id);
  try {
    Value answer;
    switch (header.op) {
      case Op::Invoke:
        answer = page.serveInvoke(frame);
        break;
      case Op::Get:
        answer = page.serveGet(frame);
        break;
      case Op::Set:
        page.serveSet(frame);
        break;
      default:
        break;
    }
    serving_.pop_back();
    reply(header, answer);
  } catch (const std::exception& failure) {
    serving_.pop_back();
    refuse(header, failure.what());
  }
}

// Sends one request and reads frames until the reply with its id arrives, serving everything else
// on the way; without that, a page whose script calls a host method while answering would wait on
// us as we wait on it. A nested wait knows only its own id, so replies must come newest request
// first: one meant for an outer wait would be dropped by serve().
BridgeConnection::Answer BridgeConnection::request(std::uint32_t pageId, Op op, std::vector<Value> values) {
  if (!channel_.isOpen()) return {{}, failureOf(kGone)};
  const std::uint32_t id = nextId_++;
  // Id 0 is skipped when the counter wraps, because notify() uses it for frames that expect no
  // reply.
  if (nextId_ == 0) nextId_ = 1;
  std::string error;
  if (!channel_.send(bridge::Header{0, id, innermostServed(), pageId, Kind::Request, op}, values, &error))
    return {{}, failureOf(channel_.isOpen() ? error : kGone)};
  // Set once for the whole wait and not renewed by frames served meanwhile: of a limit of 1000 ms,
  // 400 ms spent on the page's own calls leave 600 ms for the answer.
  const auto deadline = bridge::Channel::Clock::now() + limits_.wait;
  // On the main thread, work posted by other threads must still run during the wait, since host
  // code served here may depend on it. The descriptor ends the read early and pump() does the
  // work; other threads pass -1 and wait for frames alone.
  const int wakeFd = platform::MainThread::isMainThread() ? platform::MainThread::wakeFd() : -1;
  // Counts the wait on every way out of the function. While the count is above 0, serveAvailable()
  // leaves the socket alone. Frames already read into the channel's buffer do not make the socket
  // readable again, so the end of the outermost wait reports them through onFramesWaiting.
  struct Waiting {
    BridgeConnection& connection;
    explicit Waiting(BridgeConnection& c) : connection(c) { ++connection.waiting_; }
    ~Waiting() {
      if (--connection.waiting_ == 0 && connection.serving_.empty() && connection.channel_.hasBufferedFrame() &&
          connection.onFramesWaiting)
        connection.onFramesWaiting();
    }
  } waiting(*this);
  bridge::Received received;
  for (;;) {
    switch (channel_.next(received, deadline, wakeFd)) {
      case bridge::Channel::Wait::Frame: {
        const bridge::Header& header = received.frame.header;
        const bool answers = (header.kind == Kind::Reply || header.kind == Kind::ErrorReply) && header.id == id;
        if (!answers || !greeted_) {
          serve(received);
          continue;
        }
        const auto& answer = received.frame.values;
        if (header.kind == Kind::Reply) return {answer.empty() ? Value() : answer[0], std::nullopt};
        ScriptFailure failure = failureOf(!answer.empty() && answer[0].isString() ? answer[0].text : "script error");
        if (answer.size() > 1 && answer[1].isNumber() && answer[1].number > 0 && answer[1].number < 1e9)
          failure.line = static_cast<unsigned>(answer[1].number);
        if (failure.message.empty()) failure.message = "script error";
        return {{}, failure};
      }
      case bridge::Channel::Wait::Wake:
        platform::MainThread::pump();
        continue;
      case bridge::Channel::Wait::Timeout: {
        // Remembers the id so that a reply arriving late is dropped quietly; serve() forgets the
        // id when that reply comes.
        abandoned_.insert(id);
        const std::string message = std::string("the page did not answer ") + bridge::opName(op) + " within " +
                                    std::to_string(limits_.wait.count()) + " ms";
        platform::SystemLog::write(3, kFacility, message);
        if (onUnresponsive) onUnresponsive(pageId);
        return {{}, ScriptFailure{message, 0, true}};
      }
      case bridge::Channel::Wait::Closed:
        platform::SystemLog::write(4, kFacility, std::string(kGone) + ": " + channel_.closeReason());
        return {{}, failureOf(kGone)};
    }
  }
}

// Carries id 0 and waits for nothing. The result of the send is ignored, so a lost notice goes
// unnoticed.
void BridgeConnection::notify(std::uint32_t pageId, Op op, std::vector<Value> values) {
  channel_.send(bridge::Header{0, 0, innermostServed(), pageId, Kind::Notice, op}, values);
}

// ---- the page's engine ----

PageScriptContext::PageScriptContext(BridgeConnection& connection, std::uint32_t pageId)
    : connection_(&connection), pageId_(pageId) {
  // A page id has one context at a time. A new one takes the slot, and the one it displaces loses
  // its connection, so its calls fail as gone instead of reaching the new page.
  auto& slot = connection.pages_[pageId];
  if (slot) slot->connection_ = nullptr;
  slot = this;
}

// Handles are disowned first, so those still held elsewhere do not call back into a dead engine. A
// displaced context has no connection any more and leaves its successor's entry in place.
PageScriptContext::~PageScriptContext() {
  disownHandles();
  if (connection_) {
    auto found = connection_->pages_.find(pageId_);
    if (found != connection_->pages_.end() && found->second == this) connection_->pages_.erase(found);
  }
}

ScriptResult PageScriptContext::send(Op op, std::vector<Value> values) {
  if (!connection_) return ScriptResult::failure(failureOf(kGone));
  BridgeConnection::Answer answer = connection_->request(pageId_, op, std::move(values));
  if (answer.failure) return ScriptResult::failure(std::move(*answer.failure));
  return ScriptResult::success(fromWire(answer.value));
}

// Makes a value ready for toWire(): the class of each host object in it, also inside nested lists,
// is described to the page before the object is sent. This may send a request and wait for the
// answer, during which the page's own requests are served.
std::optional<ScriptFailure> PageScriptContext::prepare(const ScriptValue& value) {
  if (value.kind() == ScriptValueKind::List) {
    for (const ScriptValue& item : value.asList())
      if (auto failure = prepare(item)) return failure;
    return std::nullopt;
  }
  if (value.kind() != ScriptValueKind::HostObject || !value.asHostObject()) return std::nullopt;
  const platform::ScriptHostObject& object = *value.asHostObject();
  // The limit holds for new objects only. With a limit of 3 and 3 held, a fourth is refused, while
  // any of the three can be sent again.
  if (!handleOf_.contains(&object) && hosts_.size() >= connection_->limits().maxHandles)
    return failureOf("the page holds too many host objects (" + std::to_string(hosts_.size()) + ")");
  const platform::ScriptClass& scriptClass = object.scriptClass();
  if (classIndex_.contains(&scriptClass)) return std::nullopt;
  const auto index = static_cast<std::uint32_t>(classIndex_.size() + 1);
  // The layout is index, name, method count, a name and arity per method, property count, then a
  // name and writable flag per property. A class with two methods and one property gives 3 + 4 + 1
  // + 2 = 10 values.
  std::vector<Value> values = {Value::makeNumber(index), Value::string(scriptClass.name),
                               Value::makeNumber(static_cast<double>(scriptClass.methods.size()))};
  for (const platform::ScriptMethod& method : scriptClass.methods) {
    values.push_back(Value::string(method.name));
    values.push_back(Value::makeNumber(method.arity));
  }
  values.push_back(Value::makeNumber(static_cast<double>(scriptClass.properties.size())));
  for (const platform::ScriptProperty& property : scriptClass.properties) {
    values.push_back(Value::string(property.name));
    values.push_back(Value::boolean(property.set != nullptr));
  }
  BridgeConnection::Answer answer = connection_->request(pageId_, Op::InstallClasses, std::move(values));
  if (answer.failure) return answer.failure;
  // Recorded only once the page has confirmed the class, so a failed installation is tried again
  // the next time.
  classIndex_.emplace(&scriptClass, index);
  return std::nullopt;
}

// The connection is tested before prepare(), which sends through it. The first failure ends the
// loop, before the caller has converted any argument.
std::optional<ScriptFailure> PageScriptContext::prepareAll(std::span<const ScriptValue> values) {
  if (!isConnected()) return failureOf(kGone);
  for (const ScriptValue& value : values)
    if (auto failure = prepare(value)) return failure;
  return std::nullopt;
}

// A handle that belongs to another engine becomes undefined, because its number could name a
// different object in this page.
Value PageScriptContext::pageObject(const platform::ScriptObjectHandle& handle) const {
  if (!owns(handle)) return Value();
  return Value::pageObject(handle.id(), wireKindOf(handle.kind()));
}

// Call it only for a value about to be sent: each host object met raises its `sent` count, which
// the page's releases are later set against. It sends nothing itself, so an object whose class was
// not prepared becomes undefined.
Value PageScriptContext::toWire(const ScriptValue& value) {
  switch (value.kind()) {
    case ScriptValueKind::Undefined:
      return Value();
    case ScriptValueKind::Null:
      return Value::null();
    case ScriptValueKind::Boolean:
      return Value::boolean(value.asBoolean());
    case ScriptValueKind::Number:
      return Value::makeNumber(value.asNumber());
    case ScriptValueKind::String:
      return Value::string(value.asString());
    case ScriptValueKind::List: {
      const auto& items = value.asList();
      if (!items.empty() && allStrings(items)) {
        std::vector<std::string> strings;
        for (const ScriptValue& item : items) strings.push_back(item.asString());
        return Value::stringList(std::move(strings));
      }
      std::vector<Value> wire;
      for (const ScriptValue& item : items) wire.push_back(toWire(item));
      return Value::list(std::move(wire));
    }
    case ScriptValueKind::HostObject: {
      const auto& object = value.asHostObject();
      if (!object) return Value::null();
      const auto klass = classIndex_.find(&object->scriptClass());
      if (klass == classIndex_.end()) return Value();  // prepare() failed
      // An object sent before keeps its handle; a new one takes the next number of the connection,
      // so two pages of one process never share a handle. The entry's shared pointer keeps the
      // object alive for the page.
      auto [at, added] = handleOf_.try_emplace(object.get(), 0);
      if (added) {
        at->second = connection_->nextHostHandle_++;
        hosts_.emplace(at->second, HostEntry{object, klass->second, 0});
      }
      ++hosts_[at->second].sent;
      return Value::hostObject(at->second, klass->second);
    }
    case ScriptValueKind::Object:
      return pageObject(value.asObject());
  }
  return Value();
}

ScriptValue PageScriptContext::fromWire(const Value& value) {
  switch (value.tag) {
    case Tag::Undefined:
      return ScriptValue();
    case Tag::Null:
      return ScriptValue::null();
    case Tag::False:
      return ScriptValue::boolean(false);
    case Tag::True:
      return ScriptValue::boolean(true);
    case Tag::Number:
      return ScriptValue::number(value.number);
    case Tag::String:
      return ScriptValue::string(value.text);
    case Tag::StringList: {
      std::vector<ScriptValue> items;
      for (const std::string& text : value.strings) items.push_back(ScriptValue::string(text));
      return ScriptValue::list(std::move(items));
    }
    case Tag::List: {
      std::vector<ScriptValue> items;
      for (const Value& item : value.items) items.push_back(fromWire(item));
      return ScriptValue::list(std::move(items));
    }
    case Tag::HostObject: {
      // Only what this page was given comes back; a made-up handle is nothing.
      auto found = hosts_.find(value.handle);
      return found == hosts_.end() ? ScriptValue() : ScriptValue::hostObject(found->second.object);
    }
    case Tag::PageObject:
      // Handle 0 is what global() uses to address the page's global object, so it is never turned
      // into a script object handle.
      if (value.handle == 0) return ScriptValue();
      return ScriptValue::scriptObject(makeHandle(value.handle, kindOf(value.objectKind)));
  }
  return ScriptValue();
}

// Looks in this page's own table only, so a handle given to another page is not found. The
// exceptions end up as the text of the refusal that servePageRequest() sends.
std::shared_ptr<platform::ScriptHostObject> PageScriptContext::hostOf(const Value& value) {
  if (value.tag != Tag::HostObject) throw HostFailure("not an object of the program");
  auto found = hosts_.find(value.handle);
  if (found == hosts_.end()) throw HostFailure("the object is no longer available");
  return found->second.object;
}

namespace {

// Runs host code for the page: a script exception keeps its text, any other
// exception becomes a generic failure.
template <class Body>
auto hostCall(Body&& body) -> decltype(body()) {
  try {
    return body();
  } catch (const platform::ScriptException&) {
    throw;
  } catch (const HostFailure&) {
    throw;
  } catch (...) {
    // The text of the original exception stays in the program; the page sees only these words.
    throw HostFailure("host call failed");
  }
}

}  // namespace

// Preparing may send the page a class description while the page still waits for this very answer,
// so the page's end has to serve requests during its own calls.
Value PageScriptContext::readyForPage(const ScriptValue& result) {
  if (auto failure = prepare(result)) throw HostFailure(failure->message);
  return toWire(result);
}

Value PageScriptContext::serveInvoke(const Frame& frame) {
  const auto& values = frame.values;
  if (values.size() < 2 || !values[1].isString()) throw HostFailure("malformed call");
  // Held through its own call, whatever the page releases meanwhile.
  const std::shared_ptr<platform::ScriptHostObject> self = hostOf(values[0]);
  const std::string& name = values[1].text;
  const platform::ScriptClass& scriptClass = self->scriptClass();
  const auto method = std::find_if(scriptClass.methods.begin(), scriptClass.methods.end(),
                                   [&](const platform::ScriptMethod& m) { return name == m.name; });
  if (method == scriptClass.methods.end()) {
    // Reached only when the class has no toString method of its own.
    if (name == "toString") return Value::string(self->description());
    throw HostFailure(name + " is not a function");
  }
  // The method always gets exactly `arity` arguments; missing ones stay undefined and extra ones
  // are dropped. The first two values are object and name: with arity 2 and three values, argument
  // 0 comes from values[2] and argument 1 stays undefined.
  std::vector<ScriptValue> arguments(method->arity);
  for (std::size_t i = 0; i < method->arity && i + 2 < values.size(); ++i) arguments[i] = fromWire(values[i + 2]);
  return hostCall([&] { return readyForPage(method->call(*self, arguments)); });
}

// An unknown property reads as undefined, as on an ordinary script object, and is not an error.
Value PageScriptContext::serveGet(const Frame& frame) {
  const auto& values = frame.values;
  if (values.size() != 2 || !values[1].isString()) throw HostFailure("malformed property read");
  const std::shared_ptr<platform::ScriptHostObject> self = hostOf(values[0]);
  for (const platform::ScriptProperty& property : self->scriptClass().properties) {
    if (values[1].text == property.name) return hostCall([&] { return readyForPage(property.get(*self)); });
  }
  return Value();
}

// Writing to an unknown or read-only property does nothing, and the page still gets a normal
// answer.
void PageScriptContext::serveSet(const Frame& frame) {
  const auto& values = frame.values;
  if (values.size() != 3 || !values[1].isString()) throw HostFailure("malformed property write");
  const std::shared_ptr<platform::ScriptHostObject> self = hostOf(values[0]);
  for (const platform::ScriptProperty& property : self->scriptClass().properties) {
    if (values[1].text != property.name || property.set == nullptr) continue;
    hostCall([&] { property.set(*self, fromWire(values[2])); });
    return;
  }
}

// The page tells how many sendings of an object it gives up. An object sent again while the
// release was on its way has a higher count and so survives: sent 3 times and released for 2, it
// stays with 1 left; released for 3, it goes.
void PageScriptContext::serveRelease(const Frame& frame) {
  const auto& values = frame.values;
  if (values.size() != 2 || values[0].tag != Tag::HostObject || !values[1].isNumber()) return;
  auto found = hosts_.find(values[0].handle);
  if (found == hosts_.end()) return;
  const double count = values[1].number;
  HostEntry& entry = found->second;
  // Written as a negated comparison so that NaN, like a count below 1, drops the whole entry and
  // never reaches the cast below.
  if (!(count >= 1) || count >= static_cast<double>(entry.sent)) {
    // This goes first because `entry` refers into the table erased next. A raw pointer left behind
    // as a key could later match a new object at the same address.
    handleOf_.erase(entry.object.get());
    hosts_.erase(found);  // may run the object's destructor
    return;
  }
  entry.sent -= static_cast<std::uint64_t>(count);
}

ScriptResult PageScriptContext::evaluate(std::string_view source, std::string_view sourceName) {
  return send(Op::Eval, {Value::string(std::string(source)), Value::string(std::string(sourceName))});
}

// Returns nothing, so the log is the only place where a failure shows.
void PageScriptContext::setGlobal(const std::string& name, const ScriptValue& value) {
  if (auto failure = prepare(value); failure || !isConnected()) {
    platform::SystemLog::write(4, kFacility,
                               "cannot set the page's " + name + ": " + (failure ? failure->message : kGone));
    return;
  }
  ScriptResult done = send(Op::SetWindow, {Value::string(name), toWire(value)});
  if (done.failed())
    platform::SystemLog::write(4, kFacility, "cannot set the page's " + name + ": " + done.failure().message);
}

// A failed request also gives undefined, so the caller cannot tell a missing name from a page that
// is gone.
ScriptValue PageScriptContext::global(const std::string& name) {
  ScriptResult value = send(Op::GetPage, {Value::pageObject(0, bridge::PageObjectKind::Object), Value::string(name)});
  return value.failed() ? ScriptValue() : value.value();
}

// All arguments are prepared before the first is converted, so a failure there leaves the `sent`
// counts as they were. A leading string names a global function; callObject() puts a page object
// in front of the method's name instead.
ScriptResult PageScriptContext::call(const std::string& name, std::span<const ScriptValue> arguments) {
  if (auto failure = prepareAll(arguments)) return ScriptResult::failure(std::move(*failure));
  std::vector<Value> values = {Value::string(name)};
  for (const ScriptValue& argument : arguments) values.push_back(toWire(argument));
  return send(Op::Call, std::move(values));
}

ScriptResult PageScriptContext::callObject(const platform::ScriptObjectHandle& object, std::string_view method,
                                           std::span<const ScriptValue> arguments) {
  if (!owns(object)) return ScriptResult::failure(failureOf("the script object is no longer available"));
  if (auto failure = prepareAll(arguments)) return ScriptResult::failure(std::move(*failure));
  std::vector<Value> values = {pageObject(object), Value::string(std::string(method))};
  for (const ScriptValue& argument : arguments) values.push_back(toWire(argument));
  return send(Op::Call, std::move(values));
}

ScriptResult PageScriptContext::getProperty(const platform::ScriptObjectHandle& object, const std::string& key) {
  if (!owns(object)) return ScriptResult::failure(failureOf("the script object is no longer available"));
  return send(Op::GetPage, {pageObject(object), Value::string(key)});
}

ScriptResult PageScriptContext::getIndex(const platform::ScriptObjectHandle& object, std::uint32_t index) {
  if (!owns(object)) return ScriptResult::failure(failureOf("the script object is no longer available"));
  return send(Op::Index, {pageObject(object), Value::makeNumber(index)});
}

// Sent as a notice, so giving up a handle never waits for the page. Only the id is known here, so
// the kind is given as Object whatever the handle stood for.
void PageScriptContext::release(std::uint64_t id) noexcept {
  if (!isConnected()) return;
  try {
    connection_->notify(pageId_, Op::ReleasePage, {Value::pageObject(id, bridge::PageObjectKind::Object)});
  } catch (...) {
    // Nothing to tell: the page keeps an object it no longer needs to.
  }
}

}  // namespace web
