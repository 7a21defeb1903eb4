/*
 * Checks how the window registry hands out keys, finds controllers, places windows and follows
 * changes of the screen. The fixture is also the registry's controller maker: opening a resource
 * calls back into it for a fake controller, and that controller in turn is given a callback that
 * asks the registry for its frame. Results are read from the controllers' call trace, the
 * toolkit's trace, the activity fake and two counters of posted notifications. A screen change
 * takes effect only when the fake loop's clock has moved on, so a test advances the loop before it
 * reads the work area. The cascade arithmetic is also tested alone, without a registry.
 */
#include "shell/windows/window_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/notification_center.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/user_defaults.h"
#include "shell/fake_windows.h"
#include "shell/windows/window_placement.h"
#include "support/captured_log.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace {

using namespace std::chrono_literals;
using frontend::WindowKind;
using platform::ViewRect;
using platform::ui::Screen;
using vestamar::test::FakeActivity;
using vestamar::test::FakeCatalogue;
using vestamar::test::FakeResourceController;
using vestamar::test::FakeSwapController;
using vestamar::test::FakeWindowController;

// The whole screen, then its work area. The origin is at the bottom left: 40 units are kept free
// at the bottom and 24 at the top, since 40 + 960 = 1000 of 1024. The expected frames below are
// worked out from these numbers.
const Screen kScreen{{0, 0, 1280, 1024}, {0, 40, 1280, 960}};

class RegistryFixture : public ::testing::Test, public shell::ResourceControllerMaker {
 protected:
  RegistryFixture() {
    // The screen is set before the registry is made, so kScreen is the work area that every later
    // change is compared with.
    toolkit_.setScreens({kScreen});
    for (const char* id : {"KJV", "WEB", "NASB"}) {
      // Real files are written because a catalogue record alone is not enough to open a resource:
      // the missing-resource test deletes one of them and expects the alert.
      std::filesystem::path file = home_.root() / (std::string(id) + ".lbxlls");
      vestamar::test::writeFile(file, "resource");
      catalogue_.records[id] = {file.string(), std::string(id) + " Bible", id};
    }
    // Delivery on the posting thread means the counter has already moved when the posting call
    // returns, so tests can read it without advancing the loop.
    listChanges_ = center_.addObserver(shell::kListOfOpenResourcesHasChangedNotification, std::nullopt,
                                       platform::NotificationDelivery::PostingThread,
                                       [this](const platform::Notification&) { ++listPosts_; });
    frameChanges_ = center_.addObserver(shell::kAvailableScreenFrameHasChangedNotification, std::nullopt,
                                        platform::NotificationDelivery::PostingThread,
                                        [this](const platform::Notification&) { ++framePosts_; });
    // Made last, when the screen, the catalogue and both observers are in place. The final
    // argument makes this fixture the source of resource controllers.
    registry_ = std::make_unique<shell::WindowRegistry>(
        shell::WindowRegistryServices{toolkit_, defaults_, center_, catalogue_, &activity_, this});
  }

  std::shared_ptr<reswindow::ResourceController> makeResourceController() override {
    // The callback looks up registry_ when it is called, not when the controller is made, so the
    // frame it gets takes account of the windows open at that moment.
    return std::make_shared<FakeResourceController>(
        &calls_, &toolkit_, [this](int type) { return registry_->frameRectForWindow(type); });
  }

  // Every line of the fake toolkit's trace that starts with `prefix`.
  std::vector<std::string> traced(const std::string& prefix) const {
    std::vector<std::string> lines;
    // Searching backwards from position 0 can match only at the start of the line, so a prefix
    // that turns up later in a line does not count.
    for (const std::string& line : toolkit_.trace())
      if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    return lines;
  }

