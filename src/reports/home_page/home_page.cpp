/*
 * Serves the scripts of the home page: a page call on `HomePage` goes through Script to the
 * window, which asks the functions in home_ and answers by running command strings or by calling
 * functions of the page. A topic study is the asynchronous part. executeTopicStudy starts an agent
 * held in topicAgent_, its results reach the page one resource at a time, and dropTopicAgent ends
 * it on completion, stop, restart or close. Section states and the last passage study option are
 * kept in the user defaults, while news and the Bible selector follow notifications. Closing or
 * destroying the window detaches Script, since the page may still hold it.
 */
#include "reports/home_page/home_page.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <utility>

#include "core/log/log.h"
#include "core/script/script_arguments.h"
#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"
#include "core/util/describe_thrown.h"
#include "core/xml/xml_chars.h"
#include "core/xml/xml_dom.h"
#include "core/xml/xml_string.h"
#include "frontend/bridge.h"
#include "frontend/data_types.h"
#include "frontend/page_roots.h"
#include "frontend/shell.h"
#include "platform/event_loop.h"
#include "platform/script_engine.h"
#include "platform/ui/menu_model.h"
#include "platform/ui/toolkit.h"
#include "platform/user_defaults.h"
#include "platform/web/link_policy.h"
#include "platform/web/page_host.h"
#include "reports/reference_box/reference_box.h"

namespace reports {

namespace ui = platform::ui;
using platform::ScriptHostObject;
using platform::ScriptValue;
using script::Arguments;

namespace {

// parse() and render() are both given this type and language, so a reference read from the page
// can be rendered again without conversion.
constexpr const char* kDataType = "bible";
constexpr const char* kLanguage = "en";
constexpr const char* kStyle = "long";
// Passed as the limit to both pericope lookups; what the page finally shows is capped separately
// by kMaxPericopeEntries.
constexpr std::int32_t kPericopeResults = 15;
// Only the title search takes this threshold; a lookup by reference has none.
constexpr std::int32_t kTitleMinimumScore = 60;
// The agent status in which dropTopicAgent calls stopSearch; with any other status the agent is
// just let go.
constexpr std::int32_t kRunning = 2;
constexpr const char* kWordStudyCommand = "report|action=generate|name=Vestamar.BibleStudy.BibleWordStudy";
// The shape handed to the agent when its results are read. The resource attribute is set for each
// call; article and title are what is read back for each result.
constexpr const char* kResultsTemplate =
    "<qel-search-results><results count='' total-count=''><result index='' resource='' article=''><title/></result>"
    "</results></qel-search-results>";

// Only changes the pointer's type, nothing is copied, so the text must live until the XML call
// returns. That is why callers keep converted text in a named local before passing its c_str().
const XmlDom::XChar* x(const char* text) { return reinterpret_cast<const XmlDom::XChar*>(text); }

// What the user typed as XML can hold it: language tags dropped, characters
// XML forbids replaced.
std::string XmlText(const std::string& text) {
  unicode::ustring wide = UTF8ToUString(text.data(), text.size());
  wide.strip_language_tags();
  ReplaceCharactersXmlCannotHold(wide);
  return UnicodeRangeToUTF8(wide.view());
}

// The element is appended before it is returned; callers then set attributes and add children
// through the handle.
XmlDom::XmlElement Child(XmlDom::XmlDocument& document, XmlDom::XmlElement& parent, const char* name) {
  XmlDom::XmlElement element = document.CreateElement(x(name));
  parent.AppendChild(element);
  return element;
}

// The text becomes a text node, so a typed "<" or "&" stays text and cannot open an element in the
// query.
void AddText(XmlDom::XmlDocument& document, XmlDom::XmlElement& element, const std::string& text) {
  const std::string held = XmlText(text);
  element.AppendChild(document.CreateTextNode(x(held.c_str())));
}

// Both topic queries share this part. For the topic "grace" it adds a query element of type
// "vestamar" holding a term of type "topic" with the text "grace*".
void AddTopicQuery(XmlDom::XmlDocument& document, XmlDom::XmlElement& root, const std::string& topic) {
  XmlDom::XmlElement query = Child(document, root, "query");
  query.SetAttribute(x("type"), x("vestamar"));
  XmlDom::XmlElement term = Child(document, query, "term");
  term.SetAttribute(x("type"), x("topic"));
  AddText(document, term, topic + "*");
}

// Names the resources to search, one element per id in the order given. An empty list still leaves
// an empty range element.
void AddRange(XmlDom::XmlDocument& document, XmlDom::XmlElement& root, const std::vector<std::string>& ids) {
  XmlDom::XmlElement range = Child(document, root, "range");
  for (const std::string& id : ids) {
    XmlDom::XmlElement resource = Child(document, range, "resource");
    const std::string held = XmlText(id);
    resource.SetAttribute(x("resource-id"), x(held.c_str()));
  }
}

// An element that yields no XML gives an empty string.
std::string Serialized(const XmlDom::XmlElement& root) {
  XmlDom::XmlString xml = root.GetXml();
  return xml.IsNull() ? std::string() : std::string(xml.chars());
}

// A null XML string, such as that of an absent attribute, becomes an empty one, so callers can
// join or pass on the result without a test.
std::string Text(const XmlDom::XmlString& text) { return text.IsNull() ? std::string() : std::string(text.chars()); }

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  // The characters are taken as unsigned because std::tolower is undefined for negative values,
  // which bytes above 127 would be where char is signed.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char l, unsigned char r) {
    return std::tolower(l) < std::tolower(r);
  });
}

