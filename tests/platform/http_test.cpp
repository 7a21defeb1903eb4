/*
 * Runs CurlHttp against a loopback server and checks what reaches the caller: body, status and
 * date on success, an error text when a limit or address rule ends the transfer, and nothing after
 * a cancel or destruction. Answers come through MainThread's queue, so a test sees one only while
 * it waits or pumps. The fixture sets that queue up before each of its tests and shuts it down
 * after. The last test calls the address rule directly, without any transfer.
 */
#include "platform/http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/main_thread.h"
#include "support/loopback_http_server.h"

namespace {

using platform::CurlHttp;
using platform::HttpResponse;
using platform::MainThread;
using vestamar::test::LoopbackHttpServer;

class CurlHttpTest : public ::testing::Test {
 protected:
  void SetUp() override { MainThread::setUp(); }
  void TearDown() override { MainThread::shutDown(); }

  // The answer to one GET, waited for on the main thread for at most 20 s.
  HttpResponse fetch(CurlHttp& http, const std::string& address) {
    std::optional<HttpResponse> answer;
    auto transfer = http.get(address, [&](HttpResponse response) { answer = std::move(response); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The deadline is part of the condition, so a transfer that stays silent ends the wait and is
    // reported below instead of hanging the run.
    MainThread::waitUntil([&] { return answer.has_value() || std::chrono::steady_clock::now() > deadline; });
    if (!answer) ADD_FAILURE() << "no answer from " << address << " within 20 s";
    // The failure above does not stop the test, so a timeout hands back a default response for the
    // caller's own checks.
    return answer.value_or(HttpResponse{});
  }
};

TEST_F(CurlHttpTest, AnswersCarryBodyStatusAndLastModified) {
  LoopbackHttpServer server;
  server.serve("/dated", LoopbackHttpServer::ok("<?xml version=\"1.0\"?><rdf/>", "Wed, 14 May 2008 19:22:40 GMT"));
  server.serve("/undated", LoopbackHttpServer::ok("plain"));
  CurlHttp http;

  const HttpResponse dated = fetch(http, server.address("/dated"));
  EXPECT_TRUE(dated.succeeded()) << dated.error;
  EXPECT_EQ(dated.status, 200);
  EXPECT_EQ(dated.body, "<?xml version=\"1.0\"?><rdf/>");
  using namespace std::chrono;
  EXPECT_EQ(dated.lastModified, sys_days{2008y / May / 14} + 19h + 22min + 40s);

  const HttpResponse undated = fetch(http, server.address("/undated"));
  EXPECT_TRUE(undated.succeeded());
  EXPECT_EQ(undated.lastModified, platform::kDistantPast);

  // A whole answer with an error status arrives, but not as a success.
  const HttpResponse missing = fetch(http, server.address("/nothing-here"));
  EXPECT_TRUE(missing.complete);
  EXPECT_EQ(missing.status, 404);
  EXPECT_FALSE(missing.succeeded());
}

TEST_F(CurlHttpTest, LimitsEndTransfersAsFailed) {
  LoopbackHttpServer server;
  // 5 MiB has to exceed the size limit; raising the limit past that needs a larger body here.
  server.serve("/huge", LoopbackHttpServer::ok(std::string(5 * 1024 * 1024, 'x')));
  server.serve("/outside", LoopbackHttpServer::redirect("http://192.0.2.1/feed"));
  server.serve("/to-https-less", LoopbackHttpServer::redirect("ftp://127.0.0.1/feed"));
  // /hop0 -> /hop1 -> ... -> /hop6 -> /end: six redirects.
  for (int hop = 0; hop <= 6; ++hop)
    server.serve("/hop" + std::to_string(hop),
                 LoopbackHttpServer::redirect(hop == 6 ? "/end" : "/hop" + std::to_string(hop + 1)));
  server.serve("/end", LoopbackHttpServer::ok("end"));
  CurlHttp http;

  struct Case {
    std::string address;
    std::string errorHas;
  };
  const Case cases[] = {
      {server.address("/huge"), "larger than"},
      {server.address("/outside"), "only https"},
      {server.address("/to-https-less"), "only https"},
      {server.address("/hop0"), "redirects"},
      {LoopbackHttpServer::refusedAddress(), ""},
      {"http://192.0.2.1/feed", "only https"},
      {"file:///etc/passwd", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const HttpResponse answer = fetch(http, c.address);
    // Unlike the 404 above, which arrives whole, a transfer ended by a limit or a refusal is not
    // complete. Its body must be empty too, so part of a download cannot pass for an answer.
    EXPECT_FALSE(answer.complete);
    EXPECT_FALSE(answer.error.empty());
    EXPECT_NE(answer.error.find(c.errorHas), std::string::npos) << answer.error;
    EXPECT_TRUE(answer.body.empty());
  }
  // Five redirects are followed.
  const HttpResponse five = fetch(http, server.address("/hop2"));
  // From /hop2 the chain runs through /hop3, /hop4, /hop5 and /hop6 to /end, which makes five.
  EXPECT_TRUE(five.succeeded()) << five.error;
  EXPECT_EQ(five.body, "end");
}

TEST_F(CurlHttpTest, CancelledTransferNeverAnswers) {
  LoopbackHttpServer server;
  server.serve("/feed", LoopbackHttpServer::ok("answer"));
  CurlHttp http;
  bool answered = false;
  auto transfer = http.get(server.address("/feed"), [&](HttpResponse) { answered = true; });
  // Nothing has pumped the queue since get, so the answer cannot have been delivered before this
  // cancel.
  transfer->cancel();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Once no transfer is running, whatever the worker posted is already queued, and the pump below
  // gives it its chance to run. Checking sooner could miss a late answer.
  MainThread::waitUntil(
      [&] { return http.runningTransfers() == 0 || std::chrono::steady_clock::now() > deadline; });
  ASSERT_EQ(http.runningTransfers(), 0u) << "the transfer's thread did not end within 20 s";
  MainThread::pump();
  EXPECT_FALSE(answered);
}

TEST_F(CurlHttpTest, DestructionJoinsRunningTransfers) {
  LoopbackHttpServer server;
  server.serve("/feed", LoopbackHttpServer::ok(std::string(1024 * 1024, 'y')));
  bool answered = false;
  {
    // Declared before the two handles, so it is destroyed after them. The flag lives outside the
    // block because the pump comes after the block ends.
    CurlHttp http;
    auto first = http.get(server.address("/feed"), [&](HttpResponse) { answered = true; });
    auto second = http.get(server.address("/feed"), [&](HttpResponse) { answered = true; });
  }
  // Whatever the workers posted is dropped unanswered.
  MainThread::pump();
  EXPECT_FALSE(answered);
}

TEST(HttpAddressPolicy, OnlySecureOrLoopbackAddresses) {
  struct Case {
    const char* address;
    const char* from;
    bool allowed;
  };
  const Case cases[] = {
      {"https://news.example.org/rdf/?lang=en", "", true},
      {"http://news.example.org/rdf/", "", false},
      {"http://127.0.0.1:8080/feed", "", true},
      {"http://127.1.2.3/feed", "", true},
      {"http://localhost/feed", "", true},
      {"http://[::1]:99/feed", "", true},
      {"http://127.0.0.1.example.org/feed", "", false},
      {"http://128.0.0.1/feed", "", false},
      {"ftp://127.0.0.1/feed", "", false},
      {"javascript:alert(1)", "", false},
      {"not an address", "", false},
      {"", "", false},
      // Never from https down to http, even on loopback.
      {"http://127.0.0.1/feed", "https://news.example.org/rdf/", false},
      {"https://mirror.example.org/rdf/", "https://news.example.org/rdf/", true},
      {"https://news.example.org/rdf/", "http://127.0.0.1/feed", true},
  };
  for (const Case& c : cases) {
    std::string reason;
    EXPECT_EQ(platform::HttpAddressAllowed(c.address, c.from, &reason), c.allowed) << c.address << " from " << c.from;
    // The reason is filled in exactly when the address is refused; an allowed one leaves it empty.
    EXPECT_EQ(reason.empty(), c.allowed) << c.address;
  }
}

}  // namespace
