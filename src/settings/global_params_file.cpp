// Reader and writer of global.ovp.
#include "settings/global_params_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/ui_metrics.h"
#include "settings/chart_state.h"
#include "settings/damaged_file.h"
#include "settings/defaults.h"
#include "settings/field_io.h"
#include "settings/global_params.h"
#include "settings/init_hooks.h"
#include "settings/stored_paths.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"

namespace {

// All seven bytes go into the file, the NUL included, but a read compares six of them, so the
// seventh byte can hold anything without the file being refused.
constexpr char kHeader[7] = {'o', 'v', 'i', 'n', 'i', 't', '\0'};
constexpr int kHeaderCompared = 6;
// Fills the six reserved words between printFlags and nightVisionColour. They carry no setting,
// but their 24 bytes (3492 to 3515) must stay so that the colours keep their offsets.
constexpr int32_t kReservedColourWord = 0x02808080;

// Io is either the writer or the reader, so one list of fields serves both directions. Twelve
// words, the four of words48 and the four window words make 20 x 4 = 80 bytes a record; a change
// here moves the later records and everything stored after them.
template <class Io>
void DeviceRecordFields(Io& io, ScopeDeviceSettings& d)
{
    io.I32(d.reserved0);
    io.I32(d.baudRate);
    io.I32(d.stopBits);
    io.I32(d.dataBits);
    io.I32(d.portNumber);
    io.I32(d.parity);
    io.I32(d.option24);
    io.I32(d.word28);
    io.I32(d.openReadoutOnConnect);
    io.I32(d.word36);
    io.I32(d.option40);
    io.I32(d.word44);
    for (int32_t& w : d.words48)
        io.I32(w);
    io.I32(d.windowLeft);
    io.I32(d.windowTop);
    io.I32(d.windowWidth);
    io.I32(d.windowHeight);
}

// Goes member by member rather than copying the struct, because the file has no gaps: windowX sits
// at byte 110 there, while in memory the compiler normally pads it to a multiple of four. The
// widths add up to 118 bytes.
template <class Io>
void HandControlFields(Io& io, HandControlRecord& h)
{
    io.I32(h.focusFast);
    io.I32(h.rateChoice);
    io.F32(h.driveFrequency);
    for (uint8_t& b : h.reserved12)
        io.U8(b);
    // The order inside the braces is the file order, @48 to @68. Sorting or regrouping the
    // pointers would swap stored values without any compile error.
    for (int32_t* v : {&h.timeHour, &h.timeMinute, &h.timeSecond, &h.dateYear, &h.dateMonth, &h.dateDay})
        io.I32(*v);
    for (int16_t* v : {&h.gmtOffset, &h.longitudeDeg, &h.longitudeMin, &h.longitudeSec, &h.latitudeDeg,
                       &h.latitudeMin, &h.latitudeSec, &h.siteNumber})
        io.I16(*v);
    io.I32(h.moveLimit);
    for (uint8_t& b : h.reserved92)
        io.U8(b);
    io.I32(h.highPrecision);
    io.I32(h.raReplyLength);
    io.I32(h.decReplyLength);
    // The separators are char in the record but go through the byte call, hence the two locals.
    // They are copied back afterwards: on a read this stores the new values, on a write it puts
    // back the same ones.
    uint8_t degree = static_cast<uint8_t>(h.degreeSeparator);
    uint8_t minute = static_cast<uint8_t>(h.minuteSeparator);
    io.U8(degree);
    io.U8(minute);
    h.degreeSeparator = static_cast<char>(degree);
    h.minuteSeparator = static_cast<char>(minute);
    io.I32(h.windowX);
    io.I32(h.windowY);
}

// Every field after the version, in file order.
template <class Io>
void GlobalFields(Io& io)
{
    // Reading and writing both run through this list, so its order and widths are the file format.
    // A field added, removed or widened shifts all later offsets and changes the total of 3964
    // bytes that the reader demands before it accepts a file.
    GlobalParamsRecord& g = GlobalParams;
    io.I32(g.exitSaveMode);
    io.F32(g.printStarMin);
    io.F32(g.spareStarMin);
    // Row 0 is left out of the file. Rows 1 and 2 take 2 x 24 x 4 = 192 bytes, from 23 up to the
    // eyepieces at 215.
    for (int row = 1; row <= 2; ++row)
        for (float& v : g.hardcopyStarSizesMm[row])
            io.F32(v);
    // All 20 slots are stored whatever eyepieceCount says: 20 x 29 = 580 bytes, which puts the
    // count at 795.
    for (EyepieceRecord& e : g.eyepieces) {
        io.Text(e.name, kEyepieceNameLength);
        io.F32(e.focalLengthMm);
        io.F32(e.apparentFieldDeg);
    }
    io.I16(g.eyepieceCount);
    io.I16(g.scopeSel);
    io.I16(g.focalLengthUnits);
    for (float& f : g.scopeFocalLength)
        io.F32(f);
    io.I32(g.scopeType);
    // The device records live outside GlobalParams but are stored in the middle of it: 15 x 80 =
    // 1200 bytes, from 841 to the encoder settings at 2041.
    for (ScopeDeviceSettings& d : g_scopeDeviceSettings)
        DeviceRecordFields(io, d);
    io.I32(g.encoderMount);
    io.I32(g.encoderSinglePoint);
    io.I32(g.encoderResRa);
    io.I32(g.encoderResDec);
    io.I32(g.encoderMinRa);
    io.I32(g.encoderMaxRa);
    io.I32(g.encoderMinDec);
    io.I32(g.encoderMaxDec);
    io.I32(g.encoderReverseRa);
    io.I32(g.encoderReverseDec);
    io.I32(g.scopeInitialPosition);
    io.I32(g.scopeConfirmSyncs);
    io.I32(g.alignStarCount);
    for (int32_t& s : g.alignStars)
        io.I32(s);
    HandControlFields(io, g.handControl);
    io.I32(g.scopeLockField);
    io.I32(g.scopeRecentreMargin);
    io.I32(g.scopeShowFieldMarker);
    io.F32(g.scopeVerticalAngle);
    io.F32(g.scopeLevelAngle);
    io.F32(g.scopeMarkerDiameter);
    io.I32(g.scopeUseEyepieceField);
    io.I32(g.scopeMarkerInArcmin);
    io.F32(g.localSyncRadius);
    io.I16(g.realSkyHideDsoSymbols);
    io.I16(g.dssSameCdDrive);
    io.I16(g.printInverted);
    io.I16(g.spareShortA);
    io.I16(g_plateSourceMode);
    io.I16(g.realSkyReadHardDrive);
    io.I16(g.realSkyUseCd);
    io.I16(g.dssShowAltPlates);
    io.Text(g.realSkyPlateName, 7);
    io.Path(g.usnoA2Path, kGlobalPathLength);
    io.Path(g_realSkyDiskPath, kStoredPathLength);
    io.Char(g.dssCdDrive);
    io.I32(g.useContextMenu);
    for (int32_t& t : g.toolbarShown)
        io.I32(t);
    io.I32(g.showToolbars);
    // Ten entries of 22 bytes are stored, used or not; the number in use follows them as
    // findHistoryCount.
    for (auto& entry : g_locateHistory)
        io.Text(entry, kLocateHistoryLength);
    io.I32(g.findHistoryCount);
    io.I32(g.symbolEditorSelection);
    io.I32(g.cursorStyle);
    io.FixedU8(0);   // the spare byte carries no setting
    io.I32(g.usnoSameCdDrive);
    io.Path(g.usnoListFile, kGlobalPathLength);
    io.I32(ChartState.readoutBarPosition);
    io.I32(g.ssOptionA);
    io.I16(g.confirmZoom);
    io.I32(g.printChart2AsInset);
    io.I32(g.printPageOption);
    io.F32(g.printPageValue1);
    io.F32(g.printPageValue2);
    io.F32(g.printPageValue3);
    io.F32(g.printInsetMax);
    io.F32(g.doubleChartSpacing);
    io.F32(g.quadChartSpacing);
    io.I16(g.printBlackBackground);
    io.I16(g.printGscSquares);
    io.I16(g.printPreserveAspect);
    io.I16(g.printColour);
    io.F32(g.printMarginTopFull);
    io.F32(g.printMarginBottomFull);
    io.F32(g.printMarginFullLeft);
    io.F32(g.printMarginRightFull);
    io.F32(g.printMarginTopMulti);
    io.F32(g.printMarginBottomMulti);
    io.F32(g.printMarginMultiLeft);
    io.F32(g.printMarginMultiRight);
    io.I16(g.printShowLegends);
    io.I16(g_printPromptTitle);
    io.I32(g.printOrientation);
    io.I16(g.spareShortB);
    io.I32(g.printFlags);
    io.FixedI32Run(kReservedColourWord, 6);
    io.U32(g.nightVisionColour);
    io.U32(g.nightBrightColour);
    io.U32(g.nightSysColour);
    io.U32(g.spareColourA);
    io.U32(g.spareColourB);
    for (float& f : g.dsoFieldLimit)
        io.F32(f);
    io.I32(g.showAnonymousCatalogue);
    io.U32(g.singleTargetDso);
    io.I32(g.obsListOption);
    io.I32(g.obsListShowAlternates);
    io.F32(g.doubleStarReduceFactor);
    io.I32(g.doubleReduceStars);
    io.F32(g.quadStarReduceFactor);
    io.I32(g.quadReduceStars);
    for (int32_t& r : g.readoutOrder)
        io.I32(r);
    io.I32(g.uranometriaEdition);
    io.I32(g.clipboardReduceStars);
    io.F32(g.clipboardScale);
    io.I16(g.locationRegion);
    io.I16(g.spareShortC);
    io.I32(g.symbolListSorted);
    io.I32(g.hotKeyListSorted);
    io.I32(g.contextMenuListSorted);
    io.I32(g.commandListSorted);
    io.I32(g.clipboardColourChart);
    io.I32(g.cursorStyleOption);
    // 43 reserved words without a setting, 172 bytes, which carry the offset from 3724 to
    // animLoopEnabled at 3896.
    io.FixedI32Run(0, 23);
    io.FixedI32Run(1, 20);
    io.I32(g.animLoopEnabled);
    io.I32(g.animStopEnabled);
    io.I32(g.animStopFrames);
    io.I32(g.animLoopFrames);
    io.U32(g.animDelayMs);
    // Word 9 passes through as an integer, so the float bits of the magnitude limit are kept
    // exactly. These 48 bytes end the file at 3964.
    for (int32_t& w : g.asteroidSearch)
        io.I32(w);
}

int32_t ClampInt(int32_t v, int32_t lo, int32_t hi) { return std::clamp(v, lo, hi); }

// Indexes that the rest of the program uses unchecked are brought into range.
void ClampGlobalIndexes()
{
    // Two policies are at work: counts are pulled to the nearest limit, while selections that are
    // out of range go to a fixed choice, since the nearest valid index would mean no more than any
    // other.
    GlobalParamsRecord& g = GlobalParams;
    if (g.scopeSel < 0 || g.scopeSel >= kTelescopeSlots)
        g.scopeSel = 0;
    // A stored 25 becomes 20 and -1 becomes 0, so a loop up to the count stays inside the eyepiece
    // array.
    g.eyepieceCount = static_cast<int16_t>(ClampInt(g.eyepieceCount, 0, kEyepieceSlots));
    if (g.focalLengthUnits < 0 || g.focalLengthUnits > 2)
        g.focalLengthUnits = 0;
    if (g.scopeType < 0 || g.scopeType >= kScopeDeviceTypes)
        g.scopeType = 0;
    g.findHistoryCount = ClampInt(g.findHistoryCount, 0, kLocateHistorySlots);
    if (g.locationRegion < 0 || g.locationRegion > 271)   // an index into the 272 region names
        g.locationRegion = 0;
    if (g.cursorStyle < 0 || g.cursorStyle > 23)
        g.cursorStyle = 7;
    // A bad code becomes -1, the value of an unused slot, and the other slots keep their places:
    // 3, 12, 5 becomes 3, -1, 5.
    for (int32_t& code : g.readoutOrder)
        if (code < 0 || code > 8)
            code = -1;
    if (ChartState.readoutBarPosition < 0 || ChartState.readoutBarPosition > 2)
        ChartState.readoutBarPosition = 1;
}

// Star-disc diameters and the star border of a damaged file are brought
// into the ranges their dialog accepts: a zero or negative diameter would
// divide the star preview's scale by zero and print no disc, and a value
// that is not a number reaches integer conversions.
void LimitHardcopyStarSizes()
{
    constexpr float kMinDiameterMm = 0.2f;
    constexpr float kMaxDiameterMm = 15.0f;
    constexpr int kLimitedClasses = 17;   // classes 0-15 and the minimum-radius diameter
    constexpr float kMaxBorderMm = 0.51f;
    GlobalParamsRecord& g = GlobalParams;
    for (int row = 1; row <= 2; ++row)
        for (int i = 0; i < kLimitedClasses; ++i) {
            // Classes 17 to 23 are outside the loop and stay as they were read.
            float& v = g.hardcopyStarSizesMm[row][i];
            // The test is written as "not at least the minimum" because comparisons with NaN are
            // false: NaN therefore takes the 0.2 branch, as do 0 and negative values. A stored 20
            // becomes 15.
            v = !(v >= kMinDiameterMm) ? kMinDiameterMm : std::min(v, kMaxDiameterMm);
        }
    // This has to come before the clamp, which would let NaN through, as both of its comparisons
    // fail.
    if (std::isnan(g.printStarMin))
        g.printStarMin = 0.2f;   // the factory border
    g.printStarMin = std::clamp(g.printStarMin, 0.0f, kMaxBorderMm);
}

} // namespace

