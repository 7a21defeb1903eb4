// The GTK backend's web view: a WebKitWebView of the shared context (every
// view is related to one hidden view kept from the first page on, so all
// pages share one web process, kept while no page shows), showing only our
// own pages. A view is not drawn before its first page has loaded.
//
// Policy: the main frame goes only to vshell: and about:blank; a user's
// click on an http, https or mailto link goes to `openAddress` and the page
// stays; every other navigation is dropped with a log line; new windows are
// refused; no context menu, no drops, no drags start. A page's alert shows
// nothing and reaches onScriptAlert. When the web process ends, the page is
// loaded again.
//
// Script: a page of ours gets its window object's roots through the page
// bridge (page_bridge_server.h): before its scripts run the owner's
// onWindowObjectCleared sets them on the page's PageScriptContext. A call
// into the page that runs past its limit offers to stop the page.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/web/page_host.h"

typedef struct _GtkWidget GtkWidget;

namespace web {

class GtkPageHost final : public PageHost {
 public:
  // `openAddress` hands an address to the desktop.
  explicit GtkPageHost(std::function<void(std::string_view)> openAddress);
  ~GtkPageHost() override;
  GtkPageHost(const GtkPageHost&) = delete;
  GtkPageHost& operator=(const GtkPageHost&) = delete;

  // The view's widget, owned by this host (destroyed with it).
  GtkWidget* widget() const;

  void load(const std::string& shellPath) override;
  void reload() override;
  std::string uri() const override;
  std::string title() const override;
  void setTextZoom(double multiplier) override;
  double textZoom() const override;
  platform::ScriptEngine* scriptEngine() override;
  // A WebKit print operation over the page. The settings start from the
  // GtkPrintSettings key file that VESTAMAR_PRINT_SETTINGS names, when set
  // (a printer "Print to File" with an output URI aims the print at a PDF).
  void copySelection() override;
  void print(std::function<void(PrintOutcome outcome)> finished) override;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace web
