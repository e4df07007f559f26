// Reader and writer of the saved view file.
#include "settings/view_file.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>

#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "settings/astro_time.h"
#include "settings/chart_state.h"
#include "settings/damaged_file.h"
#include "settings/field_io.h"
#include "settings/stored_paths.h"
#include "settings/stored_settings.h"
#include "settings/style_tables.h"
#include "settings/view_checks.h"
#include "settings/view_params.h"

namespace {

// --- style blocks ---

template <class Io>
void ColourSetFields(Io& io, ColourSet& set)
{
    // Each element is one unsigned 32-bit value, so a set of 200 takes 800 bytes.
    // ReadViewColourSets relies on that size to seek straight to a single set.
    for (COLORREF& c : set.element)
        io.U32(c);
}

// Nine 32-bit fields make an entry of 36 bytes, and 120 entries make a set of 4320 bytes. Adding,
// dropping or resizing a field here moves every byte after the first entry and breaks existing
// views and style snapshots alike.
template <class Io>
void SymbolSetFields(Io& io, SymbolSet& set)
{
    for (SymbolStyle& s : set.entry) {
        io.I32(s.colourIndex);
        io.I32(s.lineStyle);
        io.I32(s.penWidth);
        io.I32(s.penStyle);
        io.I32(s.reserved);
        io.I32(s.filled);
        io.F32(s.size);
        io.I32(s.shape);
        io.I32(s.allowedShapes);
    }
}

// Colours come before symbols, both in the view file and in the style snapshot, which has no
// header of its own. The one function serves writer and reader, so the two directions cannot drift
// apart.
template <class Io>
void StyleBlocks(Io& io)
{
    for (ColourSet& set : StyleSet.colours)
        ColourSetFields(io, set);
    for (SymbolSet& set : StyleSet.symbols)
        SymbolSetFields(io, set);
}

// --- records stored byte for byte ---

template <class Io>
void TrackDefaultsFields(Io& io, TrackDefaults& t)
{
    // The name takes 31 bytes, an odd length, so the integers after it are not aligned in the
    // file. This is why fields go through io one at a time instead of the struct being copied
    // whole.
    io.Text(t.asteroidName, 31);
    io.I32(t.asteroidNumber);
    io.I32(t.asteroidByNumber);
    io.I32(t.cometIndex);
    for (int32_t& v : t.start)
        io.I32(v);
    for (int32_t& v : t.step)
        io.I32(v);
    io.I32(t.pointCount);
    io.I32(t.useUt);
}

// The single-byte decimals between the doubles bring this record to 75 bytes: 24 for the start and
// useUt, 27 for the three step pairs and 24 for the hours and points. A struct copy would add
// padding and shift what follows.
template <class Io>
void PlanetTrackFields(Io& io, PlanetTrackHeader& p)
{
    io.I32(p.startYear);
    io.I32(p.startMonth);
    io.I32(p.startDay);
    io.I32(p.startHour);
    io.I32(p.startMinute);
    io.I32(p.useUt);
    io.F64(p.sunStepDays);
    io.U8(p.sunStepDecimals);
    io.F64(p.moonStepDays);
    io.U8(p.moonStepDecimals);
    io.F64(p.planetStepDays);
    io.U8(p.planetStepDecimals);
    io.I32(p.sunStepHours);
    io.I32(p.moonStepHours);
    io.I32(p.planetStepHours);
    io.I32(p.sunPoints);
    io.I32(p.moonPoints);
    io.I32(p.planetPoints);
}

template <class Io>
void CcdFrameFields(Io& io, CcdFramePlacement& f)
{
    for (float& v : f.ra)
        io.F32(v);
    for (int32_t& v : f.dec)
        io.I32(v);
    for (float& v : f.guiderRa)
        io.F32(v);
    for (int32_t& v : f.guiderDec)
        io.I32(v);
}

// All right ascensions come first, then all declinations, not pairs. Every slot is stored whatever
// the overlay's count says, so the record keeps its size and a bad count cannot shift later
// fields.
template <class Io>
void RaDecList(Io& io, float (&ra)[kPlacedOverlaySlots], int32_t (&dec)[kPlacedOverlaySlots])
{
    for (float& v : ra)
        io.F32(v);
    for (int32_t& v : dec)
        io.I32(v);
}

// Fits the catalogue choice just read to the position files present.
void FitCatalogueChoiceToFiles()
{
    // The choice changes only when the chosen catalogue's file is absent and the other one is
    // present. With both files or neither, it stays as read. For example, useHipparcos 0 with only
    // the Hipparcos file present becomes 1, and starCatalogMode becomes 1 unless it was 2, which
    // is kept in both directions.
    ViewParamsRecord& v = ViewParams;
    if (v.useHipparcos == 0 && !g_tychoPosPresent && g_hipparcosFilePresent) {
        v.useHipparcos = 1;
        if (v.starCatalogMode != 2)
            v.starCatalogMode = 1;
    } else if (v.useHipparcos == 1 && !g_hipparcosFilePresent && g_tychoPosPresent) {
        v.useHipparcos = 0;
        if (v.starCatalogMode != 2)
            v.starCatalogMode = 0;
    }
}

// Bytes 30724-33364: date, time, site and display settings, then the first
// reserved block.
template <class Io>
void SettingsPart(Io& io)
{
    // The order of the calls is the file format. Writing, reading and the NonFiniteRepair pass all
    // walk this same list, so a field must be added or resized with the fixed offsets in mind. The
    // reserved members carry their byte offset in their names, which gives a check: 30724 plus the
    // 80 bytes before it puts word30804 at 30804.
    ViewParamsRecord& v = ViewParams;
    ViewReservedRecord& r = v.reserved;
    io.F64(v.chartJd);
    io.I16(v.useDaylightSaving);
    io.I16(v.usePcClock);
    io.I32(v.dateEntryInUt);
    DstRule& d = v.dst;
    // The loop visits the pointers in the order written, so rearranging this list rearranges the
    // file. A list can hold only fields of one width, which is why 16-bit and 32-bit settings sit
    // in separate loops.
    for (int32_t* w : {&d.useSpecificDate, &d.startMonth, &d.endMonth, &d.startDay, &d.endDay,
                       &d.startHour, &d.endHour, &d.startWeekday, &d.endWeekday,
                       &d.startWeekOrdinal, &d.endWeekOrdinal})
        io.I32(*w);
    io.F32(v.utcOffsetHours);
    io.F64(v.siteLatitude);
    io.F64(v.siteLongitude);
    io.I32(r.word30804);
    io.Text(v.siteName, 29);
    // These two constant bytes follow the 29 bytes of the site name and keep rc3ScaleFactor at
    // offset 30839.
    io.FixedU8(0x20);
    io.FixedU8(0x20);
    io.F32(v.rc3ScaleFactor);
    for (int32_t* w : {&v.ssMidLabelName, &v.ssMidLabelProvName, &v.ssMidLabelNumber, &v.ssMidLabelMag,
                       &v.ssMidLabelDate, &v.ssMidLabelTime, &v.ssEndLabelName, &v.ssEndLabelProvName,
                       &v.ssEndLabelNumber, &v.ssEndLabelMag, &v.ssEndLabelDate, &v.ssEndLabelTime})
        io.I32(*w);
    io.I16(v.ssShowLabels);
    io.I16(v.connectTrackPoints);
    for (int32_t* w : {&v.gridLabelsShown, &v.gridBottomLabels, &v.gridTopLabels, &v.gridLeftLabels,
                       &v.gridRightLabels, &v.coordinateFormat, &v.decFormat})
        io.I32(*w);
    for (int16_t* w : {&v.varLabelDesignation, &v.variableLabelType, &v.variableLabelMagRange,
                       &v.varScaleToMin, &v.varScaleToMax})
        io.I16(*w);
    io.I32(v.gscShowGalaxies);
    io.F32(v.gscAutoFieldDeg);
    io.I32(r.word30941);
    for (int32_t* w : {&v.connectSunTrackPoints, &v.connectMoonTrackPoints, &v.connectPlanetTrackPoints,
                       &v.gscSuppressNonexistent, &v.showAuxiliaryDsos, &v.showPrimaryDsos})
        io.I32(*w);
    io.I32(r.word30969);
    for (int32_t* w : {&v.auxDsoFilterMode, &v.dsoFilterMode, &v.auxDsoMode, &v.dsoSuppressNgcPrefix,
                       &v.fieldSizeAxis, &v.orientationOption, &v.usnoUseTextList})
        io.I32(*w);
    io.F32(g_doubleListPrimMagMin);
    io.F32(g_doubleListPrimMagMax);
    io.F32(v.dblListMagMin);
    io.F32(v.dblListMagMax);
    io.F32(g_doubleListSepMin);
    io.F32(g_doubleListSepMax);
    for (int32_t* w : {&g_doubleListRaMin, &g_doubleListRaMax, &g_doubleListDecMin, &g_doubleListDecMax,
                       &v.dblListFilterB, &g_doubleListSecMagIgnore, &g_doubleListSepIgnore,
                       &g_doubleListRaIgnore, &v.dblListFilterA, &g_doubleListPrimMagIncludeUnknown,
                       &g_doubleListSecMagIncludeUnknown, &g_doubleListSepIncludeUnknown})
        io.I32(*w);
    // Four masks and two reserved bytes fill offsets 31073 to 31078. PostProcessView later
    // combines the four masks into g_minorFilterOn, while the reserved bytes take no part in it.
    io.U8(v.asteroidOrbitMask);
    io.U8(r.byte31074);
    io.U8(v.asteroidSurveyMask);
    io.U8(v.minorClassMaskA);
    io.U8(r.byte31077);
    io.U8(v.minorClassMaskB);
    io.I32(v.usnoBrightMag);
    io.I32(v.usnoFaintMag);
    io.I32(v.usnoMagChoice);
    io.FixedI32(0);
    io.I32(v.usnoPlotUnknownMag);
    io.F32(v.usnoMaxFieldDeg);
    io.I32(v.usnoLabelMag);
    io.I32(r.word31107);
    io.I32(v.doubleMagPrimary);
    for (char* t : {v.asteroidSubsetAxisMinText, v.asteroidSubsetAxisMaxText, v.asteroidSubsetEccMinText,
                    v.asteroidSubsetEccMaxText, v.asteroidSubsetInclMinText, v.asteroidSubsetInclMaxText})
        io.Text(t, 16);
    for (int32_t* w : {&v.asteroidSubsetIgnoreAxis, &v.asteroidSubsetIgnoreEcc, &v.asteroidSubsetIgnoreIncl,
                       &v.showFieldCompass, &v.cometShowAll})
        io.I32(*w);
    io.U8(v.cometFilterFlags);
    io.U8(r.byte31232);
    io.U8(v.cometFlagsB);
    io.U8(v.cometFlagsA);
    io.U8(r.byte31235);
    io.U8(v.cometFlagsC);
    for (int16_t* w : {&v.time12Hour, &v.captionShowUt, &v.captionShowDate, &v.captionShowLt,
                       &v.captionShowSidereal})
        io.I16(*w);
    io.F32(v.autoZoomFactor);
    io.F32(v.zoomFactor);
    io.F32(g_entryEpoch);
    io.I16(v.legendStarShown);
    io.I16(v.legendDsoShown);
    io.F32(v.panStep);
    for (int32_t* w : {&v.eyepieceAdjustField, &v.animationStepDays, &v.animStepHours,
                       &v.animStepMinutes, &v.animStepSeconds, &r.word31287})
        io.I32(*w);
    io.I16(r.short31291);
    io.I32(v.animAutoUpdate);
    io.I32(v.animShowTrails);
    io.I16(v.animationMode);
    TrackDefaultsFields(io, g_trackDefaults);
    io.I32(v.dateFormat);
    PlanetTrackFields(io, g_planetTrackParams);
    io.FixedI32(0);
    io.I16(v.clipboardShowDialog);
    io.I16(v.clipboardPrintLegend);
    io.I16(r.short31473);
    io.I16(v.clipOptionA);
    io.F32(r.float31477);
    io.I32(v.clipboardChartLengthMm);
    io.I32(r.word31485);
    io.F32(r.float31489);
    for (int32_t* w : {&r.word31493, &r.word31497, &v.recomputeAsteroidsOnDateChange,
                       &g_eyepieceCirclePlaced, &v.gscFileIncludeTitle, &v.gscListHeaders,
                       &v.gscFileAlwaysAppend, &v.gscFileBlankLine, &v.gscFileNewTitle,
                       &v.gscReportCount, &v.gscFileOnce, &v.designationListSet})
        io.I32(*w);
    io.Path(v.dataBoxLogFile, kViewPathLength);
    // The path is converted and tested only after a good read. The repair pass also has kReading
    // set, but its ok() is false, so the conversion is not applied a second time to a path already
    // converted. A log file that does not exist, or whose state cannot be determined, leaves the
    // name empty. Passing ec keeps exists() from throwing on a file system error.
    if constexpr (Io::kReading) {
        if (io.ok()) {
            ConvertStoredPathInPlace(v.dataBoxLogFile, sizeof v.dataBoxLogFile);
            std::error_code ec;
            if (v.dataBoxLogFile[0] != '\0' && !std::filesystem::exists(v.dataBoxLogFile, ec))
                v.dataBoxLogFile[0] = '\0';
        }
    }
    io.Path(v.auxDsoFile, kViewPathLength);
    io.Path(v.locationFileName, kViewPathLength);
    for (int32_t* w : {&r.word32321, &v.rotateStep, &v.starMagStep, &v.dsoMagStep, &v.eyepieceSel,
                       &v.imageBrightnessStep, &v.imageContrastStep, &g_animRecentDateCount})
        io.I32(*w);
    // All recent-date slots are stored, not just the first g_animRecentDateCount, so the part
    // keeps a fixed length.
    for (AnimationRecentDate& a : g_animRecentDates)
        for (int32_t* w : {&a.year, &a.month, &a.day, &a.hour, &a.minute})
            io.I32(*w);
    io.I32(g_skyImageBrightness);
    io.I32(g_skyImageContrast);
    io.I32(v.scopeTargetFromClick);
    io.Path(g_asteroidElementPath, kStoredPathLength);
    io.I32(v.asteroidFileSubsetCount);
    io.I32(v.asteroidFileSubsetMode);
    io.F32(v.telradRing1);
    io.F32(v.telradRing2);
    io.F32(v.telradRing3);
    io.I32(g_selectedFinder);
    for (float& f : g_finderFields)
        io.F32(f);
    // The two runs are 400 bytes, from 32965 to 33364, and end the range that a partial write
    // covers.
    io.FixedI32Run(0, 50);
    io.FixedI32Run(1, 50);
}

// Bytes 33365-35666: the view part and the closing reserved block.
template <class Io>
void ViewPart(Io& io)
{
    ViewParamsRecord& v = ViewParams;
    ViewReservedRecord& r = v.reserved;
    io.I32(ChartState.orientationMode);
    io.I32(v.rotationAngle);
    // The sine and cosine are not stored; they are derived from the angle in degrees, so they must
    // be refreshed whenever an angle is loaded. If the data ran out before this point they keep
    // their earlier values.
    if constexpr (Io::kReading) {
        if (io.ok()) {
            ChartState.rotationSin = std::sin(v.rotationAngle * kDegToRad);
            ChartState.rotationCos = std::cos(v.rotationAngle * kDegToRad);
        }
    }
    io.I32(ChartState.rotationOn);
    io.I32(v.colourStars);
    io.I32(v.starHideIdLabels);
    io.I32(v.variableHideLabels);
    io.I16(v.showCentreMarker);
    for (int16_t& c : v.catalogueOn)
        io.I16(c);
    io.I32(v.dsoShowGroupMarker);
    io.I32(ChartState.mirror);
    io.I32(ChartState.invert);
    io.F32(v.fieldSize);
    io.F32(ChartState.fieldWidth);
    // Writing splits the centre, held in seconds of right ascension, into hours, minutes and
    // seconds. For 19830.5 the hours are 5, the minutes (19830 % 3600) / 60 = 30, and the seconds
    // 19830.5 - 18000 - 1800 = 30.5. The results go into shared settings, so even encoding a view
    // to memory changes them. The branch must stay off for reading passes, or the centre just
    // loaded would be overwritten from the current chart.
    if constexpr (!Io::kReading) {
        const float ra = g_chartCentreRa;
        v.pickRaHours = static_cast<int32_t>(ra / 3600.0f);
        g_sexMin = (static_cast<int32_t>(ra) % 3600) / 60;
        v.pickRaSeconds = ra - 3600.0f * v.pickRaHours - 60.0f * g_sexMin;
        // A declination of exactly 0 gets the sign word 1. The declination stored just before it
        // already carries its own sign.
        g_chartCentreDecSign = g_chartCentreDec < 0 ? -1 : 1;
    }
    io.I32(v.pickRaHours);
    io.I32(g_sexMin);
    io.F32(v.pickRaSeconds);
    io.I32(g_chartCentreDec);
    io.I32(g_chartCentreDecSign);
    for (int32_t* w : {&v.starBrightMag, &v.starFaintMag, &v.dsoFilterLow, &v.dsoFilterHigh,
                       &v.gridLinesShown, &v.gridSpacing, &v.nightVision, &v.nightColourMode,
                       &v.chartMode, &v.shrinkStars})
        io.I32(*w);
    for (int32_t& f : v.dsoTypeFilter)
        io.I32(f);
    io.I16(v.ssShowComets);
    io.I16(v.ssShowAsteroids);
    for (int32_t& f : v.dsoTypeShown)
        io.I32(f);
    for (int32_t* w : {&v.gscShowStars, &v.gscShowNonstars, &v.gscShowBlends, &v.gscShowArtifacts})
        io.I32(*w);
    io.I16(v.gscColourNonstars);
    io.I16(v.starBayerLabels);
    io.I32(v.starLabelSao);
    io.I16(v.dsoLabelMagRangeOnly);
    io.I16(v.dsoLabelAllSizes);
    io.I16(v.dsoLabelAllMags);
    io.I32(v.dsoLabelFaintMag);
    io.I32(v.dsoLabelMagBright);
    io.I16(v.starLabelMagnitudes);
    io.I32(v.starLabelMagBright);
    io.I32(v.starLabelFaintMag);
    io.I16(v.showDsoLabels);
    io.I16(v.dsoLabelMagnitude);
    io.I32(v.showStars);
    for (int16_t* w : {&v.varShowGcvs, &v.showNsv, &v.showTracks, &v.showConstellationBoundaries,
                       &v.showConstellationLines})
        io.I16(*w);
    io.I32(v.starLabelFlamsteed);
    io.I32(v.starLabelGscId);
    io.I32(v.starMagAuto);
    io.FixedI32(1);
    io.FixedI32(1);
    for (int32_t* w : {&v.savedStarSizeBase, &v.starCatalogChoice, &v.starCatalogMode,
                       &v.variableFaintMag, &v.variableBrightMag})
        io.I32(*w);
    io.I16(v.varPlotUnknownMag);
    io.I32(v.variableMagAuto);
    io.I32(v.variableMagFilterMode);
    io.F32(v.minorMagLimit);
    io.F32(v.cometMagLimit);
    io.I16(v.asteroidPlotUnknownMag);
    io.I16(v.cometPlotUnknownMag);
    io.I32(v.doubleMagBright);
    io.I32(v.doubleMagFaint);
    io.U32(v.doubleSepMin);
    io.U32(v.doubleSepMax);
    for (int16_t* w : {&v.doubleShowUnknownMag, &v.doubleShowUnknownSep, &v.doubleLabelDesignation,
                       &v.doubleSepLabels})
        io.I16(*w);
    io.I32(v.doubleMagAuto);
    io.I16(v.showDoubleStars);
    for (int32_t* w : {&v.showUsnoStars, &v.starLabelCommonNames, &r.word34123, &v.constLabelsShown})
        io.I32(*w);
    for (int32_t& f : v.planetTrackFlags)
        io.I32(f);
    for (int32_t& f : v.dsoLabelCatalog)
        io.I32(f);
    io.I32(v.showHorizonLine);
    io.I32(v.showEcliptic);
    io.I32(v.useHipparcos);
    // This has to wait until useHipparcos is read. The starCatalogMode it may also change was read
    // further up in this part, so both values come from the file by now.
    if constexpr (Io::kReading) {
        if (io.ok())
            FitCatalogueChoiceToFiles();
    }
    // These words have no use here, but they are loaded and written back so that saving a view
    // preserves what it held.
    for (int32_t& w : r.words34271)
        io.I32(w);
    for (int32_t* w : {&v.sunSelected, &v.moonSelected, &v.ssShowPlanets, &v.ssShowSatellites,
                       &g_ccdFrameCount})
        io.I32(*w);
    for (CcdFramePlacement& f : g_ccdFrames)
        CcdFrameFields(io, f);
    io.I32(g_telradCount);
    RaDecList(io, g_telradRa, g_telradDec);
    io.I32(g_finderCircleCount);
    RaDecList(io, g_finderCircleRa, g_finderCircleDec);
    io.I32(g_eyepieceCircleCount);
    RaDecList(io, g_eyepieceCircleRa, g_eyepieceCircleDec);
    io.F32(g_eyepieceTrueField);
    io.I32(v.fieldChangedFlag);
    // Loading a view never switches a sky image on: the stored flags go to
    // g_savedRealSkyShown or are dropped.
    int16_t realSky = g_realSkyShown;
    io.I16(realSky);
    // In the repair pass ok() is false, which matters here: realSky then holds the current
    // g_realSkyShown, and copying it would replace the flag saved by the real read.
    if constexpr (Io::kReading) {
        if (io.ok())
            g_savedRealSkyShown = realSky;
    }
    io.I32(g_skyImageDrawX);
    io.I32(g_skyImageDrawY);
    io.FixedI32Run(0, 3);
    io.I16(v.cometPlotAnyMag);
    io.I16(v.asteroidIgnoreMagLimit);
    io.F32(v.fieldSizeToggleA);
    io.F32(v.fieldSizeToggleB);
    io.F32(v.presetField1);
    io.F32(v.presetField2);
    io.I32(v.presetToggle);
    // The locals give the writer the current flags, while on reading the loaded values end with
    // the function. g_autoThumbnails is passed directly, so that one is restored.
    int16_t dssShown = g_dssImageShown;
    int16_t thumbShown = g_thumbnailShown;
    io.I16(dssShown);
    io.I16(thumbShown);
    io.I16(g_autoThumbnails);
    io.I32(g_dssSurveyIndex);
    io.FixedI32Run(0, 49);
    io.FixedI32Run(1, 50);
}

// A pass over the field list that touches only the floating-point fields:
// each one that is not finite takes its factory value. It reports ok() false
// so that the reader's steps after a field (which run only on a good read)
// are skipped, and it never moves a value between fields.
class NonFiniteRepair {
public:
    // This must be true although nothing is read. With false, ViewPart would take its writing
    // branch and recompute the centre fields from the current chart, losing the ones just loaded.
    static constexpr bool kReading = true;
    void U8(uint8_t&) {}
    void I16(int16_t&) {}
    void I32(int32_t&) {}
    void U32(uint32_t&) {}
    void F32(float& v) { Repair(v); }
    void F64(double& v) { Repair(v); }
    void Text(char*, size_t) {}
    void Path(char*, size_t) {}
    void Char(char&) {}
    void FixedI32(int32_t) {}
    void FixedU8(uint8_t) {}
    void FixedI32Run(int32_t, int) {}
    bool ok() const { return false; }
    int32_t count() const { return count_; }

private:
    template <class T>
    void Repair(T& v)
    {
        // NaN and both infinities count as not finite. The field's own address is passed to find
        // its factory value, so a floating-point setting must reach io as itself: a local copy
        // would be repaired and the setting left as it was.
        if (!std::isfinite(v)) {
            v = FactoryValueOfField(&v);
            ++count_;
        }
    }
    int32_t count_ = 0;
};

// A value outside lo..hi becomes fallback.
void Fit(int32_t& v, int32_t lo, int32_t hi, int32_t fallback)
{
    if (v < lo || v > hi)
        v = fallback;
}

// Unlike Fit, this keeps a value as near as possible to what was stored. That suits counts: one
// that is too large becomes a full table and a negative one an empty table.
void Clamp(int32_t& v, int32_t lo, int32_t hi)
{
    v = v < lo ? lo : (v > hi ? hi : v);
}

// Counts and indexes that the rest of the program uses to index tables.
void ClampViewIndexes()
{
    // A count may equal the number of slots, while an index must stop one below it, hence the
    // differing upper bounds for g_telradCount and g_selectedFinder. The choices return to a named
    // default rather than the nearest bound: a stored ssEndLabelDate of 9 becomes 3, not 5.
    ViewParamsRecord& v = ViewParams;
    Clamp(g_ccdFrameCount, 0, kPlacedOverlaySlots);
    Clamp(g_telradCount, 0, kPlacedOverlaySlots);
    Clamp(g_finderCircleCount, 0, kPlacedOverlaySlots);
    Clamp(g_eyepieceCircleCount, 0, kPlacedOverlaySlots);
    Clamp(g_animRecentDateCount, 0, kRecentDateSlots);
    Fit(g_selectedFinder, 0, kFinderSlots - 1, 0);
    Fit(v.eyepieceSel, -1, 19, -1);
    Fit(ChartState.orientationMode, kZenithUp, kFreeRotation, kNorthUp);
    Fit(v.gridSpacing, 0, 2, 1);
    Fit(v.coordinateFormat, 0, 2, 0);
    Fit(v.decFormat, 0, 2, 0);
    Fit(v.dateFormat, 0, 2, 0);
    Fit(v.ssMidLabelDate, 0, 5, 0);
    Fit(v.ssEndLabelDate, 0, 5, 3);
    Fit(v.ssMidLabelTime, 0, 2, 0);
    Fit(v.ssEndLabelTime, 0, 2, 1);
    Fit(v.usnoMagChoice, 0, 2, 2);
    Fit(v.starCatalogChoice, 0, 2, 2);
    Fit(v.starCatalogMode, 0, 2, 0);
    Fit(v.dsoFilterMode, 0, 2, 0);
    Fit(v.nightColourMode, 1, 5, 1);
    Fit(v.designationListSet, 1, 4, 1);
    Fit(g_dssSurveyIndex, 0, 8, 0);
}

void PostProcessView()
{
    ViewParamsRecord& v = ViewParams;
    // With the clock in use, the stored chart date is replaced by the present one. Otherwise the
    // stored date is kept and converted only to find the year that Delta T depends on.
    if (v.usePcClock) {
        int year, month, day, hour, minute, second;
        ReadSystemDateTime(&year, &month, &day, &hour, &minute, &second, v.dateEntryInUt);
        // The sum is in seconds and the division turns it into days: for 2023 it is 90 / 86400.
        g_deltaT = (year - 1993 + 60) / 86400.0;
        v.chartJd = JulianDateFromCalendar(year, month, day, hour, minute, second, v.dateEntryInUt, 0);
    } else {
        int year, month, hour, minute;
        double day;
        CalendarFromJulianDate(v.chartJd, &year, &month, &day, &hour, &minute, v.dateEntryInUt);
        g_deltaT = DeltaTForYear(year);
    }
    // One catalogue switched off is enough to activate the filter. The entry at kMacCatalogueIndex
    // is left out, so switching off that one alone leaves the result 0.
    g_catalogueFilterActive = 0;
    for (int i = 0; i < kCatalogueFlagCount; ++i)
        if (i != kMacCatalogueIndex && v.catalogueOn[i] == 0)
            g_catalogueFilterActive = 1;
    // A single bit in one of the four masks turns the filter on; masks 0, 0, 4 and 0 give 1.
    g_minorFilterOn = (v.asteroidOrbitMask | v.asteroidSurveyMask | v.minorClassMaskA |
                       v.minorClassMaskB) != 0
                          ? 1
                          : 0;
}

// The view is built in memory before a file is touched. A partial encoding stops after
// SettingsPart: 4 + 30720 + 2641 = 33365 bytes. The full one adds the 2302 bytes of ViewPart and
// reaches 35667.
std::vector<uint8_t> EncodeUpTo(bool partial)
{
    FieldWriter w;
    g_fileVersion = kViewFileVersion;
    w.I32(g_fileVersion);
    StyleBlocks(w);
    SettingsPart(w);
    if (!partial)
        ViewPart(w);
    return w.bytes();
}

// Writes bytes at offset of an existing file, in place, checked.
ViewFileResult WriteInPlace(const std::string& path, long offset, const uint8_t* data, size_t n,
                            ViewFileResult openFailure)
{
    // The mode "r+b" needs an existing file and does not truncate it. Opening with "wb" would
    // discard the bytes outside the block being replaced.
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    if (!f)
        return openFailure;
    // The chain stops at the first failure, so nothing is written if the seek failed. The flush
    // brings out errors on data that fwrite had only buffered.
    bool ok = std::fseek(f, offset, SEEK_SET) == 0 && std::fwrite(data, 1, n, f) == n &&
              std::fflush(f) == 0 && std::ferror(f) == 0;
    // The file is closed whatever happened before, and a failing close also counts as a failed
    // write.
    if (std::fclose(f) != 0)
        ok = false;
    return ok ? kViewOk : kViewWriteFailed;
}

void RestoreColourDefaults(int set)
{
    SetDefaultTextColours(set);
    SetDefaultSymbolColours(set);
}

} // namespace

