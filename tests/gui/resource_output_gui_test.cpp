// What leaves a resource window for the desktop. Printing through GTK's
// print operation into a PDF file: the page is drawn again onto the
// operation's Cairo context, so the PDF holds the verses as text (pdftotext
// reads it back), not as a picture. Copying: plain text, RTF and HTML on
// the clipboard, and a selection made with the mouse on the primary
// selection for middle-click paste.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gui/kjv_window_gui_fixture.h"
#include "platform/ui/gtk/gtk_print.h"
#include "platform/view/gtk/gtk_host_view.h"

namespace resource_output_gui_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// What pdftotext reads from the file; empty when it cannot run.
std::string PdfText(const fs::path& pdf) {
  const std::string command = "pdftotext -layout '" + pdf.string() + "' - 2>&1";
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, read);
    pclose(pipe);
  }
  return text;
}

using ResourceOutputGuiTest = vestamar::gui::KjvWindowGuiTest;

TEST_F(ResourceOutputGuiTest, APrintedPageHoldsTheVerseTextAsText) {
  auto controller = OpenKjv(ServicesAt({100, 300, 640, 360}));
  ASSERT_TRUE(controller->isOpen());
  platform::GtkHostView* view = ShowJohn316(*controller);
  ASSERT_NE(view, nullptr);
  view->updateNow();

  const std::vector<std::byte> shown = view->pngData();

  const fs::path folder = fs::temp_directory_path() / ("vestamar-print-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const fs::path pdf = folder / "john3.pdf";
  ASSERT_TRUE(platform::ui::printView(*view, view->widget(), "King James Version", pdf));
  ASSERT_TRUE(fs::exists(pdf));
  const std::string text = PdfText(pdf);
  EXPECT_NE(std::string::npos, text.find("For God so loved the world")) << text;
  // The screen's measures come back: painted again, the window is as it was.
  view->setNeedsDisplay();
  view->updateNow();
  EXPECT_TRUE(view->pngData() == shown);
  fs::remove_all(folder);

  // A view nobody paints prints nothing.
  platform::GtkHostView lone(fixture_->device, platform::ViewRect{0, 0, 100, 100}, "lone");
  EXPECT_FALSE(platform::ui::printView(lone, nullptr, "nothing", folder / "never.pdf"));
  EXPECT_FALSE(fs::exists(folder / "never.pdf"));

  controller->window()->performClose();
  toolkit_->loop().runFor(50ms);
}

// The targets a selection of the desktop offers, and its text.
std::vector<std::string> Targets(GtkClipboard* board) {
  std::vector<std::string> names;
  GdkAtom* atoms = nullptr;
  gint count = 0;
  if (gtk_clipboard_wait_for_targets(board, &atoms, &count)) {
    for (gint i = 0; i < count; ++i) {
      gchar* name = gdk_atom_name(atoms[i]);
      names.emplace_back(name);
      g_free(name);
    }
    g_free(atoms);
  }
  return names;
}

std::string Text(GtkClipboard* board) {
  gchar* text = gtk_clipboard_wait_for_text(board);
  std::string out = text != nullptr ? text : "";
  g_free(text);
  return out;
}

TEST_F(ResourceOutputGuiTest, CopiesOfferTextRtfAndHtmlAndAMouseSelectionGoesToThePrimary) {
  auto controller = OpenKjv(ServicesAt({100, 300, 640, 360}));
  ASSERT_TRUE(controller->isOpen());
  platform::GtkHostView* view = ShowJohn316(*controller);
  ASSERT_NE(view, nullptr);
  gtk_clipboard_clear(gtk_clipboard_get(GDK_SELECTION_PRIMARY));

  controller->textView()->selectAll();
  controller->copy();
  const std::vector<std::string> targets = Targets(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
  for (const char* type : {"text/plain;charset=utf-8", "text/rtf", "text/html"}) {
    EXPECT_NE(targets.end(), std::find(targets.begin(), targets.end(), type)) << type;
  }
  // Copying alone leaves the primary selection alone.
  EXPECT_EQ("", Text(gtk_clipboard_get(GDK_SELECTION_PRIMARY)));

  // The button comes up over a selection: the primary selection holds it.
  platform::ViewEvent up;
  up.kind = platform::ViewEvent::Kind::kMouseUp;
  up.location = {40, 40};
  view->eventSink()->viewEvent(up);
  const std::string primary = Text(gtk_clipboard_get(GDK_SELECTION_PRIMARY));
  EXPECT_NE(std::string::npos, primary.find("For God so loved the world")) << primary;
  EXPECT_EQ(Text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD)), primary);
  const std::vector<std::string> primaryTargets = Targets(gtk_clipboard_get(GDK_SELECTION_PRIMARY));
  EXPECT_NE(primaryTargets.end(), std::find(primaryTargets.begin(), primaryTargets.end(), "text/html"));

  controller->window()->performClose();
  toolkit_->loop().runFor(50ms);
}

}  // namespace
}  // namespace resource_output_gui_test
