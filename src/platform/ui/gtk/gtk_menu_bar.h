// The GTK rendering of a menu model: a GtkMenuBar rebuilt when the model's
// structure changes, each menu validated as it opens, and the key
// equivalents of the key window, validated before they act.
#pragma once

#include <memory>

typedef struct _GtkWidget GtkWidget;
typedef struct _GdkEventKey GdkEventKey;

namespace platform::ui {

class MenuValidator;

class GtkMenuBarView {
 public:
  explicit GtkMenuBarView(MenuValidator& validator);
  ~GtkMenuBarView();
  GtkMenuBarView(const GtkMenuBarView&) = delete;
  GtkMenuBarView& operator=(const GtkMenuBarView&) = delete;

  MenuValidator& validator() const;
  GtkWidget* widget() const;
  // A key press of the window: true when a menu entry took it.
  bool handleKey(const GdkEventKey* event);

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace platform::ui
