#include "platform/web/gtk/gtk_page_host.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <utility>

#include "platform/environment.h"
#include "platform/system_log.h"
#include "platform/ui/callback_guard.h"
#include "platform/web/gtk/page_bridge_server.h"
#include "platform/web/gtk/web_context.h"
#include "platform/web/link_policy.h"
#include "platform/web/page_script_context.h"
#include "platform/web/url_request.h"

namespace web {
namespace {

constexpr const char* kFacility = "web";

// A view that never shows, made with the first page view and kept: every
// page view is its related view, so all pages share its web process, and
// that process stays while no page is open (else each page opened after
// the last one closed waited for a new web process to start).
WebKitWebView* g_keeper = nullptr;
bool g_keeperLoaded = false;

WebKitWebView* keeper() {
  if (g_keeper == nullptr) {
    g_keeper = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", sharedWebContext(), "settings",
                                            sharedWebSettings(), nullptr));
    g_object_ref_sink(g_keeper);
  }
  return g_keeper;
}

// The keeper starts the process with the first page, not before: a program
// that shows no page runs none.
void startKeeper() {
  if (g_keeperLoaded) return;
  g_keeperLoaded = true;
  webkit_web_view_load_uri(keeper(), "about:blank");
}

constexpr guint kLongestHold = 2000;  // ms

bool isOurPage(std::string_view uri) { return uri.starts_with("vshell:") || uri == "about:blank"; }

// Runs a callback's work through the guard; `otherwise` when it throws.
template <class Work>
gboolean guarded(gboolean otherwise, Work&& work) {
  gboolean result = otherwise;
  platform::ui::CallbackGuard::invoke([&] { result = work(); });
  return result;
}

// Links to "javascript:" run without asking the navigation policy: a capture
// listener in every page drops the click and reports it.
constexpr const char* kRefusedChannel = "vestamarRefused";
constexpr const char* kLinkGuard =
    "document.addEventListener('click', function (event) {"
    "  var link = event.target && event.target.closest ? event.target.closest('a[href]') : null;"
    "  if (link && /^\\s*javascript:/i.test(link.getAttribute('href'))) {"
    "    event.preventDefault();"
    "    event.stopImmediatePropagation();"
    "    window.webkit.messageHandlers.vestamarRefused.postMessage('a link to ' + link.getAttribute('href'));"
    "  }"
    "}, true);";

// The settings of the last print, so the dialog offers the printer and
// options the user chose before, as desktop programs do.
GtkPrintSettings* g_printSettings = nullptr;

GtkPrintSettings* printSettings() {
  if (g_printSettings != nullptr) return g_printSettings;
  if (const char* file = g_getenv("VESTAMAR_PRINT_SETTINGS"); file != nullptr && *file != '\0') {
    GError* error = nullptr;
    g_printSettings = gtk_print_settings_new_from_file(file, &error);
    if (error != nullptr) {
      platform::SystemLog::write(4, kFacility, std::string("print settings not read: ") + error->message);
      g_error_free(error);
    }
  }
  if (g_printSettings == nullptr) g_printSettings = gtk_print_settings_new();
  return g_printSettings;
}

// One print under way: the operation, and who hears how it ended. It
// lives until the operation ends, or until the dialog returns when that
// comes later.
struct PrintJob {
  WebKitPrintOperation* operation = nullptr;
  std::function<void(PageHost::PrintOutcome)> finished;
  bool failed = false;
  bool inDialog = false;
  bool ended = false;

  void end(PageHost::PrintOutcome outcome) {
    if (ended) return;
    ended = true;
    g_signal_handlers_disconnect_by_data(operation, this);
    auto hook = std::move(finished);
    finished = nullptr;
    if (hook) hook(outcome);
  }
  void release() {
    g_object_unref(operation);
    delete this;
  }
  static void onFailed(WebKitPrintOperation*, GError* error, gpointer data) {
    platform::ui::CallbackGuard::invoke([&] {
      static_cast<PrintJob*>(data)->failed = true;
      platform::SystemLog::write(3, kFacility, std::string("printing failed: ") + (error ? error->message : "?"));
    });
  }
  static void onFinished(WebKitPrintOperation*, gpointer data) {
    auto* job = static_cast<PrintJob*>(data);
    platform::ui::CallbackGuard::invoke(
        [&] { job->end(job->failed ? PageHost::PrintOutcome::kFailed : PageHost::PrintOutcome::kPrinted); });
    if (!job->inDialog) job->release();
  }
};

}  // namespace

