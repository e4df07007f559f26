// Shared fixture of the telescope tests: the fake transport on a virtual
// clock, the profile in the test's own folder, default device records, and
// a simulated mount answering through the fake.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <memory>

#include "platform/fake_serial_transport.h"
#include "platform/message_box.h"
#include "platform/profile_settings.h"
#include "scope/scope_hooks.h"
#include "scope/scope_link.h"
#include "scope/scope_poll.h"
#include "scope_sim.h"
#include "settings/defaults.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"

class ScopeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetProfileFileForTest(QDir::current().filePath("scope_test_profile.ini").toStdString());
        InstallVirtualClock(100000);
        SetSerialTransportFactoryForTest(FakeSerialTransport::Make);
        ClearMessageScript();
        GlobalParams = GlobalParamsRecord{};
        SetDefaultScopeDevices();
        g_scopeHooks = ScopeHooksRecord{};
        g_scopeLinkBusy = 0;
        ResetScopeState();
    }

    void TearDown() override
    {
        CloseScopeLink();
        g_scopeLinkBusy = 0;
        FakeSerialTransport::PrepareNext(nullptr);
        SetSerialTransportFactoryForTest(nullptr);
        RemoveVirtualClock();
        SetProfileFileForTest("");
    }

    // Opens the link of a device type with the given responder.
    FakeSerialTransport* Open(int32_t type, FakeSerialTransport::Responder responder)
    {
        GlobalParams.scopeType = type;
        FakeSerialTransport::PrepareNext(std::move(responder));
        EXPECT_EQ(OpenScopePort(), 1);
        return FakeSerialTransport::Latest();
    }

    // A new simulator sim_ and the responder that feeds it what is written
    // and delivers its answers with their delays.
    FakeSerialTransport::Responder SimResponder(SimDevice device)
    {
        sim_ = std::make_unique<ScopeSim>(device);
        ScopeSim* sim = sim_.get();
        return [sim](FakeSerialTransport& port, const std::string& written) {
            uint32_t after = 0;
            for (const SimChunk& c : sim->Feed(written)) {
                after += c.delayMs;
                port.Deliver(c.bytes, after);
            }
        };
    }

    // Opens the link of a device type answered by the simulator sim_.
    FakeSerialTransport* OpenSim(int32_t type, SimDevice device) { return Open(type, SimResponder(device)); }

    std::unique_ptr<ScopeSim> sim_;
};