// Works on its own copy and runs in the constructor's initializer list, so the base class already
// sees the home page's window id while it is being built.
ReportServices WithWindowId(ReportServices services) {
  services.windowId = VHomePage::kHomeWindowId;
  return services;
}

XmlDom::XmlDocument Parsed(std::string text) {
  return XmlDom::ParseXmlMemory(text.data(), static_cast<int>(text.size()), 0);
}

}  // namespace

// --- `window.HomePage` ---

// The page's one root. The page may keep it after the window has gone:
// then every method does nothing and answers nothing.
class VHomePage::Script final : public ScriptHostObject {
 public:
  // The owner is a plain pointer and does not keep the window alive; detach() must run before the
  // window is gone.
  explicit Script(VHomePage& owner) : owner_(&owner) {}
  // Called at window close and again in the destructor; the second call changes nothing.
  void detach() { owner_ = nullptr; }
  const platform::ScriptClass& scriptClass() const override;

 private:
  // The cast relies on self being a Script, which holds as long as the methods in this class's
  // table are called on its own objects.
  static VHomePage* Owner(ScriptHostObject& self) { return static_cast<Script&>(self).owner_; }
  // Every method in the table goes through here, so the test for a detached window stands in one
  // place. A new method must use it too, or it would follow a null owner.
  template <class F>
  static ScriptValue With(ScriptHostObject& self, F work) {
    VHomePage* owner = Owner(self);
    if (owner == nullptr) return ScriptValue::null();
    return work(*owner);
  }
  static std::string Arg(Arguments arguments, std::size_t index) { return script::OptionalText(arguments, index); }

  VHomePage* owner_;
};