double DeltaTForYear(int year)
{
    if (year < 1993) {
        const double d = year - 1810;
        return (0.00325 * d * d - 15.0) / 86400.0;
    }
    return (year - 1993 + 60) / 86400.0;
}

std::vector<uint8_t> EncodeViewFile() { return EncodeUpTo(false); }

ViewFileResult WriteViewFile(const std::string& path, int partial)
{
    // A view that is there but cannot be read is the user's: never replaced.
    if (SettingsFileUnreadable(path))
        return kViewCannotOpen;
    if (partial == 0) {
        // Failure to create the file is reported as kViewCannotOpen, and every other failure as
        // kViewWriteFailed, so callers can tell the two apart.
        switch (WriteFileAtomically(path, EncodeUpTo(false))) {
        case kWriteOk:
            return kViewOk;
        case kWriteCannotCreate:
            return kViewCannotOpen;
        default:
            return kViewWriteFailed;
        }
    }
    // A partial write cannot go through WriteFileAtomically: replacing the file with these bytes
    // would cut off the view part. It therefore needs a file that already exists.
    const std::vector<uint8_t> bytes = EncodeUpTo(true);
    return WriteInPlace(path, 0, bytes.data(), bytes.size(), kViewCannotOpen);
}

bool ViewFileDamaged(const std::string& path)
{
    std::vector<uint8_t> bytes;
    bool longer = false;
    // A file that cannot be read gives false, so false does not mean that a view can be loaded.
    if (!ReadFileAtMost(path, kViewFileBytes, &bytes, &longer))
        return false;
    // The size test comes before GetI32, so the four version bytes are looked at only when they
    // are there, and an empty file is reported as damaged without touching its data.
    return longer || bytes.size() < static_cast<size_t>(kViewFileBytes) ||
           GetI32(bytes.data()) != kViewFileVersion;
}

