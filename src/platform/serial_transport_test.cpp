// The Qt transport on a pseudo-terminal: the test holds the master side and
// plays the device.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/serial_transport.h"
#include "platform/tick_count.h"

namespace {

class PtyPair {
public:
    PtyPair()
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0)
            path_ = ptsname(master_);
    }
    ~PtyPair()
    {
        if (master_ >= 0)
            close(master_);
    }
    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    void Send(const std::string& bytes) { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
    std::string Receive(int timeoutMs)
    {
        std::string out;
        pollfd p{master_, POLLIN, 0};
        while (poll(&p, 1, timeoutMs) > 0) {
            char buffer[256];
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            out.append(buffer, static_cast<size_t>(n));
            timeoutMs = 20;
        }
        return out;
    }

private:
    int master_ = -1;
    std::string path_;
};

TEST(SerialTransport, TalksOverAPseudoTerminal)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    auto port = MakeSerialTransport();
    SerialPortConfig config;
    config.baudRate = 9600;
    // A pseudo-terminal refuses the modem lines: opening still succeeds.
    ASSERT_EQ(port->Open(pty.path(), config), SerialOpenResult::kOk);

    EXPECT_EQ(port->Write("#:GR#", 5), 5);
    EXPECT_EQ(pty.Receive(500), "#:GR#");

    pty.Send("12:34:56#");
    // The bytes are pulled by the port itself: no event loop runs here.
    const uint32_t start = GetTickCount();
    while (port->QueuedCount() < 9 && GetTickCount() - start < 1000)
        port->WaitForInput(100);
    ASSERT_EQ(port->QueuedCount(), 9);
    char reply[16] = {};
    EXPECT_EQ(port->Read(reply, 4), 4);
    EXPECT_EQ(std::string(reply, 4), "12:3");
    EXPECT_TRUE(port->Purge());
    EXPECT_EQ(port->QueuedCount(), 0) << "a purge drops what was queued";
    port->Close();
    EXPECT_FALSE(port->IsOpen());
}

TEST(SerialTransport, MissingDeviceFailsToOpen)
{
    auto port = MakeSerialTransport();
    EXPECT_EQ(port->Open("/dev/orvantis-no-such-port", SerialPortConfig{}), SerialOpenResult::kOpenFailed);
    EXPECT_EQ(port->Write("x", 1), -1);
}

} // namespace
