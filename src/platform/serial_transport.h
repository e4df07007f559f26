// Serial ports: the transport the telescope link talks through.
//
// SerialTransport is the small interface the link needs (open with a port
// record, write, queued count, read, purge, modem lines, close, and the two
// kinds of wait). QtSerialTransport implements it over QSerialPort;
// FakeSerialTransport (fake_serial_transport.h) is the in-memory stand-in
// the tests drive on a virtual clock.
//
// Everything runs on the user-interface thread. The program's waits exclude
// socket notifiers, so QSerialPort would not see new bytes during them: the
// Qt transport pulls the bytes itself whenever it is asked how many are
// queued, and waits for input on the port with the time left.
//
// Serial port n (1..8) maps to a device path through the profile entry
// "Comm"/"Port<n>"; the default is /dev/ttyUSB<n-1>.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

// The line settings of one port, as the telescope device records hold them.
struct SerialPortConfig {
    int32_t baudRate = 9600;      // bits per second
    int32_t dataBits = 8;         // 5..8
    int32_t stopBitsCode = 0;     // 0 one, 1 one and a half, 2 two
    int32_t parityCode = 0;       // 0 none, 1 odd, 2 even
    bool raiseModemLines = true;  // DTR and RTS high after opening (else low)
};

enum class SerialOpenResult : int32_t {
    kOk = 0,
    kOpenFailed = 1,     // the device does not exist, is busy or refused
    kConfigFailed = 2,   // the line settings were refused; the port is closed again
};

class SerialTransport {
public:
    virtual ~SerialTransport() = default;

    // Opens the device and sets its line settings. Modem lines a device
    // refuses (a pseudo-terminal) are a warning, not a failure.
    [[nodiscard]] virtual SerialOpenResult Open(const std::string& devicePath,
                                                const SerialPortConfig& config) = 0;
    virtual bool IsOpen() const = 0;
    // Writes count bytes; returns the number written (may be short), -1 on failure.
    [[nodiscard]] virtual int64_t Write(const char* data, int64_t count) = 0;
    // Bytes received and not yet read; -1 when the port state cannot be read.
    [[nodiscard]] virtual int64_t QueuedCount() = 0;
    // Reads up to maxCount queued bytes; returns the count, -1 on failure.
    [[nodiscard]] virtual int64_t Read(char* data, int64_t maxCount) = 0;
    // Discards everything queued in both directions; false on failure.
    [[nodiscard]] virtual bool Purge() = 0;
    // Sets DTR and RTS; false when the device refuses (callers only warn).
    [[nodiscard]] virtual bool SetModemLines(bool dtr, bool rts) = 0;
    virtual void Close() = 0;

    // Waits up to ms for more input; returns as soon as some arrives.
    virtual void WaitForInput(uint32_t ms) = 0;
    // A plain pause of ms while the device keeps sending.
    virtual void Pause(uint32_t ms) = 0;
};

// The device path of serial port n: the profile entry, else /dev/ttyUSB<n-1>.
std::string SerialDevicePath(int32_t portNumber);
// Stores the device path of serial port n in the profile; false when it cannot be written.
[[nodiscard]] bool WriteSerialDevicePath(int32_t portNumber, const std::string& path);

// A new transport for the program: the Qt one, or what a test installed.
std::unique_ptr<SerialTransport> MakeSerialTransport();
// Tests: the factory MakeSerialTransport uses; nullptr restores the Qt transport.
void SetSerialTransportFactoryForTest(std::unique_ptr<SerialTransport> (*factory)());
