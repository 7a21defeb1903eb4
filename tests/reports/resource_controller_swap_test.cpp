// The page a resource window shows in place of its text, over the fake web
// view: the page it loads by kind, its one root, what it hands the page of
// the resource's metadata, and the commands the page may ask for. A page
// that records each call it gets stands for the substitute page; one test
// runs the shipped page script over a few stand-in elements.
#include "reports/substitute/resource_controller_swap.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/html_sanitizer.h"
#include "core/log/log.h"
#include "environment/shipped_system_data.h"
#include "platform/script_engine.h"
#include "platform/web/fake/fake_page_host.h"
#include "shell/fake_windows.h"
#include "support/captured_log.h"
#include "support/files.h"

namespace reports_swap_test {

using reports::SwapResource;
using reports::VResourceControllerSwap;

// Each SubstituteView call as "name(arg|arg)"; lists as "[a,b]".
constexpr const char* kRecordingView = R"(
var calls = [];
function shown(value) {
  if (Array.isArray(value)) return '[' + value.map(shown).join(',') + ']';
  return String(value);
}
function record(name, args) {
  calls.push(name + '(' + Array.prototype.slice.call(args).map(shown).join('|') + ')');
}
var SubstituteView = {
  setTitle: function () { record('setTitle', arguments); },
  setHtml: function () { record('setHtml', arguments); },
  show: function () { record('show', arguments); },
  setCover: function () { record('setCover', arguments); },
  setOwners: function () { record('setOwners', arguments); }
};
)";

// Neither argument is escaped, so a test can put any markup or hostile text straight into the
// document. Root attributes follow directly after the closing quote of the guid, so a caller must
// begin them with a space, as " owner=..." does; an empty text leaves the root with its guid
// alone.
std::string Metadata(const std::string& rootAttributes, const std::string& inside) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<qel-resource guid=\"LLS:X\"" + rootAttributes + "><metadata>" +
         inside + "</metadata></qel-resource>";
}

// Every service handed to the controller is a lambda that reads or fills a field of this fixture
// when it is called. A test can therefore change the resource, the citation or the companies after
// the page is open and the next question from the page sees the change.
class Swap : public ::testing::Test {
 protected:
  Swap() {
    window_.setResourceID("LLS:X");
    reports::SwapServices services;
    // The ID is noted before the lookup result is known, so a question about a missing resource is
    // recorded too.
    services.resource = [this](const std::string& id) -> std::optional<SwapResource> {
      asked_.push_back(id);
      if (!resource_) return std::nullopt;
      return resource_;
    };
    services.bibliographicCitation = [this](const std::string&) { return citation_; };
    // The name doubles as the key and the answer carries one English title: "kardo" gives "Kardo
    // Books", and a name outside the map gives no company at all.
    services.companyWithName = [this](const std::string& name) -> std::optional<bridge::CompanyTitles> {
      auto found = companies_.find(name);
      if (found == companies_.end()) return std::nullopt;
      return bridge::CompanyTitles{name, {{"en", found->second}}};
    };
    services.sanitizeHtml = [](const std::string& html) { return bridge::SanitizeHtml(html); };
    // Commands are kept as rendered text, which lets a test parse them again and see whether a
    // value survived the round trip.
    services.executeCommand = [this](const shell::VVestamarParameters& command) {
      commands_.push_back(command.render());
    };
    swap_ = std::make_unique<VResourceControllerSwap>(window_, &page_, std::move(services));
  }

