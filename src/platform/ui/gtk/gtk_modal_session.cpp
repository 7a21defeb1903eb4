#include "platform/ui/gtk/gtk_modal_session.h"

#include <gtk/gtk.h>

namespace platform::ui {
namespace {

class GtkModalSession : public ModalSession {
 public:
  GtkModalSession(Window& window, GtkWidget* widget, std::shared_ptr<const bool> quitting)
      : window_(window), widget_(widget), quitting_(std::move(quitting)) {
    g_object_ref(widget_);
    gtk_window_set_modal(GTK_WINDOW(widget_), TRUE);
  }
  ~GtkModalSession() override {
    end();
    g_object_unref(widget_);
  }

  Window& window() override { return window_; }
  int runOnce() override {
    if (ended_) return response_ == kContinues ? kAborted : response_;
    if (quitting_ && *quitting_) abort();
    // Bounded, so a flood of events cannot keep the owner from its work.
    for (int i = 0; i < 100 && response_ == kContinues && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
    if (quitting_ && *quitting_) abort();
    return response_;
  }
  void stop() override {
    if (response_ == kContinues) response_ = kStopped;
  }
  void abort() override {
    if (response_ == kContinues) response_ = kAborted;
  }
  void end() override {
    if (ended_) return;
    ended_ = true;
    gtk_window_set_modal(GTK_WINDOW(widget_), FALSE);
  }

 private:
  Window& window_;
  GtkWidget* widget_;
  std::shared_ptr<const bool> quitting_;
  int response_ = kContinues;
  bool ended_ = false;
};

}  // namespace

std::unique_ptr<ModalSession> makeGtkModalSession(Window& window, GtkWidget* widget,
                                                  std::shared_ptr<const bool> quitting) {
  return std::make_unique<GtkModalSession>(window, widget, std::move(quitting));
}

}  // namespace platform::ui
