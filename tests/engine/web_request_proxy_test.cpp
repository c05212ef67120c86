#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/web_request.h"
#include "tests/support/local_http_server.h"

namespace {

using engine::WebRequest;
using engine::WebRequestStatus;

/// A stand-in proxy on 127.0.0.1: keeps the first bytes each client sends and
/// refuses every request (403), so nothing goes further than the proxy.
class StandInProxy {
  public:
    StandInProxy() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(fd_, 8) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            ADD_FAILURE() << "no stand-in proxy";
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~StandInProxy() {
        stopping_ = true;
        thread_.join();
        ::close(fd_);
    }
    StandInProxy(const StandInProxy&) = delete;
    StandInProxy& operator=(const StandInProxy&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<std::string> seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }

  private:
    void Serve() {
        while (!stopping_) {
            pollfd waiting{fd_, POLLIN, 0};
            if (::poll(&waiting, 1, 20) <= 0) continue;
            const int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) continue;
            std::string request;
            char buffer[4096];
            // Up to the end of the request's head, or what arrives within a second.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
            while (request.find("\r\n\r\n") == std::string::npos &&
                   std::chrono::steady_clock::now() < until) {
                pollfd readable{client, POLLIN, 0};
                if (::poll(&readable, 1, 20) <= 0) continue;
                const ssize_t n = ::read(client, buffer, sizeof buffer);
                if (n <= 0) break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            {
                std::lock_guard lock(mutex_);
                seen_.push_back(request);
            }
            static constexpr char kRefusal[] =
                "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            [[maybe_unused]] const ssize_t sent = ::write(client, kRefusal, sizeof kRefusal - 1);
            ::close(client);
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> seen_;
    std::thread thread_;
};

/// Points every proxy variable curl reads at `proxy` for the test's length.
class ProxyEnvironment {
  public:
    explicit ProxyEnvironment(const std::string& proxy) {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            saved_.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
            if (std::string(name).find("no_proxy") != std::string::npos ||
                std::string(name).find("NO_PROXY") != std::string::npos)
                ::unsetenv(name);
            else
                ::setenv(name, proxy.c_str(), 1);
        }
    }
    ~ProxyEnvironment() {
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            if (saved_[i])
                ::setenv(kNames[i], saved_[i]->c_str(), 1);
            else
                ::unsetenv(kNames[i]);
        }
    }
    ProxyEnvironment(const ProxyEnvironment&) = delete;
    ProxyEnvironment& operator=(const ProxyEnvironment&) = delete;

  private:
    static constexpr const char* kNames[] = {"http_proxy", "https_proxy", "HTTPS_PROXY",
                                             "all_proxy",  "ALL_PROXY",   "no_proxy",
                                             "NO_PROXY"};
    std::vector<std::optional<std::string>> saved_;
};

std::unique_ptr<WebRequest> Finished(const std::string& url) {
    engine::WebRequestSettings settings;
    settings.connectTimeoutSeconds = 2;
    settings.totalTimeoutSeconds = 3;
    auto request = WebRequest::Get(url, settings);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!request->IsDone() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(request->IsDone()) << url;
    return request;
}

TEST(WebRequestProxy, WhichRequestsMayUseAProxy) {
    const struct {
        const char* url;
        bool direct;
    } cases[] = {
        {"http://example.org/v4?key=k", true},
        {"HTTP://example.org/", true},
        {"https://example.org/v4?key=k", false},
        {"https://user@example.org:8443/x", false},
        {"https://localhost/x", true},
        {"https://LocalHost:8443", true},
        {"https://api.localhost/x", true},
        {"https://127.0.0.1:443/x", true},
        {"https://127.9.9.9/x", true},
        {"https://[::1]:8443/x", true},
        {"https://127.0.0.1.example.org/x", false},
        {"https://[2001:db8::1]/x", false},
        {"not a url", true},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::GoesDirect(c.url), c.direct) << c.url;
}

TEST(WebRequestProxy, LoopbackAndPlainHttpGoDirectAndHttpsOnlyTunnels) {
    testing_support::LocalHttpServer server([](const testing_support::HttpRequest&) {
        return testing_support::HttpAnswer{200, "ok"};
    });
    StandInProxy proxy;
    const ProxyEnvironment environment(proxy.Url());
    const std::string port = std::to_string(server.port());

    // This machine is reached directly, by number or by name.
    for (const std::string& url :
         {server.Url() + "/v4?key=secret-1", "http://localhost:" + port + "/v4?key=secret-1"}) {
        const auto request = Finished(url);
        EXPECT_EQ(request->status(), WebRequestStatus::Success) << url << ": " << request->error();
        EXPECT_EQ(request->text(), "ok");
    }
    // https to this machine: direct too (the plain server fails the handshake).
    EXPECT_NE(Finished("https://localhost:" + port + "/v4?key=secret-1")->status(),
              WebRequestStatus::Success);
    // Plain http elsewhere never goes through the proxy (and finds no such host).
    EXPECT_NE(Finished("http://sheets.example.invalid/v4/doc?key=secret-2")->status(),
              WebRequestStatus::Success);
    EXPECT_TRUE(proxy.seen().empty()) << proxy.seen().front();

    // https elsewhere: the proxy is asked for a tunnel to the host, and learns
    // nothing more (the stand-in refuses it, so the request fails).
    const auto tunnelled = Finished("https://sheets.example.invalid/v4/doc/values/S?key=secret-3");
    EXPECT_NE(tunnelled->status(), WebRequestStatus::Success);
    const std::vector<std::string> seen = proxy.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].rfind("CONNECT sheets.example.invalid:443 HTTP/1.1\r\n", 0), 0u) << seen[0];
    for (const char* hidden : {"/v4", "values", "key=", "secret"})
        EXPECT_EQ(seen[0].find(hidden), std::string::npos) << hidden << " in " << seen[0];
}

}  // namespace
