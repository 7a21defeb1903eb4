// The GUI tests' fixture for resource windows over the KJV excerpt on GTK:
// the controller fixture's neighbours with the GTK toolkit, animations and
// cursor blinking off; without a display the tests fail.
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <memory>

#include "gui/gui_helpers.h"
#include "platform/ui/gtk/gtk_toolkit.h"
#include "platform/view/gtk/gtk_host_view.h"
#include "reswindow/controller_fixture.h"

namespace vestamar::gui {

class KjvWindowGuiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { displayed() = platform::ui::initializeGtk(); }

  void SetUp() override {
    ASSERT_TRUE(displayed()) << "no display";
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, "gtk-cursor-blink", FALSE, nullptr);
    fixture_ = std::make_unique<reswindow_testing::ControllerFixture>();
    toolkit_ = platform::ui::makeGtkToolkit(fixture_->device, kApplicationId);
  }

  // A window over the KJV excerpt, made and shown as the opener does.
  std::shared_ptr<reswindow::VResourceController> OpenKjv(const reswindow::ResourceControllerServices& services) {
    auto controller = std::make_shared<reswindow::VResourceController>(services);
    controller->setResourceID(reswindow_testing::ControllerFixture::kResourceId);
    controller->loadUI();
    controller->showWindow();
    controller->setResourceFilePath(fixture_->kjvFile.string());
    controller->setResourceTitle("King James Version");
    return controller;
  }

  // Serves the loop until `done` (3 s at most); answers `done`.
  template <class Done>
  bool RunUntil(Done done) {
    for (int i = 0; i < 300 && !done(); ++i) toolkit_->loop().runFor(std::chrono::milliseconds(10));
    return done();
  }

  // The fixture's services on the GTK toolkit, the window at this frame.
  reswindow::ResourceControllerServices ServicesAt(platform::ViewRect frame) {
    reswindow::ResourceControllerServices services = fixture_->Services();
    services.toolkit = toolkit_.get();
    services.frameRectForWindow = [frame](int) { return frame; };
    return services;
  }

  // The window's engine view once GTK has mapped it; null otherwise.
  platform::GtkHostView* MappedTextView(reswindow::VResourceController& controller) {
    auto* view = dynamic_cast<platform::GtkHostView*>(&controller.textView()->hostView());
    if (view == nullptr || !RunUntil([&] { return gtk_widget_get_mapped(view->drawingArea()) != FALSE; })) return nullptr;
    return view;
  }

  // The window's engine view once mapped, settled and jumped to John 3:16;
  // null when it did not map or the jump failed.
  platform::GtkHostView* ShowJohn316(reswindow::VResourceController& controller) {
    platform::GtkHostView* view = MappedTextView(controller);
    if (view == nullptr) return nullptr;
    toolkit_->loop().runFor(std::chrono::milliseconds(100));
    return controller.goToReference("bible.64.3.16", "", "bible-verse") ? view : nullptr;
  }

  static bool& displayed() {
    static bool shown = false;
    return shown;
  }

  std::unique_ptr<reswindow_testing::ControllerFixture> fixture_;
  std::unique_ptr<platform::ui::Toolkit> toolkit_;
};

}  // namespace vestamar::gui