struct GtkPageHost::Impl final : BridgePage {
  Impl(GtkPageHost& host, std::function<void(std::string_view)> openAddress)
      : host(host), openAddress(std::move(openAddress)) {}

  GtkPageHost& host;
  std::function<void(std::string_view)> openAddress;
  WebKitWebView* view = nullptr;
  WebKitUserContentManager* content = nullptr;
  std::unique_ptr<PageScriptContext> engine;
  guint offerSource = 0;
  // Until its first page has loaded (two seconds at most) the view is not
  // drawn: WebKit's draw of a view without a first frame blocks this thread
  // up to half a second waiting for one, and the frame cannot come while
  // the page waits for this thread to serve its files and calls.
  bool held = false;
  guint holdSource = 0;

  void hold() {
    held = true;
    holdSource = g_timeout_add(
        kLongestHold,
        [](gpointer data) -> gboolean {
          auto* self = static_cast<Impl*>(data);
          self->holdSource = 0;
          self->release();
          return G_SOURCE_REMOVE;
        },
        this);
  }

  void release() {
    if (holdSource != 0) g_source_remove(std::exchange(holdSource, 0));
    if (!held) return;
    held = false;
    gtk_widget_queue_draw(GTK_WIDGET(view));
  }

  static gboolean onDraw(GtkWidget*, cairo_t*, gpointer data) { return static_cast<Impl*>(data)->held; }

  std::uint64_t pageId() const override { return webkit_web_view_get_page_id(view); }

  void pageReady(BridgeConnection& connection, std::uint32_t id) override {
    engine = std::make_unique<PageScriptContext>(connection, id);
    if (host.onWindowObjectCleared) host.onWindowObjectCleared(*engine);
  }

  bool showsOurPage() const override {
    const char* uri = webkit_web_view_get_uri(view);
    return uri != nullptr && std::string_view(uri).starts_with("vshell:");
  }

  void consoleMessage(const ConsoleMessage& message) override {
    if (host.onConsoleMessage) {
      host.onConsoleMessage(message.message, message.source, message.line);
    } else {
      platform::SystemLog::write(
          message.level, kFacility,
          "JavaScript Runtime: " + message.message + " (" + message.source + ":" + std::to_string(message.line) + ")");
    }
  }

  // A call ran past its limit: once the wait is over, the user may stop the
  // page; its web process ends and every page of it loads again. A run
  // nobody watches (VESTAMAR_UNATTENDED=1: benchmarks, GUI tests) gets no
  // modal offer, which none would answer: the failed call is logged already.
  void unresponsive() override {
    if (offerSource != 0) return;
    if (platform::environmentValue("VESTAMAR_UNATTENDED") == "1") return;
    offerSource = g_idle_add(
        [](gpointer data) -> gboolean {
          auto* self = static_cast<Impl*>(data);
          self->offerSource = 0;
          platform::ui::CallbackGuard::invoke([&] { self->offerToStop(); });
          return G_SOURCE_REMOVE;
        },
        this);
  }

  void offerToStop() {
    // The dialog turns the loop: the host may go meanwhile, its view not.
    WebKitWebView* page = WEBKIT_WEB_VIEW(g_object_ref(view));
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
    GtkWidget* dialog =
        gtk_message_dialog_new(GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING,
                               GTK_BUTTONS_NONE, "%s", "A page is not responding.");
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", "Stopping it loads the page again.");
    gtk_dialog_add_buttons(GTK_DIALOG(dialog), "_Wait", GTK_RESPONSE_CANCEL, "_Stop Page", GTK_RESPONSE_ACCEPT,
                           nullptr);
    const gint answer = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    if (answer == GTK_RESPONSE_ACCEPT) webkit_web_view_terminate_web_process(page);
    g_object_unref(page);
  }

  void refuse(const std::string& what) {
    if (host.onRefused) {
      host.onRefused(what);
    } else {
      platform::SystemLog::write(4, kFacility, "refused " + what);
    }
  }

