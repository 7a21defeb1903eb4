#include "resource/display/kardo_resource_display.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/unicode/utf8.h"
#include "resource/slot_calls.h"
#include "layout/display/fedit.h"
#include "layout/title/title.h"
#include "resource/kardo/kardo_resource.h"
#include "support/captured_log.h"
#include "support/files.h"
#include "support/minimal_resource_writer.h"
#include "support/stand_in_driver.h"
#include "support/temp_home.h"

namespace {

using KardoRes::CKardoResource;
using KardoRes::CKardoResourceControlTextRangeImpl;
using KardoRes::CKardoResourceDisplay;
using resource_test::CallEverySlot;

// The returned pointer owns the object. Pointers obtained through Ask only point into it and are
// not released, so the owner must stay in scope while they are used.
std::unique_ptr<IUnknown> MakeByProgId(const char* progId) {
  return std::unique_ptr<IUnknown>(CreateObjectByName(GetClassRegistry(), progId));
}

// Asks for an interface and reports what came back.
struct Answer {
  HRESULT result;
  void* pointer;
};

template <class Interface>
Answer Ask(IUnknown* object) {
  // Were null the start value, a refusal that leaves the pointer alone would pass the callers'
  // null checks.
  void* out = reinterpret_cast<void*>(0x1);  // must be overwritten
  const HRESULT hr = object->QueryInterface(InterfaceIdOf<Interface>, &out);
  return {hr, out};
}

// The ten control interfaces: each answered with its own sub-object by the
// control text range, refused by the display; every slot answers -1 and
// leaves its argument alone.
template <class Interface>
void ExpectControlInterface(IUnknown* control, CKardoResourceDisplay& display, std::size_t slots, const char* name) {
  SCOPED_TRACE(name);
  const Answer asked = Ask<Interface>(control);
  EXPECT_EQ(asked.result, S_OK);
  // dynamic_cast finds the control's own sub-object of this interface, so equal addresses show
  // that the query applied the right offset. It gives null when there is none, and null would
  // equal a null answer; the ASSERT after it closes that gap and guards the calls below.
  EXPECT_EQ(asked.pointer, static_cast<void*>(dynamic_cast<Interface*>(control)));
  ASSERT_NE(asked.pointer, nullptr);

  int argument = 42;
  const std::vector<HRESULT> answers = CallEverySlot(static_cast<Interface*>(asked.pointer), &argument);
  // Comparing whole vectors checks the number of slots along with each answer: for "Convert"
  // exactly four E_NOTPROVIDED are expected.
  EXPECT_EQ(answers, std::vector<HRESULT>(slots, E_NOTPROVIDED));
  // The display inherits the interface, so a static_cast reaches its slots even though its
  // QueryInterface refuses it.
  EXPECT_EQ(CallEverySlot(static_cast<Interface*>(&display), &argument), std::vector<HRESULT>(slots, E_NOTPROVIDED));
  EXPECT_EQ(argument, 42);

  const Answer refused = Ask<Interface>(&display);
  EXPECT_EQ(refused.result, E_NOINTERFACE);
  EXPECT_EQ(refused.pointer, nullptr);
}

template <class Interface>
void ExpectRefusedByBoth(IUnknown* control, IUnknown* display, const char* name) {
  SCOPED_TRACE(name);
  for (IUnknown* object : {control, display}) {
    const Answer asked = Ask<Interface>(object);
    EXPECT_EQ(asked.result, E_NOINTERFACE);
    EXPECT_EQ(asked.pointer, nullptr);
  }
}

TEST(ResourceDisplayInterfaces, MadeByProgIdAndAnsweredAsTheTablesSay) {
  const std::unique_ptr<IUnknown> control = MakeByProgId(CLSID_KardoRes_KardoResourceControlTextRangeImpl);
  const std::unique_ptr<IUnknown> made = MakeByProgId(CLSID_KardoRes_KardoResourceDisplay);
  ASSERT_NE(control, nullptr);
  ASSERT_NE(made, nullptr);
  auto* display = dynamic_cast<CKardoResourceDisplay*>(made.get());
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(Ask<IUnknown>(control.get()).pointer, control.get());
  EXPECT_EQ(Ask<IUnknown>(display).pointer, static_cast<IUnknown*>(display));

  // The number is how many answers CallEverySlot must return for the interface, so a slot added to
  // one has to be counted here as well.
  ExpectControlInterface<IQelResourceTextRangePoint>(control.get(), *display, 2, "Point");
  ExpectControlInterface<IQelResourceTextRangeSelect>(control.get(), *display, 2, "Select");
  ExpectControlInterface<IQelResourceTextRangeView>(control.get(), *display, 1, "View");
  ExpectControlInterface<IQelResourceControlSelection>(control.get(), *display, 3, "Selection");
  ExpectControlInterface<IQelResourceControlSelectionClipboard>(control.get(), *display, 1, "Clipboard");
  ExpectControlInterface<IQelResourceControlSelectionText>(control.get(), *display, 1, "Text");
  ExpectControlInterface<IQelResourceControlSelectionConvert>(control.get(), *display, 4, "Convert");
  ExpectControlInterface<IQelResourceControlSelectionPoint>(control.get(), *display, 1, "SelectionPoint");
  ExpectControlInterface<IQelResourceControlSelectionView>(control.get(), *display, 1, "SelectionView");
  ExpectControlInterface<IQelResourceControlSelectionFind>(control.get(), *display, 1, "Find");

  // The base's text-range interfaces are carried but not answered, and the
  // selection interfaces nobody implements are refused too.
  ExpectRefusedByBoth<IQelResourceTextRangeRelative>(control.get(), display, "Relative");
  ExpectRefusedByBoth<IQelResourceTextRangeText>(control.get(), display, "RangeText");
  ExpectRefusedByBoth<IQelResourceTextRangeElementsAll>(control.get(), display, "RangeElementsAll");
  ExpectRefusedByBoth<IQelResourceControlSelectionElements>(control.get(), display, "Elements");
  ExpectRefusedByBoth<IQelResourceControlSelectionElementsEx>(control.get(), display, "ElementsEx");
  ExpectRefusedByBoth<IQelResourceControlSelectionElementsAll>(control.get(), display, "ElementsAll");
  ExpectRefusedByBoth<IQelResourceControlSelectionFields>(control.get(), display, "Fields");
  ExpectRefusedByBoth<IQelResourceSettingsCallbackConsumer>(control.get(), display, "SettingsConsumer");
  ExpectRefusedByBoth<IQelDataTypeOptionsConsumer>(control.get(), display, "OptionsConsumer");

  // Reached through any of its interfaces, the display answers IUnknown
  // alone.
  IQelResourceControlSelectionFind& find = *display;
  IUnknown* viaFind = &find;
  EXPECT_EQ(Ask<IUnknown>(viaFind).pointer, static_cast<IUnknown*>(display));
  EXPECT_EQ(Ask<IQelResourceControlSelectionFind>(viaFind).result, E_NOINTERFACE);
  // A null out pointer is reported as E_POINTER instead of being written through.
  EXPECT_EQ(display->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

// A callback that answers IUnknown with an object of its own, so the kept
// pointer shows whom the display asked.
class SettingsCallback final : public IUnknown {
 public:
  HRESULT QueryInterface(InterfaceId iid, void** out) override {
    // Counts refused queries too, so the test can require that the display asked exactly once.
    ++asked;
    if (iid != IID_IUnknown) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    *out = static_cast<IUnknown*>(&identity);
    return S_OK;
  }
  class Identity final : public IUnknown {
   public:
    HRESULT QueryInterface(InterfaceId, void** out) override {
      *out = nullptr;
      // The identity answers no query at all, not even IUnknown, so it serves only as an address
      // to compare.
      return E_NOINTERFACE;
    }
  } identity;
  int asked = 0;
};

// An options store the title is only handed; it is never called.
class UnusedOptions final : public IQelDataTypeOptions {
 public:
  HRESULT QueryInterface(InterfaceId, void**) override { return Unexpected(); }
  HRESULT GetDataTypeOptions(const char16_t*, InterfaceId, void**) override { return Unexpected(); }
  HRESULT EnumDataTypeOptions(InterfaceId, void**, std::uint32_t*) override { return Unexpected(); }
  HRESULT GetDataTypeOptionsCount(std::uint32_t*) override { return Unexpected(); }
  HRESULT GetDataTypeOptionsByIndex(std::uint32_t, InterfaceId, void**) override { return Unexpected(); }

 private:
  static HRESULT Unexpected() {
    ADD_FAILURE() << "the options were called";
    return E_FAIL;
  }
};

TEST(ResourceDisplaySettings, KeepsTheCallbacksIdentityAndThePlainOptionsLink) {
  CKardoResourceDisplay display;
  EXPECT_EQ(display.GetSettingsCallback(), nullptr);
  EXPECT_EQ(display.GetDataTypeOptions(), nullptr);

  SettingsCallback callback;
  EXPECT_EQ(display.SetSettingsCallback(&callback), S_OK);
  EXPECT_EQ(callback.asked, 1);
  // The display keeps the pointer the callback answered for IUnknown, not the one it was passed.
  // Keeping &callback would fail here, since identity is a separate object.
  EXPECT_EQ(display.GetSettingsCallback(), &callback.identity);
  EXPECT_EQ(display.SetSettingsCallback(nullptr), S_OK);
  EXPECT_EQ(display.GetSettingsCallback(), nullptr);

  UnusedOptions options;
  EXPECT_EQ(display.SetDataTypeOptions(&options), S_OK);
  // The options come back as the very pointer passed in and without a query: a call to
  // UnusedOptions would fail the test.
  EXPECT_EQ(display.GetDataTypeOptions(), &options);
  EXPECT_EQ(display.SetDataTypeOptions(nullptr), S_OK);
  EXPECT_EQ(display.GetDataTypeOptions(), nullptr);
}

class ResourceDisplayAttach : public ::testing::Test {
 protected:
  // Leaves the resource open and titled under driver_. The ASSERTs return from this helper only,
  // so after a failure the calling test still runs on.
  void open(CKardoResource& resource) {
    const std::filesystem::path path = home_.root() / "sample.qelres";
    vestamar::test::writeFile(path.string(), vestamar::test::minimalResource({}).build());
    resource.SetParent(&driver_);
    const std::string text = path.string();
    ASSERT_EQ(resource.OpenByPath(UTF8ToUString(text.data(), text.size()).c_str()), 0);
    ASSERT_NE(resource.title(), nullptr);
  }

  // Must stay above driver_: members are built in declaration order, and the driver's folder is
  // computed from home_. Tests hold their resources as locals, which go before either member.
  vestamar::test::TempHome home_;
  vestamar::test::StandInDriver driver_{(home_.root() / "caches").string()};
};

TEST_F(ResourceDisplayAttach, BuildsTheWindowOverTheTitleWithTheWideMargin) {
  CKardoResource resource;
  open(resource);
  CTitle* title = resource.title();
  // The pop-up flag changes none of the values checked here, so both rounds share one set of
  // expectations.
  for (const bool popup : {false, true}) {
    SCOPED_TRACE(popup ? "pop-up" : "full display");
    // A language name the attach must clear with the manager.
    title->SetDataTypeManager(nullptr, u"en");
    CKardoResourceDisplay display;
    display.Attach(&resource, popup);

    EXPECT_EQ(display.AttachedResource(), &resource);
    EXPECT_EQ(display.AttachedTitle(), title);
    CFEdit* window = display.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetTitle(), title);
    EXPECT_EQ(window->GetLeftMargin(), CKardoResourceDisplay::kHorizontalMargin);
    EXPECT_EQ(window->GetTopMargin(), CFEdit().GetTopMargin());
    EXPECT_EQ(title->GetDataTypeManager(), nullptr);
    EXPECT_EQ(title->GetDataTypeLanguage(), nullptr);
    // The ranges answer through the display and its window, not the resource.
    EXPECT_EQ(display.GetDisplay(), &display);
    EXPECT_EQ(display.GetWindow(), window);
    EXPECT_EQ(display.GetResource(), nullptr);
  }
}

TEST_F(ResourceDisplayAttach, HandsTheOptionsOnlyWhenSet) {
  CKardoResource resource;
  open(resource);
  struct Case {
    const char* name;
    bool withOptions;
  };
  for (const Case& c : {Case{"without options", false}, Case{"with options", true}}) {
    SCOPED_TRACE(c.name);
    UnusedOptions options;
    CKardoResourceDisplay display;
    if (c.withOptions) display.SetDataTypeOptions(&options);
    // Declared outside the block so that the text outlives the log capture, which ends with the
    // block before the checks run.
    std::string logged;
    {
      vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
      display.Attach(&resource, false);
      logged = log.text();
    }
    EXPECT_EQ(logged.find("***  PORT:") != std::string::npos, c.withOptions) << logged;
    // Attaching goes on after the port line.
    ASSERT_NE(display.Window(), nullptr);
    EXPECT_EQ(display.Window()->GetTitle(), resource.title());
    EXPECT_EQ(display.Window()->GetLeftMargin(), CKardoResourceDisplay::kHorizontalMargin);
  }
}

TEST_F(ResourceDisplayAttach, WithoutATitleKeepsTheStepsBefore) {
  CKardoResource unopened;
  // The cast gives both list elements one type; a bare nullptr would keep the compiler from
  // deducing the list.
  for (CKardoResource* resource : {&unopened, static_cast<CKardoResource*>(nullptr)}) {
    CKardoResourceDisplay display;
    display.Attach(resource, false);
    EXPECT_EQ(display.AttachedResource(), resource);
    EXPECT_EQ(display.AttachedTitle(), nullptr);
    // The window is made even when there is no title to show, and then has the default left
    // margin. GetWindow(), in contrast, answers null in this state, so its callers must check for
    // that.
    ASSERT_NE(display.Window(), nullptr);
    EXPECT_EQ(display.Window()->GetTitle(), nullptr);
    EXPECT_EQ(display.Window()->GetLeftMargin(), CFEdit().GetLeftMargin());
    EXPECT_EQ(display.GetWindow(), nullptr);
  }
}

TEST_F(ResourceDisplayAttach, ASecondAttachReplacesTheWindow) {
  CKardoResource resource;
  open(resource);
  CKardoResourceDisplay display;
  display.Attach(&resource, false);
  display.Attach(&resource, true);
  // After two attaches both accessors must agree on the current window. Its address is not
  // compared with the first one's, as a new object may be placed where a deleted one was.
  ASSERT_NE(display.Window(), nullptr);
  EXPECT_EQ(display.GetWindow(), display.Window());
  EXPECT_EQ(display.Window()->GetTitle(), resource.title());
}

}  // namespace
