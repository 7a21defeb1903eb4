/*
 * Turns the calls, property reads and property writes a page's script makes on wrapper objects
 * into requests over a channel, and carries out the program's own requests against the page's
 * script context. Page holds the state of one window object; its toWire and fromWire translate
 * values in each direction, and the wrapper callbacks go through forward to PageBridge::request.
 * That request blocks and may serve the program's requests while it waits, so the two sides can
 * nest; calls_ and serving_ record the nesting. A page must be registered by pageReady before
 * requests for it can be served, and a class installed before its objects can appear as wrappers.
 */
#include "webext/page_bridge.h"

#include <jsc/jsc.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/jsc_values.h"

namespace webext {

using bridge::Frame;
using bridge::Kind;
using bridge::Op;
using bridge::Tag;
using bridge::Value;

namespace {

// Present on every wrapper class: hands the wrapper's handle to the bridge
// and nothing to the script, so a script cannot forge a program object.
constexpr const char* kReportMethod = "__vestamarHostHandle";
// Writes a property: JSC's own property setters cannot take a wrapped object
// (an element handed to `agent.Query`), so each writable property's setter
// on the prototype calls this method instead, which takes any value.
constexpr const char* kSetMethod = "__vestamarSetProperty";
// Evaluates to a function that keeps the getter and replaces only the setter, on the prototype, so
// one call covers each object of the class. The new setter passes through `this`, which is the
// wrapper being written to. It returns false when the prototype has no such property of its own or
// the property cannot be reconfigured.
constexpr const char* kRedefineSetter =
    "(function (object, name) {"
    "  var prototype = Object.getPrototypeOf(object);"
    "  var own = Object.getOwnPropertyDescriptor(prototype, name);"
    "  if (!own || !own.configurable) return false;"
    "  Object.defineProperty(prototype, name, { get: own.get, enumerable: own.enumerable, configurable: true,"
    "    set: function (value) { this.__vestamarSetProperty(name, value); } });"
    "  return true;"
    "})";
// Bounds the kept objects of one page; once it is reached, toWire sends undefined instead of a new
// handle.
constexpr std::size_t kMaxKept = bridge::kMaxHandles;

using platform::jsc::Ref;
using platform::jsc::ValueRef;

// JavaScript strings may hold lone surrogates, which have no UTF-8 form.
std::string textOf(JSCValue* value) {
  std::string text = platform::jsc::textOf(value);
  // Text that fails the check is dropped whole, not repaired, so the program receives an empty
  // string for it.
  return bridge::isValidUtf8(text) ? text : std::string();
}

}  // namespace

// A program object held by a wrapper in the page.
struct HostRef {
  // Weak, because the garbage collector may finalize a wrapper after its page is gone; the
  // finalizer then has nobody to tell.
  std::weak_ptr<Page> page;
  std::uint64_t handle = 0;
  std::uint32_t classIndex = 0;
  // How many times the program handed it while this wrapper lived.
  std::uint64_t received = 1;
};

// The callback data of one method or property of an installed class. JavaScriptCore owns it and
// frees it through freeMember.
struct Member {
  // The callbacks use this pointer only after `page` has locked.
  PageBridge* bridge;
  std::weak_ptr<Page> page;
  std::string name;
};

// Everything the bridge holds for one window object. A new window under the same page id gets a
// new Page, so handles, classes and wrappers never carry over.
struct Page {
  std::uint32_t id = 0;
  // Lets installClass and wrapperOf give out weak references. Strong ones would form a cycle: the
  // page owns the context, and the context's classes and wrappers would own the page.
  std::weak_ptr<Page> self;
  Ref<JSCContext> context;
  // Script objects the program refers to by handle. Each entry owns one reference, dropped by
  // ReleasePage or by the destructor.
  std::unordered_map<std::uint64_t, JSCValue*> kept;
  std::map<std::uint32_t, JSCClass*> classes;  // owned by the context
  // One object of each class, held while the page lives: JavaScriptCore
  // keeps a class's prototype only while some object of the class lives, and
  // an object made after the last one died would get a prototype without the
  // class's methods and properties.
  std::vector<JSCValue*> prototypeAnchors;
  struct Wrapper {
    // Weak, so that this table does not itself keep a wrapper from being collected.
    Ref<JSCWeakValue> value;
    // Owned by the wrapper object and deleted in releaseHostRef, which also removes this entry if
    // it still points there.
    HostRef* ref;
  };
  std::unordered_map<std::uint64_t, Wrapper> wrappers;
  // Pairs of handle and received count from collected wrappers, waiting for flushReleases. The
  // finalizer only appends here, so no channel traffic happens during garbage collection.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> releases;
  // A one-shot slot: reportHostRef fills it while hostRefOf is calling into the wrapper, and
  // hostRefOf empties it again.
  HostRef* reported = nullptr;
  // Points at a counter shared by the pages, so a handle from an earlier window never names an
  // object in a later one.
  std::uint64_t* nextHandle = nullptr;