const platform::ScriptClass& VHomePage::Script::scriptClass() const {
  // Each entry gives the name the page calls, the number of arguments and the function. The number
  // matches the arguments the function reads, so change both together. Methods without a result
  // answer null.
  static const platform::ScriptMethod kMethods[] = {
      {"GetToggleState", 1,
       [](ScriptHostObject& self, Arguments a) {
         return With(self, [&](VHomePage& p) { return ScriptValue::boolean(p.getToggleState(Arg(a, 0))); });
       }},
      {"ToggleDisclosure", 2,
       [](ScriptHostObject& self, Arguments a) {
         return With(self, [&](VHomePage& p) {
           p.setToggle(Arg(a, 0), Arg(a, 1));
           return ScriptValue::null();
         });
       }},
      {"HideLatestNewsItem", 1,
       [](ScriptHostObject& self, Arguments a) {
         return With(self, [&](VHomePage& p) {
           p.hideLatestNewsItem(Arg(a, 0));
           return ScriptValue::null();
         });
       }},
      {"OpenURLInBrowser", 1,
       [](ScriptHostObject& self, Arguments a) {
         return With(self, [&](VHomePage& p) {
           p.openURLInBrowser(Arg(a, 0));
           return ScriptValue::null();
         });
       }},
      {"ExecutePassageStudy", 1,
       [](ScriptHostObject& self, Arguments a) {
         return With(self, [&](VHomePage& p) {
           p.executePassageStudy(Arg(a, 0));
           return ScriptValue::null();
         });
       }},
      {"GetLastPassageStudyOption", 0,
       [](ScriptHostObject& self, Arguments) {
         return With(self, [&](VHomePage& p) { return ScriptValue::string(p.getLastPassageStudyOption()); });
       }},
      {"ExecuteWordStudy", 1,
       [](ScriptHostObject& self, Arguments a) {
         return With(self, [&](VHomePage& p) {
           p.executeWordStudy(Arg(a, 0));
           return ScriptValue::null();
         });
       }},
      {"ExecuteTopicStudy", 1,
       [](ScriptHostObject& self, Arguments a) {
         return With(self, [&](VHomePage& p) {
           p.executeTopicStudy(Arg(a, 0));
           return ScriptValue::null();
         });
       }},
      {"ExecuteCommand", 1,
       [](ScriptHostObject& self, Arguments a) {
         return With(self, [&](VHomePage& p) {
           p.executeCommand(Arg(a, 0));
           return ScriptValue::null();
         });
       }},
      {"GetPreferredBible", 0,
       [](ScriptHostObject& self, Arguments) {
         return With(self, [&](VHomePage& p) { return ScriptValue::string(p.getPreferredBible()); });
       }},
      {"SelectPreferredBible", 0,
       [](ScriptHostObject& self, Arguments) {
         return With(self, [&](VHomePage& p) {
           p.selectPreferredBible();
           return ScriptValue::null();
         });
       }},
      {"LookUpPericopes", 1,
       [](ScriptHostObject& self, Arguments a) {
         return With(self, [&](VHomePage& p) {
           p.lookUpPericopes(Arg(a, 0));
           return ScriptValue::null();
         });
       }},
      {"RenderReference", 1,
       [](ScriptHostObject& self, Arguments a) {
         return With(self, [&](VHomePage& p) { return ScriptValue::string(p.renderReference(Arg(a, 0))); });
       }},
      {"SearchTopicInLibrary", 1,
       [](ScriptHostObject& self, Arguments a) {
         return With(self, [&](VHomePage& p) {
           p.searchTopicInLibrary(Arg(a, 0));
           return ScriptValue::null();
         });
       }},
      {"StopTopicSearch", 0,
       [](ScriptHostObject& self, Arguments) {
         return With(self, [&](VHomePage& p) {
           p.stopTopicSearch();
           return ScriptValue::null();
         });
       }},
  };
  static const platform::ScriptClass kClass{"HomePage", kMethods, {}};
  return kClass;
}

// --- Constants ---

const std::vector<VHomePage::Section>& VHomePage::Sections() {
  // Pairs the id the page uses for a section with its key in the defaults. The registration,
  // getToggleState and setToggle all walk this list, so a new section needs only an entry here on
  // the program's side.
  static const std::vector<Section> kSections = {
      {"divWelcome", "HomePageWelcomeDisclosureEnabled"},
      {"divLatestNews", "HomePageLatestNewsDisclosureEnabled"},
      {"divBibleStudy", "HomePageBibleStudyDisclosureEnabled"},
      {"divNews", "HomePageNewsDisclosureEnabled"},
  };
  return kSections;
}

const std::vector<std::string>& VHomePage::TopicalResources() {
  // Candidates for a topic study; topicStudyResources takes those that are installed, in this
  // order, ahead of the dictionaries.
  static const std::vector<std::string> kIds = {"HVR:23.0.3", "HVR:23.0.2",   "HVR:23.0.4",  "HVR:23.0.7", "HVR:23.0.6",
                                                "HVR:30.0.4", "HVR:46.30.20", "HVR:14.0.28", "HVR:23.0.8"};
  return kIds;
}

const std::vector<std::string>& VHomePage::ExcludedDictionaries() {
  // Left out when topicStudyResources gathers dictionaries by subject. The list does not affect
  // TopicalResources.
  static const std::vector<std::string> kIds = {"HVR:46.10.3", "HVR:46.10.8", "HVR:14.0.20"};
  return kIds;
}

const std::vector<std::string>& VHomePage::NewsInsertionPoints() {
  // The order carries meaning: insertNewsFeeds derives the feed and the kind of news from the
  // position, so entries cannot be moved or inserted without changing it.
  static const std::vector<std::string> kIds = {"insertPointKardoNews", "insertPointVestamarNews",
                                                "insertPointKardoLatestNews", "insertPointVestamarLatestNews"};
  return kIds;
}

void VHomePage::RegisterDefaults(platform::UserDefaults& defaults) {
  platform::PropertyDictionary registered;
  // Registered defaults apply only where the user has stored nothing, so each section starts open
  // and a stored choice still wins.
  for (const Section& section : Sections()) registered[section.key] = "YES";
  registered[kPassageOptionKey] = "passage";
  defaults.registerDefaults(registered);
}

