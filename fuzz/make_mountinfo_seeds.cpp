// Writes small mount tables into <folder>/mountinfo as the starting corpus of
// fuzz_mountinfo.
#include <filesystem>
#include <iostream>

#include "entry_points.h"
#include "support/files.h"

int VESTAMAR_SEED_WRITER_MAIN(make_mountinfo_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_mountinfo_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "mountinfo";
  using vestamar::test::writeFile;
  writeFile(folder / "desktop.txt",
            "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw,errors=remount-ro\n"
            "40 22 8:17 / /media/u/MY\\040STICK rw,nosuid master:1 shared:3 - vfat /dev/sdb1 rw\n"
            "41 22 0:50 / /srv/share rw - nfs4 server:/export rw,vers=4.2\n"
            "42 22 11:0 / /media/u/DVD ro - iso9660 /dev/sr0 ro\n");
  writeFile(folder / "container.txt",
            "300 299 0:75 / / rw - overlay overlay rw,lowerdir=/a:/b\n"
            "301 300 0:77 / /proc rw - proc proc rw\n"
            "302 300 0:78 / /tmp\\011tab\\134x rw - tmpfs tmpfs rw\n");
  return 0;
}
