#pragma once
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routines/routine.h"

namespace engine {

/// Limits of one web request. Every limit fails the request with one error
/// text rather than blocking or growing without bound.
struct WebRequestSettings {
    double connectTimeoutSeconds = 5;
    /// The whole transfer, connection included.
    double totalTimeoutSeconds = 15;
    /// The largest answer body accepted (after any content decoding).
    std::size_t maxAnswerBytes = 4 * 1024 * 1024;
    /// Texts that must never reach an error text (an access key, a token):
    /// each occurrence is replaced by "***". The request's URL never appears
    /// in an error text either.
    std::vector<std::string> secrets;
};

enum class WebRequestStatus : unsigned char {
    InProgress,
    Success,       // an answer with a status below 400 arrived whole
    NetworkError,  // no whole answer: connection, timeout, size cap, cancel
    HttpError,     // the server answered with a status of 400 or more
};

/// One HTTP(S) GET, run on a worker thread of its own. Everything but the
/// transfer stays on the caller's thread: a timed sequence starts it and
/// waits with `co_await engine::WaitFor{*request}`, then reads the result.
///
/// Only http and https are spoken, redirects are not followed, and TLS
/// certificates and host names are always verified.
///
/// Proxies (the usual environment variables) are used for https only, and
/// only as a CONNECT tunnel, so a proxy learns the host and port but never
/// the path, the query or anything sent inside. Plain http and a loopback
/// host (localhost, 127.0.0.0/8, ::1) always go direct.
///
/// The accessors below are valid once IsDone() is true; before that they
/// read as empty. Destroying a request that is still running cancels the
/// transfer without waiting for it; its thread ends on its own soon after.
class WebRequest final : public AsyncOperation {
  public:
    /// Starts the GET and returns at once.
    static std::unique_ptr<WebRequest> Get(std::string url, WebRequestSettings settings = {});

    ~WebRequest() override;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    bool IsDone() const override;

    WebRequestStatus status() const;
    /// The HTTP status code, 0 when no answer arrived.
    long responseCode() const;
    /// The answer body (also for an HTTP error status).
    const std::string& text() const;
    /// Why the request failed, empty on success. Secrets redacted.
    const std::string& error() const;

    struct State;  // shared with the worker thread

  private:
    explicit WebRequest(std::shared_ptr<State> state);
    std::shared_ptr<State> state_;
};

/// Whether `host` (a URL's host, IPv6 in brackets) names this machine:
/// localhost or a name under it, 127.0.0.0/8, or [::1].
bool IsLoopbackHost(std::string_view host);

/// Whether a request for `url` goes without a proxy: plain http, a loopback
/// host, or a URL that does not parse.
bool GoesDirect(std::string_view url);

/// `text` with every occurrence of each non-empty secret replaced by "***".
std::string RedactSecrets(std::string text, std::span<const std::string> secrets);

/// Percent-encodes `text` for use as one path segment or query value: every
/// byte but ASCII letters, digits and "-._~" becomes %XX, so "/", "?", "#",
/// spaces and non-ASCII letters cannot change the shape of the URL.
std::string PercentEncode(std::string_view text);

}  // namespace engine