// --- Creation ---

VHomePage::VHomePage(ReportServices services, HomePageServices home, std::shared_ptr<bridge::Report> report,
                     shell::VVestamarParameters parameters, int windowType)
    : VHTMLWindowController(WithWindowId(std::move(services)), std::move(report), std::move(parameters), windowType),
      home_(std::move(home)),
      script_(std::make_shared<Script>(*this)) {
  // Done before the page can ask for a section's state or the last study option.
  if (home_.defaults != nullptr) RegisterDefaults(*home_.defaults);
  setAlertLog({kLogNotice, kFacility, "Home Page JS: "});
  setCaption(kCaption);
  if (web::PageHost* page = webView()) {
    // The callbacks and observers below capture this window, so the destructor has to remove them
    // all.
    page->onLoadFinished = [this] { pageLoaded(); };
    page->onLoadFailed = [this](const std::string& error) {
      log(kLogError, "Home Page content failed to load: " + error);
    };
  }
  if (platform::NotificationCenter* center = VHTMLWindowController::services().notifications) {
    // Updated feeds are put into the page again as a whole. The handler runs on the thread that
    // posts the notification.
    observers_.push_back(center->addObserver(shell::kNewsFeedUpdatedNotification, std::nullopt,
                                             platform::NotificationDelivery::PostingThread,
                                             [this](const platform::Notification&) { insertNewsFeeds(); }));
    observers_.push_back(center->addObserver("VPreferredBibleSelectedNotification", std::nullopt,
                                             platform::NotificationDelivery::PostingThread,
                                             [this](const platform::Notification&) { preferredBibleSelectionMade(); }));
  }
}

VHomePage::~VHomePage() {
  // The observers go first, so no notification can reach the window while the rest is taken down.
  observers_.clear();
  script_->detach();
  dropTopicAgent();
  // The page host is reached through the base class, which is destroyed after this body, so its
  // callbacks must be cleared here or they could call into a window already half gone.
  if (web::PageHost* page = webView()) {
    page->onLoadFinished = nullptr;
    page->onLoadFailed = nullptr;
  }
}

void VHomePage::windowScriptObjectAvailable(platform::ScriptEngine& engine) {
  // Only `HomePage`: the base's roots are not set.
  engine.setGlobal("HomePage", ScriptValue::hostObject(script_));
  VHTMLWindowController::keepPageEngine(engine);
}

void VHomePage::windowWillClose() {
  // The search is stopped and the script detached before the base closes the window, so neither
  // agent results nor page calls reach it during or after closing.
  stopTopicSearch();
  script_->detach();
  VHTMLWindowController::windowWillClose();
}

void VHomePage::log(int level, const std::string& text) const {
  if (LogLevelEnabled(level)) VLogMessage(level, kFacility, text);
}

// Without an executor in the services the command is dropped silently.
void VHomePage::run(const std::string& command) {
  if (VHTMLWindowController::services().executeCommandString)
    VHTMLWindowController::services().executeCommandString(command);
}

std::optional<std::string> VHomePage::preferredBible() const {
  std::optional<std::string> bible = home_.preferredBible ? home_.preferredBible() : std::nullopt;
  // An empty id counts as no choice, so callers need to test only the optional.
  if (bible && bible->empty()) bible.reset();
  return bible;
}

// Without the isInstalled function no resource counts as installed, which also rules out the
// fallback Bible and the fixed topical resources.
bool VHomePage::installed(const std::string& resourceID) const {
  return home_.isInstalled && home_.isInstalled(resourceID);
}

bridge::DataTypeManager* VHomePage::dataTypes() const { return home_.dataTypes ? home_.dataTypes() : nullptr; }

void VHomePage::pageLoaded() {
  isLoaded_ = true;
  // The page's request to choose a Bible is hidden when there is one to work with, chosen or
  // fallback. selectorHidden_ then keeps preferredBibleSelectionMade from hiding it twice.
  if (preferredBible() || installed(kFallbackBible)) {
    selectorHidden_ = true;
    page().call("HidePreferredBibleSelector", {});
  }
  insertNewsFeeds();
}

// --- The base's overrides ---

frontend::WorkspaceProperties VHomePage::getWorkspaceProperties() const {
  frontend::WorkspaceProperties properties = VHTMLWindowController::getWorkspaceProperties();
  // Set after the base has filled the properties, so this command replaces any the base may have
  // stored under the same key.
  properties["LinkCommand"] = kLinkCommand;
  return properties;
}