ViewFileResult ReadViewFile(const std::string& path, int32_t* repairedValues)
{
    // Cleared first so that the early returns below also leave a defined count of 0.
    if (repairedValues != nullptr)
        *repairedValues = 0;
    std::vector<uint8_t> bytes;
    bool longer = false;
    if (!ReadFileAtMost(path, kViewFileBytes, &bytes, &longer))
        return kViewCannotOpen;
    FieldReader r(bytes.data(), bytes.size());
    int32_t version = 0;
    r.I32(version);
    // More than a view holds is no view.
    if (!r.ok() || longer)
        return kViewBadVersion;
    g_fileVersion = version;
    if (version != kViewFileVersion)
        return kViewBadVersion;
    StyleBlocks(r);
    // The symbol sets are brought into range here because the repair passes below walk only
    // SettingsPart and ViewPart, not the style blocks.
    for (SymbolSet& set : StyleSet.symbols)
        ClampSymbolSet(set);
    // No check is needed between the parts: a short file leaves its earlier fields loaded and
    // shows up in r.ok() at the end.
    SettingsPart(r);
    ViewPart(r);
    // Taken before the repairs, so the result tells only whether the data was complete. A full
    // file with repaired values still gives kViewOk, with the number of repairs in repairedValues.
    const bool complete = r.ok();
    // Values out of range take their factory values before anything
    // computes with them (PostProcessView already converts the chart date).
    NonFiniteRepair finite;
    // Non-finite values are dealt with before RepairViewValues. A NaN is neither below a lower
    // bound nor above an upper one, so a plain range comparison would let it pass.
    SettingsPart(finite);
    ViewPart(finite);
    const int32_t repaired = finite.count() + RepairViewValues();
    if (repairedValues != nullptr)
        *repairedValues = repaired;
    // These three paths are converted once, after both parts are read. dataBoxLogFile is not among
    // them because SettingsPart has already converted it.
    ConvertStoredPathInPlace(ViewParams.auxDsoFile, sizeof ViewParams.auxDsoFile);
    ConvertStoredPathInPlace(ViewParams.locationFileName, sizeof ViewParams.locationFileName);
    ConvertStoredPathInPlace(g_asteroidElementPath, sizeof g_asteroidElementPath);
    // Changes made here are not added to repaired. The call comes before PostProcessView, which
    // stays last because it derives its results from the settings as finally corrected.
    ClampViewIndexes();
    PostProcessView();
    return complete ? kViewOk : kViewReadFailed;
}

