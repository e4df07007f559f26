// The small start-up and settings files beside the program: the data
// directories (dirs.txt) and the data-file check, the database utility's list
// filter (dbinit.ovp), the floating-window placements (datawins.ovp), the CCD
// frame list read at start-up (ccd.lis) and the tidy-up of comet.txt. The
// comet and asteroid tracks (astcom.trk) are the solar system's
// (solarsys/minor_body_tracks.h), read at start-up through g_initHooks.
//
// dbinit.ovp, 588 bytes: int32 version 500000; int32
// g_dsoListMagMin, g_dsoListMagMax; float32 g_dsoListSizeMin, g_dsoListSizeMax;
// int32 g_dsoFilterRaMin, g_dsoFilterRaMax, g_dsoListDecMin, g_dsoListDecMax;
// int16 g_dsoListIncludeUnknownMag, g_dsoListIncludeUnknownSize, g_dsoFilterIgnore[6];
// int16 g_dsoListTypeOn[21] @52; int16 g_dsoListCatalogueOn[157] @94;
// uint32 g_dsoGroupListMask @408; int16 g_dsoConstFilter[88] @412.
//
// datawins.ovp, 324 bytes: int32 version 500000; int32 star legend x, y, deep-sky
// legend x, y, rotation window x, y, height, width; 8 x (int32 x, y, enabled)
// of the data boxes @36; 48 reserved int32 -1 @132.
//
// ccd.lis: its layout, reader and writer are in ccd_list_file.h; the
// start-up loads the selected frame from it.
//
// Every whole-file rewrite goes through a temporary file renamed over the
// target. Text lines are read with LF or CRLF and written with CRLF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Control numbers of the Directory Paths dialog that the data routines hand
// back to point at the field at fault (3600: the deep-sky database).
inline constexpr int kFocusDsoData = 3600;
inline constexpr int kFocusGscDir = 3601;
inline constexpr int kFocusStarDir = 3602;
inline constexpr int kFocusThumbnails = 3603;
inline constexpr int32_t kCmdAutoThumbnails = 33209;

// dirs.txt holds one path a line as the file system's bytes (UTF-8 names on
// this system): it is the program's own file and its lines are paths, so a
// name in any script is kept as it is. A line that is not UTF-8 was written
// as Windows-1252 text (on Windows, or by earlier versions) and is read as
// that (platform/text_codec.h PathFromStoredText).
//
// 1 all three lines read; 0 dirs.txt missing (focusControl unchanged, no
// message: the first start) or damaged: a line missing (that setting takes
// its missing-line value, the later ones keep theirs) or one that cannot be
// a path (too long, a control character; that setting takes its
// missing-line value). A damaged file is named once in a message saying
// which lines were wrong, and focusControl (3601-3603) points at the first.
// The GSC line's missing-line value is "": no GSC folder. Only CR and LF are
// stripped from a line; paths are converted (stored_paths.h). Line 1 or 2
// without its line end (the file cut inside it) is cut short: damaged.
// When all three lines read well but the star data folder cannot be opened
// (missing, not a folder, not readable), "The star data folder <name> cannot
// be opened: ..." is said (result 1).
// A dirs.txt that is there but cannot be read (or is no regular file) is
// named once and left alone: the paths before reading serve the run (1).
[[nodiscard]] int ReadDataDirs(int* focusControl);
// Writes the three directories, one per line, as their bytes. 1 written, 0
// failed or refused (a dirs.txt that is there but cannot be read).
[[nodiscard]] int WriteDataDirs();

// Sets the presence flags, asks the questions of the check (message boxes)
// and returns 1 when the program may go on, 0 when the directories should be
// corrected (focusControl says which). A directory counts as usable when its
// folder exists and is readable; a relative one lies in the program folder.
// An empty GSC directory names no GSC folder and is not asked about.
[[nodiscard]] int CheckDataFiles(int* focusControl);

// Sets g_thumbnailsValid and g_thumbnails1000 from the header of the
// thumbnails file g_thumbnailsPath (int16 500/500 or 1000/1000 at offset 2).
void CheckThumbnails();

// dbinit.ovp: the Database Utility's list filters, 588 bytes (int32 version,
// then the filter fields). A file of another length or version, or with a
// value no filter dialog gives (a bright magnitude limit outside 0-250
// tenths or a faint one outside 1-250, a lower size limit not finite or
// outside 0-10000 or an upper one outside 0.1-10000, RA outside 0-8640000,
// Dec outside +-3240000, a flag not 0 or 1, one of the two words after the
// Ignore flags not 0, a group mask of no group or beyond six), is damaged:
// nothing of it is loaded, and at start-up it is kept beside as
// dbinit.ovp.bad (settings/damaged_file.h) and the defaults are written. At
// most 589 bytes are read.
enum DbInitResult : int {
    kDbInitOk = 0,
    kDbInitShort = 1,       // damaged: nothing loaded (read) / write failed (write)
    kDbInitMissing = 2,     // missing / cannot be created
    kDbInitUnreadable = 3,  // there but cannot be read: named once, never written over
};
[[nodiscard]] DbInitResult ReadDbInit();
[[nodiscard]] DbInitResult WriteDbInitDefaults();

// 1 read (then fitted to UiMetrics' screen); 0 missing, wrong version, short
// or longer than 324 bytes, or there but unreadable (then named once).
[[nodiscard]] int ReadDataWindowLayout();
// 1 written, 0 failed or refused (a datawins.ovp that cannot be read).
[[nodiscard]] int WriteDataWindowLayout();

// Loads the selected frame of ccd.lis into the CCD settings; a missing or bad
// file is replaced by the default list, whose frame 0 then is in force. One
// that is there but cannot be read is named once and left as it is
// (WriteCcdList refuses it); the default list serves the run.
void ReadCcdListAtStartup();
void WriteDefaultCcdList();

enum CometTidyResult : int {
    kCometTidyDone = 0,
    kCometTidyNoFile = 1,
    kCometTidyUnreadable = 2,   // there but not a regular file that can be read: left as it is, named once
                                // (TellWhenSettingsFileUnreadable, settings/damaged_file.h)
    kCometTidyFailed = -1,      // the tidied file could not be written or put in place: user told
};
inline constexpr char kCometTidyFile[] = "comet.txt";
// The longest line the tidy-up keeps; the rest of a longer one is cut off.
inline constexpr size_t kCometTidyMaxLineBytes = 1024;
// Keeps the lines of comet.txt longer than 117 characters (line end counted
// as one). A file of such lines only is left untouched; otherwise the
// tidied file is written to a temporary file beside it (taking comet.txt's
// permissions), then the old file is kept as comet.txt.bad
// (KeepDamagedFile) and the tidied one renamed into its place, and the user
// told how many lines went or were cut. When a step fails, comet.txt is
// left as it was (the old file renamed back when the last step fails; only
// if that rename fails too does it stay under its kept name) and the user
// is told which.
CometTidyResult TidyCometFile();
