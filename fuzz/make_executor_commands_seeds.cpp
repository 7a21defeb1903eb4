// Writes the command strings of the executor's verb tests into
// <folder>/executor_commands, each as the rest of the "vestamarzkt:" URL
// that would carry it, as the starting corpus of fuzz_executor_commands.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/url_event.h"
#include "entry_points.h"
#include "support/files.h"

namespace {

const char* const kExecutorSeedCommands[] = {
    // Reports.
    "report|name=ReportParallelVerses|ref=bible.43.3.16", "search-results|name=SearchResultsBible",
    "report|name=Nonexistent", "report", "report|name=AboutResource", "report|name=Unlisted",
    "report|name=HomePageWYQ",
    // WordLink: the checks, the verbs (one runs itself again), counts and
    // targets.
    "wordlink", "wordlink|ref=", "wordlink|ref=bible.43.3.16|verb=nothing",
    "wordlink|ref=bible.43.3.16|verb=lookup|override=x", "wordlink|ref=bible.43.3.16|verb=again",
    "wordlink|ref=bible.43.3.16", "wordlink|ref=bible.43.3.16|num=3", "wordlink|ref=bible.43.3.16|num=2",
    "wordlink|ref=bible.43.3.16|target=", "wordlink|ref=bible.43.3.16|num=0",
    "wordlink|ref=bible.43.3.16|res=SAMPLE:WEB|target=", "wordlink|ref=[en]Bible:John 3:16|num=-4",
    // Tips and pop-ups.
    "tip|name=OpenResourceInstaller|optional=no", "tip|name=WordLinkFailed|ref=bible.43.3.16", "tip|name=NoSuchTip",
    "tip", "tip|x=100|y=250", "tip|x=1.5|y=250", "popup|type=jump", "popup|type=jump|x=5|y=6", "popup|type=html",
    // Information window.
    "info|source=window1|ref=bible.43.3.16|res=SAMPLE:KJV", "info|res=SAMPLE:WEB|ref=bible.1.1.1",
    "info|ref=bible.1.1.1", "info|source=info-window|res=SAMPLE:WEB", "info|source=@info|res=SAMPLE:WEB",
    "info|res=SAMPLE:WEB|auto-context=yes", "info|type=jump|res=SAMPLE:WEB", "info|type=jump",
    // Status line.
    "status|type=text|data=Hello", "status|type=clear", "status|type=render|ref=bible.43.3.16|ref2=bible.1.1.1",
    "status|type=render|ref=nodot|ref2=strongs.g25|ref3=bible.1.1.1|ref5=bible.43.3.16",
    "status|type=render|ref=strongs.g25", "status|type=blink", "status",
    // Cues and menus.
    "cue|source=window1|x=40|y=50", "cue|source=window1|x=40", "cue|x=5|y=5", "cue|y=5",
    "menu|source=window1|x=5|y=6", "menu|res=SAMPLE:KJV|x=120|y=340", "menu|source=window1|res=SAMPLE:WEB|x=1|y=2",
    "menu|source=@popup|x=1|y=2", "menu|res=SAMPLE:KJV", "menu|x=120|y=340",
    // Web addresses: those that may leave the program and those that may not.
    "web|url=https://example.org/page", "web|url=http://example.org/", "web|url=mailto:someone@example.org",
    "web|url=file:///etc/passwd", "web|url=javascript:alert(1)", "web|url=vestamarzkt:jump|res=X",
    "web|url=not an address", "web",
    // Dialog bars.
    "dialog-bar|name=GoToTopic|ref=grace", "dialog-bar|name=GoToReference|ref=John 3:16",
    "dialog-bar|name=GoToReference", "dialog-bar|name=GoToResource", "dialog-bar|name=HomePage", "dialog-bar|name=",
    "dialog-bar|name=Atlas", "dialog-bar",
    // Named actions, macros and native WordLink references.
    "command|name=GoToNextResource", "command|name=GoToPreviousResource", "command|name=ViewReferenceShortcut",
    "command|name=OpenResourceInstaller", "command|name=SearchLibrary|ref=text+he.<b a=\"1\">&amp;",
    "command|name=SearchLibrary|ref=bible.43.3.16", "command|name=Other", "command",
    "macro|name=ExecuteHVRMacro|ref=hvrmacro.data%3DGoToToday(1)%7Cres%3DSAMPLE:KJV",
    "macro|name=ExecuteHVRMacro|ref=hvrmacro.data%3DGoToURL('https://example.org/')",
    "macro|name=ExecuteHVRMacro|ref=hvrmacro.data%3DGoToURL('file:///etc/passwd')",
    "macro|name=ExecuteHVRMacro|ref=hvrmacro.data%3DGoToURL()", "macro|name=Other",
    "macro|name=ExecuteLemmaWordLink|text-range=%7Cid%3DSAMPLE:KJV%7Cstart%3D1",
    "macro|name=DoBibleVerbPassageGuide|ref=bible.43.3.16",
    "native|name=ExecuteWordLink|ref=popup.target%3D*new*", "native|name=ExecuteWordLink|ref=link.res%3DSAMPLE:WEB",
    "native|name=ExecuteWordLink|ref=link.res%3DSAMPLE:WEB|wordlink=yes", "native|name=Other",
    // Jumps that open the windows the verbs above name.
    "jump|res=SAMPLE:KJV|ref=bible.43.3.16", "jump|res=SAMPLE:NONE",
};

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_executor_commands_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_executor_commands_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "executor_commands";
  int number = 0;
  for (const char* command : kExecutorSeedCommands) {
    const std::string url = app::urlOfCommand(command);
    char name[16];
    std::snprintf(name, sizeof name, "%03d", number++);
    vestamar::test::writeFile(folder / name, url.substr(app::kUrlScheme.size()));
  }
  // Escapes as another program may write them.
  vestamar::test::writeFile(folder / "escaped-web", std::string("web|url=file%3A%2F%2F%2Fetc%2Fpasswd"));
  vestamar::test::writeFile(folder / "escaped-search",
                            std::string("//web|url=https://duckduckgo.com/search?q%3DJohn%25203%253A16"));
  return 0;
}
