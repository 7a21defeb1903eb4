// The Alerts window over GTK under a real X server, as a screen reader reads
// it: a block per alert, its title and description over its own small
// footer line against the right edge, rebuilt by the Update button's own
// press.
#include <unistd.h>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/gtk_toolkit_fixture.h"
#include "gui/gui_helpers.h"
#include "platform/ui/window.h"
#include "shell/news/alerts_window.h"

namespace alerts_window_gui {

using namespace std::chrono_literals;
using vestamar::gui::AskHelper;

constexpr std::chrono::sys_seconds kNow{std::chrono::sys_days{std::chrono::year{2026} / 3 / 1} + 12h};
constexpr const char* kTitle = "Vestamar Alerts";

shell::VRSSFeedItem Alert(std::string title, std::string link, int daysOld) {
  shell::VRSSFeedItem alert;
  alert.newsTitle = std::move(title);
  alert.newsLink = std::move(link);
  alert.newsDescription = "About " + alert.newsTitle + ", a description long enough to wrap onto a second line.";
  alert.newsDate = kNow - std::chrono::days{daysOld};
  return alert;
}

// The local zone set to UTC for a scope.
class UtcZone {
 public:
  UtcZone() {
    if (const char* zone = std::getenv("TZ")) saved_ = zone;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  ~UtcZone() {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  UtcZone(const UtcZone&) = delete;
  UtcZone& operator=(const UtcZone&) = delete;

 private:
  std::optional<std::string> saved_;
};

class AlertsWindowGui : public vestamar::gui::GtkToolkitTest {
 protected:
  void SetUp() override {
    GtkToolkitTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    vestamar::gui::CatchUpUserTime();
  }
  std::string Pid() const { return std::to_string(getpid()); }
};

TEST_F(AlertsWindowGui, EachAlertReadsOverItsOwnRightAlignedFooterAndUpdateRebuildsThem) {
  // The footers' dates are local: UTC here, whatever the machine's zone.
  const UtcZone utc;
  std::vector<shell::VRSSFeedItem> next;
  std::unique_ptr<shell::VAlertsWindowController> alerts;
  alerts = std::make_unique<shell::VAlertsWindowController>(
      shell::AlertsWindowServices{*toolkit_, nullptr, [&] { alerts->alertsParseUpdated(next); }, [] { return kNow; }});
  alerts->alertsParseUpdated({Alert("Older alert", "https://alerts.example.org/older", 9), Alert("Plain alert", "", 4),
                              Alert("Fresh alert", "https://alerts.example.org/fresh", 1)});
  alerts->showWindow();
  ASSERT_TRUE(RunUntil([&] { return alerts->window().isKey(); }));
  toolkit_->loop().runFor(300ms);

  struct Block {
    const char* title;
    const char* date;
  };
  const Block shown[] = {
      {"Fresh alert", "February 28, 2026"}, {"Plain alert", "February 25, 2026"}, {"Older alert", "February 20, 2026"}};
  for (std::size_t i = 0; i < std::size(shown); ++i) {
    SCOPED_TRACE(shown[i].title);
    const std::string text = "alertText" + std::to_string(i);
    const std::string footer = "alertFooter" + std::to_string(i);
    const std::string body = std::string(shown[i].title) + "\nAbout " + shown[i].title +
                             ", a description long enough to wrap onto a second line.";
    EXPECT_EQ(AskUntil({"text-in", Pid(), kTitle, text}, body), body);
    // (The helper's answers end without the footer's blank line.)
    EXPECT_EQ(AskHelper({"text-in", Pid(), kTitle, footer}),
              std::string("ALERT: GENERAL NEWS / Vestamar Corporation / ") + shown[i].date);
    EXPECT_EQ(AskHelper({"attribute-in", Pid(), kTitle, footer, "justification"}), "right");
  }
  // The text above stands at the left, in a larger size than its footer.
  EXPECT_EQ(AskHelper({"attribute-in", Pid(), kTitle, "alertText0", "justification"}), "left");
  EXPECT_LT(std::stoi(AskHelper({"attribute-in", Pid(), kTitle, "alertFooter0", "size"})),
            std::stoi(AskHelper({"attribute-in", Pid(), kTitle, "alertText0", "size"})));
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* at = toplevels; at != nullptr; at = at->next) {
    GtkWidget* top = GTK_WIDGET(at->data);
    if (vestamar::gui::FindById(top, shell::VAlertsWindowController::kWindowId) == top) {
      vestamar::gui::SaveWindow(top, vestamar::gui::Artifacts() / "alerts-window.png");
    }
  }
  g_list_free(toplevels);

  // Update, pressed as a user does, hands over a shorter list while its own
  // press is handled.
  next = {Alert("Only alert", "https://alerts.example.org/only", 2)};
  ASSERT_EQ(AskHelper({"click", Pid(), kTitle, shell::VAlertsWindowController::kUpdateButtonId}), "done");
  const std::string only = "Only alert\nAbout Only alert, a description long enough to wrap onto a second line.";
  EXPECT_EQ(AskUntil({"text-in", Pid(), kTitle, "alertText0"}, only), only);
  EXPECT_EQ(AskHelper({"text-in", Pid(), kTitle, "alertFooter0"}),
            "ALERT: GENERAL NEWS / Vestamar Corporation / February 27, 2026");
  EXPECT_EQ(alerts->window().control("alertText1"), nullptr);
  EXPECT_EQ(alerts->window().control("alertFooter2"), nullptr);
  // The button goes on working.
  next = {Alert("Again alert", "", 3)};
  ASSERT_EQ(AskHelper({"click", Pid(), kTitle, shell::VAlertsWindowController::kUpdateButtonId}), "done");
  const std::string again = "Again alert\nAbout Again alert, a description long enough to wrap onto a second line.";
  EXPECT_EQ(AskUntil({"text-in", Pid(), kTitle, "alertText0"}, again), again);
  alerts.reset();
}

}  // namespace alerts_window_gui
