/*
 * Checks how mount table text becomes entries, which entry is chosen for a path, and how an
 * entry's device number leads to facts about its disk. The first two tests hand literal text to
 * the parser. The later ones point MountFacts at a directory under a temporary home, so the
 * results do not depend on what the machine has mounted.
 */
#include "platform/mounts.h"

#include <gtest/gtest.h>

#include "support/fake_system_tree.h"
#include "support/temp_home.h"

namespace vestamar::test {
namespace {

TEST(MountInfo, ParsesFieldsEscapesAndSkipsBrokenLines) {
  // Eight lines go in and four come out: the plain words, the major number x, the relative mount
  // point and the line without its lone dash are dropped. The last line has no newline and still
  // counts.
  const std::string text =
      "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
      "40 22 8:17 / /media/u/MY\\040STICK rw master:1 shared:3 - vfat /dev/sdb1 rw\n"
      "41 22 0:50 / /srv/share rw - nfs4 server:/export rw\n"
      "garbage line\n"
      "42 22 x:1 / /bad rw - ext4 /dev/sdc1 rw\n"
      "43 22 8:2 / relative rw - ext4 /dev/sda2 rw\n"
      "44 22 8:3 / /no-separator rw ext4 /dev/sda3 rw\n"
      "45 22 0:60 / /tail\\134x\\04 rw - tmpfs tmpfs rw";
  const auto mounts = platform::ParseMountInfo(text);
  ASSERT_EQ(mounts.size(), 4u);
  EXPECT_EQ(mounts[0].mountPoint, "/");
  EXPECT_EQ(mounts[0].source, "/dev/sda1");
  EXPECT_EQ(mounts[1].mountPoint, "/media/u/MY STICK");
  EXPECT_EQ(mounts[1].fsType, "vfat");
  EXPECT_EQ(mounts[1].major, 8u);
  EXPECT_EQ(mounts[1].minor, 17u);
  EXPECT_EQ(mounts[2].fsType, "nfs4");
  EXPECT_EQ(mounts[3].mountPoint, "/tail\\x\\04") << "a short escape is kept as written";
}

TEST(MountInfo, TheClosestLaterMountHoldsAPath) {
  const auto mounts = platform::ParseMountInfo(
      "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
      "2 1 8:2 / /home rw - ext4 /dev/sda2 rw\n"
      "3 1 8:3 / /home rw - ext4 /dev/sda3 rw\n");
  // /home is mounted twice and the later entry covers the earlier one. /homework shares only
  // letters with it, not a whole path component, so it falls to the root.
  const struct {
    const char* path;
    const char* source;
  } cases[] = {{"/home/a", "/dev/sda3"}, {"/home", "/dev/sda3"}, {"/homework", "/dev/sda1"}, {"/", "/dev/sda1"}};
  for (const auto& c : cases) {
    const platform::MountEntry* mount = platform::MountHolding(mounts, c.path);
    ASSERT_NE(mount, nullptr) << c.path;
    EXPECT_EQ(mount->source, c.source) << c.path;
  }
  EXPECT_EQ(platform::MountHolding(mounts, "relative"), nullptr);
}

TEST(MountFacts, DeviceFactsComeFromTheDiskAndItsAncestors) {
  TempHome home;
  FakeSystemTree tree(home.root() / "system");
  tree.AddDisk("sda", false, "0", "");
  tree.AddDisk("sdb", true, "0", "STICK1");
  tree.AddDisk("sr0", true, "5", "DVD9");
  tree.AddMount("/", "ext4", "/dev/sda1", 8, 1);
  // The entry names partition 8:17 while the removable flag and serial belong to sdb, so the
  // lookup has to climb from partition to disk.
  tree.AddMount("/media/u/STICK", "vfat", "/dev/sdb1", 8, 17);
  tree.AddMount("/media/u/DVD", "iso9660", "/dev/sr0", 11, 0);
  tree.AddMount("/tmp", "tmpfs", "tmpfs", 0, 40);
  const platform::MountFacts facts(tree.root());
  const auto mounts = facts.Mounts();
  ASSERT_EQ(mounts.size(), 4u);
  const auto root = facts.DeviceOf(mounts[0]);
  ASSERT_TRUE(root.has_value());
  EXPECT_FALSE(root->removable);
  EXPECT_EQ(root->serial, "");
  const auto stick = facts.DeviceOf(mounts[1]);
  ASSERT_TRUE(stick.has_value());
  EXPECT_TRUE(stick->removable);
  EXPECT_FALSE(stick->optical);
  EXPECT_EQ(stick->serial, "STICK1");
  const auto dvd = facts.DeviceOf(mounts[2]);
  ASSERT_TRUE(dvd.has_value());
  EXPECT_TRUE(dvd->optical);
  EXPECT_EQ(dvd->serial, "DVD9");
  // No added disk stands behind 0:40, so the answer is absent instead of a set of defaults.
  EXPECT_FALSE(facts.DeviceOf(mounts[3]).has_value());
}

TEST(MountFacts, MissingTableIsEmpty) {
  TempHome home;
  EXPECT_TRUE(platform::MountFacts(home.root() / "nothing").Mounts().empty());
}

}  // namespace
}  // namespace vestamar::test
