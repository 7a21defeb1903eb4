// WebKit's entry into the web process: connects the page bridge to the
// program, gives each page of ours (main frame, vshell:) the program's roots
// before its scripts run, passes its console on, and cancels every
// subresource outside our schemes. Initialization user data: "(ss)", the
// socket path and the token.
#include <glib-unix.h>
#include <webkit2/webkit-web-extension.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/web/bridge_peer.h"
#include "webext/page_bridge.h"

namespace {

// The one bridge of this web process; lives as long as the process.
webext::PageBridge* g_bridge = nullptr;

void complain(const std::string& text) { std::fprintf(stderr, "vestamar-webext: %s\n", text.c_str()); }

bool allowedSubresource(std::string_view uri) {
  static constexpr std::string_view kSchemes[] = {
      "vshell:", "qelres:", "qelfile:", "vtxtimg:", "data:", "blob:", "about:"};
  for (std::string_view scheme : kSchemes) {
    if (uri.size() >= scheme.size()) {
      bool same = true;
      for (std::size_t i = 0; i < scheme.size() && same; ++i) same = g_ascii_tolower(uri[i]) == scheme[i];
      if (same) return true;
    }
  }
  return false;
}

gboolean onSendRequest(WebKitWebPage*, WebKitURIRequest* request, WebKitURIResponse*, gpointer) {
  const char* uri = webkit_uri_request_get_uri(request);
  return uri != nullptr && allowedSubresource(uri) ? FALSE : TRUE;
}

// The page's console, passed on to the program. WebKit 2.50 no longer emits
// the web page's console-message-sent, so each window object's console
// methods are wrapped (the originals still run), its uncaught errors and
// what the Content-Security-Policy refused reported, before any script of
// the page runs. Source and line are the
// caller's, from the stack.
constexpr const char* kConsoleShim = R"((function (send) {
  var levels = { debug: 7, log: 6, info: 6, warn: 4, error: 3 };
  function caller() {
    var frames = String(new Error().stack || '').split('\n');
    var at = /@(.*):(\d+):\d+$/.exec(frames[2] || '');
    return at ? [at[1], Number(at[2])] : ['', 0];
  }
  Object.keys(levels).forEach(function (name) {
    var original = console[name];
    console[name] = function () {
      var where = caller();
      send(levels[name], Array.prototype.map.call(arguments, String).join(' '), where[0], where[1]);
      if (original) return original.apply(console, arguments);
    };
  });
  window.addEventListener('error', function (event) {
    send(3, String(event.message), String(event.filename || ''), Number(event.lineno) || 0);
  });
  document.addEventListener('securitypolicyviolation', function (event) {
    send(4, 'refused ' + event.blockedURI + ' (' + event.violatedDirective + ')', String(event.sourceFile || ''),
         Number(event.lineNumber) || 0);
  });
}))";

void sendConsole(int level, const char* message, const char* source, guint line, gpointer pageId) {
  if (g_bridge) g_bridge->console(GPOINTER_TO_UINT(pageId), level, message ? message : "", source ? source : "", line);
}

void wrapConsole(JSCContext* context, std::uint32_t pageId) {
  JSCValue* shim = jsc_context_evaluate(context, kConsoleShim, -1);
  JSCValue* send = jsc_value_new_function(context, nullptr, G_CALLBACK(sendConsole), GUINT_TO_POINTER(pageId), nullptr,
                                          G_TYPE_NONE, 4, G_TYPE_INT, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_UINT);
  if (shim && jsc_value_is_function(shim)) {
    JSCValue* done = jsc_value_function_call(shim, JSC_TYPE_VALUE, send, G_TYPE_NONE);
    if (done) g_object_unref(done);
  }
  if (jsc_context_get_exception(context)) jsc_context_clear_exception(context);
  g_object_unref(send);
  if (shim) g_object_unref(shim);
}

void onPageGone(gpointer pageId, GObject*) {
  if (g_bridge) g_bridge->pageGone(GPOINTER_TO_UINT(pageId));
}

// Connects our handlers to a page once: from page-created, or from its
// first window object when the page was made before the extension started.
void watchPage(WebKitWebPage* page) {
  static constexpr const char* kWatched = "vestamar-watched";
  if (g_object_get_data(G_OBJECT(page), kWatched) != nullptr) return;
  g_object_set_data(G_OBJECT(page), kWatched, GINT_TO_POINTER(1));
  g_signal_connect(page, "send-request", G_CALLBACK(onSendRequest), nullptr);
  g_object_weak_ref(G_OBJECT(page), onPageGone, GUINT_TO_POINTER(static_cast<guint>(webkit_web_page_get_id(page))));
}

void onPageCreated(WebKitWebExtension*, WebKitWebPage* page, gpointer) { watchPage(page); }

void onWindowObjectCleared(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame, gpointer) {
  watchPage(page);
  if (!g_bridge || !webkit_frame_is_main_frame(frame)) return;
  const guint64 id = webkit_web_page_get_id(page);
  const char* uri = webkit_frame_get_uri(frame);
  // Only our own pages get the program's objects.
  if (id > G_MAXUINT32 || uri == nullptr || g_ascii_strncasecmp(uri, "vshell:", 7) != 0) {
    g_bridge->pageGone(static_cast<std::uint32_t>(id));
    return;
  }
  JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, world);
  wrapConsole(context, static_cast<std::uint32_t>(id));
  if (!g_bridge->pageReady(static_cast<std::uint32_t>(id), context, uri))
    complain(std::string("the program gave no objects to ") + uri);
  g_object_unref(context);
}

gboolean onBridgeReadable(gint, GIOCondition, gpointer) {
  if (g_bridge && g_bridge->serveAvailable()) return G_SOURCE_CONTINUE;
  complain("the program closed the page bridge");
  return G_SOURCE_REMOVE;
}

gboolean serveQueued(gpointer) {
  if (g_bridge) g_bridge->serveAvailable();
  return G_SOURCE_REMOVE;
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(WebKitWebExtension* extension,
                                                                               const GVariant* data) {
  const char* path = nullptr;
  const char* token = nullptr;
  if (!data || !g_variant_is_of_type(const_cast<GVariant*>(data), G_VARIANT_TYPE("(ss)"))) {
    complain("started without the program's socket");
    return;
  }
  g_variant_get(const_cast<GVariant*>(data), "(&s&s)", &path, &token);
  std::string error;
  const int fd = web::bridge::connectToProgram(path, error);
  if (fd < 0) {
    complain(error);
    return;
  }
  auto* bridge = new webext::PageBridge(fd);
  if (!bridge->hello(token)) {
    complain("the program refused the page bridge");
    delete bridge;
    return;
  }
  g_bridge = bridge;
  // Requests that came while a page's script ran are served once it returns.
  g_bridge->onQueued = [] { g_idle_add_full(G_PRIORITY_HIGH, serveQueued, nullptr, nullptr); };
  g_unix_fd_add(g_bridge->fd(), static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), onBridgeReadable, nullptr);
  g_signal_connect(extension, "page-created", G_CALLBACK(onPageCreated), nullptr);
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(onWindowObjectCleared),
                   nullptr);
}