  vestamar::test::TempHome home_;
  // Kept inside the temporary home, so home_ has to be declared first; a setting made by one test
  // stays out of the next.
  platform::UserDefaults defaults_{home_.root() / "defaults.plist"};
  platform::ui::FakeToolkit toolkit_;
  platform::NotificationCenter center_;
  FakeCatalogue catalogue_;
  FakeActivity activity_;
  vestamar::test::Trace calls_;
  platform::NotificationToken listChanges_;
  platform::NotificationToken frameChanges_;
  int listPosts_ = 0;
  int framePosts_ = 0;
  // Declared last so that it is destroyed first, while the toolkit, defaults, centre and fakes it
  // was given still exist.
  std::unique_ptr<shell::WindowRegistry> registry_;
};

// Closing window1 does not free its number: the KJV opened again becomes window3, and the old key
// finds nothing instead of some other window.
TEST_F(RegistryFixture, GeneratedKeysAreNeverReused) {
  EXPECT_EQ(registry_->openResource("KJV", false, 4, true)->windowKey(), "window1");
  EXPECT_EQ(registry_->openResource("WEB", false, 4, true)->windowKey(), "window2");
  registry_->removeWindowController("window1");
  EXPECT_EQ(registry_->openResource("KJV", false, 4, true)->windowKey(), "window3");
  EXPECT_EQ(registry_->resourceControllerForName("window1"), nullptr);
  // An opening is reported as an activation and a removal as a closing, in the order the calls
  // were made.
  EXPECT_EQ(activity_.trace, (vestamar::test::Trace{"activated window1", "activated window2", "closed window1",
                                                    "activated window3"}));
}

// The counter keeps clear of names chosen by callers, and it neither falls back nor skips when
// registrations of both sorts are mixed.
TEST_F(RegistryFixture, AKeyRegisteredByNameIsNeverTakenByTheCounter) {
  auto named = std::make_shared<FakeWindowController>(WindowKind::kReport);
  registry_->addWindowController(named, "window2");
  // One controller registered: the counter is 1, so the next key would be
  // window2, which is taken.
  EXPECT_EQ(registry_->addWindowController(std::make_shared<FakeWindowController>(WindowKind::kReport)), "window3");
  // The generated key went past the named controller, which is still found under its own name.
  EXPECT_EQ(registry_->windowControllerForName("window2"), named.get());
  registry_->addWindowController(std::make_shared<FakeWindowController>(WindowKind::kReport), "about");
  // Three registered, but the counter never moves back below window3.
  EXPECT_EQ(registry_->addWindowController(std::make_shared<FakeWindowController>(WindowKind::kReport)), "window4");
  // A null controller is refused before a number is spent on it: the next registration gets
  // window5, directly after window4.
  EXPECT_ANY_THROW(registry_->registerReportWindowController(nullptr));
  EXPECT_EQ(registry_->registerReportWindowController(std::make_shared<FakeWindowController>(WindowKind::kReport)),
            "window5");
}

// The second argument is the force flag: false brings back a window that already shows the
// resource, true opens another one beside it.
TEST_F(RegistryFixture, TheForceFlagDecidesWhetherAnOpenWindowIsReused) {
  auto* first = registry_->openResource("KJV", false, 4, false);
  ASSERT_NE(first, nullptr);
  // The order matters to a real controller: type and ID are set before the interface is loaded,
  // path and title after it, and setupResource comes last. With the last argument false,
  // showWindow is not among the calls.
  EXPECT_EQ(calls_, (vestamar::test::Trace{"setResourceType 4", "setResourceID KJV", "loadUI",
                                           "setResourceFilePath " + catalogue_.records["KJV"].fullPathToFile,
                                           "setResourceTitle KJV Bible", "setupResource"}));
  calls_.clear();
  // Reuse returns the same controller and does nothing but show it. The list of open resources is
  // unchanged, so the post count stays at 1.
  EXPECT_EQ(registry_->openResource("KJV", false, 4, true), first);
  EXPECT_EQ(calls_, (vestamar::test::Trace{"showWindow"}));
  EXPECT_EQ(listPosts_, 1);

  // Forced, the same resource gets a second controller with its own key, and the list notification
  // goes out again although the list of IDs will read the same.
  auto* second = registry_->openResource("KJV", true, 4, true);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->windowKey(), "window2");
  EXPECT_EQ(listPosts_, 2);
  // Both show the KJV; the list names it once.
  EXPECT_EQ(registry_->listOfOpenResourceIDs(), (std::vector<std::string>{"KJV"}));
}

