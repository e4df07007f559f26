// Generators of the plotted deep-sky list, the variable-star list and the
// observing-list file view.
#include "deepsky/object_list_generators.h"

#include <cstdio>
#include <string>

#include "deepsky/double_list.h"
#include "deepsky/dso_list_line.h"
#include "deepsky/dso_records.h"
#include "deepsky/dso_tables.h"
#include "deepsky/list_lines.h"
#include "deepsky/object_list_model.h"
#include "deepsky/zone_index.h"
#include "platform/file_lookup.h"
#include "platform/file_open.h"
#include "platform/line_reader.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "stars/star_lists.h"
#include "stars/variable_star_files.h"
#include "ui/ui_helpers.h"

namespace {

// Opens a zone-indexed star file of the star catalogue folder past its
// header; null when it is missing or its header is short.
std::FILE* OpenStarFile(const char* name)
{
    const std::string path = FindFileNoCase(g_starCatalogDir, name);
    if (path.empty())
        return nullptr;
    std::FILE* f = OpenFileForReading(path);
    CatalogueZoneIndex index;
    // The index is discarded here; reading it only proves that the header is whole. The file is
    // closed on failure, so a non-null result is the caller's to close.
    if (f != nullptr && ReadCatalogueZoneIndex(f, &index) != kZoneIndexOk) {
        std::fclose(f);
        return nullptr;
    }
    return f;
}

bool ReadRecordAt(std::FILE* f, int32_t recordNumber, int32_t recordBytes, uint8_t* out)
{
    // A negative number would place the offset inside or before the header.
    if (recordNumber < 0)
        return false;
    // Records follow the header without a gap: record 2 starts at kZoneIndexBytes + 2 *
    // recordBytes.
    const long offset = kZoneIndexBytes + static_cast<long>(recordNumber) * recordBytes;
    // A short read counts as failure, so callers do not decode a partly filled buffer.
    return std::fseek(f, offset, SEEK_SET) == 0 &&
           std::fread(out, 1, static_cast<size_t>(recordBytes), f) == static_cast<size_t>(recordBytes);
}

void BuildDoubleStarListFill(ObjectListFill& fill) { BuildDoubleStarList(fill); }

}  // namespace

void BuildPlottedDsoList(ObjectListFill& fill)
{
    const bool macShown = GlobalParams.showAnonymousCatalogue != 0;
    const bool auxShown = ViewParams.showAuxiliaryDsos != 0 && ViewParams.auxDsoFile[0] != '\0';
    // The cap keeps the index below kPlottedDsoCapacity even when the global count is larger.
    const int32_t count = std::min(g_plottedDsoCount, kPlottedDsoCapacity);
    DsoDetailRecord detail;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t identity = g_plottedDsos[i].identity;
        int32_t source = kSourcePrimary;
        // The auxiliary bit is tested first, so it wins if both bits are set; an identity with
        // neither bit is read as primary.
        if ((identity & kIdAuxiliary) != 0) {
            if (!auxShown)
                continue;
            source = kSourceAuxiliary;
        } else if ((identity & kIdMac) != 0) {
            if (!macShown)
                continue;
            source = kSourceMac;
        }
        // A zero result drops this object only; the loop goes on with the next one.
        if (ReadDsoRecord(static_cast<int32_t>(DsoRecordNumberOf(identity)), source, &detail) == 0)
            continue;
        // The formatter leaves its two lines in globals, so they must be appended before the next
        // object is formatted.
        FormatDsoListLine(detail);
        if (!AppendDsoObjectLines(fill, g_dsoListDesignationsLine, g_dsoListLine)) {
            // The number is the refused object's place in the plotted list.
            ShowMessageOk(ListRefusedMessage(i));
            return;
        }
    }
}

