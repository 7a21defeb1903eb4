/*
 * Checks how the volume manager splits a path into a volume ID and a relative part, joins the two
 * back, and reports volumes coming and going. The first fixture builds a fake set of disks and
 * mounts under a temporary home, points the manager at it and subscribes a recording listener. Its
 * tests split paths to make volumes known, change the mounts, and split again before reading the
 * events. The second fixture reaches the manager through a library system's feature list instead,
 * for its parent, creation by program ID and opening from several threads.
 */
#include "library/volumemanager/qel_volume_manager.h"

#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/file_manager.h"
#include "library/common_components.h"
#include "library/system/qel_library_system.h"
#include "library/volumemanager/volume_objects.h"
#include "support/data_file_tree.h"
#include "support/fake_system_tree.h"
#include "support/temp_home.h"

namespace vestamar::test {
namespace {

using VolumeManager::CQelVolumeManager;

// Holds the result of either direction. A join yields one string only, so JoinOf puts the joined
// path in id and leaves relative empty.
struct Split {
  HRESULT hr;
  std::u16string id;
  std::u16string relative;
};

// The strings are copied into the result because the views belong to holders that end with this
// call. A path that gives S_FALSE is expected to read back as two empty strings.
Split SplitOf(CQelVolumeManager& manager, const char16_t* path) {
  WideStrArrayHolder id;
  WideStrArrayHolder relative;
  Split split;
  split.hr = manager.SplitPath(path, id.receive(), relative.receive());
  split.id = std::u16string(id.view());
  split.relative = std::u16string(relative.view());
  return split;
}

Split JoinOf(CQelVolumeManager& manager, const char16_t* id, const char16_t* relative) {
  WideStrArrayHolder path;
  Split join;
  join.hr = manager.JoinPath(id, relative, path.receive());
  join.id = std::u16string(path.view());
  return join;
}

// Records the events in order.
class Listener final : public Component<Listener, IQelVolumeManagerEvents> {
 public:
  HRESULT OnVolumeMounted(const char16_t* id) override {
    events.push_back(u"mounted " + std::u16string(id));
    return S_OK;
  }
  HRESULT OnVolumeUnmounted(const char16_t* id, const char16_t* root) override {
    // The root arrives with its trailing slash, so a lost stick reads "unmounted removable:STICK1
    // /media/u/STICK/".
    events.push_back(u"unmounted " + std::u16string(id) + u" " + std::u16string(root));
    return S_OK;
  }
  // Tests clear this between steps, so that a comparison covers just the events since the last
  // clear.
  std::vector<std::u16string> events;
};

class VolumeManagerTest : public testing::Test {
 protected:
  VolumeManagerTest() : tree(home.root() / "system") {
    // The last string becomes the tail of the volume ID: STICK1 leads to removable:STICK1 and DVD9
    // to cd:DVD9. sdd is removable with an empty one, so paths on it get no ID.
    tree.AddDisk("sda", false, "0", "");
    tree.AddDisk("sdb", true, "0", "STICK1");
    tree.AddDisk("sdc", true, "0", "STICK2");
    tree.AddDisk("sdd", true, "0", "");
    tree.AddDisk("sr0", true, "5", "DVD9");
    // The two numbers follow Linux's major and minor device numbers for the named node. Each sd
    // disk takes sixteen minors, so sda1 is 8 and 1, sdb1 is 8 and 17, and sdd1 is 8 and 49.
    tree.AddMount("/", "ext4", "/dev/sda1", 8, 1);
    tree.AddMount("/srv/nfs", "nfs4", "server:/export", 0, 50);
    tree.AddMount("/run/user", "tmpfs", "tmpfs", 0, 51);
    tree.AddMount("/media/u/STICK", "vfat", "/dev/sdb1", 8, 17);
    // The mount table writes a space as \040, while the test path holds a real space. Left
    // undecoded, this mount would not match "/media/u/MY DISK/f", which would then fall to the
    // root mount and split as local: instead of giving S_FALSE.
    tree.AddMount("/media/u/MY\\040DISK", "vfat", "/dev/sdd1", 8, 49);
    tree.AddMount("/media/u/DVD", "iso9660", "/dev/sr0", 11, 0);
    // Rooting the facts in the fake tree keeps the results independent of the mounts on the
    // machine that runs the tests.
    manager.SetMountFacts(std::make_shared<platform::MountFacts>(tree.root()));
    std::uint32_t cookie = 0;
    EXPECT_EQ(manager.Advise(IID_IQelVolumeManagerEvents, &listener, &cookie), S_OK);
  }

