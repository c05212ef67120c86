/*
 * Runs each HTTP(S) GET on a detached thread and hands the result back through a shared State. Get
 * fills in the URL and settings before the thread starts; Run sets up curl, whose callbacks
 * collect the body and status line and poll for cancellation, and ends in Finish, which stores the
 * result and then sets `done`. The accessors test `done` before they touch the result, so no lock
 * is needed. Text helpers redact errors, encode URL parts and decide when a proxy is bypassed. If
 * curl cannot be used, Get returns a request that has already failed.
 */
#include "engine/platform/web_request.h"

#include <atomic>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

#ifdef ENGINE_HAS_CURL
#include <curl/curl.h>
#include <dlfcn.h>

#include <mutex>
#endif

namespace engine {

/// Written by the worker thread until `done` is set (release), read by the
/// caller's thread only after it has seen `done` (acquire).
struct WebRequest::State {
    // The URL and settings are set before the worker starts and not changed afterwards.
    std::string url;
    WebRequestSettings settings;

    std::atomic<bool> done{false};
    // Goes the other way, from the owner to the worker. It publishes no other data, so relaxed
    // order is enough.
    std::atomic<bool> cancel{false};
    WebRequestStatus status = WebRequestStatus::InProgress;
    long responseCode = 0;
    std::string text;
    std::string error;
    std::string statusLine;  // "HTTP/1.1 400 Bad Request", for the error text
    // Lets Run tell a body refused by OnBody from other write errors.
    bool overCap = false;

