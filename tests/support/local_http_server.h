#pragma once
#include <functional>
#include <memory>
#include <string>

namespace testing_support {

/// What a test's handler sees of a request.
struct HttpRequest {
    std::string path;    // decoded path, "/v4/x"
    std::string target;  // path and query exactly as sent, "/v4/a%20b?key=k"
    std::string query;   // the raw query, without "?"
};

/// What a test's handler answers. The defaults are a plain 200 with no body.
struct HttpAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    /// Waits this long before answering (a slow server); cut short when the
    /// server stops.
    double delaySeconds = 0;
    /// Announces the whole body's length but closes the connection after this
    /// many bytes of it (a truncated answer); negative sends it all.
    long truncateAfter = -1;
};

/// An HTTP server on 127.0.0.1 and a free port, serving on threads of its
/// own from construction until destruction. Every GET goes to the handler;
/// without one it answers 404.
class LocalHttpServer {
  public:
    using Handler = std::function<HttpAnswer(const HttpRequest&)>;

    explicit LocalHttpServer(Handler handler = {});
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    /// Replaces the handler; safe while requests are being served.
    void SetHandler(Handler handler);
    /// "http://127.0.0.1:<port>".
    std::string Url() const;
    int port() const;
    /// How many requests reached a handler so far.
    int requestCount() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace testing_support
