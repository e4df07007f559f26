// What a telescope sends and the files the telescope commands read: the
// replies of the blocking exchanges and of the poll (every reply code, the
// position then drawn as the marker on a chart), the coordinate texts, the
// encoder counts, align.lis, slew_out.dat and the observing-list lines of
// the Sky Commander upload.
//
// File 0 the reply or file of the selector (mod 6: exchange replies, poll
// replies, coordinate texts and encoder counts, align.lis, slew_out.dat,
// observing-list lines).
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/fake_serial_transport.h"
#include "platform/line_reader.h"
#include "scope/alignment.h"
#include "scope/encoders.h"
#include "scope/file_interface.h"
#include "scope/scope_commands.h"
#include "scope/scope_poll.h"
#include "scope/scope_reply.h"
#include "settings/global_params.h"
#include "testsupport/globals_reset.h"

namespace {

void PutReply(const std::vector<uint8_t>& bytes)
{
    const size_t n = std::min<size_t>(bytes.size(), kScopeReplyMax);
    std::memset(g_scopeReply, 0, sizeof g_scopeReply);
    if (n > 0)
        std::memcpy(g_scopeReply, bytes.data(), n);
    g_scopeReplyLength = static_cast<int32_t>(n);
}

// A usable alignment, so that encoder counts go through the transforms.
void Align()
{
    AlignmentState state;
    StoreAlignStar(&state, 0, 10.0, 20.0, 3600.0, 72000.0);
    StoreAlignStar(&state, 1, 80.0, 50.0, 5 * 3600.0, 180000.0);
    if (ComputeTwoStarAlignment(&state) == kAlignOk)
        g_alignment = state;
    g_scopeAligned = 1;
}

} // namespace

int FuzzScopeReplies(const uint8_t* data, size_t size)
{
    const FuzzInput in = UnpackFuzzInput(data, size, 1);
    ResetGlobalsForTest();
    ResetScopeState();
    // The protocol's pauses pass on a virtual clock, through a port that
    // answers nothing.
    static const bool clock = [] {
        InstallVirtualClock(1000);
        return true;
    }();
    (void)clock;
    auto port = std::make_unique<FakeSerialTransport>();
    (void)port->Open("fuzz", SerialPortConfig{});
    g_scopePort = std::move(port);
    const std::vector<uint8_t>& file = in.files[0];
    const std::string text(file.begin(), file.end());
    switch (in.selector % 6) {
    case 0: {
        static const int32_t kCodes[] = {1, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 20, 22, 23, 24, 29, 31, 32, 39,
                                         43, 44, 45, 46, 47};
        for (int32_t type : {kScopeMeadeLx200, kScopeAstroPhysics})
            for (int32_t code : kCodes) {
                GlobalParams.scopeType = type;
                PutReply(file);
                (void)ParseScopeReply(code);
            }
        break;
    }
    case 1: {
        if (!LayOutFuzzChart(3600.0f, 72000.0f, 36000.0f))
            break;
        GlobalParams.scopeShowFieldMarker = 1;
        GlobalParams.localSyncRadius = 40.0f;
        g_localSyncOffsetRa = 100.0f;
        g_localSyncOffsetDec = 1000;
        GlobalParams.handControl.highPrecision = in.selector / 6 % 2;
        GlobalParams.encoderSinglePoint = in.selector / 12 % 2;
        ComputeEncoderScales();
        g_encoderAltZero = 0;
        Align();
        for (int32_t code : {2, 4, 6, 8, 12, 14, 16, 18, 20, 22}) {
            PutReply(file);
            (void)ParseScopePollReply(code);
        }
        break;
    }
    case 2: {
        PutReply(file);
        float ra = 0.0f;
        int32_t dec = 0;
        char sep1 = 0, sep2 = 0;
        for (bool longFormat : {true, false}) {
            (void)ParseLx200RaText(g_scopeReply, longFormat, &ra);
            (void)ParseLx200DecText(g_scopeReply, longFormat, &dec, &sep1, &sep2);
        }
        (void)ParseNexStarHexText(g_scopeReply, &ra, &dec);
        int32_t a = 0, b = 0;
        if (ParseEncoderCounts(g_scopeReply, g_scopeReplyLength, &a, &b)) {
            g_encoderRawA = a;
            g_encoderRawB = b;
            MapEncoderCounts();
            double x = 0.0, y = 0.0;
            CountsToInstrumentAngles(&x, &y);
            EquatorialCountsToSky();
        }
        break;
    }
    case 3: {
        PutFuzzFile("align.lis", file, true);
        std::vector<std::string> lines;
        if (ReadAlignList(&lines))
            for (const std::string& line : lines) {
                AlignStar star;
                (void)ParseAlignLine(line, &star);
            }
        break;
    }
    case 4:
        PutFuzzFile("slew_out.dat", file, true);
        (void)ReadSlewOutFile();
        break;
    default: {
        size_t start = 0;
        int32_t entry = 1;
        while (start <= text.size()) {
            const size_t end = text.find('\n', start);
            const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            std::string command;
            if (FormatUploadCommand(line, entry, &command))
                entry = entry % kSkyCommanderSlots + 1;
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        break;
    }
    }
    g_scopePort.reset();
    return 0;
}