// Works the opposite way to its list of exceptions: it copies the whole of `from`, then puts the
// six members of `to` that must survive back over the copy. A member added to the record therefore
// counts as learnt, and is carried over, unless it is listed here.
void KeepLearntHandControl(HandControlRecord* to, const HandControlRecord& from)
{
    HandControlRecord learnt = from;
    learnt.focusFast = to->focusFast;
    learnt.rateChoice = to->rateChoice;
    learnt.siteNumber = to->siteNumber;
    learnt.moveLimit = to->moveLimit;
    learnt.windowX = to->windowX;
    learnt.windowY = to->windowY;
    *to = learnt;
}

void SetGlobalFileDefaults()
{
    GlobalParamsRecord& g = GlobalParams;
    // The copy must be taken before the next line overwrites the record, as the kept fields below
    // are restored from it.
    const GlobalParamsRecord kept = g;
    g = GlobalParamsRecord{};
    g.findHistoryCount = kept.findHistoryCount;
    g.symbolEditorSelection = kept.symbolEditorSelection;
    g.ssOptionA = kept.ssOptionA;
    g.dsoFieldLimit[8] = kept.dsoFieldLimit[8];
    g.obsListOption = kept.obsListOption;
    g.obsListShowAlternates = kept.obsListShowAlternates;
    std::memcpy(g.asteroidSearch, kept.asteroidSearch, sizeof g.asteroidSearch);
    // The record already holds its defaults here, so the six choices come out as factory values,
    // while the mount's data and the reserved bytes come from the copy.
    KeepLearntHandControl(&g.handControl, kept.handControl);
    // Replaces the initialiser's 20, which fits a scale of 1 only, so g_screenScale must be set
    // before this runs. At a scale of 1.5 the diameter is 30 and the marker radius below is 15.
    g.scopeMarkerDiameter = g_screenScale * 20.0f;
    SetDefaultHardcopyStarSizes();
    SetDefaultScopeDevices();

    // From here on the settings lie outside the record, so the assignment above did not reset
    // them. A new global stored in the file needs its own line here.
    g_plateSourceMode = 1;
    // The whole buffer is cleared first, so that no tail of a longer earlier path stays behind the
    // new terminator.
    std::memset(g_realSkyDiskPath, 0, sizeof g_realSkyDiskPath);
    std::strcpy(g_realSkyDiskPath, "realsky/");
    std::memset(g_locateHistory, 0, sizeof g_locateHistory);
    ChartState.readoutBarPosition = 1;
    g_printPromptTitle = 0;
    g_chartMovedForScope = 0;
    g_scopeMarkerRadius = static_cast<int32_t>(g_screenScale * 10.0f);
    g_scopeMarkerX = kNoScopeMarker;
    g_scopeMarkerY = kNoScopeMarker;
}

