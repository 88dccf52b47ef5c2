#include "server/http_server.h"

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace fission {

namespace {

// Requests on one kept-alive connection before it is closed: a page moving
// its slider sends many.
constexpr std::size_t Requests_Per_Connection = 1000;

// The connections: `threads` threads take them in turn, at most `waiting`
// wait while all are busy; one more runs at once on the thread that
// accepted it, the listening thread, whose requests the server refuses
// (the client closes it on the answer's "Connection: close").
class Connection_Queue : public httplib::TaskQueue {
public:
    Connection_Queue(std::size_t threads, std::size_t waiting) : limit_(threads + waiting) {
        for (std::size_t i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
    }
    ~Connection_Queue() override { shutdown(); }

    void enqueue(std::function<void()> connection) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (connections_.size() + busy_ < limit_) {
                connections_.push_back(std::move(connection));
                queued_.notify_one();
                return;
            }
        }
        connection();
    }

    // Serves the connections still waiting, then ends the threads.
    void shutdown() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        queued_.notify_all();
        for (std::thread& w : workers_)
            if (w.joinable()) w.join();
    }

private:
    void Work() {
        for (;;) {
            std::function<void()> connection;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                queued_.wait(lock, [&] { return stopping_ || !connections_.empty(); });
                if (connections_.empty()) return;
                connection = std::move(connections_.front());
                connections_.pop_front();
                ++busy_;
            }
            connection();
            std::lock_guard<std::mutex> lock(mutex_);
            --busy_;
        }
    }

    const std::size_t limit_;  // connections being served or waiting
    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<std::function<void()>> connections_;
    std::size_t busy_ = 0;  // connections being served
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

// The body goes out as it is, from memory, without a copy: cpp-httplib
// compresses a body set as a whole when the client accepts it, which for a
// megabyte of JSON at its Brotli setting takes seconds; loopback needs none.
void Copy_Response(Http_Response from, httplib::Response& to) {
    to.status = from.status;
    for (const auto& [name, value] : from.headers) to.set_header(name, value);
    to.set_header("X-Content-Type-Options", "nosniff");
    if (from.body.empty()) {
        to.set_content("", from.content_type.c_str());
        return;
    }
    const auto body = std::make_shared<const std::string>(std::move(from.body));
    to.set_content_provider(body->size(), from.content_type.c_str(),
                            [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                return sink.write(body->data() + offset, length);
                            });
}

}  // namespace

Http_Server::Http_Server(const Request_Handler& handler, const Http_Limits& limits)
    : handler_(handler), limits_(limits), server_(std::make_unique<httplib::Server>()) {
    server_->new_task_queue = [this] { return new Connection_Queue(limits_.threads, limits_.waiting); };
    server_->set_read_timeout(limits_.read_seconds, 0);
    server_->set_write_timeout(limits_.read_seconds, 0);
    server_->set_keep_alive_timeout(limits_.idle_seconds);
    server_->set_keep_alive_max_count(Requests_Per_Connection);
    // Only SO_REUSEADDR: cpp-httplib's default, SO_REUSEPORT, would let a
    // second server share the port and take half of the requests.
    server_->set_socket_options([](socket_t sock) {
        const int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        Answer(request, response);
        return httplib::Server::HandlerResponse::Handled;
    });
}

Http_Server::~Http_Server() { Stop(); }

int Http_Server::Bind(const std::string& host, int port) {
    const int bound = port == 0 ? server_->bind_to_any_port(host) : server_->bind_to_port(host, port) ? port : -1;
    if (bound <= 0) throw Bind_Error("cannot listen on " + host + " port " + std::to_string(port));
    return bound;
}

void Http_Server::Serve() {
    listening_thread_ = std::this_thread::get_id();
    serving_ = true;
    if (!stop_requested_) server_->listen_after_bind();
    serving_ = false;
}

void Http_Server::Stop() {
    stop_requested_ = true;
    // Serve may be between its start and its loop, where stopping has no effect yet.
    while (serving_ && !server_->is_running()) std::this_thread::yield();
    server_->stop();
}

void Http_Server::Answer(const httplib::Request& request, httplib::Response& response) const {
    if (std::this_thread::get_id() == listening_thread_.load()) {
        Copy_Response({503,
                       "application/json",
                       "{\"error\": \"the server has too many connections\", \"parameter\": null}\n",
                       {{"Retry-After", "1"}, {"Connection", "close"}}},
                      response);
        return;
    }
    Http_Response answer = handler_.Handle(request.method, request.target);
    // A request whose body is left unread leaves the connection unusable.
    if (request.method != "GET" && request.method != "HEAD") answer.headers.emplace_back("Connection", "close");
    Copy_Response(std::move(answer), response);
}

}  // namespace fission
