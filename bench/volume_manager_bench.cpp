// The volume manager: SplitPath of 100 000 paths spread over a machine of 30
// mounts (local disks, network shares, sticks, a disc). Each split reads the
// mount table afresh, so a medium taken out is never missed.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/com/wide_str.h"
#include "library/volumemanager/qel_volume_manager.h"
#include "support/fake_system_tree.h"
#include "support/temp_home.h"

namespace {

constexpr int kPaths = 100000;
constexpr int kMounts = 30;

void BM_SplitPath(benchmark::State& state) {
  vestamar::test::TempHome home;
  vestamar::test::FakeSystemTree tree(home.root() / "system");
  std::vector<std::u16string> mountPoints;
  tree.AddDisk("sda", false, "0", "");
  tree.AddMount("/", "ext4", "/dev/sda1", 8, 1);
  mountPoints.push_back(u"");
  for (int i = 1; i < kMounts; ++i) {
    const std::string n = std::to_string(i);
    std::string point;
    if (i % 3 == 0) {
      point = "/srv/share" + n;
      tree.AddMount(point, "nfs4", "server:/export" + n, 0, static_cast<unsigned>(40 + i));
    } else if (i % 3 == 1) {
      const std::string disk = "sd" + std::string(1, static_cast<char>('b' + i / 3));
      tree.AddDisk(disk, true, "0", "SERIAL" + n);
      point = "/media/u/STICK" + n;
      tree.AddMount(point, "vfat", "/dev/" + disk + "1", 8, static_cast<unsigned>(16 * i + 1));
    } else {
      point = "/data" + n;
      tree.AddMount(point, "ext4", "/dev/sda" + std::to_string(i), 8, static_cast<unsigned>(i));
    }
    mountPoints.emplace_back(point.begin(), point.end());
  }
  std::vector<std::u16string> paths;
  for (int i = 0; i < kPaths; ++i) {
    const std::string tail = "/folder" + std::to_string(i % 97) + "/file" + std::to_string(i) + ".res";
    paths.push_back(mountPoints[static_cast<std::size_t>(i % kMounts)] + std::u16string(tail.begin(), tail.end()));
  }
  VolumeManager::CQelVolumeManager manager;
  manager.SetMountFacts(std::make_shared<platform::MountFacts>(tree.root()));
  for (auto _ : state) {
    for (const std::u16string& path : paths) {
      WideStrArrayHolder id;
      WideStrArrayHolder relative;
      benchmark::DoNotOptimize(manager.SplitPath(path.c_str(), id.receive(), relative.receive()));
    }
  }
  state.SetItemsProcessed(state.iterations() * kPaths);
}
BENCHMARK(BM_SplitPath)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