std::vector<uint8_t> EncodeGlobalParams()
{
    FieldWriter w;
    for (char c : kHeader) {
        uint8_t b = static_cast<uint8_t>(c);
        w.U8(b);
    }
    // Encoding changes this global as well as the output. ReadGlobalParams must therefore finish
    // its check for an old version before it rewrites the file.
    g_fileVersion = kGlobalFileVersion;
    w.I32(g_fileVersion);
    GlobalFields(w);
    return w.bytes();
}

GlobalWriteResult WriteGlobalParams()
{
    // A file that is there but cannot be read is the user's: never replaced.
    if (SettingsFileUnreadable(kGlobalFileName))
        return kGlobalWriteFailed;
    // The full image is built in memory before the disk is touched.
    const std::vector<uint8_t> bytes = EncodeGlobalParams();
    return WriteFileAtomically(kGlobalFileName, bytes) == kWriteOk ? kGlobalWriteOk
                                                                   : kGlobalWriteFailed;
}

std::string SettingsNotSavedMessage(const std::vector<std::string>& files)
{
    // Each name after the first brings its separator in front of it, so no comma trails.
    std::string names;
    for (const std::string& f : files)
        names += (names.empty() ? "" : ", ") + f;
    return "Error writing " + names + ".\nSettings not saved.";
}

