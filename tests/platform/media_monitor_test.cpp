// Removable media read from a fake system tree: which mounts count as
// removable, the news of mounts and unmounts when the table changes, and
// the program's watch following a fake tree's table file.
#include "platform/media_monitor.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/fake_system_tree.h"
#include "support/temp_home.h"

namespace {

TEST(MediaMonitor, WhichMountsAreRemovable) {
  vestamar::test::TempHome home;
  vestamar::test::FakeSystemTree tree(home.root());
  tree.AddDisk("sda", false, "", "FIXED");
  tree.AddDisk("sdb", true, "", "STICK");
  tree.AddDisk("sr0", false, "5", "");
  tree.AddDisk("sdc", false, "0", "USBDISK");
  tree.AddMount("/", "ext4", "/dev/sda1", 8, 1);
  tree.AddMount("/mnt/stick", "vfat", "/dev/sdb1", 8, 17);
  tree.AddMount("/mnt/cdrom", "iso9660", "/dev/sr01", 11, 0);
  // A disk the desktop mounted for the user, though not marked removable.
  tree.AddMount("/run/media/user/BACKUP", "ext4", "/dev/sdc1", 8, 33);
  tree.AddMount("/media", "ext4", "/dev/sda1", 8, 1);
  tree.AddMount("/tmp", "tmpfs", "tmpfs", 0, 40);
  platform::MediaMonitor monitor(home.root());
  EXPECT_EQ(monitor.removableMediaPaths(),
            (std::vector<std::string>{"/mnt/stick", "/mnt/cdrom", "/run/media/user/BACKUP"}));
}

TEST(MediaMonitor, TellsOfEachMountAndUnmountOnce) {
  vestamar::test::TempHome home;
  vestamar::test::FakeSystemTree tree(home.root());
  tree.AddDisk("sdb", true, "", "STICK");
  tree.AddMount("/", "ext4", "/dev/sda1", 8, 1);
  platform::MediaMonitor monitor(home.root());
  std::vector<std::string> news;
  monitor.onMounted = [&](const std::string& point) { news.push_back("+" + point); };
  monitor.onUnmounted = [&](const std::string& point) { news.push_back("-" + point); };
  monitor.checkMounts();
  EXPECT_TRUE(news.empty());
  tree.AddMount("/mnt/a", "vfat", "/dev/sdb1", 8, 17);
  tree.AddMount("/mnt/b", "vfat", "/dev/sdb1", 8, 17);
  monitor.checkMounts();
  monitor.checkMounts();
  tree.RemoveMount("/mnt/a");
  tree.AddMount("/mnt/c", "vfat", "/dev/sdb1", 8, 17);
  monitor.checkMounts();
  EXPECT_EQ(news, (std::vector<std::string>{"+/mnt/a", "+/mnt/b", "-/mnt/a", "+/mnt/c"}));
}

// The program run over a fake tree (VESTAMAR_SYSTEM_ROOT) hears of a medium
// the moment the tree's mount table file changes, with no real mount.
TEST(MediaMonitor, TheWatchFollowsAFakeTreesMountTable) {
  vestamar::test::TempHome home;
  vestamar::test::FakeSystemTree tree(home.root());
  tree.AddDisk("sdb", true, "", "STICK");
  platform::MediaMonitor monitor(home.root());
  std::vector<std::string> news;
  monitor.onMounted = [&](const std::string& point) { news.push_back("+" + point); };
  monitor.onUnmounted = [&](const std::string& point) { news.push_back("-" + point); };
  platform::GioMountWatch watch(monitor);
  const auto serveUntil = [&](std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (news.size() < count && std::chrono::steady_clock::now() < deadline)
      if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
  };
  tree.AddMount("/mnt/stick", "vfat", "/dev/sdb1", 8, 17);
  serveUntil(1);
  EXPECT_EQ(monitor.removableMediaPaths(), (std::vector<std::string>{"/mnt/stick"}));
  tree.RemoveMount("/mnt/stick");
  serveUntil(2);
  EXPECT_EQ(news, (std::vector<std::string>{"+/mnt/stick", "-/mnt/stick"}));
}

}  // namespace