void VHomePage::setAsBookmark(int tag) {
  if (services().setBookmark) services().setBookmark(tag, caption(), kLinkCommand);
}

void VHomePage::addToFavorites() {
  if (services().addFavorite) services().addFavorite(caption(), kLinkCommand);
}

bool VHomePage::validateMenuItem(ui::MenuEntry& item) const {
  // The home page refuses the scale command whatever the base would say; all other items are left
  // to the base.
  if (item.action == "performSetScale:") return false;
  return VHTMLWindowController::validateMenuItem(item);
}

// --- Sections and news ---

bool VHomePage::getToggleState(const std::string& sectionID) const {
  // A section counts as open when there are no defaults or the id is unknown, the same state that
  // RegisterDefaults gives a new user.
  for (const Section& section : Sections())
    if (sectionID == section.id) return home_.defaults == nullptr || home_.defaults->boolValue(section.key, true);
  return true;
}

void VHomePage::setToggle(const std::string& sectionID, const std::string& displayState) {
  if (home_.defaults == nullptr) return;
  for (const Section& section : Sections()) {
    if (sectionID != section.id) continue;
    // The page passes the section's CSS display value: "block" is stored as open, anything else,
    // such as "none", as closed. An id that is not in Sections() stores nothing.
    home_.defaults->set(section.key, displayState == "block");
    try {
      home_.defaults->save();
    } catch (...) {
      // Kept for this run all the same.
      log(kLogError, "Could not save the home page's sections: " + util::DescribeCurrentException());
    }
    return;
  }
}

void VHomePage::insertNewsFeeds() {
  shell::NewsFeeds* feeds = home_.newsFeeds ? home_.newsFeeds() : nullptr;
  const std::vector<std::string>& points = NewsInsertionPoints();
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The remainder picks the feed and the half of the list picks the kind: positions 0 and 1 get
    // news(0) and news(1), positions 2 and 3 get latestNews(0) and latestNews(1).
    const int feed = static_cast<int>(i % 2);
    std::string markup = feeds == nullptr ? std::string() : i < 2 ? feeds->news(feed) : feeds->latestNews(feed);
    // Applies when there are no feeds as well as when one is empty, so every insertion point gets
    // some markup.
    if (markup.empty()) markup = kNoNews;
    page().call("Kit.setMarkup", {ScriptValue::string(points[i]), ScriptValue::string(std::move(markup))});
  }
}

void VHomePage::hideLatestNewsItem(const std::string& itemID) {
  shell::NewsFeeds* feeds = home_.newsFeeds ? home_.newsFeeds() : nullptr;
  if (feeds == nullptr) return;
  feeds->removeLatestNewsItem(itemID);
  // All four insertion points are filled again, which takes the removed item off the page.
  insertNewsFeeds();
}

void VHomePage::openURLInBrowser(const std::string& address) {
  // News items come from the network: only web pages and mail leave the
  // program.
  if (!web::opensInBrowser(address)) {
    log(kLogWarning, "Home Page refused to open the address " + address);
    return;
  }
  if (ui::Toolkit* toolkit = services().toolkit) toolkit->openAddress(address);
}

// --- Studies ---

std::string VHomePage::getLastPassageStudyOption() const {
  return home_.defaults != nullptr ? home_.defaults->textValue(kPassageOptionKey, "passage") : "passage";
}