  // The page of the kind loaded, with the recording SubstituteView.
  void open(const char* kind = VResourceControllerSwap::kUnknown) {
    // The kind must be set before the update, because the update picks the page from it. The
    // recorder runs afterwards and assigns a new empty list, so a test that opens again in a loop
    // starts without the earlier calls.
    swap_->setSwapType(kind);
    swap_->update();
    // A fatal assertion in a helper leaves only the helper, not the test that called it. The test
    // goes on, and run() then answers "(no page)" instead of using a null engine.
    ASSERT_NE(page_.scriptEngine(), nullptr);
    run(kRecordingView);
  }
  // A string comes back as it is and undefined as an empty text; other values are read as a number
  // and printed with six decimals, so 8 becomes "8.000000". Scripts that yield a truth value wrap
  // it in String() for that reason.
  std::string run(const std::string& source) {
    platform::ScriptEngine* engine = page_.scriptEngine();
    if (engine == nullptr) return "(no page)";
    const platform::ScriptResult result = engine->evaluate(source, "test.js");
    EXPECT_FALSE(result.failed()) << source << ": " << (result.failed() ? result.failure().message : "");
    // The failure is already reported above; returning here keeps the code from reading the value
    // of a result that has none.
    if (result.failed() || result.value().isUndefined()) return {};
    return result.value().isString() ? result.value().asString() : std::to_string(result.value().asNumber());
  }
  // The calls cross from the page as one text joined by line feeds and are split again here. With
  // no calls the text is empty and so is the list. An argument that held a line feed would show up
  // as two entries.
  std::vector<std::string> calls() {
    std::vector<std::string> lines;
    const std::string joined = run("calls.join('\\n')");
    std::size_t start = 0;
    while (start < joined.size()) {
      std::size_t end = joined.find('\n', start);
      if (end == std::string::npos) end = joined.size();
      lines.push_back(joined.substr(start, end - start));
      // Steps over the line feed; after the last entry this lands past the end and stops the loop.
      start = end + 1;
    }
    return lines;
  }
  void withMetadata(const std::string& xml, std::string path = "/library/X.qelhvr") {
    resource_ = SwapResource{"Example Resource", std::move(path), xml};
  }

  // Declared before the window, which takes its address.
  vestamar::test::Trace trace_;
  vestamar::test::FakeResourceController window_{&trace_};
  // Declared before the page, whose callback appends to it.
  std::vector<std::string> loads_;
  web::FakePageHost page_{[this](const std::string& line) { loads_.push_back(line); }};
  // Empty until withMetadata() or a test fills it, which the lookup reports as a resource that
  // cannot be found.
  std::optional<SwapResource> resource_;
  std::optional<std::string> citation_;
  std::map<std::string, std::string> companies_{{"acme", "Acme Press"}, {"kardo", "Kardo Books"}};
  std::vector<std::string> asked_;
  std::vector<std::string> commands_;
  // Declared last so that it is destroyed first, while the window, the page and the fields its
  // services reach still exist.
  std::unique_ptr<VResourceControllerSwap> swap_;
};

// ---- The page and its root

