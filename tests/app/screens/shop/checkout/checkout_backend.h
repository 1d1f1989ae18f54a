#pragma once
// The checkout's world in a test: the development backend on loopback with a
// signed-in user, App's request core pointed at it (every backend name mapped
// to it, the card processor's included) and virtual time.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/api/network_manager.h"
#include "app/api/pooled_http_client.h"
#include "app/api/root_client.h"
#include "tests/support/backend/backend_fixture.h"
#include "tests/support/wait.h"

namespace checkouttest {

struct CheckoutBackend : ::testing::Test {
    testsupport::VirtualTime time;
    testsupport::DevBackend backend;
    std::string token;

    void SetUp() override {
        app::RootClient::resetInstance();
        app::NetworkManager::resetInstance();
        app::resetSharedHttpClient();
        for (const auto& name : testsupport::loopbackNames())
            app::mapHostForTests(name, "127.0.0.1", backend.port());
        app::NetworkManager::instance().setBaseUrl(backend.apiBaseUrl());
        token = backend->withState([](devbackend::State& s) {
            devbackend::User& u = s.createUser("active");
            u.email = "buyer@example.test";
            u.balance = 5000;
            return s.openSession(u);
        });
        app::RootClient::instance().setBearerToken(token);
    }

    void TearDown() override {
        backend->stop();
        app::resetSharedHttpClient();
        app::clearHostMappingForTests();
        app::RootClient::resetInstance();
        app::NetworkManager::resetInstance();
    }

    // Runs a call that waits for a time limit: once `sent` holds (the request has
    // reached the backend), virtual time moves on until the call ends.
    template <typename T>
    T finishAfter(QCoro::Task<T> task, const std::function<bool()>& sent,
                  base::Millis limit = std::chrono::minutes(5)) {
        base::Shared<T> shared(std::move(task));
        EXPECT_TRUE(testsupport::waitUntil([&] { return shared.done() || sent(); }));
        EXPECT_TRUE(time.advanceUntil([&] { return shared.done(); }, limit, std::chrono::milliseconds(250)));
        shared.rethrowIfFailed();
        return *shared.peek();
    }
    // Moves virtual time on in small steps, in real time, until `done` holds: for a
    // road with both real answers and virtual pauses.
    bool advanceWhileWaiting(const std::function<bool()>& done) {
        return testsupport::waitUntil(
            [&] {
                if (done()) return true;
                time.advance(std::chrono::milliseconds(20));
                return done();
            },
            std::chrono::seconds(30));
    }

    std::size_t requestsTo(const std::string& route, const std::string& host = "") {
        return backend->requestsTo(route, host).size();
    }
    std::string cardKey() {
        return backend->withState([](devbackend::State& s) { return s.checkout.publishableKey; });
    }
};

}  // namespace checkouttest
