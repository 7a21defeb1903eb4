/*
 * Serves the program's own URL schemes to WebKit and builds the one context and settings that the
 * views share. A request arrives on the main thread, goes with a copy of its URI to a GIO worker
 * that runs the registered handler, and returns to the main thread, where WebKit gets the answer
 * or an error. The handler is shared between threads and sits behind a mutex; context and settings
 * belong to the main thread and are kept once made. Sandbox, extension folder, bridge data and
 * schemes are set before the context is handed out, so the first web process starts with them.
 */
#include "platform/web/gtk/web_context.h"

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "platform/environment.h"
#include "platform/system_log.h"
#include "platform/web/gtk/page_bridge_server.h"

namespace web {
namespace {

// Where the web-process extension lies when VESTAMAR_WEBEXT_DIR does not
// say: beside the program's build, or under the install prefix.
#ifdef VESTAMAR_WEBEXT_DEFAULT_DIR
constexpr const char* kDefaultExtensionFolder = VESTAMAR_WEBEXT_DEFAULT_DIR;
#else
constexpr const char* kDefaultExtensionFolder = "";
#endif

// Sent with each successful answer. Content may come from the listed schemes only; connect-src
// 'none' also stops fetch, XMLHttpRequest and WebSocket towards those same schemes, so a page's
// way to the program is the bridge.
constexpr const char* kContentSecurityPolicy =
    "default-src vshell: qelres: qelfile: vtxtimg: data: 'unsafe-inline' 'unsafe-eval'; connect-src 'none'; "
    "object-src 'none'";

// The handler, read by workers: kept behind a lock and copied per request.
std::mutex& handlerMutex() {
  static std::mutex mutex;
  return mutex;
}
SchemeHandler& handler() {
  static SchemeHandler serve;
  return serve;
}
bool& printBackgrounds() {
  static bool print = false;
  return print;
}
WebKitWebContext*& contextSlot() {
  static WebKitWebContext* context = nullptr;
  return context;
}

// An unset variable matches no value, so the sandbox test against "0" leaves the sandbox on by
// default and the inspector test against "1" leaves the inspector off.
bool environmentSays(const char* name, const char* value) {
  const std::optional<std::string> set = platform::environmentValue(name);
  return set && *set == value;
}

// Runs on a worker of GIO's pool: the handlers are pure functions.
void serveOnWorker(GTask* task, gpointer, gpointer taskData, GCancellable*) {
  const auto* uri = static_cast<const std::string*>(taskData);
  // The lock covers the copy only. Calling the handler under it would make requests run one after
  // another and would block setSchemeHandler() on the main thread for as long as a handler runs.
  SchemeHandler serve;
  {
    const std::lock_guard<std::mutex> lock(handlerMutex());
    serve = handler();
  }
  auto* answer = new Response(serve ? serve(*uri) : Response::error(kFileDoesNotExist));
  g_task_return_pointer(task, answer, [](gpointer p) { delete static_cast<Response*>(p); });
}

// Back on the main thread: the answer goes to WebKit with our headers.
void finishOnMainThread(GObject*, GAsyncResult* result, gpointer requestPointer) {
  auto* request = static_cast<WebKitURISchemeRequest*>(requestPointer);
  // Propagating takes the answer out of the task, so the task's own deleter no longer applies and
  // the unique_ptr frees it on both paths.
  std::unique_ptr<Response> answer(static_cast<Response*>(g_task_propagate_pointer(G_TASK(result), nullptr)));
  if (!answer || !answer->ok()) {
    const int code = answer ? answer->errorCode : kFileDoesNotExist;
    platform::SystemLog::write(4, "web", "refused " + std::string(webkit_uri_scheme_request_get_uri(request)) +
                                             " (" + std::to_string(code) + ")");
    GError* error = g_error_new(G_IO_ERROR, code == kFileDoesNotExist ? G_IO_ERROR_NOT_FOUND : G_IO_ERROR_FAILED,
                                "%s (%d)", code == kFileDoesNotExist ? "file does not exist" : "resource unavailable",
                                code);
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    g_object_unref(request);
    return;
  }
  // The GBytes points into this vector without copying, so the vector lives on the heap and is
  // deleted by the free function when the last reference to the bytes goes. The stream holds such
  // a reference; the unrefs below drop only ours.
  auto* bytes = new std::vector<std::uint8_t>(std::move(answer->bytes));
  GBytes* data = g_bytes_new_with_free_func(bytes->data(), bytes->size(),
                                            [](gpointer p) { delete static_cast<std::vector<std::uint8_t>*>(p); }, bytes);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(data);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(data)));
  if (!answer->mimeType.empty()) webkit_uri_scheme_response_set_content_type(response, answer->mimeType.c_str());
  webkit_uri_scheme_response_set_status(response, 200, nullptr);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Cache-Control", "no-store");
  soup_message_headers_append(headers, "Content-Security-Policy", kContentSecurityPolicy);
  if (!answer->mimeType.empty()) soup_message_headers_append(headers, "Content-Type", answer->mimeType.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(data);
  g_object_unref(request);
}

void onSchemeRequest(WebKitURISchemeRequest* request, gpointer) {
  // Keeps the request alive while the worker runs; finishOnMainThread drops this reference on its
  // error path and on its success path.
  g_object_ref(request);
  GTask* task = g_task_new(nullptr, nullptr, finishOnMainThread, request);
  // The worker gets its own copy of the URI and so never touches the WebKit object, which belongs
  // to the main thread.
  g_task_set_task_data(task, new std::string(webkit_uri_scheme_request_get_uri(request)),
                       [](gpointer p) { delete static_cast<std::string*>(p); });
  g_task_run_in_thread(task, serveOnWorker);
  g_object_unref(task);
}

WebKitWebContext* makeContext() {
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new_ephemeral();
  auto* context =
      WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data, nullptr));
  g_object_unref(data);
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);

  const bool sandbox = !environmentSays("VESTAMAR_WEB_SANDBOX", "0");
  webkit_web_context_set_sandbox_enabled(context, sandbox ? TRUE : FALSE);
  const std::string extensions = platform::environmentValue("VESTAMAR_WEBEXT_DIR").value_or(kDefaultExtensionFolder);
  if (!extensions.empty()) {
    webkit_web_context_set_web_extensions_directory(context, extensions.c_str());
    std::error_code error;
    // The error_code overload makes a missing folder count as false instead of throwing. TRUE
    // binds the folder read-only; the bridge's socket folder below is bound writable.
    if (sandbox && std::filesystem::is_directory(extensions, error))
      webkit_web_context_add_path_to_sandbox(context, extensions.c_str(), TRUE);
  }
  // The page bridge: the extension connects to our socket and greets with
  // the token, both handed to the web process as it starts.
  const BridgeEndpoint& bridge = pageBridgeEndpoint();
  if (!bridge.socketPath.empty()) {
    webkit_web_context_set_web_extensions_initialization_user_data(
        context, g_variant_new("(ss)", bridge.socketPath.c_str(), bridge.token.c_str()));
    if (sandbox) webkit_web_context_add_path_to_sandbox(context, bridge.folder.c_str(), FALSE);
  }

  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // No handler is bound to the scheme here: each request looks it up when it is served, so one set
  // later still takes effect.
  for (const char* scheme : kProgramSchemes) {
    webkit_web_context_register_uri_scheme(context, scheme, onSchemeRequest, nullptr, nullptr);
    webkit_security_manager_register_uri_scheme_as_local(security, scheme);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
  }
  return context;
}

}  // namespace