    // Must be the last use of the state by the side that produces the result: once `done` is set,
    // the caller may read every result field without a lock.
    void Finish(WebRequestStatus result, std::string why) {
        status = result;
        if (!why.empty()) {
            std::vector<std::string> hidden = settings.secrets;
            hidden.push_back(url);
            if (const auto query = url.find('?'); query != std::string::npos)
                hidden.push_back(url.substr(query + 1));
            error = RedactSecrets(std::move(why), hidden);
        }
        // A body cut short is dropped, while the full body of an HTTP error is kept for the
        // caller.
        if (result != WebRequestStatus::Success && result != WebRequestStatus::HttpError)
            text.clear();
        done.store(true, std::memory_order_release);
    }
};

std::string RedactSecrets(std::string text, std::span<const std::string> secrets) {
    for (const std::string& secret : secrets) {
        // An empty text is found at every position, so the loop below would insert stars without
        // end.
        if (secret.empty()) continue;
        // The search resumes after the three stars just written; otherwise a secret such as "*"
        // would match its own replacement forever.
        for (std::size_t at = text.find(secret); at != std::string::npos;
             at = text.find(secret, at + 3))
            text.replace(at, secret.size(), "***");
    }
    return text;
}

std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // A plain char may be negative, and shifting it would then give an index outside kHex.
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                           byte == '_' || byte == '~';
        if (plain) {
            out += c;
        } else {
            out += '%';
            // High half first: "/" is 0x2F and becomes "%2F"; a two-byte UTF-8 letter becomes two
            // such groups.
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

bool IsLoopbackHost(std::string_view host) {
    const auto lower = [](std::string_view text) {
        std::string out(text);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    };
    const std::string name = lower(host);
    // The dot in the suffix matters: "app.localhost" matches, "notlocalhost" does not.
    if (name == "localhost" || name.ends_with(".localhost") || name == "[::1]" || name == "::1")
        return true;
    // 127.0.0.0/8, written as a dotted quad.
    if (!name.starts_with("127.")) return false;
    int dots = 0;
    for (const char c : name) {
        if (c == '.')
            ++dots;
        else if (c < '0' || c > '9')
            return false;
    }
    return dots == 3;
}

bool GoesDirect(std::string_view url) {
    const std::size_t colon = url.find("://");
    if (colon == std::string_view::npos) return true;
    std::string scheme(url.substr(0, colon));
    for (char& c : scheme)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (scheme != "https") return true;
    // The authority: up to the path, the query or the fragment; without any
    // user part and port.
    std::string_view authority = url.substr(colon + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string_view host = authority;
    // An IPv6 host contains colons itself, so it ends at the bracket: "[::1]:8443" gives "[::1]".
    // Without a closing bracket, npos + 1 wraps to 0 and the host is empty.
    if (host.starts_with("[")) {
        host = host.substr(0, host.find(']') + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    return host.empty() || IsLoopbackHost(host);
}

#ifdef ENGINE_HAS_CURL
namespace {

/// libcurl, loaded the first time a request is made: a game that is given
/// no URL never maps it, nor the thirty-odd libraries it pulls in (their
/// loading was most of a headless start). Only the calls used here.
struct Curl {
    CURLcode (*globalInit)(long flags);
    CURL* (*easyInit)();
    // Variadic, so the compiler converts nothing: number options need a real long (0L, not 0) or
    // curl_off_t, as the option demands.
    CURLcode (*easySetopt)(CURL*, CURLoption, ...);
    CURLcode (*easyPerform)(CURL*);
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
    void (*easyCleanup)(CURL*);
    const char* (*easyStrerror)(CURLcode);
};

/// The loaded and initialised library, or null with `error` saying why.
/// Loaded and initialised once per process, on the caller's thread.
const Curl* LoadCurl(std::string& error) {
    static Curl curl;
    static std::string failure;
    static std::once_flag once;
    // Callers that arrive during the first load wait for it. A failure is kept for the life of the
    // process and not tried again.
    std::call_once(once, [] {
        // The versioned name: the runtime package provides it without the
        // development links.
        void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = ::dlerror();
            failure = std::string("web requests need libcurl: ") + (why ? why : "cannot load it");
            return;
        }
        bool complete = true;
        // Casts each symbol to the type of the field it fills, so the signatures in Curl must
        // match the library's.
        auto find = [&](auto& fn, const char* name) {
            void* symbol = ::dlsym(library, name);
            if (!symbol) complete = false;
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(symbol);
        };
        find(curl.globalInit, "curl_global_init");
        find(curl.easyInit, "curl_easy_init");
        find(curl.easySetopt, "curl_easy_setopt");
        find(curl.easyPerform, "curl_easy_perform");
        find(curl.easyGetinfo, "curl_easy_getinfo");
        find(curl.easyCleanup, "curl_easy_cleanup");
        find(curl.easyStrerror, "curl_easy_strerror");
        if (!complete) {
            failure = "web requests need libcurl: libcurl.so.4 lacks a function they use";
            return;
        }
        if (curl.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            failure = "web requests need libcurl: it could not be initialised";
    });
    if (!failure.empty()) {
        error = failure;
        return nullptr;
    }
    // Points at a static, and the library is not unloaded, so detached workers can go on using it.
    return &curl;
}

// Curl calls this once per piece of the body. A body of exactly the cap is accepted: with a cap of
// 10 and 8 bytes held, 2 more pass and 3 are refused.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& state = *static_cast<WebRequest::State*>(user);
    const std::size_t bytes = size * count;
    if (state.text.size() + bytes > state.settings.maxAnswerBytes) {
        state.overCap = true;
        return 0;  // makes curl stop with a write error
    }
    state.text.append(data, bytes);
    return bytes;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& state = *static_cast<WebRequest::State*>(user);
    const std::string_view line(data, size * count);
    // Each answer (an interim 100 Continue too) starts with its status line;
    // the last one is the answer's.
    if (line.starts_with("HTTP/")) {
        std::string_view trimmed = line;
        while (!trimmed.empty() && (trimmed.back() == '\r' || trimmed.back() == '\n'))
            trimmed.remove_suffix(1);
        // Each new status line overwrites the one before; the cut at 200 characters keeps error
        // texts short.
        state.statusLine.assign(trimmed.substr(0, 200));
    }
    // Any other count would make curl fail the transfer.
    return size * count;
}

// A non-zero result makes curl abort with CURLE_ABORTED_BY_CALLBACK.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& state = *static_cast<const WebRequest::State*>(user);
    return state.cancel.load(std::memory_order_relaxed) ? 1 : 0;
}

long Milliseconds(double seconds) {
    // Written as a negation so that NaN lands here too, along with zero and negative values. Curl
    // would take a total timeout of 0 as no limit.
    if (!(seconds > 0)) return 1;
    // Capped at one day, 86400000 ms, which fits even a 32-bit long; 0.25 seconds gives 250.
    if (seconds > 86400) return 86400L * 1000;
    return static_cast<long>(seconds * 1000);
}

// Blocks its thread until the transfer ends. Every way out must call Finish, or whoever waits for
// the request waits forever.
void Run(const Curl& lib, WebRequest::State& state) {
    CURL* curl = lib.easyInit();
    if (!curl) {
        state.Finish(WebRequestStatus::NetworkError, "cannot start a web request");
        return;
    }
    // Curl writes here during the transfer, so it has to outlive the handle. Zeroed so that an
    // empty first byte means curl left no message.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const auto maxBytes = static_cast<curl_off_t>(state.settings.maxAnswerBytes);
    lib.easySetopt(curl, CURLOPT_URL, state.url.c_str());
    lib.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A 3xx answer therefore arrives as it is and, being below 400, counts as a success.
    lib.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    lib.easySetopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    lib.easySetopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for its timeouts, which does not suit a process with several
    // threads.
    lib.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (GoesDirect(state.url)) {
        // An empty proxy overrides every proxy variable of the environment.
        lib.easySetopt(curl, CURLOPT_PROXY, "");
    } else {
        // Whatever proxy the environment names only ever carries a tunnel.
        lib.easySetopt(curl, CURLOPT_HTTPPROXYTUNNEL, 1L);
    }
    lib.easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                   Milliseconds(state.settings.connectTimeoutSeconds));
    lib.easySetopt(curl, CURLOPT_TIMEOUT_MS, Milliseconds(state.settings.totalTimeoutSeconds));
    // Stops early when the server announces too large a size; OnBody catches bodies whose size was
    // not announced.
    lib.easySetopt(curl, CURLOPT_MAXFILESIZE_LARGE, maxBytes);
    lib.easySetopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    lib.easySetopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    lib.easySetopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    lib.easySetopt(curl, CURLOPT_WRITEDATA, &state);
    lib.easySetopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    lib.easySetopt(curl, CURLOPT_HEADERDATA, &state);
    // Curl leaves progress calls off by default, and without them OnProgress would not run and a
    // cancel would go unnoticed.
    lib.easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib.easySetopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    lib.easySetopt(curl, CURLOPT_XFERINFODATA, &state);

    const CURLcode code = lib.easyPerform(curl);
    // Read before the cleanup frees the handle, and also after a failure, so a status that did
    // arrive is kept.
    lib.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &state.responseCode);
    lib.easyCleanup(curl);

    if (code == CURLE_OK) {
        if (state.responseCode >= 400) {
            state.Finish(WebRequestStatus::HttpError,
                         state.statusLine.empty()
                             ? "HTTP status " + std::to_string(state.responseCode)
                             : state.statusLine);
        } else {
            state.Finish(WebRequestStatus::Success, {});
        }
        return;
    }
    std::string why;
    // Tested first because a stop by OnBody reaches here only as a general write error; both size
    // checks then give the same text.
    if (state.overCap || code == CURLE_FILESIZE_EXCEEDED) {
        why = "answer larger than " + std::to_string(state.settings.maxAnswerBytes) + " bytes";
    } else if (code == CURLE_ABORTED_BY_CALLBACK && state.cancel.load()) {
        why = "request cancelled";
    } else {
        // The buffer usually says more than the general text for the code, but curl may leave it
        // empty.
        why = errorBuffer[0] ? errorBuffer : lib.easyStrerror(code);
    }
    state.Finish(WebRequestStatus::NetworkError, std::move(why));
}

}  // namespace
#endif

std::unique_ptr<WebRequest> WebRequest::Get(std::string url, WebRequestSettings settings) {
    auto state = std::make_shared<State>();
    state->url = std::move(url);
    state->settings = std::move(settings);
#ifdef ENGINE_HAS_CURL
    std::string unavailable;
    if (const Curl* curl = LoadCurl(unavailable)) {
        // The thread shares the state, so a request dropped early costs its
        // owner no wait: the transfer is cancelled and the thread ends on its own.
        std::thread([curl, shared = state] { Run(*curl, *shared); }).detach();
    } else {
        state->Finish(WebRequestStatus::NetworkError, std::move(unavailable));
    }
#else
    state->Finish(WebRequestStatus::NetworkError, "web requests are not available in this build");
#endif
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<WebRequest>(new WebRequest(std::move(state)));
}

WebRequest::WebRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}

// Only raises the flag and does not join; the worker's own share keeps the state alive until it
// ends.
WebRequest::~WebRequest() {
    state_->cancel.store(true, std::memory_order_relaxed);
}

bool WebRequest::IsDone() const {
    return state_->done.load(std::memory_order_acquire);
}

WebRequestStatus WebRequest::status() const {
    return IsDone() ? state_->status : WebRequestStatus::InProgress;
}

long WebRequest::responseCode() const {
    return IsDone() ? state_->responseCode : 0;
}

// Before the end this refers to a static empty string, so a reference taken early does not turn
// into the answer; call again once IsDone() is true.
const std::string& WebRequest::text() const {
    static const std::string kNone;
    return IsDone() ? state_->text : kNone;
}

const std::string& WebRequest::error() const {
    static const std::string kNone;
    return IsDone() ? state_->error : kNone;
}

}  // namespace engine
