#include "platform/serial_transport.h"

#include <QSerialPort>
#include <QtGlobal>

#include "platform/profile_settings.h"
#include "platform/wait.h"

namespace {

constexpr char kCommSection[] = "Comm";
// The longest a write may take: a fixed 500 ms plus 100 ms a byte.
constexpr int kWriteFixedMs = 500;
constexpr int kWritePerByteMs = 100;

std::unique_ptr<SerialTransport> (*g_factory)() = nullptr;

class QtSerialTransport final : public SerialTransport {
public:
    SerialOpenResult Open(const std::string& devicePath, const SerialPortConfig& config) override
    {
        Close();
        port_.setPortName(QString::fromLocal8Bit(devicePath.data(), static_cast<qsizetype>(devicePath.size())));
        if (!port_.open(QIODevice::ReadWrite))
            return SerialOpenResult::kOpenFailed;
        const QSerialPort::StopBits stop = config.stopBitsCode == 1   ? QSerialPort::OneAndHalfStop
                                           : config.stopBitsCode == 2 ? QSerialPort::TwoStop
                                                                      : QSerialPort::OneStop;
        const QSerialPort::Parity parity = config.parityCode == 1   ? QSerialPort::OddParity
                                           : config.parityCode == 2 ? QSerialPort::EvenParity
                                                                    : QSerialPort::NoParity;
        const bool dataOk = config.dataBits >= 5 && config.dataBits <= 8;
        const bool ok = config.baudRate > 0 && dataOk && port_.setBaudRate(config.baudRate)
                        && port_.setDataBits(static_cast<QSerialPort::DataBits>(config.dataBits))
                        && port_.setParity(parity) && port_.setStopBits(stop)
                        && port_.setFlowControl(QSerialPort::NoFlowControl);
        if (!ok) {
            port_.close();
            return SerialOpenResult::kConfigFailed;
        }
        if (!SetModemLines(config.raiseModemLines, config.raiseModemLines))
            qWarning("serial port %s: the modem lines could not be set", devicePath.c_str());
        port_.clearError();
        return SerialOpenResult::kOk;
    }

    bool IsOpen() const override { return port_.isOpen(); }

    int64_t Write(const char* data, int64_t count) override
    {
        if (!port_.isOpen())
            return -1;
        const qint64 written = port_.write(data, count);
        if (written < 0) {
            port_.clearError();
            return -1;
        }
        const int limit = kWriteFixedMs + kWritePerByteMs * static_cast<int>(qMin<int64_t>(count, 1000));
        while (port_.bytesToWrite() > 0) {
            if (!port_.waitForBytesWritten(limit)) {
                const qint64 left = port_.bytesToWrite();
                port_.clearError();
                return written - left;
            }
        }
        return written;
    }

    int64_t QueuedCount() override
    {
        if (!port_.isOpen())
            return -1;
        // Pull whatever the device has sent; the program's waits do not let
        // the port's own notifier run.
        (void)port_.waitForReadyRead(0);
        port_.clearError();
        return port_.bytesAvailable();
    }

    int64_t Read(char* data, int64_t maxCount) override
    {
        if (!port_.isOpen())
            return -1;
        const qint64 got = port_.read(data, maxCount);
        if (got < 0)
            port_.clearError();
        return got;
    }

    bool Purge() override
    {
        if (!port_.isOpen())
            return false;
        // Bytes already in the kernel's queue are pulled first so that the
        // purge drops them too.
        (void)port_.waitForReadyRead(0);
        const bool ok = port_.clear(QSerialPort::AllDirections);
        (void)port_.readAll();
        port_.clearError();
        return ok;
    }

    bool SetModemLines(bool dtr, bool rts) override
    {
        if (!port_.isOpen())
            return false;
        const bool ok = port_.setDataTerminalReady(dtr) && port_.setRequestToSend(rts);
        port_.clearError();
        return ok;
    }

    void Close() override
    {
        if (port_.isOpen()) {
            (void)port_.setDataTerminalReady(false);
            (void)port_.clear(QSerialPort::AllDirections);
            port_.close();
        }
        port_.clearError();
    }

    void WaitForInput(uint32_t ms) override
    {
        if (port_.isOpen() && ms > 0) {
            (void)port_.waitForReadyRead(static_cast<int>(qMin<uint32_t>(ms, 60000)));
            port_.clearError();
        }
    }

    void Pause(uint32_t ms) override { WaitMilliseconds(ms); }

private:
    QSerialPort port_;
};

} // namespace

std::string SerialDevicePath(int32_t portNumber)
{
    const std::string entry = "Port" + std::to_string(portNumber);
    const std::string fallback = "/dev/ttyUSB" + std::to_string(portNumber > 0 ? portNumber - 1 : 0);
    return GetProfileString(kCommSection, entry.c_str(), fallback);
}

bool WriteSerialDevicePath(int32_t portNumber, const std::string& path)
{
    const std::string entry = "Port" + std::to_string(portNumber);
    return WriteProfileString(kCommSection, entry.c_str(), path);
}

std::unique_ptr<SerialTransport> MakeSerialTransport()
{
    if (g_factory != nullptr)
        return g_factory();
    return std::make_unique<QtSerialTransport>();
}

void SetSerialTransportFactoryForTest(std::unique_ptr<SerialTransport> (*factory)()) { g_factory = factory; }
