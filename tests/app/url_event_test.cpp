// "vestamarzkt:" URLs to commands: decoding, trimming, and what an outside
// program may not ask.
#include <gtest/gtest.h>

#include "app/url_event.h"

namespace app {
namespace {

TEST(UrlEvent, UrlsBecomeCommandsOrAreDropped) {
  const struct {
    const char* url;
    const char* command;  // rendered; null: dropped
  } cases[] = {
      {"vestamarzkt://jump%7Cres=X", "jump|res=X"},
      {"vestamarzkt:jump|res=X", "jump|res=X"},
      {"vestamarzkt:///jump|res=X/\\", "jump|res=X"},
      {"jump|res=X", "jump|res=X"},                         // no scheme: the rest as it is
      {"VESTAMARZKT:jump|res=X", nullptr},                  // the scheme is case-sensitive: no verb "VESTAMARZKT:jump"
      {"vestamarzkt:jump|ref=%5Ben%5DBible%3AJohn%203%3A16", "jump|ref=[en]Bible:John 3:16"},
      {"vestamarzkt:jump|res=caf%C3%A9", "jump|res=café"},
      {"vestamarzkt:jump|res=%C3", nullptr},                // not UTF-8
      {"vestamarzkt:jump|res=%G1", nullptr},                // not an escape
      {"vestamarzkt:jump|res=%4", nullptr},
      {"vestamarzkt:tip|type=html", nullptr},
      {"vestamarzkt:tip|type=HTML", nullptr},
      {"vestamarzkt:popup|type=hTmL", nullptr},
      {"vestamarzkt:info|type=html", nullptr},
      {"vestamarzkt:tip|type=text", "tip|type=text"},
      {"vestamarzkt:report|type=html", "report|type=html"},  // only the three window verbs
      {"vestamarzkt:user|event=click", nullptr},
      {"vestamarzkt:click|x=1", nullptr},
      {"vestamarzkt:dblclick", nullptr},
      {"vestamarzkt:rclick", nullptr},
      {"vestamarzkt:over", nullptr},
      {"vestamarzkt:hover", nullptr},
      {"vestamarzkt:out", nullptr},
      {"vestamarzkt:native|name=terminate:", nullptr},
  };
  for (const auto& c : cases) {
    const auto command = commandOfUrl(c.url);
    if (c.command == nullptr) {
      if (command) {
        // A scheme in the wrong case is kept as text: its verb is no verb.
        EXPECT_EQ(std::string(c.url).rfind("VESTAMARZKT", 0), 0u) << c.url;
      }
    } else {
      ASSERT_TRUE(command) << c.url;
      EXPECT_EQ(command->render(), c.command) << c.url;
    }
  }
}

// What a second instance hands over comes back as the command it was.
TEST(UrlEvent, ACommandSurvivesItsUrl) {
  for (const char* command : {"jump|res=SAMPLE:KJV|ref=bible.64.1.1", "jump|ref=[en]Bible:John 3:16",
                              "search|text=100% sure & glad?#", "jump|res=café",
                              "open|file=/tmp/a b/c"}) {
    const std::string url = urlOfCommand(command);
    EXPECT_EQ(url.find_first_of(" \"#?&/"), std::string::npos) << url;
    const auto back = commandOfUrl(url);
    ASSERT_TRUE(back) << url;
    EXPECT_EQ(back->render(), shell::VVestamarParameters(command).render()) << url;
  }
}

}  // namespace
}  // namespace app