void VHomePage::executePassageStudy(const std::string& passage) {
  std::string option = getLastPassageStudyOption();
  // The option selected in the page wins and is remembered for next time. If the page gives no
  // string, the stored option is used, or "passage" if none is stored.
  if (std::optional<ScriptValue> chosen = page().call("GetActivePassageStudyOption", {});
      chosen && chosen->isString()) {
    option = chosen->asString();
    if (home_.defaults != nullptr) home_.defaults->set(kPassageOptionKey, option);
  }
  bridge::DataTypeManager* types = dataTypes();
  // Without data types the score is 0, so the study ends at the test below, just as for text that
  // is not a reference.
  const bridge::ReferenceParse parsed =
      types != nullptr ? types->parse(kDataType, passage, kLanguage) : bridge::ReferenceParse{passage, 0};
  if (parsed.score <= 0) {
    log(kLogError, "VHomePage passed invalid reference string in Passage Study");
    return;
  }
  // types cannot be null here, because a score above 0 can only have come from its parse(). The
  // field now shows the reference in its long form instead of what was typed.
  page().call("SetPassageStudyTextField", {ScriptValue::string(types->render(parsed.reference, kLanguage, kStyle))});

  std::optional<std::string> bible = preferredBible();
  // The fallback serves this study only and is not stored as the user's preference.
  if (!bible && installed(kFallbackBible)) bible = kFallbackBible;
  if (!bible) log(kLogError, "VHomePage could not find preferred Bible");
  const std::string& reference = parsed.reference;
  auto jump = [&](const std::string& resource, const char* windowType) {
    shell::VVestamarParameters command("jump");
    command.setValue(resource, "res");
    command.setValue(reference, "ref");
    command.setValue(windowType, "window-type");
    run(command.render());
  };
  // Without a Bible this does nothing, and a guide chosen with the option still opens.
  auto bibleJump = [&] {
    if (bible) jump(*bible, "bible-resource");
  };
  auto guide = [&](const char* text) {
    shell::VVestamarParameters command(text);
    command.setValue(reference, "passage");
    run(command.render());
  };

  // The Bible is asked for before the guide, so the commands are issued in that order.
  if (option == "passage") {
    bibleJump();
    guide("report|action=generate|name=ReportPassageGuide");
  } else if (option == "exegetical") {
    bibleJump();
    guide("report|name=ReportExegeticalGuide");
  } else if (option == "bibleandcommentary") {
    const std::string commentary = home_.defaults != nullptr ? home_.defaults->textValue("PreferredCommentary") : "";
    if (!commentary.empty())
      jump(commentary, "commentary-resource");
    else
      log(kLogWarning, "VHomePage could not find preferred Commentary");
    bibleJump();
    // Linking comes after both jumps and needs both resources; with only one of them, that one is
    // opened unlinked.
    if (!commentary.empty() && bible && home_.linkIntoSetA) home_.linkIntoSetA(commentary, *bible);
  } else if (option == "bibleonly") {
    bibleJump();
  } else {
    log(kLogError, "VHomePage passed invalid radio button selection in Passage Study");
  }
}

void VHomePage::executeWordStudy(const std::string& word) {
  shell::VVestamarParameters command(kWordStudyCommand);
  // The word is set as a parameter value and not joined to the command text by hand; render() then
  // writes the whole command.
  command.setValue(word, "ActiveWord");
  run(command.render());
}

void VHomePage::executeCommand(const std::string& command) { run(command); }

// Answers an empty string when nothing is chosen. The fallback Bible is not reported here, unlike
// in a passage study.
std::string VHomePage::getPreferredBible() const { return preferredBible().value_or(std::string()); }

void VHomePage::selectPreferredBible() {
  if (home_.openPreferences) home_.openPreferences(kGeneralPane);
}

std::string VHomePage::renderReference(const std::string& text) const {
  bridge::DataTypeManager* types = dataTypes();
  if (types == nullptr) return {};
  const bridge::ReferenceParse parsed = types->parse(kDataType, text, kLanguage);
  // Text that does not parse gives an empty string, as do missing data types, so the page can tell
  // a usable reference by a non-empty answer.
  return parsed.score > 0 ? types->render(parsed.reference, kLanguage, kStyle) : std::string();
}

void VHomePage::lookUpPericopes(const std::string& text) {
  bridge::DataTypeManager* types = dataTypes();
  // Without data types the score is 0 and the text is searched as a title.
  const bridge::ReferenceParse parsed =
      types != nullptr ? types->parse(kDataType, text, kLanguage) : bridge::ReferenceParse{text, 0};
  const bool isReference = parsed.score >= 1;
  std::vector<ReferenceSuggestion> found;
  bridge::PericopeSets* sets = home_.pericopeSets ? home_.pericopeSets() : nullptr;
  if (sets != nullptr) {
    try {
      found =
          ReadPericopes(isReference ? sets->findReferenceInAllSets(parsed.reference, kPericopeResults, "")
                                    : sets->matchTitleInAllSets(text, kPericopeResults, kTitleMinimumScore, "similar"));
    } catch (...) {
      // A failed search leaves the list empty, and the page still gets its begin and finish calls,
      // with the typed reference between them if there was one.
      log(kLogError, "Pericope search failed: " + util::DescribeCurrentException());
    }
  }
  auto render = [&](const std::string& reference) {
    return types != nullptr ? types->render(reference, kLanguage, kStyle) : reference;
  };
  page().call("PericopeSearchResultsFoundBegin", {});
  int added = 0;
  // The typed reference itself is offered first, as both label and value. It counts towards
  // kMaxPericopeEntries, so one pericope fewer fits after it.
  if (isReference) {
    const std::string shown = render(parsed.reference);
    page().call("AddPericopeSearchResult", {ScriptValue::string(shown), ScriptValue::string(shown)});
    ++added;
  }
  for (const ReferenceSuggestion& pericope : found) {
    if (added >= kMaxPericopeEntries) break;
    const std::string shown = render(pericope.reference);
    // The first argument is the label, the title with the reference in brackets; the second is the
    // reference alone.
    page().call("AddPericopeSearchResult",
                {ScriptValue::string(pericope.title + " (" + shown + ")"), ScriptValue::string(shown)});
    ++added;
  }
  page().call("PericopeSearchResultsFoundFinished", {});
}