void BuildVariableStarList(ObjectListFill& fill)
{
    char line[kListLineBytes];
    // Appends one line and reports a refusal with the stars counted so far. Returning the result
    // lets title and heading be chained with &&, so the message appears once and nothing follows a
    // refused line.
    auto add = [&](const std::string& text) {
        if (AppendListLine(fill, text))
            return true;
        ShowMessageOk(ListRefusedMessage(fill.objectCount));
        return false;
    };
    // When this file cannot be opened, the list goes straight on to the NSV section.
    if (std::FILE* f = OpenStarFile(kGcvsFile)) {
        const int32_t count = std::min(g_gcvsStarCount, kGcvsStarListCapacity);
        bool ok = true;
        if (count > 0)
            ok = add(kGcvsListTitle) && add(kGcvsListHeading);
        for (int32_t i = 0; ok && i < count; ++i) {
            uint8_t bytes[kGcvsRecordBytes];
            // A failed read leaves ok true: it ends this section, but the NSV section still
            // follows. A refused line sets ok to false and ends the whole list.
            if (!ReadRecordAt(f, g_gcvsStarList[i].record, kGcvsRecordBytes, bytes))
                break;
            const GcvsRecord record = DecodeGcvsRecord(bytes);
            FormatVariableStarListBoxLine(line, record);
            if (!(ok = add(line)))
                break;
            // Counted only after the list took the line, so a refused star is neither in
            // objectCount nor in the observing form.
            ++fill.objectCount;
            // Reuses the buffer; the list box text was already copied into fill by add.
            FormatVariableStarListLine(record, line);
            fill.observingLines.push_back(line);
        }
        // Closed before ok is tested, so the early return does not leak the file.
        std::fclose(f);
        if (!ok)
            return;
    }
    std::FILE* f = OpenStarFile(kNsvFile);
    if (f == nullptr)
        return;
    const int32_t count = std::min(g_nsvStarCount, kNsvStarListCapacity);
    // With no stars ok starts false, which skips both the heading and the loop yet still reaches
    // the fclose below.
    bool ok = count > 0 && add(" ") && add(kNsvListTitle) && add(kNsvListHeading);
    for (int32_t i = 0; ok && i < count; ++i) {
        uint8_t bytes[kNsvRecordBytes];
        if (!ReadRecordAt(f, g_nsvStarList[i].record, kNsvRecordBytes, bytes))
            break;
        const NsvRecord record = DecodeNsvRecord(bytes);
        FormatNsvListBoxLine(line, record);
        if (!(ok = add(line)))
            break;
        ++fill.objectCount;
        FormatNsvListLine(record, line);
        fill.observingLines.push_back(line);
    }
    std::fclose(f);
}

bool ReadObservingListFile(const std::string& path, std::vector<std::string>* lines)
{
    return ReadTextFileLines(NormalizeStoredPath(path), lines);
}

bool FillObservingListBox(ObjectListFill& fill)
{
    // Set before the file is read, so it also holds when the read fails.
    fill.writesObservingForm = false;
    std::vector<std::string> fileLines;
    if (!ReadObservingListFile(ViewParams.observingListFile, &fileLines)) {
        ShowMessageOk(std::string("Error opening file ") + ViewParams.observingListFile + ".");
        return false;
    }
    std::vector<std::string> pieces;
    std::vector<int32_t> origin;
    SplitObservingListLines(fileLines, &pieces, &origin);
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (!AppendListLine(fill, pieces[i])) {
            ShowMessageOk("Buffer is full.  List is incomplete.");
            return false;
        }
        fill.fileLineOfListLine.push_back(origin[i]);
        ++fill.objectCount;
    }
    return true;
}

void RegisterObjectListGenerators()
{
    SetObjectListGenerator(kListPlottedDsos, BuildPlottedDsoList);
    SetObjectListGenerator(kListDoubleStars, BuildDoubleStarListFill);
    SetObjectListGenerator(kListVariableStars, BuildVariableStarList);
    // The generator type returns void, so the result is dropped; the user has already seen the
    // message for a failure.
    SetObjectListGenerator(kListObservingFile, [](ObjectListFill& fill) { (void)FillObservingListBox(fill); });
}
