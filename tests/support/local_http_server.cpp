#include "tests/support/local_http_server.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace testing_support {

struct LocalHttpServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<int> requests{0};
    std::mutex mutex;
    Handler handler;

    HttpAnswer Answer(const httplib::Request& request) {
        Handler current;
        {
            std::lock_guard lock(mutex);
            current = handler;
        }
        ++requests;
        if (!current) {
            HttpAnswer none;
            none.status = 404;
            return none;
        }
        HttpRequest seen;
        seen.path = request.path;
        seen.target = request.target;
        if (const auto q = request.target.find('?'); q != std::string::npos)
            seen.query = request.target.substr(q + 1);
        return current(seen);
    }

    void Wait(double seconds) const {
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                               std::chrono::duration<double>(seconds));
        while (!stopping && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
};

LocalHttpServer::LocalHttpServer(Handler handler) : impl_(std::make_unique<Impl>()) {
    impl_->handler = std::move(handler);
    Impl& impl = *impl_;
    impl.server.Get(".*", [&impl](const httplib::Request& request, httplib::Response& response) {
        HttpAnswer answer = impl.Answer(request);
        if (answer.delaySeconds > 0) impl.Wait(answer.delaySeconds);
        response.status = answer.status;
        if (answer.truncateAfter < 0) {
            response.set_content(answer.body, answer.contentType);
            return;
        }
        auto body = std::make_shared<std::string>(std::move(answer.body));
        const auto cut = static_cast<std::size_t>(answer.truncateAfter);
        response.set_content_provider(
            body->size(), answer.contentType,
            [body, cut](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                if (offset >= cut) return false;  // drops the connection mid-body
                sink.write(body->data() + offset, std::min(cut, body->size()) - offset);
                return true;
            });
    });
    impl.port = impl.server.bind_to_any_port("127.0.0.1");
    if (impl.port <= 0) throw std::runtime_error("local HTTP server: no free port on 127.0.0.1");
    impl.thread = std::thread([&impl] { impl.server.listen_after_bind(); });
    while (!impl.server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalHttpServer::~LocalHttpServer() {
    impl_->stopping = true;
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

void LocalHttpServer::SetHandler(Handler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->handler = std::move(handler);
}

std::string LocalHttpServer::Url() const {
    return "http://127.0.0.1:" + std::to_string(impl_->port);
}

int LocalHttpServer::port() const {
    return impl_->port;
}

int LocalHttpServer::requestCount() const {
    return impl_->requests;
}

}  // namespace testing_support