ViewFileResult ReadViewColourSets(const std::string& path, int memorySet, int fileSet)
{
    // A single 99 in either argument selects all sets; the other argument is then ignored and not
    // range-checked.
    const bool all = memorySet == kAllColourSets || fileSet == kAllColourSets;
    const int restoreSet = all ? kAllStyleSets : memorySet;
    if (!all && (memorySet < 0 || memorySet >= kStyleSetCount || fileSet < 0 ||
                 fileSet >= kStyleSetCount)) {
        RestoreColourDefaults(restoreSet);
        return kViewReadFailed;
    }
    std::vector<uint8_t> bytes;
    bool longer = false;
    if (!ReadFileAtMost(path, kViewFileBytes, &bytes, &longer)) {
        RestoreColourDefaults(restoreSet);
        return kViewCannotOpen;
    }
    // Only the version and the excess length are checked here. The file need not be a complete
    // view: 4804 bytes are enough for all six sets, and 804 for set 0 alone.
    FieldReader version(bytes.data(), bytes.size());
    int32_t v = 0;
    version.I32(v);
    if (!version.ok() || v != kViewFileVersion || longer) {
        RestoreColourDefaults(restoreSet);
        return kViewBadVersion;
    }
    // Read into a copy and take it only when complete.
    const size_t offset = all ? kColourBlockOffset : kColourBlockOffset + 800u * fileSet;
    // The sizes are unsigned, so without this test the subtraction below would wrap to a huge
    // length for a file that ends before the set.
    if (bytes.size() < offset) {
        RestoreColourDefaults(restoreSet);
        return kViewReadFailed;
    }
    FieldReader r(bytes.data() + offset, bytes.size() - offset);
    if (all) {
        ColourSet sets[kStyleSetCount];
        for (ColourSet& s : sets)
            ColourSetFields(r, s);
        if (r.ok())
            std::memcpy(StyleSet.colours, sets, sizeof sets);
    } else {
        // The file set and memory set may differ, so this can copy one set of the file into
        // another place in memory.
        ColourSet set = StyleSet.colours[memorySet];
        ColourSetFields(r, set);
        if (r.ok())
            StyleSet.colours[memorySet] = set;
    }
    // Nothing from the file has been stored at this point, but the previous colours are not kept
    // either: the defaults replace them.
    if (!r.ok()) {
        RestoreColourDefaults(restoreSet);
        return kViewReadFailed;
    }
    return kViewOk;
}

