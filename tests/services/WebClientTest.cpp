// What the services take from a server, and what they tell it.

#include "services/ServicesFixture.h"

namespace spacemint {
namespace {

using namespace std::chrono_literals;
using support::WebAnswer;
using support::WebServer;

class WebClientTest : public ServicesTest {
 protected:
  std::optional<WebReply> get(WebClient& client, const std::string& url) {
    std::optional<std::optional<WebReply>> answer;
    QObject context;
    client.get(QUrl{QString::fromStdString(url)}, &context,
               [&](std::optional<WebReply> reply) { answer = std::move(reply); });
    EXPECT_TRUE(support::waitUntil([&] { return answer.has_value(); }));
    return answer.value_or(std::nullopt);
  }

  std::optional<WebReply> getAnswered(WebAnswer answer, std::chrono::milliseconds patience = 60s) {
    serve("/a", std::move(answer));
    WebClient client{"Spacemint", {.time = patience, .size = 100'000}};
    return get(client, server.address() + "/a");
  }
};

TEST_F(WebClientTest, asksOverHttpsOnly) {
  const std::pair<const char*, bool> cases[]{
      {"https://spacemint.example/a", true},
      {"https://spacemint.example:444", true},
      {"http://127.0.0.1:80/a", true},
      {"http://127.9.9.9/a", true},
      {"http://[::1]:80/a", true},
      {"http://spacemint.example/a", false},
      {"http://localhost/a", false},
      {"http://192.168.0.1/a", false},
      {"http://127.0.0.1.spacemint.example/", false},
      {"https://ann:secret@spacemint.example/", false},
      {"https:///a", false},
      {"ftp://127.0.0.1/a", false},
      {"file:///etc/passwd", false},
      {"spacemint.example", false},
      {"", false},
  };
  for (const auto& [url, isAllowed] : cases) {
    EXPECT_EQ(WebClient::mayAsk(QUrl{QString::fromLatin1(url)}), isAllowed) << url;
    if (!isAllowed) {
      EXPECT_FALSE(get(web, url)) << url;
    }
  }
}

TEST_F(WebClientTest, takesWholeAnswersOnly) {
  struct Case {
    const char* what;
    WebAnswer answer;
    std::optional<int> status;
    std::chrono::milliseconds patience = 60s;
  };
  const Case cases[]{
      {"all", {.body = "{}"}, 200},
      {"nothing", {.status = 204}, 204},
      {"any type", {.body = "{}", .type = "text/html"}, 200},
      {"an error", {.status = 500, .body = "{}"}, std::nullopt},
      {"a broken body", {.body = "{", .length = 50}, std::nullopt},
      {"never", {.isSilent = true}, std::nullopt, 300ms},
      {"slowly, in time", {.body = "slowly", .piece = 1, .pause = 5ms}, 200},
      {"for ever", {.body = QByteArray(9'000, ' '), .piece = 1, .pause = 20ms}, std::nullopt, 300ms},
      {"as much as there may be", {.body = QByteArray(100'000, ' ')}, 200},
      {"a byte more", {.body = QByteArray(100'001, ' ')}, std::nullopt},
      {"100 MB", {.body = QByteArray(100'000'000, ' ')}, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto reply = getAnswered(c.answer, c.patience);
    EXPECT_EQ(reply ? std::optional{reply->status} : std::nullopt, c.status) << c.what;
    if (reply) {
      EXPECT_EQ(reply->body, c.answer.body) << c.what;
    }
  }
}

TEST_F(WebClientTest, isRedirectedWithinAServerOnly) {
  WebServer other{[](const auto&) { return WebAnswer{.body = "other"}; }};
  const auto redirect = [&](const std::string& to) {
    return getAnswered({.status = 302, .headers = "Location: " + QByteArray::fromStdString(to) + "\r\n"});
  };
  serve("/b", {.body = "b"});
  const auto reply = redirect("/b");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->body, "b");
  for (const std::string& to : {other.address() + "/b", std::string{"file:///etc/passwd"}, std::string{"/a"},
                                "http://localhost" + server.address().substr(16) + "/b"}) {
    EXPECT_FALSE(redirect(to)) << to;
  }
  EXPECT_TRUE(other.requests().empty());
  EXPECT_EQ(server.count("/b"), 1);
}

TEST_F(WebClientTest, staysSecureWhereItBeganSo) {
  serve("/b", {.body = "b"});
  WebServer secure = WebServer::secure([this](const support::WebRequest& request) {
    if (request.path == "/plain") return WebAnswer{.body = "secure"};
    return WebAnswer{.status = 302,
                     .headers = "Location: " + QByteArray::fromStdString(server.address()) + "/b\r\n"};
  });
  EXPECT_FALSE(get(web, secure.address() + "/plain")) << "a certificate that nobody trusts";
  EXPECT_TRUE(secure.requests().empty());

  const QSslConfiguration usual = QSslConfiguration::defaultConfiguration();
  QSslConfiguration trusting = usual;
  trusting.addCaCertificate(WebServer::certificate());
  QSslConfiguration::setDefaultConfiguration(trusting);
  WebClient client{"Spacemint", {}};
  const auto reply = get(client, secure.address() + "/plain");
  EXPECT_EQ(reply ? reply->body : QByteArray{}, "secure");
  EXPECT_FALSE(get(client, secure.address() + "/weaker"));
  EXPECT_EQ(secure.requests().size(), 2U);
  EXPECT_EQ(server.count("/b"), 0);
  QSslConfiguration::setDefaultConfiguration(usual);
}

TEST_F(WebClientTest, tellsNothingOfTheUser) {
  ASSERT_TRUE(getAnswered({.headers = "Set-Cookie: id=1\r\n"}));
  ASSERT_TRUE(getAnswered({}));
  const auto& headers = server.requests().back().headers;
  EXPECT_THAT(headers.keys(), testing::IsSubsetOf({"host", "user-agent", "accept-language", "accept-encoding",
                                                   "connection", "cache-control", "pragma"}));
  EXPECT_EQ(headers.value("user-agent"), "Spacemint");
  EXPECT_EQ(headers.value("accept-language"), "en");
}

TEST_F(WebClientTest, doesNotAnswerWhoIsGone) {
  serve("/a", {.body = "{}", .piece = 1, .pause = 5ms});
  serve("/settle", {.body = QByteArray(20, ' '), .piece = 1, .pause = 5ms});  // ends later
  auto context = std::make_unique<QObject>();
  bool isAnswered = false;
  web.get(QUrl{QString::fromStdString(server.address() + "/a")}, context.get(),
          [&](const auto&) { isAnswered = true; });
  ASSERT_TRUE(comes("/a"));
  context.reset();
  settle();
  EXPECT_FALSE(isAnswered);
}

}  // namespace
}  // namespace spacemint