  // By the time this runs, weak references to the page no longer lock, so wrappers finalized from
  // here on free their HostRef without touching the tables being destroyed.
  ~Page() {
    for (auto& [id, value] : kept) g_object_unref(value);
    for (JSCValue* anchor : prototypeAnchors) g_object_unref(anchor);
  }

  Value toWire(JSCValue* value);
  ValueRef fromWire(const Value& value);
  ValueRef wrapperOf(std::uint64_t handle, std::uint32_t classIndex);
  HostRef* hostRefOf(JSCValue* value);
  JSCValue* keptObject(const Value& value);
};

namespace {

// The finalizer JavaScriptCore runs for a collected wrapper. It takes ownership of the HostRef, so
// the reference is freed on both paths, with or without a live page.
void releaseHostRef(gpointer instance) {
  std::unique_ptr<HostRef> ref(static_cast<HostRef*>(instance));
  if (auto page = ref->page.lock()) {
    auto found = page->wrappers.find(ref->handle);
    // A handle sent again after its wrapper died, but before this finalizer ran, already has a new
    // wrapper in the table. Comparing the pointers keeps this late finalizer from erasing the
    // newer entry.
    if (found != page->wrappers.end() && found->second.ref == ref.get()) page->wrappers.erase(found);
    // The count covers only this wrapper's deliveries. A handle received three times while it
    // lived is released as (handle, 3); a successor wrapper starts again at 1.
    page->releases.emplace_back(ref->handle, ref->received);
  }
}

JSCValue* reportHostRef(gpointer instance, GPtrArray*, gpointer data) {
  auto* member = static_cast<Member*>(data);
  if (auto page = member->page.lock()) page->reported = static_cast<HostRef*>(instance);
  return jsc_value_new_undefined(jsc_context_get_current());
}

// Throws a catchable Error in the calling script.
JSCValue* throwInPage(const std::string& message) {
  // The exception is set on the context that is calling in, and the returned undefined only
  // satisfies the callback's signature: the script sees the throw.
  JSCContext* context = jsc_context_get_current();
  jsc_context_throw(context, message.c_str());
  return jsc_value_new_undefined(context);
}

// One request to the program on behalf of a wrapper.
JSCValue* forward(Member& member, Op op, std::vector<Value> values) {
  // The lock holds the page for the whole request. Script served while waiting may lead to the
  // page being replaced or removed, and the answer must still be converted in this page's context.
  auto page = member.page.lock();
  if (!page) return throwInPage("the page is gone");
  PageBridge::Answer answer = member.bridge->request(*page, op, std::move(values));
  if (answer.failed) return throwInPage(answer.message);
  return page->fromWire(answer.value).release();
}

// Sends the target object, the method name and then the script's arguments, in that order. The
// page is locked here as well as in forward, because converting arguments may add entries to its
// kept table.
JSCValue* invokeMethod(gpointer instance, GPtrArray* arguments, gpointer data) {
  auto* member = static_cast<Member*>(data);
  auto* ref = static_cast<HostRef*>(instance);
  auto page = member->page.lock();
  if (!page) return throwInPage("the page is gone");
  std::vector<Value> values = {Value::hostObject(ref->handle, ref->classIndex), Value::string(member->name)};
  for (guint i = 0; arguments && i < arguments->len; ++i)
    values.push_back(page->toWire(static_cast<JSCValue*>(arguments->pdata[i])));
  return forward(*member, Op::Invoke, std::move(values));
}

JSCValue* getProperty(gpointer instance, gpointer data) {
  auto* member = static_cast<Member*>(data);
  auto* ref = static_cast<HostRef*>(instance);
  return forward(*member, Op::Get, {Value::hostObject(ref->handle, ref->classIndex), Value::string(member->name)});
}

void setProperty(gpointer instance, JSCValue* value, gpointer data) {
  auto* member = static_cast<Member*>(data);
  auto* ref = static_cast<HostRef*>(instance);
  auto page = member->page.lock();
  if (!page) return;
  // The answer to a write carries nothing for the script, but it is an owned value and has to be
  // released. A failure has already been thrown in the page by forward.
  ValueRef ignored(
      forward(*member, Op::Set,
              {Value::hostObject(ref->handle, ref->classIndex), Value::string(member->name), page->toWire(value)}));
}

// The prototype's setters (kSetMethod): the property's name, then the value.
JSCValue* setPropertyByName(gpointer instance, GPtrArray* arguments, gpointer data) {
  auto* member = static_cast<Member*>(data);
  auto* ref = static_cast<HostRef*>(instance);
  auto page = member->page.lock();
  if (!page) return throwInPage("the page is gone");
  // This method is reachable from any script holding a wrapper, so the argument count and the type
  // of the name are checked before use.
  if (!arguments || arguments->len < 2 || !jsc_value_is_string(static_cast<JSCValue*>(arguments->pdata[0])))
    return throwInPage("a property write needs a name and a value");
  const std::string name = textOf(static_cast<JSCValue*>(arguments->pdata[0]));
  ValueRef ignored(forward(*member, Op::Set,
                           {Value::hostObject(ref->handle, ref->classIndex), Value::string(name),
                            page->toWire(static_cast<JSCValue*>(arguments->pdata[1]))}));
  return jsc_value_new_undefined(jsc_context_get_current());
}

void freeMember(gpointer data) { delete static_cast<Member*>(data); }

}  // namespace

// Finds the HostRef behind a value by calling its report method, or returns null for an ordinary
// script object. The pointer is borrowed from the wrapper, so it is good only while `value` is
// alive.
HostRef* Page::hostRefOf(JSCValue* value) {
  if (!jsc_value_object_has_property(value, kReportMethod)) return nullptr;
  // Cleared first, so that a script's own function under this name, which reports nothing, leaves
  // null and the object is treated as a page object.
  reported = nullptr;
  ValueRef ignored(jsc_value_object_invoke_method(value, kReportMethod, G_TYPE_NONE));
  // A property of that name supplied by script may throw. Clearing the exception stops it from
  // surfacing as the failure of an unrelated request.
  if (jsc_context_get_exception(context.get())) jsc_context_clear_exception(context.get());
  return std::exchange(reported, nullptr);
}

// Copies primitives by value and sends objects by handle. The order of tests matters: a wrapper is
// also an object, so it must be recognised before the general case, or the program would get its
// own object back as a page object.
Value Page::toWire(JSCValue* value) {
  if (!value || jsc_value_is_undefined(value)) return Value();
  if (jsc_value_is_null(value)) return Value::null();
  if (jsc_value_is_boolean(value)) return Value::boolean(jsc_value_to_boolean(value));
  if (jsc_value_is_number(value)) return Value::makeNumber(jsc_value_to_double(value));
  if (jsc_value_is_string(value)) return Value::string(textOf(value));
  if (!jsc_value_is_object(value)) return Value();
  if (HostRef* ref = hostRefOf(value)) return Value::hostObject(ref->handle, ref->classIndex);
  if (kept.size() >= kMaxKept) return Value();
  // There is no lookup for an object already kept: passing the same object twice yields two
  // handles, each holding a reference and each needing its own release.
  const std::uint64_t handle = (*nextHandle)++;
  kept.emplace(handle, JSC_VALUE(g_object_ref(value)));
  // The function and array tests come before the plain object case because both are objects too.
  const auto kind = jsc_value_is_function(value) ? bridge::PageObjectKind::Function
                    : jsc_value_is_array(value)  ? bridge::PageObjectKind::Array
                                                 : bridge::PageObjectKind::Object;
  return Value::pageObject(handle, kind);
}

// Returns the live wrapper for a handle if there is one, so the same program object is the same
// script object and `===` holds between two deliveries. Otherwise it makes a new one.
ValueRef Page::wrapperOf(std::uint64_t handle, std::uint32_t classIndex) {
  if (auto found = wrappers.find(handle); found != wrappers.end()) {
    // Yields a new strong reference, or null once the wrapper was collected. The table entry can
    // outlast the wrapper until its finalizer runs.
    if (JSCValue* alive = jsc_weak_value_get_value(found->second.value.get())) {
      ++found->second.ref->received;
      return ValueRef(alive);
    }
  }
  auto klass = classes.find(classIndex);
  // An object whose class was not installed in this page arrives as undefined.
  if (klass == classes.end()) return ValueRef(jsc_value_new_undefined(context.get()));
  auto* ref = new HostRef{self, handle, classIndex, 1};
  ValueRef wrapper(jsc_value_new_object(context.get(), ref, klass->second));
  // Overwrites a stale entry for the same handle; a plain insert would leave the dead wrapper's
  // entry in place.
  wrappers.insert_or_assign(handle, Wrapper{Ref<JSCWeakValue>(jsc_weak_value_new(wrapper.get())), ref});
  return wrapper;
}

// Returns a reference the caller owns, or null for an unknown handle or another kind of value.
// Holding its own reference lets a caller go on using the object even if a nested ReleasePage
// drops the handle during the call.
JSCValue* Page::keptObject(const Value& value) {
  if (value.tag != Tag::PageObject) return nullptr;
  // Handle 0 stands for the page's global object. It is not in the kept table, so it cannot be
  // released.
  if (value.handle == 0) return jsc_context_get_global_object(context.get());
  auto found = kept.find(value.handle);
  return found == kept.end() ? nullptr : JSC_VALUE(g_object_ref(found->second));
}

// Builds the script value for a wire value, recursing into lists. Unknown classes and page handles
// no longer kept become undefined instead of an error.
ValueRef Page::fromWire(const Value& value) {
  JSCContext* c = context.get();
  switch (value.tag) {
    case Tag::Undefined:
      return ValueRef(jsc_value_new_undefined(c));
    case Tag::Null:
      return ValueRef(jsc_value_new_null(c));
    case Tag::False:
      return ValueRef(jsc_value_new_boolean(c, FALSE));
    case Tag::True:
      return ValueRef(jsc_value_new_boolean(c, TRUE));
    case Tag::Number:
      return ValueRef(jsc_value_new_number(c, value.number));
    case Tag::String: {
      // Passing the bytes with their length preserves embedded NUL characters, which a C string
      // would cut off.
      GBytes* bytes = g_bytes_new(value.text.data(), value.text.size());
      ValueRef text(jsc_value_new_string_from_bytes(c, bytes));
      g_bytes_unref(bytes);
      return text;
    }
    case Tag::StringList:
    case Tag::List: {
      ValueRef array(jsc_value_new_array(c, G_TYPE_NONE));
      guint index = 0;
      if (value.tag == Tag::StringList) {
        for (const std::string& text : value.strings) {
          ValueRef item = fromWire(Value::string(text));
          jsc_value_object_set_property_at_index(array.get(), index++, item.get());
        }
      } else {
        for (const Value& entry : value.items) {
          ValueRef item = fromWire(entry);
          jsc_value_object_set_property_at_index(array.get(), index++, item.get());
        }
      }
      return array;
    }
    case Tag::HostObject:
      return wrapperOf(value.handle, value.classIndex);
    case Tag::PageObject: {
      JSCValue* object = keptObject(value);
      return ValueRef(object ? object : jsc_value_new_undefined(c));
    }
  }
  return ValueRef(jsc_value_new_undefined(c));
}

// ---- the bridge ----

PageBridge::PageBridge(int fd, std::chrono::milliseconds waitLimit) : channel_(fd), waitLimit_(waitLimit) {}

PageBridge::~PageBridge() = default;

namespace {
// Starts at 1 because 0 is taken by the global object.
std::uint64_t g_nextPageHandle = 1;
}

bool PageBridge::hello(const std::string& token) {
  // No window exists yet, so the greeting goes out on a temporary page with id 0 and no context,
  // which is not registered in pages_.
  Page none;
  none.nextHandle = &g_nextPageHandle;
  Answer answer = request(none, Op::Hello, {Value::string(token)});
  return !answer.failed && answer.value.tag == Tag::True;
}

bool PageBridge::pageReady(std::uint32_t pageId, JSCContext* context, const std::string& uri) {
  auto page = std::make_shared<Page>();
  page->id = pageId;
  page->self = page;
  page->context = Ref<JSCContext>(JSC_CONTEXT(g_object_ref(context)));
  page->nextHandle = &g_nextPageHandle;
  // Must precede the request below: while answering PageReady the program sends requests for this
  // page, such as class installs, and serve looks the page up here. The assignment also drops the
  // page's previous state.
  pages_[pageId] = page;
  Answer answer = request(*page, Op::PageReady, {Value::string(uri)});
  return !answer.failed && answer.value.tag == Tag::True;
}

void PageBridge::pageGone(std::uint32_t pageId) { pages_.erase(pageId); }

void PageBridge::console(std::uint32_t pageId, int level, const std::string& message, const std::string& source,
                         unsigned line) {
  flushReleases();
  const Value values[] = {Value::makeNumber(level), Value::string(bridge::isValidUtf8(message) ? message : ""),
                          Value::string(bridge::isValidUtf8(source) ? source : ""), Value::makeNumber(line)};
  // A notice has id 0 and expects no reply, so logging never blocks the page.
  channel_.send(bridge::Header{0, 0, innermostServed(), pageId, Kind::Notice, Op::Console}, values);
}

std::size_t PageBridge::keptPageObjects(std::uint32_t pageId) const {
  auto found = pages_.find(pageId);
  return found == pages_.end() ? 0 : found->second->kept.size();
}

void PageBridge::flushReleases() {
  for (auto& [id, page] : pages_) {
    // Each list is taken out before its entries are sent, so a release is sent once. The class
    // index is sent as 0, leaving the handle to identify the object.
    for (auto [handle, count] : std::exchange(page->releases, {})) {
      const Value values[] = {Value::hostObject(handle, 0), Value::makeNumber(static_cast<double>(count))};
      channel_.send(bridge::Header{0, 0, innermostServed(), id, Kind::Notice, Op::Release}, values);
    }
  }
}

// Zero means the program's request is not nested in any of ours, so it never matches.
bool PageBridge::nestedInOurCall(std::uint32_t id) const {
  return id != 0 && std::find(calls_.begin(), calls_.end(), id) != calls_.end();
}

// Sends one request and blocks until its reply, the time limit or the end of the connection.
// Failures come back in the Answer rather than as exceptions, and nested calls each run their own
// loop here.
PageBridge::Answer PageBridge::request(Page& page, Op op, std::vector<Value> values) {
  flushReleases();
  if (!channel_.isOpen()) return {{}, true, "the program is gone"};
  const std::uint32_t id = nextId_++;
  // Skips 0 when the counter wraps, since 0 marks "no request" in nestedIn and in notices.
  if (nextId_ == 0) nextId_ = 1;
  std::string error;
  if (!channel_.send(bridge::Header{0, id, innermostServed(), page.id, Kind::Request, op}, values, &error))
    return {{}, true, channel_.isOpen() ? error : "the program is gone"};
  // From here the program may nest requests in this id. The guard below removes it on every return
  // path, keeping calls_ a strict stack.
  calls_.push_back(id);
  struct Pop {
    PageBridge& bridge;
    ~Pop() {
      bridge.calls_.pop_back();
      // What waits, queued or already read, is served once the script returns.
      if (bridge.calls_.empty() && (!bridge.queued_.empty() || bridge.channel_.hasBufferedFrame()) && bridge.onQueued)
        bridge.onQueued();
    }
  } pop{*this};
  // Fixed once, so time spent serving nested requests or skipping stale replies counts against the
  // same limit.
  const auto deadline = bridge::Channel::Clock::now() + waitLimit_;
  bridge::Received received;
  for (;;) {
    switch (channel_.next(received, deadline)) {
      case bridge::Channel::Wait::Frame: {
        const bridge::Header& header = received.frame.header;
        if (header.kind == Kind::Reply || header.kind == Kind::ErrorReply) {
          // For example, if request 7 timed out and its reply arrives while request 8 waits, it is
          // passed over here.
          if (header.id != id) continue;  // a reply to a call that ran past its limit
          const auto& answer = received.frame.values;
          if (header.kind == Kind::Reply) return {answer.empty() ? Value() : answer[0], false, {}};
          return {{}, true, !answer.empty() && answer[0].isString() ? answer[0].text : "the program refused"};
        }
        // The channel rejected this frame's contents. A request still gets an error reply so that
        // its sender is not left waiting; a notice is just dropped.
        if (!received.refused.empty()) {
          if (header.kind == Kind::Request) refuse(header, received.refused, 0);
          continue;
        }
        // The program cannot finish answering our call while it waits on a request nested in it,
        // so queuing that one would stall both sides until the limit. With call 4 pending, a
        // request nested in 4 is served now, while one with nestedIn 0 is queued.
        if (header.kind == Kind::Notice || nestedInOurCall(header.nestedIn)) {
          serve(received.frame);
        } else {
          queued_.push_back(std::move(received.frame));
        }
        continue;
      }
      case bridge::Channel::Wait::Timeout:
        return {{},
                true,
                std::string("the program did not answer ") + bridge::opName(op) + " within " +
                    std::to_string(waitLimit_.count()) + " ms"};
      case bridge::Channel::Wait::Wake:
        continue;
      case bridge::Channel::Wait::Closed:
        return {{}, true, "the program is gone"};
    }
  }
}

bool PageBridge::serveAvailable() {
  // A script is still blocked in a request, and serving here would run other script in the middle
  // of it.
  if (!calls_.empty()) return channel_.isOpen();
  // Queued frames arrived before those still in the channel, so they go first. Each is moved out
  // before it is served, because serving can run script that queues more.
  while (!queued_.empty() && calls_.empty()) {
    Frame frame = std::move(queued_.front());
    queued_.pop_front();
    serve(frame);
  }
  bridge::Received received;
  while (channel_.isOpen() && calls_.empty()) {
    // A deadline of now takes only what is already available.
    if (channel_.next(received, bridge::Channel::Clock::now()) != bridge::Channel::Wait::Frame) break;
    if (!received.refused.empty()) {
      if (received.frame.header.kind == Kind::Request) refuse(received.frame.header, received.refused, 0);
      continue;
    }
    // A reply read here belongs to a request that is no longer waiting, so it is ignored.
    if (received.frame.header.kind == Kind::Request || received.frame.header.kind == Kind::Notice)
      serve(received.frame);
  }
  flushReleases();
  return channel_.isOpen();
}

// Handles what is available, then waits up to `slice` for a single further frame.
bool PageBridge::serveFor(std::chrono::milliseconds slice) {
  serveAvailable();
  if (!channel_.isOpen()) return false;
  bridge::Received received;
  const auto got = channel_.next(received, bridge::Channel::Clock::now() + slice);
  if (got == bridge::Channel::Wait::Frame) {
    if (!received.refused.empty()) {
      if (received.frame.header.kind == Kind::Request) refuse(received.frame.header, received.refused, 0);
    } else if (received.frame.header.kind != Kind::Reply && received.frame.header.kind != Kind::ErrorReply) {
      serve(received.frame);
    }
  }
  flushReleases();
  return channel_.isOpen();
}

void PageBridge::reply(const bridge::Header& to, const Value& value) {
  flushReleases();
  std::string error;
  bridge::Header header{0, to.id, innermostServed(), to.pageId, Kind::Reply, to.op};
  // When the value cannot be sent though the channel is open, the program gets the reason as an
  // error reply instead of no answer.
  if (!channel_.send(header, std::span<const Value>(&value, 1), &error) && channel_.isOpen()) refuse(to, error, 0);
}

void PageBridge::refuse(const bridge::Header& to, const std::string& message, unsigned line) {
  const Value values[] = {Value::string(bridge::isValidUtf8(message) ? message : "script error"),
                          Value::makeNumber(line)};
  channel_.send(bridge::Header{0, to.id, innermostServed(), to.pageId, Kind::ErrorReply, to.op}, values);
}

void PageBridge::serve(const Frame& frame) {
  const bridge::Header& header = frame.header;
  auto found = pages_.find(header.pageId);
  if (found == pages_.end()) {
    if (header.kind == Kind::Request) refuse(header, "no such page", 0);
    return;
  }
  // Kept alive through the request, whatever the script does meanwhile.
  std::shared_ptr<Page> page = found->second;
  // Handled before the check of the kind, so it works as a notice, and it sends no answer. An
  // unknown or already released handle is ignored.
  if (header.op == Op::ReleasePage) {
    if (!frame.values.empty() && frame.values[0].tag == Tag::PageObject) {
      auto kept = page->kept.find(frame.values[0].handle);
      if (kept != page->kept.end()) {
        g_object_unref(kept->second);
        page->kept.erase(kept);
      }
    }
    return;
  }
  if (header.kind != Kind::Request) return;
  // While the script runs, its own requests carry this id as nestedIn, which tells the program
  // what they belong to.
  serving_.push_back(header.id);
  serveRequest(*page, frame);
  serving_.pop_back();
}

namespace {

// The pending exception of the context as the program's failure.
bool takeException(JSCContext* context, std::string& message, unsigned& line) {
  JSCException* exception = jsc_context_get_exception(context);
  if (!exception) return false;
  char* text = jsc_exception_to_string(exception);
  message = text && *text ? text : "script exception";
  g_free(text);
  line = jsc_exception_get_line_number(exception);
  // Left pending, the exception would be taken for the failure of the next request served in this
  // context.
  jsc_context_clear_exception(context);
  return true;
}

// Splits "UI.OnQueryActionText" at its dots.
std::vector<std::string> pathOf(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = path.find('.', start);
    // On the last part `dot` is npos, and substr clamps the huge length to the end of the string.
    // The result always has at least one part, so callers may use back().
    parts.push_back(path.substr(start, dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}

// Converts the wire values from index `first` on into the pointer array JavaScriptCore's call
// functions take. The pointers are borrowed from refs_, so the object must outlive the call.
class Arguments {
 public:
  Arguments(Page& page, const std::vector<Value>& values, std::size_t first) {
    for (std::size_t i = first; i < values.size(); ++i) {
      refs_.push_back(page.fromWire(values[i]));
      pointers_.push_back(refs_.back().get());
    }
  }
  guint count() const { return static_cast<guint>(pointers_.size()); }
  JSCValue** pointers() { return pointers_.data(); }

 private:
  std::vector<ValueRef> refs_;
  std::vector<JSCValue*> pointers_;
};

// INSTALL_CLASSES: one wrapper class whose methods and properties call the
// program through the bridge.
ValueRef installClass(PageBridge* bridge, Page& page, const std::vector<Value>& v, std::string& problem) {
  JSCContext* context = page.context.get();
  // index, name, method count, {name, arity}..., property count, {name, writable}...
  std::size_t at = 0;
  // These two readers share the cursor `at` and throw at the end of the list or on a wrong type,
  // so a count larger than the data ends in an error, not in a read past the end.
  auto number = [&]() -> double {
    if (at >= v.size() || !v[at].isNumber()) throw bridge::ProtocolError("malformed class");
    return v[at++].number;
  };
  auto text = [&]() -> const std::string& {
    if (at >= v.size() || !v[at].isString()) throw bridge::ProtocolError("malformed class");
    return v[at++].text;
  };
  try {
    const double index = number();
    const std::string& name = text();
    // Written as a negated range so that NaN is rejected too, before the cast to an integer.
    if (!(index >= 1 && index < 1e6)) throw bridge::ProtocolError("malformed class");
    const auto classIndex = static_cast<std::uint32_t>(index);
    JSCClass* klass = jsc_context_register_class(context, name.c_str(), nullptr, nullptr, releaseHostRef);
    const std::weak_ptr<Page> self = page.self;
    jsc_class_add_method_variadic(klass, kReportMethod, G_CALLBACK(reportHostRef),
                                  new Member{bridge, self, kReportMethod}, freeMember, JSC_TYPE_VALUE);
    bool listsText = false;
    // A count of 2 gives two passes; zero, a negative number or NaN gives none.
    for (double methods = number(); methods-- > 0;) {
      const std::string& method = text();
      number();  // arity: the program fills in what the page leaves out
      listsText = listsText || method == "toString";
      jsc_class_add_method_variadic(klass, method.c_str(), G_CALLBACK(invokeMethod), new Member{bridge, self, method},
                                    freeMember, JSC_TYPE_VALUE);
    }
    // Without this, turning a wrapper into text would use the script engine's default and not ask
    // the program.
    if (!listsText) {
      jsc_class_add_method_variadic(klass, "toString", G_CALLBACK(invokeMethod), new Member{bridge, self, "toString"},
                                    freeMember, JSC_TYPE_VALUE);
    }
    std::vector<std::string> writables;
    for (double properties = number(); properties-- > 0;) {
      const std::string& property = text();
      if (at >= v.size()) throw bridge::ProtocolError("malformed class");
      const bool writable = v[at++].tag == Tag::True;
      jsc_class_add_property(klass, property.c_str(), JSC_TYPE_VALUE, G_CALLBACK(getProperty),
                             writable ? G_CALLBACK(setProperty) : nullptr, new Member{bridge, self, property},
                             freeMember);
      if (writable) writables.push_back(property);
    }
    if (!writables.empty()) {
      jsc_class_add_method_variadic(klass, kSetMethod, G_CALLBACK(setPropertyByName),
                                    new Member{bridge, self, kSetMethod}, freeMember, JSC_TYPE_VALUE);
    }
    page.classes[classIndex] = klass;
    // No page and no handle: its release tells the program nothing.
    JSCValue* anchor = jsc_value_new_object(context, new HostRef{{}, 0, classIndex, 0}, klass);
    page.prototypeAnchors.push_back(anchor);
    // Needs the anchor made above, since the prototype is reached through an object of the class.
    if (!writables.empty()) {
      ValueRef redefine(jsc_context_evaluate(context, kRedefineSetter, -1));
      for (const std::string& property : writables) {
        ValueRef done(jsc_value_function_call(redefine.get(), JSC_TYPE_VALUE, anchor, G_TYPE_STRING, property.c_str(),
                                              G_TYPE_NONE));
      }
      // A failed redefinition must not remain pending, or serveRequest would report the whole
      // installation as failed.
      if (jsc_context_get_exception(context)) jsc_context_clear_exception(context);
    }
    return ValueRef(jsc_value_new_boolean(context, TRUE));
  } catch (const bridge::ProtocolError& malformed) {
    problem = malformed.what();
    return {};
  }
}

// CALL of a global function by its dotted path: the arguments from v[1].
ValueRef callNamedFunction(Page& page, const std::vector<Value>& v, std::string& problem) {
  JSCContext* context = page.context.get();
  // The last part is called as a method of the object before it, so for "UI.OnQueryActionText"
  // `this` is UI, and for a name without dots it is the global object.
  const std::vector<std::string> parts = pathOf(v[0].text);
  ValueRef owner(jsc_context_get_global_object(context));
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    ValueRef next(jsc_value_object_get_property(owner.get(), parts[i].c_str()));
    if (!next.get() || !jsc_value_is_object(next.get())) {
      owner = ValueRef();
      break;
    }
    owner = std::move(next);
  }
  ValueRef function;
  if (owner.get()) function = ValueRef(jsc_value_object_get_property(owner.get(), parts.back().c_str()));
  if (!function.get() || !jsc_value_is_function(function.get())) {
    problem = "no script function named " + v[0].text;
    return {};
  }
  Arguments arguments(page, v, 1);
  return ValueRef(
      jsc_value_object_invoke_methodv(owner.get(), parts.back().c_str(), arguments.count(), arguments.pointers()));
}

// CALL of a kept script object: itself when v[1] is empty, else its method
// v[1]; the arguments from v[2].
ValueRef callScriptObject(Page& page, const std::vector<Value>& v, std::string& problem) {
  ValueRef target(page.keptObject(v[0]));
  if (!target.get() || v.size() < 2 || !v[1].isString()) {
    problem = "the script object is no longer available";
    return {};
  }
  Arguments arguments(page, v, 2);
  if (!v[1].text.empty()) {
    return ValueRef(
        jsc_value_object_invoke_methodv(target.get(), v[1].text.c_str(), arguments.count(), arguments.pointers()));
  }
  if (!jsc_value_is_function(target.get())) {
    problem = "the script object is not a function";
    return {};
  }
  return ValueRef(jsc_value_function_callv(target.get(), arguments.count(), arguments.pointers()));
}

// GET_PAGE (a property by name) or INDEX (an element by index) of a kept
// script object.
ValueRef readScriptObject(Page& page, Op op, const std::vector<Value>& v, std::string& problem) {
  ValueRef target(v.size() == 2 ? page.keptObject(v[0]) : nullptr);
  if (!target.get()) {
    problem = "the script object is no longer available";
    return {};
  }
  if (op == Op::GetPage && v[1].isString()) {
    return ValueRef(jsc_value_object_get_property(target.get(), v[1].text.c_str()));
  }
  // The bounds keep the cast to guint defined and reject NaN. A fraction is truncated, so 2.7
  // reads element 2.
  if (op == Op::Index && v[1].isNumber() && v[1].number >= 0 && v[1].number < 4294967296.0) {
    return ValueRef(jsc_value_object_get_property_at_index(target.get(), static_cast<guint>(v[1].number)));
  }
  problem = "malformed request";
  return {};
}

}  // namespace

// Runs one request and sends one answer: the value, the script's exception or the problem text.
// Helpers report malformed input through `problem` and leave `result` empty.
void PageBridge::serveRequest(Page& page, const Frame& frame) {
  const auto& v = frame.values;
  JSCContext* context = page.context.get();
  ValueRef result;
  std::string problem;
  switch (frame.header.op) {
    case Op::InstallClasses:
      result = installClass(this, page, v, problem);
      break;
    case Op::SetWindow:
      if (v.size() != 2 || !v[0].isString()) {
        problem = "malformed SET_WINDOW";
        break;
      }
      {
        ValueRef value = page.fromWire(v[1]);
        jsc_context_set_value(context, v[0].text.c_str(), value.get());
        result = ValueRef(jsc_value_new_undefined(context));
      }
      break;
    case Op::Call:
      if (v.empty()) {
        problem = "malformed CALL";
      } else if (v[0].isString()) {
        result = callNamedFunction(page, v, problem);
      } else {
        result = callScriptObject(page, v, problem);
      }
      break;
    case Op::GetPage:
    case Op::Index:
      result = readScriptObject(page, frame.header.op, v, problem);
      break;
    case Op::Eval:
      if (v.size() != 2 || !v[0].isString() || !v[1].isString()) {
        problem = "malformed EVAL";
        break;
      }
      result = ValueRef(jsc_context_evaluate_with_source_uri(
          context, v[0].text.c_str(), static_cast<gssize>(v[0].text.size()), v[1].text.c_str(), 1));
      break;
    default:
      problem = std::string("no such request: ") + bridge::opName(frame.header.op);
      break;
  }
  std::string message;
  unsigned line = 0;
  // Checked before `problem`, because a getter that throws during a lookup also leaves the
  // function not found, and the exception with its line says more.
  if (takeException(context, message, line)) {
    refuse(frame.header, message, line);
    return;
  }
  if (!problem.empty()) {
    refuse(frame.header, problem, 0);
    return;
  }
  // An object result is added to the kept table here, so the program owes a release for it. An
  // empty result is sent as undefined.
  reply(frame.header, page.toWire(result.get()));
}

}  // namespace webext