void setSchemeHandler(SchemeHandler serve) {
  const std::lock_guard<std::mutex> lock(handlerMutex());
  handler() = std::move(serve);
}

SchemeHandler schemeHandler() {
  const std::lock_guard<std::mutex> lock(handlerMutex());
  return handler();
}

// The flag comes first because sharedWebSettings() may build the settings in this very call and
// reads it then; the setter after it covers settings that already existed.
void setPrintBackgrounds() {
  printBackgrounds() = true;
  webkit_settings_set_print_backgrounds(sharedWebSettings(), TRUE);
}

void setUpBeforeScripts() {
  // WebKit initializes with its context's class; the settings would also
  // do, but they read GTK's, which need a display.
  g_type_class_unref(g_type_class_ref(WEBKIT_TYPE_WEB_CONTEXT));
}

WebKitWebContext* sharedWebContext() {
  if (contextSlot() == nullptr) contextSlot() = makeContext();
  return contextSlot();
}

// The initializer runs once, so the inspector variable is read at the first call and later changes
// to it have no effect.
WebKitSettings* sharedWebSettings() {
  static WebKitSettings* settings = [] {
    WebKitSettings* made = webkit_settings_new();
    webkit_settings_set_allow_file_access_from_file_urls(made, FALSE);
    webkit_settings_set_allow_universal_access_from_file_urls(made, FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(made, FALSE);
    webkit_settings_set_enable_webgl(made, FALSE);
    webkit_settings_set_enable_media(made, FALSE);
    webkit_settings_set_enable_webrtc(made, FALSE);
    webkit_settings_set_enable_webaudio(made, FALSE);
    webkit_settings_set_hardware_acceleration_policy(made, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    webkit_settings_set_enable_developer_extras(made, environmentSays("VESTAMAR_WEB_INSPECTOR", "1") ? TRUE : FALSE);
    webkit_settings_set_zoom_text_only(made, TRUE);
    webkit_settings_set_print_backgrounds(made, printBackgrounds() ? TRUE : FALSE);
    return made;
  }();
  return settings;
}

}  // namespace web