// --- Topics ---

std::string VHomePage::TopicStudyQuery(const std::string& topic, const std::vector<std::string>& resourceIDs) {
  XmlDom::XmlDocument document = XmlDom::XmlDocument::CreateNew();
  if (document.IsNull()) return {};
  XmlDom::XmlElement root = document.CreateElement(x("qel-search-query"));
  document.AppendChild(root);
  AddTopicQuery(document, root, topic);
  AddRange(document, root, resourceIDs);
  return Serialized(root);
}

// The ids are taken by value because they are sorted here; the caller's list keeps its order.
std::string VHomePage::LibraryTopicQuery(const std::string& topic, std::vector<std::string> resourceIDs) {
  XmlDom::XmlDocument document = XmlDom::XmlDocument::CreateNew();
  if (document.IsNull()) return {};
  XmlDom::XmlElement root = document.CreateElement(x("qel-search-query"));
  document.AppendChild(root);
  XmlDom::XmlElement original = Child(document, root, "original-query");
  // Records the search in its written form next to the structured query: the topic "grace" gives
  // topic("grace*").
  AddText(document, original, "topic(\"" + topic + "*\")");
  AddTopicQuery(document, root, topic);
  XmlDom::XmlElement options = Child(document, root, "options");
  XmlDom::XmlElement level = Child(document, options, "document-level");
  level.SetAttribute(x("name"), x("section"));
  std::sort(resourceIDs.begin(), resourceIDs.end(), LessIgnoringCase);
  AddRange(document, root, resourceIDs);
  return Serialized(root);
}

std::vector<std::string> VHomePage::topicStudyResources() const {
  std::vector<std::string> ids;
  for (const std::string& id : TopicalResources())
    if (installed(id)) ids.push_back(id);
  // Without a list of installed resources the study covers the installed topical ones alone.
  if (!home_.installedResources) return ids;
  const std::vector<std::string>& excluded = ExcludedDictionaries();
  for (const HomePageResource& resource : home_.installedResources()) {
    if (std::find(excluded.begin(), excluded.end(), resource.id) != excluded.end()) continue;
    const bool dictionary = std::any_of(resource.subjects.begin(), resource.subjects.end(),
                                        [](const std::string& s) { return s.rfind(kDictionarySubject, 0) == 0; });
    if (dictionary) ids.push_back(resource.id);
  }
  return ids;
}

void VHomePage::dropTopicAgent() {
  if (!topicAgent_) return;
  // The member is emptied before the agent is stopped. Should stopSearch report back at once, the
  // callbacks compare the agent with topicAgent_, find no match and return.
  std::shared_ptr<searchui::SearchAgent> agent = std::move(topicAgent_);
  topicAgent_.reset();
  if (agent->status() == kRunning) agent->stopSearch();
  // The delegate is this window, so it is removed before the agent is let go; the agent may live
  // on until the loop turn below.
  agent->setDelegate(nullptr);
  // The agent may be reporting to us now: it goes on a later loop turn.
  if (platform::EventLoop* events = loop()) events->post([held = std::move(agent)]() mutable { held.reset(); });
}

void VHomePage::stopTopicSearch() { dropTopicAgent(); }

void VHomePage::executeTopicStudy(const std::string& topic) {
  // Cleared for each study, so that its first result, or its empty end, is announced to the page
  // again.
  topicsFound_ = false;
  // A study still running is ended first; there is at most one topic agent at a time.
  dropTopicAgent();
  topicAgent_ = home_.makeSearchAgent ? home_.makeSearchAgent(this) : nullptr;
  if (!topicAgent_) {
    log(kLogError, "Home Page has no search agent for the topic study");
    return;
  }
  // The query is built as text and parsed again, so a failure in either step can show up in the
  // one null test below.
  XmlDom::XmlDocument query = Parsed(TopicStudyQuery(topic, topicStudyResources()));
  if (query.IsNull()) {
    log(kLogError, "Home Page could not build the topic study's query");
    dropTopicAgent();
    return;
  }
  topicAgent_->setQuery(query.GetDocumentElement());
  topicAgent_->startSearch();
}