  // Must stay above tree, whose initializer asks for home.root(): members are built in the order
  // of their declaration.
  TempHome home;
  FakeSystemTree tree;
  CQelVolumeManager manager;
  Listener listener;
};

// Local and network volumes keep the whole path after the first slash, so /srv/nfs/docs/x gives
// srv/nfs/docs/x. Removable and CD volumes drop the mount point, so /media/u/DVD/video/a gives
// video/a and stays valid if the disc is mounted elsewhere.
TEST_F(VolumeManagerTest, SplitsPathsByTheVolumeHoldingThem) {
  const struct {
    const char16_t* path;
    HRESULT hr;
    const char16_t* id;
    const char16_t* relative;
  } cases[] = {
      {u"/home/a/f", S_OK, u"local:", u"home/a/f"},
      {u"/srv/nfs/docs/x", S_OK, u"network:", u"srv/nfs/docs/x"},
      {u"/run/user/1000/f", S_OK, u"local:", u"run/user/1000/f"},
      {u"/media/u/STICK/f", S_OK, u"removable:STICK1", u"f"},
      {u"/media/u/STICK", S_OK, u"removable:STICK1", u""},
      {u"/media/u/DVD/video/a", S_OK, u"cd:DVD9", u"video/a"},
      {u"/", S_OK, u"local:", u""},  // a fixed disk right after a CD: fresh answers
      {u"/media/u/MY DISK/f", S_FALSE, u"", u""},  // removable, no serial
      {u"relative/f", S_FALSE, u"", u""},
      {u"", S_FALSE, u"", u""},
  };
  for (const auto& c : cases) {
    const Split split = SplitOf(manager, c.path);
    // The failure text narrows the path one code unit to one char, which works because the paths
    // in the table are ASCII.
    EXPECT_EQ(split.hr, c.hr) << std::string(c.path, c.path + std::u16string_view(c.path).size());
    EXPECT_EQ(split.id, c.id);
    EXPECT_EQ(split.relative, c.relative);
    if (split.hr == S_OK) {
      // A mount point joins back as the root, with its "/".
      std::u16string joined = JoinOf(manager, split.id.c_str(), split.relative.c_str()).id;
      // An empty relative part for /media/u/STICK joins to /media/u/STICK/, so the last slash goes
      // before the comparison. The size check spares "/" itself, which would otherwise become an
      // empty string.
      if (split.relative.empty() && joined.size() > 1) joined.pop_back();
      EXPECT_EQ(joined, c.path) << "joins back";
    }
  }
}

TEST_F(VolumeManagerTest, UnknownVolumeTypeIsTraced) {
  // Capturing must begin before the split that writes the entry. The entry appears only while the
  // logger's trace switch is on, so this test depends on the test environment that turns it on.
  testing::internal::CaptureStdout();
  EXPECT_EQ(SplitOf(manager, u"relative/f").hr, S_FALSE);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("VolumeManager Unknown volume type at relative/f"), std::string::npos) << log;
}

// SplitPath reports the null pointer through its return value, whereas JoinPath throws when its
// output pointer is null.
TEST_F(VolumeManagerTest, ANullVolumeIdPointerFails) {
  EXPECT_EQ(manager.SplitPath(u"/home", nullptr, nullptr), E_FAIL);
}

TEST_F(VolumeManagerTest, MediaComeAndGo) {
  EXPECT_EQ(SplitOf(manager, u"/media/u/STICK/a").hr, S_OK);
  EXPECT_EQ(SplitOf(manager, u"/media/u/STICK/b").hr, S_OK);
  EXPECT_EQ(SplitOf(manager, u"/home/x").hr, S_OK);
  EXPECT_EQ(SplitOf(manager, u"/etc/y").hr, S_OK);
  // Four splits raise two events: a volume is announced at its first split, and the later ones on
  // the same volume, /media/u/STICK/b and /etc/y, add nothing.
  EXPECT_EQ(listener.events, (std::vector<std::u16string>{u"mounted removable:STICK1", u"mounted local:"}));
  listener.events.clear();

  tree.RemoveMount("/media/u/STICK");
  // The split that finds the stick gone answers S_FALSE rather than local:, even though the folder
  // now falls under the root mount. The same call raises the unmount event.
  EXPECT_EQ(SplitOf(manager, u"/media/u/STICK/a").hr, S_FALSE) << "its folder is on the local disk now";
  EXPECT_EQ(listener.events, (std::vector<std::u16string>{u"unmounted removable:STICK1 /media/u/STICK/"}));
  // The ID lost its mount point with the unmount, so joining it now fails just as for a stick that
  // was never seen.
  EXPECT_EQ(JoinOf(manager, u"removable:STICK1", u"a").hr, S_FALSE);
  listener.events.clear();

  // The same device returns under another folder. Its ID stays the same and the join below follows
  // the new root, which is what lets a stored ID and relative path outlive a remount.
  tree.AddMount("/media/u/STICK_", "vfat", "/dev/sdb1", 8, 17);
  EXPECT_EQ(SplitOf(manager, u"/media/u/STICK_/a").id, u"removable:STICK1");
  EXPECT_EQ(listener.events, (std::vector<std::u16string>{u"mounted removable:STICK1"}));
  EXPECT_EQ(JoinOf(manager, u"removable:STICK1", u"a").id, u"/media/u/STICK_/a");
  listener.events.clear();

  // Another stick where the first one was: two sticks, two IDs.
  tree.RemoveMount("/media/u/STICK_");
  // The folder is unchanged and only the device differs, so a volume cannot be recognised by its
  // mount path alone. One split reports the old stick gone first and the new one mounted after it.
  tree.AddMount("/media/u/STICK_", "vfat", "/dev/sdc1", 8, 33);
  EXPECT_EQ(SplitOf(manager, u"/media/u/STICK_/a").id, u"removable:STICK2");
  EXPECT_EQ(listener.events, (std::vector<std::u16string>{u"unmounted removable:STICK1 /media/u/STICK_/",
                                                          u"mounted removable:STICK2"}));
}

// No split comes first, so the manager knows no volumes here. local: and network: carry enough to
// build a path: network:/srv with a/b gives /srv/a/b. cd: and removable: need a known mount point
// and give S_FALSE. An ID that is itself a full path comes back unchanged, and a/b is dropped.
TEST_F(VolumeManagerTest, JoinsIdsItHasNotSeen) {
  const struct {
    const char16_t* id;
    HRESULT hr;
    const char16_t* path;
  } cases[] = {
      {u"local:", S_OK, u"/a/b"},
      {u"network:/srv", S_OK, u"/srv/a/b"},
      {u"cd:x", S_FALSE, u""},
      {u"removable:x", S_FALSE, u""},
      {u"/full/path", S_OK, u"/full/path"},
  };
  for (const auto& c : cases) {
    const Split join = JoinOf(manager, c.id, u"a/b");
    EXPECT_EQ(join.hr, c.hr);
    EXPECT_EQ(join.id, c.path);
  }
  EXPECT_THROW(manager.JoinPath(u"local:", nullptr, nullptr), long);
}

TEST_F(VolumeManagerTest, VolumeObjectsAndTheRemovableCollection) {
  // These two splits make the stick and the disc known to the manager; the lookups by ID and the
  // count of 2 below rest on them.
  ASSERT_EQ(SplitOf(manager, u"/media/u/STICK/f").hr, S_OK);
  ASSERT_EQ(SplitOf(manager, u"/media/u/DVD/f").hr, S_OK);

  void* out = nullptr;
  // The manager refuses an ID it does not know, unlike the collection's GetVolume further down,
  // which makes an object for it.
  EXPECT_EQ(manager.GetVolume(u"removable:nothing", IID_IQelVolumeManagerVolume, &out), S_FALSE);
  ASSERT_EQ(manager.GetVolume(u"cd:DVD9", IID_IQelVolumeManagerVolume, &out), S_OK);
  // The caller owns the object handed out. The void pointer is cast back to the interface that was
  // asked for, and the unique_ptr deletes it through that type.
  std::unique_ptr<IQelVolumeManagerVolume> dvd(static_cast<IQelVolumeManagerVolume*>(out));
  WideStrArrayHolder text;
  dvd->GetPath(text.receive());
  EXPECT_EQ(text.view(), u"/media/u/DVD/");
  std::uint32_t type = 0;
  EXPECT_EQ(dvd->GetType(&type), S_OK);
  EXPECT_EQ(type, kVolumeOptical);

  ASSERT_EQ(manager.GetVolumes(IID_IQelVolumeManagerVolumes, &out), S_OK);
  std::unique_ptr<IQelVolumeManagerVolumes> volumes(static_cast<IQelVolumeManagerVolumes*>(out));
  std::uint32_t count = 0;
  EXPECT_EQ(volumes->GetCount(&count), S_OK);
  EXPECT_EQ(count, 2u);
  char16_t** ids = nullptr;
  // With 0 as its first argument GetIds still succeeds and reports the count, but hands out no
  // array.
  EXPECT_EQ(volumes->GetIds(0, &ids, &count), S_OK);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(ids, nullptr);
  // Indexes start at 0, so 2 is just past the end. out still holds the collection's address from
  // before, so the null check shows that a failed lookup clears it.
  EXPECT_EQ(volumes->GetVolumeAt(2, IID_IQelVolumeManagerVolume, &out), S_FALSE);
  EXPECT_EQ(out, nullptr);
  ASSERT_EQ(volumes->GetVolumeAt(1, IID_IQelVolumeManagerVolume, &out), S_OK);
  std::unique_ptr<IQelVolumeManagerVolume> second(static_cast<IQelVolumeManagerVolume*>(out));
  // The stick was split first but sits at index 1, because cd:DVD9 sorts before removable:STICK1.
  second->GetId(text.receive());
  EXPECT_EQ(text.view(), u"removable:STICK1") << "ascending order";

  // Any ID makes a volume; an unknown one has no type.
  ASSERT_EQ(volumes->GetVolume(u"cd:unknown", IID_IQelVolumeManagerVolume, &out), S_OK);
  std::unique_ptr<IQelVolumeManagerVolume> unknown(static_cast<IQelVolumeManagerVolume*>(out));
  EXPECT_EQ(unknown->GetType(&type), S_OK);
  EXPECT_EQ(type, kVolumeNoType);

  // This is a second interface on the object that volumes already owns, so script must not be
  // deleted on its own.
  auto* script = InterfaceCast<DIQelVolumeManagerVolumes>(static_cast<IUnknown*>(volumes.get()));
  ASSERT_NE(script, nullptr);
  const ScriptTaggedValue byText = ScriptTaggedValue::Text(u"cd:DVD9");
  ASSERT_EQ(script->Item(&byText, &out), S_OK);
  // Item hands out its object as DIQelVolumeManagerVolume, so the void pointer must be cast to
  // that same type before the delete, not to IQelVolumeManagerVolume as above.
  delete static_cast<DIQelVolumeManagerVolume*>(out);
  const ScriptTaggedValue pastEnd = ScriptTaggedValue::Integer(5);
  EXPECT_EQ(script->Item(&pastEnd, &out), S_FALSE);
}

TEST_F(VolumeManagerTest, SplitPathObjectsAndInterfaces) {
  void* out = nullptr;
  ASSERT_EQ(manager.CreateSplitPath(u"/home/a", &out), S_OK);
  std::unique_ptr<DIQelVolumeManagerSplitPath> split(static_cast<DIQelVolumeManagerSplitPath*>(out));
  WideStrArrayHolder text;
  EXPECT_EQ(split->GetVolumeId(text.receive()), S_FALSE);
  EXPECT_EQ(text.get(), nullptr);
  EXPECT_EQ(split->GetRelativePath(text.receive()), S_FALSE);
  EXPECT_EQ(text.get(), nullptr);

  // out still holds the split object's address here, so the null check proves that a refused query
  // clears it.
  EXPECT_EQ(manager.QueryInterface(IID_DIQelVolumeManager, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(manager.QueryInterface(IID_IQelCycleChild, &out), S_OK);
}

// A library whose system feature list names the volume manager, with the
// shared file manager rooted in it.
class VolumeManagerFeature : public testing::Test {
 protected:
  // The list is on disk before the file manager gets its root and before a test makes a library
  // system. It ties the feature name that the tests pass to OpenFeature to the program ID of the
  // class.
  void SetUp() override {
    DataFileDocument list;
    list.element = "qel-library-features";
    list.category = "LibraryFeatures/System";
    list.content = R"(<features><feature name="VolumeManager" progid="VolumeManager.QelVolumeManager"/></features>)";
    tree_.add("system.qeladd", list);
    ASSERT_EQ(InterfaceCast<IQelHasRootFolderInit>(GetFileManager())->InitRootFolder(), S_OK);
  }

  // Must stay above tree_, whose initializer asks it for the data folder.
  TempHome home_;
  DataFileTree tree_{home_.dataHome() / "vestamar"};
};

TEST_F(VolumeManagerFeature, TheLibrarySystemIsItsParentAndItsProgIdsMakeObjects) {
  LibrarySystem::CQelLibrarySystem system;
  void* out = nullptr;
  ASSERT_EQ(system.OpenFeature(u"VolumeManager", IID_IQelVolumeManager, &out), S_OK);
  // Not deleted here: opening the feature again yields this same manager, so it does not belong to
  // a single caller.
  auto* manager = static_cast<IQelVolumeManager*>(out);
  void* parent = nullptr;
  ASSERT_EQ(InterfaceCast<IQelHasParent>(manager)->GetParent(IID_IQelLibrarySystem, &parent), S_OK);
  // The cast matters because GetParent returns an IQelLibrarySystem as a void pointer. With
  // several bases, that address can differ from the address of system itself.
  EXPECT_EQ(parent, static_cast<IQelLibrarySystem*>(&system));

  for (const char* progId :
       {"VolumeManager.QelVolumeManager", "VolumeManager.QelVolumeManagerVolume", "VolumeManager.QelVolumeManagerVolumes",
        "VolumeManager.QelVolumeManagerSplitPath", "VolumeManager.QelVolumeManagerEventsBridge"}) {
    std::unique_ptr<IUnknown> object(CreateObjectByName(GetClassRegistry(), progId));
    EXPECT_NE(object, nullptr) << progId;
  }
  VolumeManager::CQelVolumeManagerEventsBridge bridge;
  EXPECT_EQ(bridge.Advise(nullptr), -1);
  EXPECT_EQ(bridge.Unadvise(), -1);
}

// Search threads open the volume manager while the main thread does: one
// manager is made and every thread gets it (the sanitizers see a race or a
// manager lost in a torn table).
TEST_F(VolumeManagerFeature, ThreadsOpeningItAtOnceShareOneManager) {
  LibrarySystem::CQelLibrarySystem system;
  constexpr int kThreads = 8;
  std::vector<void*> opened(kThreads, nullptr);
  // Starting from E_FAIL and null makes a thread that stored nothing show up as a failure.
  std::vector<HRESULT> results(kThreads, E_FAIL);
  {
    // The latch holds the threads back until all eight have arrived, so that their calls overlap.
    // It is declared before the threads because they use it, and the jthreads join at the end of
    // this block, before the results are read.
    std::latch start(kThreads);
    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i) {
      // i is captured by value because the loop goes on changing it. Each thread writes only its
      // own elements, so the vectors need no lock.
      threads.emplace_back([&, i] {
        start.arrive_and_wait();
        results[i] = system.OpenFeature(u"VolumeManager", IID_IQelVolumeManager, &opened[i]);
      });
    }
  }
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(results[i], S_OK) << i;
    EXPECT_NE(opened[i], nullptr) << i;
    EXPECT_EQ(opened[i], opened[0]) << i;
  }
}

}  // namespace
}  // namespace vestamar::test