// Only the 4800 colour bytes are replaced. A file that cannot be opened is reported as
// kViewWriteFailed here, whereas a partial WriteViewFile reports kViewCannotOpen.
ViewFileResult WriteViewColourSets(const std::string& path)
{
    FieldWriter w;
    for (ColourSet& set : StyleSet.colours)
        ColourSetFields(w, set);
    return WriteInPlace(path, kColourBlockOffset, w.bytes().data(), w.bytes().size(),
                        kViewWriteFailed);
}

// The block is 6 sets * 120 entries * 36 bytes = 25920 bytes, directly after the colours; the
// settings behind it keep their contents.
ViewFileResult WriteViewSymbolSets(const std::string& path)
{
    FieldWriter w;
    for (SymbolSet& set : StyleSet.symbols)
        SymbolSetFields(w, set);
    return WriteInPlace(path, kSymbolBlockOffset, w.bytes().data(), w.bytes().size(),
                        kViewWriteFailed);
}

// The snapshot carries no version word, so its layout is known only from StyleBlocks. The whole
// file is replaced at once.
StyleSnapshotResult WriteStyleSnapshot(const std::string& path)
{
    FieldWriter w;
    StyleBlocks(w);
    return WriteFileAtomically(path, w.bytes()) == kWriteOk ? kSnapshotOk : kSnapshotFailed;
}

StyleSnapshotResult ReadStyleSnapshot(const std::string& path)
{
    std::vector<uint8_t> bytes;
    bool longer = false;
    // A file that is too long is refused before a style is changed. A short one is noticed only
    // while reading, so the styles before its end have already been replaced when kSnapshotFailed
    // is returned.
    if (!ReadFileAtMost(path, kStyleSnapshotBytes, &bytes, &longer) || longer)
        return kSnapshotFailed;
    FieldReader r(bytes.data(), bytes.size());
    StyleBlocks(r);
    // This runs even after an incomplete read, since the entries loaded up to that point stay in
    // use.
    for (SymbolSet& set : StyleSet.symbols)
        ClampSymbolSet(set);
    return r.ok() ? kSnapshotOk : kSnapshotFailed;
}
