#include "engine/platform/web_request.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/fixture_world.h"
#include "tests/support/local_http_server.h"

using engine::WebRequest;
using engine::WebRequestSettings;
using engine::WebRequestStatus;
using testing::HasSubstr;
using testing::Not;
using testing_support::HttpAnswer;
using testing_support::HttpRequest;
using testing_support::LocalHttpServer;

namespace {

constexpr const char* kKey = "SeCrEtKeY123";

/// Waits for a request the way game code does: a timed sequence that resumes
/// once the request is done, on a later frame.
class Fetcher : public engine::Component {
  public:
    std::string url;
    WebRequestSettings settings;
    int resumedAtFrame = -1;
    WebRequestStatus status = WebRequestStatus::InProgress;
    long code = 0;
    std::string text;
    std::string error;
    int* frame = nullptr;

    engine::Routine Fetch() {
        auto request = WebRequest::Get(url, settings);
        co_await engine::WaitFor{*request};
        resumedAtFrame = *frame;
        status = request->status();
        code = request->responseCode();
        text = request->text();
        error = request->error();
    }
};

HttpAnswer Answer(int status, std::string body, double delay = 0, long truncateAfter = -1) {
    HttpAnswer a;
    a.status = status;
    a.body = std::move(body);
    a.delaySeconds = delay;
    a.truncateAfter = truncateAfter;
    return a;
}

WebRequestSettings Limits(double connect, double total, std::size_t maxBytes) {
    WebRequestSettings s;
    s.connectTimeoutSeconds = connect;
    s.totalTimeoutSeconds = total;
    s.maxAnswerBytes = maxBytes;
    return s;
}

struct FetchResult {
    WebRequestStatus status;
    long code;
    std::string text;
    std::string error;
    int resumedAtFrame;
};

FetchResult FetchThroughASequence(const std::string& url, WebRequestSettings settings = {}) {
    testing_support::FixtureWorld w;
    int frame = 0;
    auto* fetcher = w.world.CreateObject("fetcher").AddComponent<Fetcher>();
    fetcher->url = url;
    fetcher->settings = std::move(settings);
    fetcher->frame = &frame;
    w.Frame();
    fetcher->StartRoutine(fetcher->Fetch());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (fetcher->resumedAtFrame < 0 && std::chrono::steady_clock::now() < deadline) {
        ++frame;
        w.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return {fetcher->status, fetcher->code, fetcher->text, fetcher->error, fetcher->resumedAtFrame};
}

TEST(WebRequest, ASequenceResumesWithTheAnswerOnALaterFrame) {
    LocalHttpServer server([](const HttpRequest& r) {
        return Answer(200, "{\"path\":\"" + r.path + "\",\"query\":\"" + r.query + "\"}");
    });
    const FetchResult got = FetchThroughASequence(server.Url() + "/v4/values?alt=json");
    EXPECT_EQ(got.status, WebRequestStatus::Success);
    EXPECT_EQ(got.code, 200);
    EXPECT_EQ(got.text, R"({"path":"/v4/values","query":"alt=json"})");
    EXPECT_EQ(got.error, "");
    EXPECT_GT(got.resumedAtFrame, 0);
}

struct FailureCase {
    const char* name;
    HttpAnswer answer;
    WebRequestSettings settings;
    WebRequestStatus status;
    const char* errorPart;
};

TEST(WebRequest, EveryFailureEndsWithOneErrorTextThatNamesNoSecret) {
    const std::string big(2000, 'x');
    const WebRequestSettings plain;
    const FailureCase cases[] = {
        {"http error", Answer(400, R"({"error":"bad key"})"), plain, WebRequestStatus::HttpError,
         "400 Bad Request"},
        {"server error", Answer(503, ""), plain, WebRequestStatus::HttpError, "503"},
        {"slow server", Answer(200, "late", 5), Limits(1, 0.3, 1000),
         WebRequestStatus::NetworkError, "timed out"},
        {"over the cap", Answer(200, big), Limits(5, 15, 1000), WebRequestStatus::NetworkError,
         "answer larger than 1000 bytes"},
        {"truncated", Answer(200, big, 0, 100), plain, WebRequestStatus::NetworkError, ""},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHttpServer server([&](const HttpRequest&) { return c.answer; });
        WebRequestSettings settings = c.settings;
        settings.secrets = {kKey};
        const std::string url = server.Url() + "/v4/" + kKey + "?key=" + kKey;
        const FetchResult got = FetchThroughASequence(url, settings);
        EXPECT_EQ(got.status, c.status);
        EXPECT_THAT(got.error, HasSubstr(c.errorPart));
        EXPECT_FALSE(got.error.empty());
        EXPECT_THAT(got.error, Not(HasSubstr(kKey)));
        EXPECT_THAT(got.error, Not(HasSubstr("key=")));
        if (c.status == WebRequestStatus::HttpError) {
            EXPECT_EQ(got.text, c.answer.body);
        }
    }
}

TEST(WebRequest, AClosedPortAndAForeignSchemeFailWithoutAnAnswer) {
    int closedPort = 0;
    {
        LocalHttpServer server;
        closedPort = server.port();
    }
    for (const std::string& url :
         {"http://127.0.0.1:" + std::to_string(closedPort) + "/x?key=" + kKey,
          std::string("file:///etc/passwd"), std::string("gopher://127.0.0.1/")}) {
        SCOPED_TRACE(url);
        WebRequestSettings settings;
        settings.secrets = {kKey};
        const FetchResult got = FetchThroughASequence(url, settings);
        EXPECT_EQ(got.status, WebRequestStatus::NetworkError);
        EXPECT_EQ(got.text, "");
        EXPECT_FALSE(got.error.empty());
        EXPECT_THAT(got.error, Not(HasSubstr(kKey)));
    }
}

TEST(WebRequest, DroppingARunningRequestDoesNotWaitForIt) {
    LocalHttpServer server([](const HttpRequest&) { return Answer(200, "", 10); });
    const auto start = std::chrono::steady_clock::now();
    {
        auto request = WebRequest::Get(server.Url() + "/slow");
        EXPECT_FALSE(request->IsDone());
        EXPECT_EQ(request->status(), WebRequestStatus::InProgress);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(WebRequest, PercentEncodingKeepsATextOneSegment) {
    const std::pair<const char*, const char*> cases[] = {
        {"Sheet1", "Sheet1"},
        {"a b/c?d#e", "a%20b%2Fc%3Fd%23e"},
        {"Ünïcode", "%C3%9Cn%C3%AFcode"},
        {"-._~%+&=", "-._~%25%2B%26%3D"},
        {"", ""},
    };
    for (const auto& [plain, encoded] : cases) EXPECT_EQ(engine::PercentEncode(plain), encoded);
}

TEST(WebRequest, RedactionReplacesEverySecretOccurrence) {
    const std::string secrets[] = {"abc", ""};
    EXPECT_EQ(engine::RedactSecrets("abc-abcabc-ab", secrets), "***-******-ab");
}

}  // namespace
