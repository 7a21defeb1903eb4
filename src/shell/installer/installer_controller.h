// The resource installer window (`VResourceInstallerController`): the
// resource files on every mounted removable medium that are not installed or
// are newer than the installed ones, ticked by the user, their total size
// against the free space of the chosen resource folder, copied on a worker
// thread under a progress sheet, then read by the catalogue.
//
// One controller per program, made on first use and kept; its window is
// shown and hidden by the user. The media scan and the copy run on worker
// threads that never touch the window: they reach the main thread only
// through MainThread::run (progress, the end of the sheet, the failure tip).
// Destroying the controller cancels a running worker and joins it.
//
//   VResourceInstallerController installer(services);
//   installer.bringWindowToFront();  // shows the window and scans the media
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/notification_center.h"
#include "platform/ui/table_view.h"
#include "shell/installer/installer_item.h"
#include "shell/installer/resource_copy.h"

namespace platform {
class MediaMonitor;
class UserDefaults;
class WorkerThread;
}  // namespace platform
namespace platform::ui {
class Sheet;
class Toolkit;
class Window;
}  // namespace platform::ui

namespace shell {

class Help;
class VResourceManager;

inline constexpr const char* kInstallerDestinationKey = "ResourceInstallerLastSelectedDestination";
inline constexpr const char* kInstallerOverwriteToolTip =
    "Installing this resource will overwrite an existing older version";
inline constexpr const char* kInstallerFailureTipTitle = "Tip";
inline constexpr const char* kInstallerFailureTip =
    "Some of the selected resources could not be copied. Close any open resource windows and reports, then click "
    "the Copy Resources button to try again.\n\nIf problems persist, restart the application and copy the resources "
    "immediately afterwards.";

struct ResourceInstallerServices {
  platform::ui::Toolkit& toolkit;
  platform::UserDefaults& defaults;
  platform::NotificationCenter& notifications;
  VResourceManager& catalogue;
  platform::MediaMonitor& media;
  // The failure tip: title and text, through the tips panel.
  std::function<void(const std::string& title, const std::string& text)> queueTip;
  // The preferences window at its Resource Paths pane.
  std::function<void()> openResourcePathsPreferences;
  // Ends the program through its normal termination.
  std::function<void()> terminate;
  // The folder of "MyLibraryBook.png" and "Caution.png".
  std::filesystem::path images;
  // The free bytes of the file system holding a folder; none: statvfs.
  std::function<std::optional<std::uint64_t>(const std::string& folder)> freeSpace;
  // Whether a folder takes new files; none: access(2).
  std::function<bool(const std::string& folder)> isWritable;
  // The copy's system calls; none: the system's.
  InstallFileOperations* fileOperations = nullptr;
  // Base names (lower case) of files that are never resources.
  std::set<std::string> ignoredNames;
  // The help book; none: requests are logged.
  Help* help = nullptr;
};

class VResourceInstallerController final : private platform::ui::TableDataSource {
 public:
  explicit VResourceInstallerController(ResourceInstallerServices services);
  ~VResourceInstallerController() override;
  VResourceInstallerController(const VResourceInstallerController&) = delete;
  VResourceInstallerController& operator=(const VResourceInstallerController&) = delete;

  // Shows the window, makes it key, then scans the media.
  void bringWindowToFront();
  bool isVisible() const;
  // Starts a media scan under the sheet; nothing while a sheet is up.
  void scanRemovableMedia();
  void userSelectionHasChanged();
  void updateFilteredItems();
  // The double-click: flips the row's tick.
  void toggleResourceSelection(int row);
  void selectAllResources();
  void deselectAllResources();
  // The pop-up's choice: remembered under kInstallerDestinationKey.
  void selectDestination(const std::string& folder);
  void selectNewDestination();
  // The help anchor "ResourceInstall".
  void openResourceInstallerHelp();
  // Starts the copy under the sheet; nothing unless Install is enabled.
  void installResources();
  void cancelSheet();
  // The medium mounted at `mountPoint` went away.
  void volumeUnmounted(const std::string& mountPoint);
  // The catalogue's folders changed: the destinations are filled again.
  void resourcePathsChanged();
  // The user closes the window: a beep and the restart alert.
  void windowWillClose();

  // What the window shows.
  platform::ui::Window& window() const { return *window_; }
  platform::ui::Window& sheetWindow() const;
  bool isBusy() const { return worker_ != nullptr; }
  const InstallerItems& rows() const { return rows_; }
  const InstallerItems& offeredItems() const { return offered_; }
  const std::vector<std::string>& destinations() const { return destinations_; }
  // Empty when none is selected.
  const std::string& selectedDestination() const { return selected_; }
  const std::string& currentRemovableMediaPath() const { return currentMediaPath_; }
  // Scans and copies finished since the controller was made.
  int finishedScans() const { return finishedScans_; }
  int finishedCopies() const { return finishedCopies_; }

 private:
  enum class Mode { kIdle, kScanning, kCopying };

  // TableDataSource.
  int numberOfRows() override;
  platform::ui::TableCell objectValue(const std::string& column, int row) override;

  void makeWindow();
  void beginSheet(Mode mode, const std::string& message);
  // The sheet's bar: animated while the amount of work is unknown.
  void startIndeterminateProgress();
  void stopProgress();
  void startDeterminateProgress(std::size_t count);
  void incrementDeterminateProgress();
  // The worker's last call: ends the sheet; what follows runs on its own turn.
  void endSheet();
  void afterSheet();
  void didEndScannerSheet();
  void didEndInstallerSheet();
  void scanMediaUsingThread(const std::vector<std::string>& media);
  void installResourcesUsingThread(InstallerItems items, std::string destination);
  void showFailureTip();
  void setSelectButtonsEnabled(bool enabled);
  void showDestination();

  ResourceInstallerServices services_;
  InstallFileOperations systemOperations_;
  std::unique_ptr<platform::ui::Window> window_;
  std::unique_ptr<platform::ui::Sheet> sheet_;
  std::unique_ptr<platform::ui::Window> discoveryPanel_;
  std::unique_ptr<platform::WorkerThread> worker_;
  // The media scan holds it for its whole run.
  std::mutex scanLock_;
  std::atomic<bool> cancelThreadOperation_{false};
  Mode mode_ = Mode::kIdle;
  std::size_t progressTotal_ = 0;
  std::size_t progressDone_ = 0;
  InstallerItems offered_;
  InstallerItems rows_;
  std::string currentMediaPath_;
  std::vector<std::string> destinations_;
  std::string selected_;
  int numberOfSelectedItems_ = 0;
  int finishedScans_ = 0;
  int finishedCopies_ = 0;
  platform::NotificationToken pathsChanged_;
  // Work posted to the main thread finds the controller gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace shell