  static void onRefusedMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
    platform::ui::CallbackGuard::invoke([&] {
      JSCValue* value = webkit_javascript_result_get_js_value(result);
      gchar* text = jsc_value_to_string(value);
      static_cast<Impl*>(data)->refuse(text != nullptr ? text : "a link");
      g_free(text);
    });
  }

  static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer data) {
    auto* self = static_cast<Impl*>(data);
    return guarded(FALSE, [&]() -> gboolean {
      if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        self->refuse("a new window");
        webkit_policy_decision_ignore(decision);
        return TRUE;
      }
      if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
      WebKitNavigationAction* action =
          webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      WebKitURIRequest* request = webkit_navigation_action_get_request(action);
      const std::string uri = webkit_uri_request_get_uri(request);
      const bool clicked =
          webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED &&
          webkit_navigation_action_is_user_gesture(action);
      if (clicked && opensInBrowser(uri)) {
        webkit_policy_decision_ignore(decision);
        if (self->openAddress) self->openAddress(uri);
        return TRUE;
      }
      if (isOurPage(uri)) return FALSE;
      self->refuse("a navigation to " + uri);
      webkit_policy_decision_ignore(decision);
      return TRUE;
    });
  }

  static GtkWidget* onCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
    platform::ui::CallbackGuard::invoke([&] {
      WebKitURIRequest* request = webkit_navigation_action_get_request(action);
      static_cast<Impl*>(data)->refuse(std::string("a new window for ") + webkit_uri_request_get_uri(request));
    });
    return nullptr;
  }

  static gboolean onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
    return guarded(TRUE, [&]() -> gboolean {
      auto* self = static_cast<Impl*>(data);
      if (webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_ALERT && self->host.onScriptAlert)
        self->host.onScriptAlert(webkit_script_dialog_get_message(dialog));
      // Nothing is shown: a confirm answers no, a prompt nothing.
      return TRUE;
    });
  }

  static gboolean onContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer) {
    return TRUE;
  }

  static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    platform::ui::CallbackGuard::invoke([&] {
      auto* self = static_cast<Impl*>(data);
      if (event == WEBKIT_LOAD_FINISHED) self->release();
      if (event == WEBKIT_LOAD_FINISHED && self->host.onLoadFinished) self->host.onLoadFinished();
    });
  }

  static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
    return guarded(FALSE, [&]() -> gboolean {
      auto* self = static_cast<Impl*>(data);
      self->release();
      // A navigation we dropped is no failure of the page.
      if (g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE))
        return FALSE;
      if (self->host.onLoadFailed) self->host.onLoadFailed(std::string(uri) + ": " + error->message);
      return FALSE;
    });
  }

  static void onProcessGone(WebKitWebView* view, WebKitWebProcessTerminationReason, gpointer data) {
    platform::ui::CallbackGuard::invoke([&] {
      auto* self = static_cast<Impl*>(data);
      self->release();
      platform::SystemLog::write(4, kFacility, "the web process ended; the page loads again");
      if (self->host.onWebProcessGone) self->host.onWebProcessGone();
      webkit_web_view_reload(view);
    });
  }
};

GtkPageHost::GtkPageHost(std::function<void(std::string_view)> openAddress)
    : impl_(std::make_unique<Impl>(*this, std::move(openAddress))) {
  impl_->content = webkit_user_content_manager_new();
  WebKitUserScript* guard = webkit_user_script_new(kLinkGuard, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(impl_->content, guard);
  webkit_user_script_unref(guard);
  webkit_user_content_manager_register_script_message_handler(impl_->content, kRefusedChannel);
  g_signal_connect(impl_->content, "script-message-received::vestamarRefused", G_CALLBACK(Impl::onRefusedMessage),
                   impl_.get());

  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", keeper(), "settings",
                                            sharedWebSettings(), "user-content-manager", impl_->content, nullptr));
  g_object_ref_sink(view);
  impl_->view = view;
  gtk_drag_dest_unset(GTK_WIDGET(view));
  g_signal_connect(view, "decide-policy", G_CALLBACK(Impl::onDecidePolicy), impl_.get());
  g_signal_connect(view, "create", G_CALLBACK(Impl::onCreate), impl_.get());
  g_signal_connect(view, "script-dialog", G_CALLBACK(Impl::onScriptDialog), impl_.get());
  g_signal_connect(view, "context-menu", G_CALLBACK(Impl::onContextMenu), impl_.get());
  g_signal_connect(view, "draw", G_CALLBACK(Impl::onDraw), impl_.get());
  g_signal_connect(view, "load-changed", G_CALLBACK(Impl::onLoadChanged), impl_.get());
  g_signal_connect(view, "load-failed", G_CALLBACK(Impl::onLoadFailed), impl_.get());
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(Impl::onProcessGone), impl_.get());
  registerBridgePage(impl_.get());
  // No drag starts from a page.
  g_signal_connect(view, "drag-begin", G_CALLBACK(+[](GtkWidget* widget, GdkDragContext* context, gpointer) {
                     gtk_drag_cancel(context);
                     (void)widget;
                   }),
                   nullptr);
}