void FitScopeWindowsToScreen(int32_t screenWidth, int32_t screenHeight)
{
    for (ScopeDeviceSettings& d : g_scopeDeviceSettings) {
        // Sums in 64 bits: the stored words may be anything.
        const int64_t bottom = int64_t{d.windowTop} + d.windowHeight;
        const int64_t right = int64_t{d.windowLeft} + d.windowWidth;
        // One edge beyond the screen replaces the whole rectangle; a window that just touches the
        // edge is left alone. Negative left or top values do not trigger it.
        if (bottom > screenHeight || right > screenWidth) {
            // The sizes are set first because the positions are derived from them. On a 1366 x 768
            // screen the height is 128, the top 768 - 128 - 2 = 638, the width 478 and the left
            // 886.
            d.windowHeight = static_cast<int32_t>(screenHeight * 0.167);
            d.windowTop = screenHeight - d.windowHeight - 2;
            d.windowWidth = static_cast<int32_t>(screenWidth * 0.35);
            d.windowLeft = screenWidth - d.windowWidth - 2;
        }
    }
}

GlobalReadResult ReadGlobalParams()
{
    // Defaults go in first, so every path out of here that reads no fields still leaves complete
    // settings.
    SetGlobalFileDefaults();
    // Presets the current version, so that the old-version step below is skipped when no version
    // is read from a file.
    g_fileVersion = kGlobalFileVersion;

    // A file that is there but cannot be read is named once and left as it
    // is: the defaults serve this run, and nothing is written over it.
    GlobalReadResult result = kGlobalReadOk;
    // Stays true for an unreadable file too; there it is WriteGlobalParams that refuses to write.
    bool rewrite = true;
    std::vector<uint8_t> bytes;
    bool longer = false;
    if (TellWhenSettingsFileUnreadable(kGlobalFileName, "settings file")) {
        result = kGlobalReadUnreadable;   // WriteGlobalParams leaves it as it is
    } else {
        // The whole file is read before anything is rewritten, but never
        // more of it than the format holds.
        if (!ReadFileAtMost(kGlobalFileName, kGlobalFileBytes, &bytes, &longer))
            return kGlobalReadMissing;
        // A file that is not ours, too short for every field or longer than
        // them is kept beside for the user (and named) before the defaults
        // are written in its place; nothing of it is read, so no half of it
        // mixes with the defaults.
        if (bytes.size() >= sizeof kHeader && std::memcmp(bytes.data(), kHeader, kHeaderCompared) != 0)
            result = kGlobalReadBadHeader;
        else if (bytes.size() < static_cast<size_t>(kGlobalFileBytes))
            result = kGlobalReadShort;
        else if (longer)
            result = kGlobalReadLong;
    }
    // The header is judged before the length: a foreign file of 100 bytes is reported as a bad
    // header, one of 3 bytes, too small to hold a header, as short.
    if (result != kGlobalReadOk && result != kGlobalReadUnreadable) {
        // If the damaged file could not be moved aside, the rewrite is dropped, as it would
        // destroy the user's only copy.
        rewrite = SetDamagedFileAside(kGlobalFileName, "settings file") != kDamagedFileKept;
    } else if (result == kGlobalReadOk) {
        // The checks above leave exactly 3964 bytes here, so the field list ends where the data
        // ends.
        FieldReader r(bytes.data(), bytes.size());
        // Already compared; it is read again just to move past its seven bytes to the version at
        // offset 7.
        uint8_t header[sizeof kHeader];
        for (uint8_t& b : header)
            r.U8(b);
        r.I32(g_fileVersion);
        GlobalFields(r);
    }

    // Memory must hold the file system's form of the paths before the rewrite below, because the
    // writer converts from that form.
    ConvertStoredPathInPlace(GlobalParams.usnoA2Path, sizeof GlobalParams.usnoA2Path);
    ConvertStoredPathInPlace(GlobalParams.usnoListFile, sizeof GlobalParams.usnoListFile);
    ConvertStoredPathInPlace(g_realSkyDiskPath, sizeof g_realSkyDiskPath);
    ClampGlobalIndexes();
    LimitHardcopyStarSizes();
    // Safe as an index only after ClampGlobalIndexes, so the order of these calls matters. The
    // focal length taken may be -1, a slot with no telescope.
    const int sel = GlobalParams.scopeSel;
    g_scopeFocalLength = GlobalParams.scopeFocalLength[sel];
    // Runs before type 9 is copied to type 10, so the copied window already fits the screen.
    FitScopeWindowsToScreen(UiMetrics.screenWidth, UiMetrics.screenHeight);
    if (g_fileVersion < kGlobalFileVersion) {
        // Files of the older version have no device type 10: it takes type 9's
        // link settings and window.
        const ScopeDeviceSettings& from = g_scopeDeviceSettings[9];
        ScopeDeviceSettings& to = g_scopeDeviceSettings[10];
        // The assignment below replaces the whole record, so the three members that type 10 keeps
        // for itself are set aside first and put back after it.
        const int32_t reserved0 = to.reserved0;
        const int32_t word28 = to.word28;
        int32_t words48[4];
        std::memcpy(words48, to.words48, sizeof words48);
        to = from;
        to.reserved0 = reserved0;
        to.word28 = word28;
        std::memcpy(to.words48, words48, sizeof words48);
    }
    // An old file becomes a full current one, a damaged one (kept beside)
    // the defaults. A failed rewrite leaves the old file; the settings in
    // memory are complete either way.
    if (rewrite)
        (void)WriteGlobalParams();

    // The hook is optional: when it is not set, the table is not loaded here, but the flag is
    // still copied.
    if (GlobalParams.showAnonymousCatalogue != 0 && g_initHooks.loadMacDataTable)
        g_initHooks.loadMacDataTable();
    // The view settings keep their own 16-bit copy of this flag, which takes the low half of the
    // stored word.
    ViewParams.catalogueOn[kMacCatalogueIndex] =
        static_cast<int16_t>(GlobalParams.showAnonymousCatalogue & 0xFFFF);

    // Describes the read alone: a failed rewrite does not change it, and a damaged file is still
    // reported after the defaults have taken its place.
    return result;
}
