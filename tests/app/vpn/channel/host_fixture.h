#pragma once
// App's channel client on a headless engine, answered by a FakeHost, in virtual time.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/vpn/channel/ostrel_channel.h"
#include "platform/toolkit/engine.h"
#include "tests/support/host/fake_host.h"
#include "tests/support/wait.h"

namespace vpntest {

struct HostFixture : ::testing::Test {
    testsupport::VirtualTime time;
    platform::toolkit::Engine engine{platform::toolkit::Engine::Mode::Headless};
    testsupport::FakeHost host{engine.messenger()};

    ~HostFixture() override { app::OstrelChannel::reset(); }

    // Started on first use, like the entry point's first query.
    app::OstrelChannel& channel() { return app::OstrelChannel::start(engine.appMessenger()); }

    // Runs the queued work (channel messages and replies are posted events) without moving the clock.
    static void settle() {
        for (int i = 0; i < 50; ++i) QCoreApplication::processEvents();
    }
};

}  // namespace vpntest