GtkPageHost::~GtkPageHost() {
  unregisterBridgePage(impl_.get());
  if (impl_->offerSource != 0) g_source_remove(impl_->offerSource);
  if (impl_->holdSource != 0) g_source_remove(impl_->holdSource);
  impl_->engine.reset();
  g_signal_handlers_disconnect_by_data(impl_->view, impl_.get());
  g_signal_handlers_disconnect_by_data(impl_->content, impl_.get());
  gtk_widget_destroy(GTK_WIDGET(impl_->view));
  g_object_unref(impl_->view);
  g_object_unref(impl_->content);
}

platform::ScriptEngine* GtkPageHost::scriptEngine() { return impl_->engine.get(); }

GtkWidget* GtkPageHost::widget() const { return GTK_WIDGET(impl_->view); }

void GtkPageHost::load(const std::string& shellPath) {
  startKeeper();
  if (webkit_web_view_get_uri(impl_->view) == nullptr && !impl_->held) impl_->hold();
  webkit_web_view_load_uri(impl_->view, shellUri(shellPath).c_str());
}

void GtkPageHost::reload() { webkit_web_view_reload(impl_->view); }

void GtkPageHost::copySelection() { webkit_web_view_execute_editing_command(impl_->view, WEBKIT_EDITING_COMMAND_COPY); }

std::string GtkPageHost::uri() const {
  const char* uri = webkit_web_view_get_uri(impl_->view);
  return uri != nullptr ? uri : "";
}

std::string GtkPageHost::title() const {
  const char* title = webkit_web_view_get_title(impl_->view);
  return title != nullptr ? title : "";
}

void GtkPageHost::setTextZoom(double multiplier) { webkit_web_view_set_zoom_level(impl_->view, multiplier); }

double GtkPageHost::textZoom() const { return webkit_web_view_get_zoom_level(impl_->view); }

}  // namespace web

namespace web {

void GtkPageHost::print(std::function<void(PrintOutcome outcome)> finished) {
  auto* job = new PrintJob{webkit_print_operation_new(impl_->view), std::move(finished)};
  webkit_print_operation_set_print_settings(job->operation, printSettings());
  g_signal_connect(job->operation, "failed", G_CALLBACK(PrintJob::onFailed), job);
  g_signal_connect(job->operation, "finished", G_CALLBACK(PrintJob::onFinished), job);
  // A hidden window (the print report's) has its parent show the dialog.
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(impl_->view));
  GtkWindow* parent = GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
  if (parent != nullptr && !gtk_widget_get_visible(GTK_WIDGET(parent))) parent = gtk_window_get_transient_for(parent);
  job->inDialog = true;
  const WebKitPrintOperationResponse response = webkit_print_operation_run_dialog(job->operation, parent);
  job->inDialog = false;
  if (response == WEBKIT_PRINT_OPERATION_RESPONSE_PRINT) {
    GtkPrintSettings* chosen = webkit_print_operation_get_print_settings(job->operation);
    if (chosen != nullptr && chosen != g_printSettings) {
      GtkPrintSettings* kept = gtk_print_settings_copy(chosen);
      if (g_printSettings != nullptr) g_object_unref(g_printSettings);
      g_printSettings = kept;
    }
  } else {
    // Nothing is printed: no end of the operation will come.
    job->end(PrintOutcome::kCancelled);
  }
  if (job->ended) job->release();
}

}  // namespace web
