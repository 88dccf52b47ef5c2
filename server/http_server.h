#pragma once
// The HTTP side of the server, on cpp-httplib: binds, accepts, and hands
// every request to the Request_Handler.
//
// Limits: `threads` connections are served at once (a kept-alive
// connection holds its thread until it has been idle for
// `idle_seconds`), at most `waiting` more wait for a thread; a connection
// beyond those is answered 503 at once on the listening thread.  A request
// may take `read_seconds` to arrive; cpp-httplib bounds its request line
// (8 KiB: 414 beyond) and header lines; no route reads a body: a request
// with one is refused (405) unread and its connection closed.

#include <atomic>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <thread>

#include "server/request_handler.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace fission {

struct Http_Limits {
    std::size_t threads = 16;
    std::size_t waiting = 64;
    int read_seconds = 5;
    int idle_seconds = 5;
};

// The address cannot be bound.
struct Bind_Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Http_Server {
public:
    // The handler must outlive the server.
    Http_Server(const Request_Handler& handler, const Http_Limits& limits);
    ~Http_Server();
    Http_Server(const Http_Server&) = delete;
    Http_Server& operator=(const Http_Server&) = delete;

    // Binds to host and port (0: a free port) and returns the port; Bind_Error.
    int Bind(const std::string& host, int port);
    // Serves until Stop; returns at once if Stop came first.
    void Serve();
    // Stops serving, from any thread; requests in progress are answered.
    void Stop();

private:
    void Answer(const httplib::Request& request, httplib::Response& response) const;

    const Request_Handler& handler_;
    const Http_Limits limits_;
    std::unique_ptr<httplib::Server> server_;
    std::atomic<std::thread::id> listening_thread_{};
    std::atomic<bool> serving_{false};
    std::atomic<bool> stop_requested_{false};
};

}  // namespace fission