void VHomePage::searchAgentResultsForResource(searchui::SearchAgent& agent, const std::string& resourceID, std::int32_t,
                                              std::int32_t, std::int32_t) {
  // Results from an agent that has since been replaced or dropped are ignored.
  if (&agent != topicAgent_.get()) return;
  // The page is told once per study, at the first resource with results, before any entry is
  // added.
  if (!topicsFound_) {
    topicsFound_ = true;
    page().call("TopicSearchResultsFound", {});
  }
  XmlDom::XmlDocument shape = Parsed(kResultsTemplate);
  if (shape.IsNull()) return;
  XmlDom::XmlElement results = shape.GetDocumentElement().SelectSingleNode(x("results"));
  const std::string id = XmlText(resourceID);
  // Limits the request to the resource just reported; the other attributes stay empty for the
  // agent to fill.
  results.SetAttribute(x("resource"), x(id.c_str()));
  XmlDom::XmlElement filled;
  try {
    filled = agent.results(shape.GetDocumentElement());
  } catch (...) {
    log(kLogError, "Home Page could not read the topic results: " + util::DescribeCurrentException());
    return;
  }
  if (filled.IsNull()) return;
  // Without a title function the id stands in for the title.
  const std::string title = home_.resourceTitle ? home_.resourceTitle(resourceID) : resourceID;
  XmlDom::XmlNodeList nodes = filled.SelectNodes(x("/qel-search-results/results/result"));
  for (unsigned i = 0; i < nodes.GetLength(); ++i) {
    XmlDom::XmlElement result = nodes.GetItem(i);
    XmlDom::XmlNode heading = result.SelectSingleNode(x("title"));
    // The label joins the result's heading and the resource's title, as in "Heading (Title)". A
    // result without a heading keeps only the bracketed part.
    const std::string label = (heading.IsNull() ? std::string() : Text(heading.GetText())) + " (" + title + ")";
    shell::VVestamarParameters command("jump");
    command.setValue(resourceID, "res");
    // The entry's command opens the resource at this article, which is how a result in the list
    // leads to its text.
    command.setValue(Text(result.GetAttribute(x("article"))), "art");
    command.setValue("commentary-resource", "window-type");
    page().call("AddTopicSearchResult", {ScriptValue::string(label), ScriptValue::string(command.render())});
  }
}

void VHomePage::searchAgentComplete(searchui::SearchAgent& agent) {
  if (&agent != topicAgent_.get()) return;
  // A study that found nothing is announced only now, and the page's list is then cleared. After
  // results there is nothing more to tell.
  if (!topicsFound_) {
    page().call("TopicSearchResultsFound", {});
    page().call("OnClearTopicResults", {});
  }
  // The agent is the caller here, which is why dropTopicAgent puts off its release when there is
  // an event loop.
  dropTopicAgent();
}

void VHomePage::searchTopicInLibrary(const std::string& topic) {
  // An empty topic would otherwise be sent as a bare "*".
  if (topic.empty()) return;
  std::vector<std::string> ids;
  // The library search covers every installed resource, with no choice by subject and no
  // exclusions.
  if (home_.installedResources)
    for (const HomePageResource& resource : home_.installedResources()) ids.push_back(resource.id);
  XmlDom::XmlDocument query = Parsed(LibraryTopicQuery(topic, std::move(ids)));
  if (query.IsNull()) {
    log(kLogError, "Home Page could not build the library search's query");
    return;
  }
  // This agent is not held in topicAgent_, so stopTopicSearch and closing the window do not stop
  // it, and its results do not come through this window's topic callbacks.
  searchui::SearchAgent* agent = home_.libraryResultsAgent ? home_.libraryResultsAgent() : nullptr;
  if (agent == nullptr) return;
  agent->setQuery(query.GetDocumentElement());
  agent->startSearch();
}

// --- Neighbours ---

void VHomePage::preferredBibleSelectionMade() {
  // The notification may come again with each new choice; the page is asked to hide the selector
  // only the first time.
  if (selectorHidden_) return;
  page().call("HidePreferredBibleSelector", {});
  selectorHidden_ = true;
}

}  // namespace reports