TEST_F(Swap, EachKindLoadsItsPageAndAnyOtherKindLoadsNothing) {
  struct Case {
    const char* kind;
    std::vector<std::string> loads;
  };
  const Case cases[] = {
      {VResourceControllerSwap::kUnknown, {"load vshell:///SubstituteViews/ResourceUnknown.html"}},
      {VResourceControllerSwap::kUnexpected, {"load vshell:///SubstituteViews/ResourceUnexpected.html"}},
      {"SubstituteResourceOther", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // One controller goes through all four kinds, so without this the loads of earlier kinds would
    // be compared again. It also means the two unknown kinds are tried while a page is already
    // loaded.
    loads_.clear();
    vestamar::test::CapturedLog log(kLogError, vestamar::test::CapturedLog::StandardError::kSwallow);
    swap_->setSwapType(c.kind);
    swap_->update();
    EXPECT_EQ(loads_, c.loads);
    // Compares two truth values: the message must appear exactly when nothing is loaded. For the
    // empty kind both sides are true, for the two known kinds both are false.
    EXPECT_EQ(log.text().find("No substitute page") != std::string::npos, c.loads.empty()) << log.text();
  }
}

TEST_F(Swap, ThePageSeesOnlyTheEightMethodsOfSubstituteResource) {
  open();
  EXPECT_EQ(run("typeof external + ' ' + typeof Application"), "undefined undefined");
  // The filter keeps the names that are functions on the root, so a single missing method lowers
  // the count below 8.
  EXPECT_EQ(run("['getLinkCommand', 'getResourceID', 'getMoreInfo', 'getCompanyAction', 'getLoadResource',"
                " 'getDisplayBibliographicInfo', 'getDisplayCopyrightInfo', 'getDisplayAdvancedInfo']"
                ".filter(function (name) { return typeof SubstituteResource[name] === 'function'; }).length"),
            "8.000000");
  EXPECT_EQ(run("[typeof SubstituteResource.Name, typeof SubstituteResource.Parent,"
                " typeof SubstituteResource.Parameters].join(' ')"),
            "undefined undefined undefined");
  // The brackets tell an empty string from undefined, which would print as "[undefined]".
  EXPECT_EQ(run("'[' + SubstituteResource.getLinkCommand() + ']'"), "[]");
  EXPECT_EQ(run("SubstituteResource.getResourceID()"), "LLS:X");
  // The page is not reloaded here: the root has to ask the window for its ID at each call, not
  // keep the one from the load.
  window_.setResourceID("LLS:Y");
  EXPECT_EQ(run("SubstituteResource.getResourceID()"), "LLS:Y");
}

TEST_F(Swap, ARootThePageKeepsAfterTheSwapWentDoesNothing) {
  open();
  run("var kept = SubstituteResource;");
  // Only the controller goes. The page and its engine belong to the fixture, so the script can
  // still call through the object it kept.
  swap_.reset();
  EXPECT_EQ(run("'[' + kept.getResourceID() + ']'"), "[]");
  // Two things are checked: run() expects that neither call throws, and the list below must stay
  // empty.
  run("kept.getMoreInfo('LLS:X'); kept.getLoadResource();");
  EXPECT_TRUE(commands_.empty());
}

TEST_F(Swap, LoadFailuresAreLoggedAsFailedOrProvisionalLoads) {
  vestamar::test::CapturedLog log(kLogError, vestamar::test::CapturedLog::StandardError::kSwallow);
  // Nothing has been loaded yet, so the failure reported next arrives before any window object and
  // must be logged as otherLoadFail. The one log capture spans both failures.
  ASSERT_TRUE(page_.onLoadFailed);
  page_.onLoadFailed("vshell:///SubstituteViews/ResourceUnknown.html: not found");
  open();
  // The next page has its window object but fails before it finishes.
  page_.onWindowObjectCleared(*page_.scriptEngine());
  page_.onLoadFailed("stopped");
  const std::string text = log.text();
  EXPECT_NE(text.find("otherLoadFail: vshell:///SubstituteViews/ResourceUnknown.html: not found"), std::string::npos)
      << text;
  EXPECT_NE(text.find("didLoadFail"), std::string::npos) << text;
}

// ---- Metadata into the page

TEST_F(Swap, LoadingShowsTitleAboutAndCover) {
  withMetadata(Metadata("",
                        "<about><p>A <b>fine</b> book.</p></about>"
                        "<image type=\"front-cover\" path=\"cover.png\"/>"));
  open();
  run("SubstituteResource.getLoadResource()");
  // The whole list is compared, so the order counts: the cover is hidden before its new address is
  // set.
  EXPECT_EQ(calls(),
            (std::vector<std::string>{"setTitle(Example Resource)", "setHtml(divAbout|<p>A <b>fine</b> book.</p>)",
                                      "show(imgCover|false)", "setCover(qelres:///library/X.qelhvr?cover.png)"}));
  // One load makes one lookup, under the window's own ID.
  EXPECT_EQ(asked_, std::vector<std::string>{"LLS:X"});
}

TEST_F(Swap, ACoverWithAnEmptyPathOrNoneStaysHidden) {
  // An empty path, a missing path, a picture of another type and no picture must all end the same
  // way: the cover is hidden and setCover is not called. There is no about text either, so setHtml
  // does not appear.
  for (const char* image : {"<image type=\"front-cover\" path=\"\"/>", "<image type=\"front-cover\"/>",
                            "<image type=\"back-cover\" path=\"back.png\"/>", ""}) {
    SCOPED_TRACE(image);
    withMetadata(Metadata("", image));
    open();
    run("SubstituteResource.getLoadResource()");
    EXPECT_EQ(calls(), (std::vector<std::string>{"setTitle(Example Resource)", "show(imgCover|false)"}));
  }
}

TEST_F(Swap, CopyrightIsTheExtendedOneElseTheStandardOneElseAny) {
  struct Case {
    const char* inside;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"<copyright type=\"standard\">Standard</copyright><copyright type=\"extended\">Extended</copyright>",
       {"show(divCopyrightBlock|false)", "setHtml(CopyrightInfo|Extended)", "show(divCopyrightBlock|true)"}},
      {"<copyright type=\"short\">Short</copyright><copyright type=\"standard\">Standard</copyright>",
       {"show(divCopyrightBlock|false)", "setHtml(CopyrightInfo|Standard)", "show(divCopyrightBlock|true)"}},
      {"<copyright type=\"short\">Short</copyright>",
       {"show(divCopyrightBlock|false)", "setHtml(CopyrightInfo|Short)", "show(divCopyrightBlock|true)"}},
      {"<about>No copyright</about>", {"show(divCopyrightBlock|false)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inside);
    withMetadata(Metadata("", c.inside));
    open();
    run("SubstituteResource.getDisplayCopyrightInfo()");
    EXPECT_EQ(calls(), c.calls);
  }
}

TEST_F(Swap, PublishersAreTheKnownOwnersInTheAttributesOrder) {
  struct Case {
    const char* owner;
    std::vector<std::string> calls;
  };
  // The doubled and outer spaces yield no names, "nobody" is dropped, and kardo stays ahead of
  // acme although the map sorts them the other way round. With no known owner left, setOwners is
  // not called and the block is hidden.
  const Case cases[] = {
      {" kardo  nobody acme ", {"setOwners([[kardo,Kardo Books],[acme,Acme Press]])", "show(divAdvancedInfo|true)"}},
      {"nobody", {"show(divAdvancedInfo|false)"}},
      {"", {"show(divAdvancedInfo|false)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owner);
    withMetadata(Metadata(std::string(" owner=\"") + c.owner + "\"", ""));
    open();
    run("SubstituteResource.getDisplayAdvancedInfo()");
    EXPECT_EQ(calls(), c.calls);
  }
}

TEST_F(Swap, TheCitationGoesInSanitised) {
  open();
  // Asked while there is no citation, the page still gets a call, with an empty text.
  run("SubstituteResource.getDisplayBibliographicInfo()");
  // The same open page asks again and gets the new text. The script element has to go together
  // with its content, so "x()" must not remain as plain words.
  citation_ = "<i>Example</i>. Kardo, 2001.<script>x()</script>";
  run("SubstituteResource.getDisplayBibliographicInfo()");
  EXPECT_EQ(calls(), (std::vector<std::string>{"setHtml(BibliographicInfo|)",
                                               "setHtml(BibliographicInfo|<i>Example</i>. Kardo, 2001.)"}));
}

TEST_F(Swap, MetadataWithoutTextOrThatDoesNotParseChangesNothing) {
  const std::optional<SwapResource> resources[] = {std::nullopt, SwapResource{"Title", "/x", ""},
                                                   SwapResource{"Title", "/x", "<qel-resource"},
                                                   SwapResource{"Title", "/x", "\xff\xfe\x00<"}};
  for (const auto& resource : resources) {
    resource_ = resource;
    open();
    vestamar::test::CapturedLog log(kLogWarning, vestamar::test::CapturedLog::StandardError::kSwallow);
    run("SubstituteResource.getLoadResource(); SubstituteResource.getDisplayCopyrightInfo();"
        "SubstituteResource.getDisplayAdvancedInfo();");
    EXPECT_EQ(calls(), std::vector<std::string>{});
  }
}

// ---- What the page asks for

TEST_F(Swap, ThePageTextStaysOneValueOfTheCommandsItAsksFor) {
  open();
  // Pasted into a command unescaped, the bars in the first text would add a second name and a
  // second res. The last two calls, with a number and with no argument, must not produce a
  // command, so two remain of four.
  run("SubstituteResource.getMoreInfo('X|name=Other|res=Y');"
      "SubstituteResource.getCompanyAction('kardo|name=AboutResource');"
      "SubstituteResource.getMoreInfo(7); SubstituteResource.getCompanyAction();");
  // Fatal, because the code below indexes both entries.
  ASSERT_EQ(commands_.size(), 2u);
  const shell::VVestamarParameters more(commands_[0]);
  EXPECT_EQ(more.getValueJS(""), "report");
  EXPECT_EQ(more.getValueJS("name"), "AboutResource");
  EXPECT_EQ(more.getValueJS("res"), "X|name=Other|res=Y");
  // Three keys and no more show that nothing in the page's text was taken for a parameter of its
  // own.
  EXPECT_EQ(more.keys(), (std::vector<std::string>{"", "name", "res"}));
  const shell::VVestamarParameters company(commands_[1]);
  EXPECT_EQ(company.getValueJS("name"), "CompanyInfo");
  EXPECT_EQ(company.getValueJS("company"), "kardo|name=AboutResource");
}

// ---- Hostile library text

TEST_F(Swap, LibraryTextNeverReachesThePageAsScript) {
  struct Case {
    const char* what;
    std::string inside;
    std::string owner;
    std::string path;
    const char* call;
    // Each must be in the page's calls; none of `absent` may be.
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  const Case cases[] = {
      {"about with a script and a handler",
       "<about><p onclick=\"steal()\">Plain words</p><script>steal()</script></about>",
       "",
       "/l/X.qelhvr",
       "getLoadResource",
       {"Plain words"},
       {"<script", "steal", "onclick"}},
      {"copyright with a picture that runs code",
       "<copyright type=\"standard\">Public <img src=\"x\" onerror=\"steal()\"/>domain</copyright>",
       "",
       "/l/X.qelhvr",
       "getDisplayCopyrightInfo",
       {"Public ", "domain"},
       {"onerror", "steal"}},
      {"quotes in the file path and the picture's entry",
       "<image type=\"front-cover\" path=\"a');steal('.png\"/>",
       "",
       "/l/it');steal('.qelhvr",
       "getLoadResource",
       {"setCover(qelres:///l/it%27%29%3Bsteal%28%27.qelhvr?a%27%29%3Bsteal%28%27.png)"},
       {"');"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without an owner the attribute is left out altogether, not written empty.
    withMetadata(Metadata(c.owner.empty() ? "" : " owner=\"" + c.owner + "\"", c.inside), c.path);
    open();
    run(std::string("SubstituteResource.") + c.call + "()");
    // All calls are joined first, so a forbidden text is found in whichever call it turns up.
    std::string all;
    for (const std::string& line : calls()) all += line + "\n";
    for (const std::string& text : c.present) EXPECT_NE(all.find(text), std::string::npos) << all;
    for (const std::string& text : c.absent) EXPECT_EQ(all.find(text), std::string::npos) << all;
  }
}

// The shipped page script over stand-in elements: a company title holding
// markup becomes a link's text, and the link's click asks for that company.
TEST_F(Swap, TheShippedPageBuildsPublisherLinksFromTextOnly) {
  companies_["evil"] = "</a><script>steal()</script>";
  withMetadata(Metadata(" owner=\"evil\"", ""));
  // Loads the page without open(), which would define the recording SubstituteView; here that
  // object has to come from the shipped scripts.
  swap_->setSwapType(VResourceControllerSwap::kUnknown);
  swap_->update();
  const std::filesystem::path shell = vestamar::test::ShippedSystemData() / "Shell";
  run(R"(
function Element(tag) { this.tagName = tag; this.children = []; this.style = {}; this.attributes = {}; }
Element.prototype.appendChild = function (child) { this.children.push(child); return child; };
Element.prototype.removeChild = function (child) { this.children.splice(this.children.indexOf(child), 1); };
Object.defineProperty(Element.prototype, 'firstChild', { get: function () { return this.children[0] || null; } });
Element.prototype.setAttribute = function (name, value) { this.attributes[name] = value; };
var elements = {};
['rptTitle', 'resourceID', 'divAbout', 'imgCover', 'BibliographicInfo', 'CopyrightInfo', 'divCopyrightBlock',
 'divOwnerList', 'divAdvancedInfo'].forEach(function (id) { elements[id] = new Element('div'); });
var document = {
  title: '',
  getElementById: function (id) { return elements[id] || null; },
  createElement: function (tag) { return new Element(tag); },
  createTextNode: function (text) { return { text: text }; }
};
this.document = document;
)");
  run(vestamar::test::readFileText(shell / "Kit" / "kit.js"));
  run(vestamar::test::readFileText(shell / "SubstituteViews" / "substitute.js"));
  run("SubstituteView.start()");
  // Reading the text of the first child shows that the value was added as a text node, not as
  // markup.
  EXPECT_EQ(run("elements.resourceID.children[0].text"), "LLS:X");
  EXPECT_EQ(run("elements.rptTitle.children[0].text"), "Example Resource");
  EXPECT_EQ(run("elements.divAdvancedInfo.style.display"), "block");
  EXPECT_EQ(run("elements.divCopyrightBlock.style.display"), "none");
  EXPECT_EQ(run("elements.divOwnerList.children.length"), "1.000000");
  // The path runs from the list through its entry and the link to the link's text node, which
  // holds the hostile title character for character.
  EXPECT_EQ(run("elements.divOwnerList.children[0].children[0].children[0].text"), "</a><script>steal()</script>");
  EXPECT_EQ(run("String(elements.divOwnerList.children[0].children[0].onclick())"), "false");
  // The command carries the company's key, "evil", and not its title. It is also the only one so
  // far, so starting the page ran none.
  EXPECT_EQ(commands_, std::vector<std::string>{"report|name=CompanyInfo|company=evil"});
  run("SubstituteView.moreInformation()");
  EXPECT_EQ(commands_.back(), "report|name=AboutResource|res=LLS:X");
}

}  // namespace reports_swap_test