TEST_F(RegistryFixture, AMissingResourceShowsTheAlertAndOpensNothing) {
  // Three ways to be missing: a record whose file is gone, an ID the catalogue lacks, and an empty
  // ID. They all end in the same alert and a null result.
  std::filesystem::remove(catalogue_.records["WEB"].fullPathToFile);
  for (const char* id : {"WEB", "NOT-IN-CATALOGUE", ""}) {
    SCOPED_TRACE(id);
    // Cleared each time round, so that the single alert expected below belongs to this ID.
    toolkit_.clearTrace();
    EXPECT_EQ(registry_->openResource(id, false, 4, true), nullptr);
    EXPECT_EQ(traced("alert"),
              (std::vector<std::string>{"alert missingResourceAlert \"Missing Resource\" -> closeButton"}));
  }
  // No controller was set up for the missing resources, and nobody was told of a change to the
  // list.
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(listPosts_, 0);
}

// The placement used while AutomaticallyArrangeWindows is not set, where the window type plays no
// visible part.
TEST_F(RegistryFixture, WithoutArrangementWindowsCascadeFromTheTopLeftOfTheWorkArea) {
  for (const char* id : {"KJV", "WEB", "NASB"}) registry_->openResource(id, false, 4, true);
  // Half the width, from the cascade point down to the work area's bottom (y 40).
  std::vector<std::string> opened;
  for (const char* id : {"KJV", "WEB", "NASB"})
    for (const std::string& line : traced(std::string(id) + "Window open")) opened.push_back(line);
  // Each window starts 20 further right and its top is 20 lower: the tops are at 1000, 980 and
  // 960. The bottom stays at 40, so the height shrinks by 20 while the width stays at 1280 / 2 =
  // 640.
  EXPECT_EQ(opened, (std::vector<std::string>{
                        "KJVWindow open titled frame {0 40 640 960} title \"KJV\"",
                        "WEBWindow open titled frame {20 40 640 940} title \"WEB\"",
                        "NASBWindow open titled frame {40 40 640 920} title \"NASB\"",
                    }));
}

