// The server on a real socket: an ephemeral loopback port, a client that
// talks HTTP to it, the limits of connections and methods, and a stop
// that ends the serving thread.

#include "server/http_server.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <future>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/server/server_fixture.h"

namespace fission {
namespace {

// A server on 127.0.0.1 at a free port, serving on a thread of its own
// until the object ends.
class Running_Server {
public:
    explicit Running_Server(const Http_Limits& limits) : server_(setup_.handler, limits) {
        port_ = server_.Bind("127.0.0.1", 0);
        serving_ = std::async(std::launch::async, [this] { server_.Serve(); });
    }
    ~Running_Server() {
        server_.Stop();
        serving_.get();
    }
    Running_Server(const Running_Server&) = delete;
    Running_Server& operator=(const Running_Server&) = delete;

    int Port() const { return port_; }
    httplib::Client Client() const {
        httplib::Client client("127.0.0.1", port_);
        client.set_read_timeout(30, 0);
        return client;
    }

private:
    Handler_Setup setup_;
    Http_Server server_;
    int port_ = 0;
    std::future<void> serving_;
};

TEST(Http_Server, AnswersOverASocketOnALoopbackPort) {
    const Running_Server running(Http_Limits{});
    EXPECT_GT(running.Port(), 0);
    httplib::Client client = running.Client();
    const auto nuclides = client.Get("/api/nuclides");
    ASSERT_TRUE(nuclides);
    EXPECT_EQ(nuclides->status, 200);
    EXPECT_EQ(nuclides->get_header_value("Content-Type"), "application/json");
    EXPECT_EQ(nuclides->get_header_value("X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(nlohmann::json::parse(nuclides->body)["elements"].size(), 118u);

    const auto calculated = client.Get("/api/calculate?target=U-235&neutron=0.0253eV");
    ASSERT_TRUE(calculated);
    EXPECT_EQ(calculated->status, 200);
    EXPECT_EQ(nlohmann::json::parse(calculated->body)["cases"][0]["compound"], "U-236");

    const auto refused = client.Get("/api/calculate?target=U-235&neutron=1e999MeV");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    EXPECT_EQ(nlohmann::json::parse(refused->body)["parameter"], "neutron");

    const auto escaped = client.Get("/%2e%2e/%2e%2e/etc/passwd");
    ASSERT_TRUE(escaped);
    EXPECT_EQ(escaped->status, 404);
}

TEST(Http_Server, RefusesBodiesOtherMethodsAndLongTargets) {
    const Running_Server running(Http_Limits{});
    httplib::Client client = running.Client();
    const auto posted = client.Post("/api/calculate", "target=U-235&neutron=1MeV", "application/x-www-form-urlencoded");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 405);
    EXPECT_EQ(posted->get_header_value("Connection"), "close");
    // A large body is left unread: the client sees the 405 or, still sending, a closed connection.
    const auto large = client.Post("/api/calculate", std::string(1 << 22, 'x'), "text/plain");
    if (large) {
        EXPECT_EQ(large->status, 405);
    }
    const auto after = client.Get("/api/evaluated");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 200);
    const auto long_target = client.Get("/api/calculate?target=U-235&neutron=1MeV&x=" + std::string(10000, 'y'));
    ASSERT_TRUE(long_target);
    EXPECT_EQ(long_target->status, 414);
}

TEST(Http_Server, AnswersBusyToAConnectionBeyondItsLimit) {
    Http_Limits limits;
    limits.threads = 1;
    limits.waiting = 0;
    limits.idle_seconds = 30;
    const Running_Server running(limits);
    // The first client keeps its connection, and with it the one thread.
    httplib::Client holder = running.Client();
    holder.set_keep_alive(true);
    const auto first = holder.Get("/api/nuclides");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200);
    httplib::Client second = running.Client();
    const auto refused = second.Get("/api/nuclides");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 503);
    EXPECT_EQ(refused->get_header_value("Retry-After"), "1");
    holder.stop();
}

TEST(Http_Server, RefusesAnAddressItCannotBind) {
    Handler_Setup setup;
    Http_Server first(setup.handler, Http_Limits{});
    const int port = first.Bind("127.0.0.1", 0);
    Http_Server second(setup.handler, Http_Limits{});
    EXPECT_THROW(second.Bind("127.0.0.1", port), Bind_Error);
    EXPECT_THROW(second.Bind("no.such.host.invalid", 0), Bind_Error);
}

TEST(Http_Server, StopsBeforeServingAsWellAsWhileServing) {
    Handler_Setup setup;
    Http_Server server(setup.handler, Http_Limits{});
    server.Bind("127.0.0.1", 0);
    server.Stop();
    server.Serve();  // returns at once
}

}  // namespace
}  // namespace fission