TEST_F(RegistryFixture, WithArrangementTheTypePicksThePartOfTheWorkArea) {
  defaults_.set("AutomaticallyArrangeWindows", true);
  struct Case {
    int type;
    ViewRect frame;
    bool logged;
  };
  // Types 1 and 2 get the left half, 3 the lower half, 4 the upper right quarter (y is 40 + 480 =
  // 520), 5 the lower right quarter and 6 the right half. The values just outside that range, 0
  // and 7, get the whole work area and a log line.
  const Case cases[] = {
      {1, {0, 40, 640, 960}, false},   {2, {0, 40, 640, 960}, false},  {3, {0, 40, 1280, 480}, false},
      {4, {640, 520, 640, 480}, false}, {5, {640, 40, 640, 480}, false}, {6, {640, 40, 640, 960}, false},
      {0, {0, 40, 1280, 960}, true},   {7, {0, 40, 1280, 960}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
    EXPECT_EQ(registry_->frameRectForWindow(c.type), c.frame);
    const std::string line = "Illegal windowType in VAppController frameRectForWindow: " + std::to_string(c.type);
    // Checked both ways: the line has to be there for an illegal type and has to be absent for a
    // legal one.
    EXPECT_EQ(log.text().find(line) != std::string::npos, c.logged) << log.text();
  }
}

// Arranged windows of one type would open exactly over each other: each new
// one steps a title bar right and down from those already there, and one
// closed frees its place.
TEST_F(RegistryFixture, ArrangedWindowsOfATypeStepClearOfTheOnesOpen) {
  defaults_.set("AutomaticallyArrangeWindows", true);
  for (const char* id : {"KJV", "WEB", "NASB"}) registry_->openResource(id, false, 4, true);
  EXPECT_EQ(traced("KJVWindow open"), std::vector<std::string>{"KJVWindow open titled frame {640 520 640 480} title \"KJV\""});
  // One step is 32: x goes from 640 to 672 and y from 520 to 488. The width drops from 640 to 608,
  // which holds the right edge at 1280, and the height stays at 480. The third window takes two
  // steps.
  EXPECT_EQ(traced("WEBWindow open"), std::vector<std::string>{"WEBWindow open titled frame {672 488 608 480} title \"WEB\""});
  EXPECT_EQ(traced("NASBWindow open"),
            std::vector<std::string>{"NASBWindow open titled frame {704 456 576 480} title \"NASB\""});

  // Closing the window itself is enough, without a call to removeWindowController. The WEB and
  // NASB windows still hold the second and third places, so the next window gets the first.
  registry_->resourceControllerForResourceID("KJV")->window()->close();
  EXPECT_EQ(registry_->frameRectForWindow(4), (ViewRect{640, 520, 640, 480}));
  // Another type's part of the screen is free.
  EXPECT_EQ(registry_->frameRectForWindow(5), (ViewRect{640, 40, 640, 480}));
}

// Tests the pure function: the wanted frame, the frames already taken and the area go in, and the
// frame to use comes out.
TEST(WindowPlacement, ACascadedFrameStepsClearStaysOnTheAreaAndReusesPlacesWhenAllAreTaken) {
  const ViewRect area{0, 40, 1280, 960};
  const ViewRect quarter{640, 520, 640, 480};
  auto steps = [&](int from, int to) {
    std::vector<ViewRect> frames;
    // Place k moves 32 * k right and down and gives up as much width, so the right edge stays at
    // 1280. For k = 10 the width is 320, exactly half of 640; k = 11 would leave 288, so the
    // places end at 10.
    for (int k = from; k <= to; ++k) frames.push_back({640.0 + 32 * k, 520.0 - 32 * k, 640.0 - 32 * k, 480});
    return frames;
  };
  // The cases run from an empty cascade to an overfull one. A frame counts as holding a place when
  // it is merely close to it: 645, 510 still blocks 640, 520.
  const struct {
    const char* name;
    std::vector<ViewRect> taken;
    ViewRect placed;
  } cases[] = {
      {"nothing open", {}, quarter},
      {"a window elsewhere", {{0, 40, 640, 960}}, quarter},
      // A window manager may put a window a few pixels off the frame asked.
      {"one window near the place", {{645, 510, 640, 480}}, {672, 488, 608, 480}},
      {"a gap in the cascade", {steps(0, 0)[0], steps(2, 2)[0]}, {672, 488, 608, 480}},
      // Eleven places keep at least half the width; the twelfth window takes
      // the first again, the thirteenth the second.
      {"every place taken", steps(0, 10), quarter},
      {"every place and one more", [&] {
         // The first place is now taken twice and the other ten once, so the second place is the
         // first of the least used ones.
         auto frames = steps(0, 10);
         frames.push_back(quarter);
         return frames;
       }(),
       {672, 488, 608, 480}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shell::CascadedFrame(quarter, c.taken, area), c.placed);
  }
  // Near the bottom the frame keeps its top and ends at the area's bottom.
  EXPECT_EQ(shell::CascadedFrame({0, 40, 640, 960}, {{0, 40, 640, 960}}, area), (ViewRect{32, 40, 640, 928}));
}

// When width and height both change, the old frame is dropped and the type's place is worked out
// again; when only one changes, the frame is stretched along that side.
TEST_F(RegistryFixture, AWorkAreaChangeInBothDimensionsPlacesAnewInOneScales) {
  defaults_.set("AutomaticallyArrangeWindows", true);
  const ViewRect quarter = registry_->frameRectForWindow(4);  // {640 520 640 480}

  // The panel moves from the bottom to the left: narrower and taller.
  toolkit_.setScreens({{kScreen.frame, {60, 0, 1220, 1024}}});
  // The registry checks the screen 100 ms after a change; before that it still answers with the
  // old work area.
  toolkit_.fakeLoop().advance(100ms);
  EXPECT_EQ(registry_->availableScreenFrame(), (ViewRect{60, 0, 1220, 1024}));
  // The upper right quarter of the new area: half of 1220 is 610, so x is 60 + 610 = 670, and half
  // of 1024 is 512. The frame passed in leaves no mark on the result.
  EXPECT_EQ(registry_->reviseWindowFrame(quarter, 4), (ViewRect{670, 512, 610, 512}));

  // The panel at the left hides: only the width changes, so frames scale.
  toolkit_.setScreens({{kScreen.frame, {0, 0, 1280, 1024}}});
  toolkit_.fakeLoop().advance(100ms);
  const ViewRect placed{670, 512, 610, 512};
  const double sx = 1280.0 / 1220.0;
  // Scaling is relative to the area's left edge: 670 - 60 = 610, times 1280 / 1220, plus the new
  // left edge 0. That puts both x and width at about 640. The height of the area did not change,
  // so y and height stay at 512.
  EXPECT_EQ(registry_->reviseWindowFrame(placed, 4), (ViewRect{0 + 610 * sx, 512, 610 * sx, 512}));
  // One notification for each of the two changes.
  EXPECT_EQ(framePosts_, 2);
}

TEST_F(RegistryFixture, AFrameIsPlacedAnewNotScaledFromAnEmptyWorkArea) {
  defaults_.set("AutomaticallyArrangeWindows", true);
  // A work area of no height is accepted as it stands, and becomes the old area of the next
  // change.
  toolkit_.setScreens({{kScreen.frame, {0, 40, 1280, 0}}});
  toolkit_.fakeLoop().advance(100ms);
  EXPECT_EQ(registry_->availableScreenFrame(), (ViewRect{0, 40, 1280, 0}));
  toolkit_.setScreens({{kScreen.frame, {0, 40, 1280, 500}}});  // only the height changed
  toolkit_.fakeLoop().advance(100ms);
  // Only the height changed, which would normally mean scaling, but the factor would be 500 / 0.
  // The type's place is used instead: y is 40 + 250 = 290 and the height is half of 500.
  EXPECT_EQ(registry_->reviseWindowFrame({0, 0, 0, 0}, 4), (ViewRect{640, 290, 640, 250}));
}

// Changes that come close together share one timer. It runs from the first change and is not
// started again by later ones.
TEST_F(RegistryFixture, ABurstOfScreenChangesGivesOneCheckAndOneNotification) {
  vestamar::test::CapturedLog log(2, vestamar::test::CapturedLog::StandardError::kSwallow);
  toolkit_.setScreens({{kScreen.frame, {0, 80, 1280, 920}}});
  toolkit_.fakeLoop().advance(30ms);
  toolkit_.setScreens({{kScreen.frame, {0, 60, 1280, 940}}});
  registry_->scheduleUpdateAvailableScreenFrame();  // the main toolbar resized
  toolkit_.fakeLoop().advance(30ms);
  toolkit_.setScreens({{kScreen.frame, {0, 0, 1280, 1024}}});
  // After 60 ms, three screen changes and one direct request have left a single timer behind.
  EXPECT_EQ(toolkit_.fakeLoop().pendingTimers(), 1u);
  // This reaches 99 ms after the first change, one short of the check. A timer restarted by the
  // last change would have 61 ms still to go.
  toolkit_.fakeLoop().advance(39ms);
  EXPECT_EQ(framePosts_, 0);
  toolkit_.fakeLoop().advance(1ms);
  EXPECT_EQ(framePosts_, 1);
  // The check reads the screen as it is when the timer fires, so the areas in between are never
  // reported.
  EXPECT_EQ(registry_->availableScreenFrame(), (ViewRect{0, 0, 1280, 1024}));
  EXPECT_EQ(toolkit_.fakeLoop().pendingTimers(), 0u);

  // A burst that ends where it began changes nothing and tells nobody.
  toolkit_.setScreens({{kScreen.frame, {0, 80, 1280, 920}}});
  toolkit_.setScreens({{kScreen.frame, {0, 0, 1280, 1024}}});
  toolkit_.fakeLoop().advance(200ms);
  EXPECT_EQ(framePosts_, 1);
  const std::string text = log.text();
  size_t lines = 0;
  // Stepping one past each match lets the search go on to the next, so every occurrence is counted
  // once.
  for (size_t at = 0; (at = text.find("Screen parameters have changed.", at)) != std::string::npos; ++at) ++lines;
  // Three screen changes in the first burst and two in the second. The toolbar's direct request
  // adds no line.
  EXPECT_EQ(lines, 5u);
}

TEST_F(RegistryFixture, OpenResourcesSortByTitleWithUnknownResourcesLastByID) {
  // The lower-case title has to come before New American and World English, so the sort ignores
  // case; by character code it would come last.
  catalogue_.records["KJV"].preferredSortTitle = "king james";
  catalogue_.records["WEB"].preferredSortTitle = "World English";
  catalogue_.records["NASB"].preferredSortTitle = "New American";
  // Added in neither title nor ID order. ZZZ and AAA have no catalogue record, so they follow the
  // titled ones and are sorted by ID.
  for (const char* id : {"WEB", "ZZZ", "KJV", "AAA", "NASB"}) {
    auto controller = std::make_shared<FakeResourceController>(nullptr);
    controller->setResourceID(id);
    registry_->addWindowController(controller);
  }
  EXPECT_EQ(registry_->listOfOpenResourceIDs(), (std::vector<std::string>{"KJV", "NASB", "WEB", "AAA", "ZZZ"}));
  // The cached list is dropped when a resource window goes.
  registry_->removeWindowController("window3");
  EXPECT_EQ(registry_->listOfOpenResourceIDs(), (std::vector<std::string>{"NASB", "WEB", "AAA", "ZZZ"}));
  // Five registrations and one removal, with one post for each.
  EXPECT_EQ(listPosts_, 6);
}

// Some look-ups accept one kind only and others accept its subkinds too; the six controllers get
// window1 to window6 in the order they are added.
TEST_F(RegistryFixture, LookUpsTellTheKindFromItsSubkinds) {
  auto resource = std::make_shared<FakeResourceController>(nullptr);
  resource->setResourceID("KJV");
  resource->linkSet_ = "A";
  resource->referenceTarget_ = true;
  auto swap = std::make_shared<FakeSwapController>(nullptr);
  swap->setResourceID("WEB");
  swap->linkSet_ = "B";
  swap->referenceTarget_ = true;
  auto base = std::make_shared<FakeWindowController>(WindowKind::kReportBase);
  auto report = std::make_shared<FakeWindowController>(WindowKind::kReport);
  auto search = std::make_shared<FakeWindowController>(WindowKind::kSearchResults);
  auto home = std::make_shared<FakeWindowController>(WindowKind::kHomePage);
  for (const std::shared_ptr<frontend::WindowController>& c :
       std::vector<std::shared_ptr<frontend::WindowController>>{resource, swap, base, report, search, home})
    registry_->addWindowController(c);

  EXPECT_EQ(registry_->resourceControllerForResourceID("KJV"), resource.get());
  EXPECT_EQ(registry_->resourceControllerForResourceID("WEB"), nullptr);  // exactly the resource window
  EXPECT_EQ(registry_->resourceControllerForName("window2"), swap.get());  // or a subkind
  EXPECT_EQ(registry_->resourceControllerForName("window3"), nullptr);
  EXPECT_EQ(registry_->resourceControllerWithLinkSet("B"), swap.get());
  // The swap controller is marked as a reference target as well, but it is left out: this look-up
  // takes the resource kind alone, while the link-set look-up above takes both.
  EXPECT_EQ(registry_->getReferenceTargetResourceControllers(),
            (std::vector<reswindow::ResourceController*>{resource.get()}));
  // Search results and the home page count as reports, the report base does not. The list keeps
  // the order of registration.
  EXPECT_EQ(registry_->listOfOpenReports(),
            (std::vector<frontend::WindowController*>{report.get(), search.get(), home.get()}));
  EXPECT_EQ(registry_->listOfAllSearchControllers(), (std::vector<frontend::WindowController*>{search.get()}));
  EXPECT_EQ(registry_->homePageController(), home.get());
  EXPECT_EQ(registry_->windowControllerForName("window3"), base.get());
  EXPECT_EQ(registry_->listOfOpenResourceIDs(), (std::vector<std::string>{"KJV"}));
  // Registering the substitute page and the reports posted nothing.
  EXPECT_EQ(listPosts_, 1);

  // The search results most recently activated are the frontmost.
  activity_.recent.clear();
  EXPECT_EQ(registry_->frontmostSearchResult(), nullptr);
  registry_->windowDidBecomeMain(*search);
  registry_->windowDidBecomeMain(*resource);
  registry_->windowDidBecomeMain(*base);  // the base itself is not a report window
  EXPECT_EQ(activity_.recent, (std::vector<frontend::WindowController*>{resource.get(), search.get()}));
  // The resource window was activated later, but it is passed over because only search results are
  // looked for.
  EXPECT_EQ(registry_->frontmostSearchResult(), search.get());
}

TEST_F(RegistryFixture, UnregisteringAnUnknownKeyIsLoggedAndChangesNothing) {
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  registry_->openResource("KJV", false, 4, true);
  registry_->removeWindowController("window9");
  EXPECT_NE(log.text().find("Could not find window controller for key: window9"), std::string::npos);
  EXPECT_NE(registry_->resourceControllerForName("window1"), nullptr);
  // The one post comes from opening the KJV; the failed removal adds none.
  EXPECT_EQ(listPosts_, 1);
}

TEST_F(RegistryFixture, TheSearchTargetFollowsClaimsAndReleases) {
  auto search = std::make_shared<FakeWindowController>(WindowKind::kSearchResults);
  auto other = std::make_shared<FakeWindowController>(WindowKind::kSearchResults);
  registry_->addWindowController(search);
  registry_->addWindowController(other);
  // The object of the notification is the key of the window that claims the target, here the first
  // search window.
  center_.post({.name = shell::kSearchResultWindowHasClaimedSearchTarget, .object = "window1"});
  EXPECT_EQ(registry_->searchTarget(), search.get());

  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  // The release comes from window2 while window1 holds the target. The target is cleared all the
  // same, and the mismatch is logged with both keys.
  center_.post({.name = shell::kSearchResultWindowHasReleasedSearchTarget, .object = "window2"});
  EXPECT_EQ(registry_->searchTarget(), nullptr);
  EXPECT_NE(log.text().find("Invalid object has released Search Target window2 vs window1"), std::string::npos);

  registry_->setMainSearchController(search.get());
  const std::string text = log.text();
  EXPECT_NE(text.find("attempted to setMain on Search Results Controller"), std::string::npos);
  // The second search starts one past the first match, so it succeeds only if the message was
  // logged at least twice.
  EXPECT_NE(text.find("attempted to setMain on Search Results Controller",
                      text.find("attempted to setMain on Search Results Controller") + 1),
            std::string::npos);
}

// The registry goes by the toolkit's main window and finds the controller that owns it; the order
// of registration has no say.
TEST_F(RegistryFixture, TheFrontWindowIsTheRegisteredControllerOfTheMainWindow) {
  EXPECT_EQ(registry_->frontWindowController(), nullptr);
  auto* kjv = registry_->openResource("KJV", false, 4, true);
  auto report = std::make_shared<FakeWindowController>(WindowKind::kReport);
  // The fake report controller is given its window by hand, because the registry can match it to
  // the main window only through that window.
  report->window_ = toolkit_.makeWindow({"report", "Report", {0, 0, 100, 100}});
  registry_->addWindowController(report);
  kjv->window()->makeKeyAndOrderFront();
  EXPECT_EQ(registry_->frontWindowController(), kjv);
  EXPECT_TRUE(registry_->frontWindowIsResource());
  report->window_->makeKeyAndOrderFront();
  EXPECT_EQ(registry_->frontWindowController(), report.get());
  EXPECT_FALSE(registry_->frontWindowIsResource());
}

}  // namespace
