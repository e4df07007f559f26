// The user data definition file: reader, writer and checks.
#include "deepsky/user_data_file.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <string>
#include <vector>

#include "deepsky/dso_hooks.h"
#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/file_open.h"
#include "platform/text_codec.h"
#include "settings/damaged_file.h"
#include "settings/stored_paths.h"

// Converts a definition between its struct and its fixed-size record, and reads and replaces the
// file that holds it. The encoder appends fields in file order while the decoder fetches them by
// offset, so a change to the layout must be made in both. Reading hands the bytes to the decoder,
// which fills a local definition and copies it out only after every check has passed. Writing
// checks the name, runs the same decoder over a file already there to decide whether it must be
// kept, and then replaces it atomically. A stricter decoder therefore also means more files set
// aside on writing.
const char* const kUserDataTypeNames[kUserDataTypeCount] = {
    "Galaxy",          "Cluster of Galaxies", "Globular Cluster", "Open Cluster",  "Cluster + Nebula",
    "Planetary Nebula", "Supernova Remnant",  "Knot in Galaxy",   "Bright Nebula", "Dark Nebula",
    "Asterism",        "Quasar",              "Radio Source",     "X-Ray Source",  "Unknown Type",
    "Non-Existent",    "Group Marker",        "Star",             "Double Star",   "Variable Star",
    "Susp. Variable Star"};

// Runs in step with the names above: dataTypeIndex 17, "Star", has style 24 and 18, "Double Star",
// has 27. The numbers have gaps, so a style cannot be worked out from the type.
const int32_t kUserDataTypeStyles[kUserDataTypeCount] = {0,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                                         13, 14, 15, 19, 20, 21, 24, 27, 28, 29};

const char* const kUserDataSizeUnitNames[3] = {"arc-min", "arc-sec", "degrees"};

namespace {

// Byte offsets of the record's fields.
enum Offset : size_t {
    // Each offset is the previous one plus that field's size: 560 + 62 = 622, then 622 + 88 = 710.
    // Numbers from 622 on are not aligned to 4 bytes, so they are read through GetI32 and GetF32
    // rather than by laying a struct over the bytes.
    kAtVersion = 0,
    kAtDataFilePath = 4,
    kAtDefinitionName = 264,
    kAtStyle = 528,
    kAtType = 532,
    kAtRecordCount = 536,
    kAtSizeUnits = 540,
    kAtEquinox = 544,
    kAtFirst = 548,
    kAtLast = 552,
    kAtEnabled = 556,
    kAtReserved = 560,
    kAtColumnStart = 622,
    kAtColumnLength = 710,
    kAtLabels = 798,
    kAtMultipliers = 1108,
};
constexpr size_t kReservedBytes = 62;
constexpr int32_t kMultiplierCount = 5;

// Tests the style by itself, not against the data type: type 0 with style 27 passes.
bool KnownStyle(int32_t style)
{
    if (style == kUdStyleA2Star)
        return true;
    for (int32_t s : kUserDataTypeStyles)
        if (s == style)
            return true;
    return false;
}

// Looks no further than the n bytes of the field, so a missing NUL is noticed without running into
// the next field.
bool Terminated(const uint8_t* p, size_t n) { return std::memchr(p, 0, n) != nullptr; }

// Maps 0 to 4 to the multipliers in their file order, which the encoder's list repeats. The
// pointer leads into *d, so the decoder stores through it. The index is not checked here.
float* Multiplier(UserDataDefinition* d, int32_t i)
{
    float* m[kMultiplierCount] = {&d->magMultiplier1, &d->magMultiplier2, &d->majorAxisMultiplier,
                                  &d->minorAxisMultiplier, &d->positionAngleMultiplier};
    return m[i];
}

}  // namespace

// A start of 0 is a real column, the first of the line, so absence needs -1.
void UserDataDefinition::ClearColumns()
{
    for (int32_t i = 0; i < kUserDataFieldCount; ++i) {
        columnStart[i] = -1;
        columnLength[i] = -1;
    }
}

// The index is tested before the arrays are touched. A length of 0 also counts as absent, so a
// freshly made definition, with all starts and lengths 0, has no fields.
bool UserDataDefinition::HasField(int32_t i) const
{
    return i >= 0 && i < kUserDataFieldCount && columnStart[i] >= 0 && columnLength[i] > 0;
}

std::vector<uint8_t> EncodeUserDataDefinition(const UserDataDefinition& d)
{
    // No offsets are written here: each field's place follows from the sizes of those before it. A
    // path or name block of any other length than its field would shift everything after it.
    ByteWriter w;
    w.I32(d.version);
    // The names are Windows-1252 text in the file, as in global.ovp.
    const std::vector<char> dataFile = StoredPathBytes(d.dataFilePath, kUserDataPathBytes);
    w.Bytes(dataFile.data(), dataFile.size());
    const std::vector<char> definitionFile = StoredPathBytes(d.definitionFileName, kUserDataNameBytes);
    w.Bytes(definitionFile.data(), definitionFile.size());
    w.I32(d.styleIndex);
    w.I32(d.dataTypeIndex);
    w.I32(d.recordCount);
    w.I32(d.sizeUnits);
    w.F32(d.equinox);
    w.I32(d.firstRecord);
    w.I32(d.lastRecord);
    w.I32(d.enabled);
    // These zeros put the first column start at byte 622.
    w.bytes().insert(w.bytes().end(), kReservedBytes, 0);
    for (int32_t start : d.columnStart)
        w.I32(start);
    for (int32_t length : d.columnLength)
        w.I32(length);
    for (const auto& label : d.fieldLabels)
        w.FixedText(label, kUserDataLabelBytes);
    for (float m : {d.magMultiplier1, d.magMultiplier2, d.majorAxisMultiplier, d.minorAxisMultiplier,
                    d.positionAngleMultiplier})
        w.F32(m);
    return w.bytes();
}

UserDataFileStatus DecodeUserDataDefinition(const uint8_t* b, size_t size, UserDataDefinition* out,
                                            std::string* problem)
{
    // Lets callers that need no reason pass a null problem.
    auto refuse = [problem](UserDataFileStatus status, std::string why) {
        if (problem != nullptr)
            *problem = std::move(why);
        return status;
    };
    // Must come first, because all reads below use fixed offsets up to byte 1127. Bytes beyond the
    // record are ignored.
    if (size < static_cast<size_t>(kUserDataDefinitionBytes))
        return refuse(kUddReadError, "the file is damaged: it is shorter than 1128 bytes");
    UserDataDefinition d;
    d.version = GetI32(b + kAtVersion);
    if (!Terminated(b + kAtDataFilePath, kUserDataPathBytes) ||
        !Terminated(b + kAtDefinitionName, kUserDataNameBytes))
        return refuse(kUddBadRecord, "the file is damaged: a file name has no end");
    std::memcpy(d.dataFilePath, b + kAtDataFilePath, kUserDataPathBytes);
    std::memcpy(d.definitionFileName, b + kAtDefinitionName, kUserDataNameBytes);
    // Backslashes and drive letters stay as stored: the opener reads them.
    ConvertStoredNameInPlace(d.dataFilePath, kUserDataPathBytes);
    ConvertStoredNameInPlace(d.definitionFileName, kUserDataNameBytes);
    d.styleIndex = GetI32(b + kAtStyle);
    d.dataTypeIndex = GetI32(b + kAtType);
    d.recordCount = GetI32(b + kAtRecordCount);
    d.sizeUnits = GetI32(b + kAtSizeUnits);
    d.equinox = GetF32(b + kAtEquinox);
    d.firstRecord = GetI32(b + kAtFirst);
    d.lastRecord = GetI32(b + kAtLast);
    d.enabled = GetI32(b + kAtEnabled);
    // Later lookups by type index rely on this range.
    if (d.dataTypeIndex < 0 || d.dataTypeIndex >= kUserDataTypeCount || !KnownStyle(d.styleIndex))
        return refuse(kUddBadRecord, "its data type is not one of the list");
    if (d.sizeUnits < kUdArcmin || d.sizeUnits > kUdDegrees)
        return refuse(kUddBadRecord, "its size unit is not one of the list");
    // Written as a negated range so that a NaN is refused too: each comparison with it is false.
    if (!(d.equinox >= kUserDataEquinoxMin && d.equinox <= kUserDataEquinoxMax)) {
        char text[96];
        // The longest text fits: the largest negative float prints as 42 characters, which makes
        // about 80 of the 96 with the words around it.
        std::snprintf(text, sizeof text, "its equinox (%.1f) is outside %.0f to %.0f",
                      std::isfinite(d.equinox) ? static_cast<double>(d.equinox) : 0.0,
                      static_cast<double>(kUserDataEquinoxMin), static_cast<double>(kUserDataEquinoxMax));
        return refuse(kUddBadRecord, std::isfinite(d.equinox) ? std::string(text)
                                                               : std::string("its equinox is not a number"));
    }
    if (d.firstRecord < -1 || d.lastRecord < -1)
        return refuse(kUddBadRecord, "its First or Last record is negative");
    for (int32_t i = 0; i < kUserDataFieldCount; ++i) {
        int32_t start = GetI32(b + kAtColumnStart + 4 * static_cast<size_t>(i));
        int32_t length = GetI32(b + kAtColumnLength + 4 * static_cast<size_t>(i));
        // A start of -1 decides alone; the length is forced to -1, so stale values cannot matter.
        if (start == -1) {
            length = -1;
        } else if (start < 0 || start >= kUserDataColumnLimit || length < 0 ||
                   length > kUserDataColumnLimit - start) {
            // Comparing length with the room left avoids adding two unchecked numbers. With start
            // 99990 a length of 10 passes and 11 is refused.
            return refuse(kUddBadRecord, "a column lies outside the line");
        }
        // Shortened rather than refused: a length of 40 becomes 25 and the start stays.
        if (i == kUdDesignation && length > kUserDataDesignationChars)
            length = kUserDataDesignationChars;
        d.columnStart[i] = start;
        d.columnLength[i] = length;
    }
    for (int32_t i = 0; i < kUserDataLabelCount; ++i) {
        const uint8_t* label = b + kAtLabels + static_cast<size_t>(i) * kUserDataLabelBytes;
        if (!Terminated(label, kUserDataLabelBytes))
            return refuse(kUddBadRecord, "the file is damaged: a label has no end");
        std::memcpy(d.fieldLabels[i], label, kUserDataLabelBytes);
    }
    for (int32_t i = 0; i < kMultiplierCount; ++i) {
        const float m = GetF32(b + kAtMultipliers + 4 * static_cast<size_t>(i));
        // Only NaN and infinity are refused. Zero and negative values pass, since they stand for
        // no multiplier.
        if (!std::isfinite(m))
            return refuse(kUddBadRecord, "a multiplier is not a number");
        *Multiplier(&d, i) = m;
    }
    // loadedFrom is not in the record, so the caller's value is carried over before the whole
    // struct is replaced.
    d.loadedFrom = out->loadedFrom;
    *out = d;
    return kUddOk;
}

UserDataFileStatus ReadUserDataDefinitionFile(const std::string& path, UserDataDefinition* d,
                                              std::string* problem)
{
    std::FILE* f = OpenFileForReading(path);
    if (f == nullptr)
        return kUddCannotOpen;
    uint8_t bytes[kUserDataDefinitionBytes];
    // A short file or a failed read simply gives fewer bytes, which the decoder reports as
    // kUddReadError. Only the first 1128 bytes of a longer file are read.
    const size_t got = std::fread(bytes, 1, sizeof bytes, f);
    std::fclose(f);
    return DecodeUserDataDefinition(bytes, got, d, problem);
}

namespace {

// Copies a definition file this program cannot read to name + ".bad" (or
// the next free kept-copy name, so an older copy stays) before it is written
// over, so the user's own file is never lost. False when the copy could not
// be made (the caller then writes nothing).
bool KeepUnreadableDefinition(const std::string& name)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(name, &bytes))
        return access(name.c_str(), F_OK) != 0;   // true only when nothing is there to keep
    UserDataDefinition d;
    // A file the decoder accepts needs no copy and may be replaced.
    if (DecodeUserDataDefinition(bytes.data(), bytes.size(), &d) == kUddOk)
        return true;
    const std::string kept = FreeKeptCopyPath(name);
    // The copy must be complete before the caller writes; with no free name or a failed copy the
    // original stays untouched.
    if (kept.empty() || WriteFileAtomically(kept, bytes) != kWriteOk)
        return false;
    // Said when it is done: the scan that found the file only named it.
    if (g_dsoHooks.showMessage != nullptr) {
        const std::string text = "User data definition file " + PathToCp1252Text(name) +
                                 " could not be used; before it is written over it was kept as " +
                                 PathToCp1252Text(kept) + ".";
        g_dsoHooks.showMessage(text.c_str());
    }
    return true;
}

}  // namespace

// Refusing both separators keeps the relative name inside the current folder.
bool IsPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

UserDataFileStatus WriteUserDataDefinitionFile(const std::string& name, const UserDataDefinition& d)
{
    if (!IsPlainFileName(name))
        return kUddBadName;
    // Runs before the write, while the old contents are still there to copy.
    if (!KeepUnreadableDefinition(name))
        return kUddWriteError;
    // Failure to create the file is reported as kUddCannotOpen; other failures become
    // kUddWriteError.
    switch (WriteFileAtomically(name, EncodeUserDataDefinition(d))) {
    case kWriteOk:
        return kUddOk;
    case kWriteCannotCreate:
        return kUddCannotOpen;
    default:
        return kUddWriteError;
    }
}

std::string DefinitionNameForDataFile(const std::string& dataFilePath)
{
    // The colon is included for paths such as C:stars.txt, which have a drive but no slash.
    const size_t slash = dataFilePath.find_last_of("/\\:");
    std::string base = slash == std::string::npos ? dataFilePath : dataFilePath.substr(slash + 1);
    const size_t dot = base.find_last_of('.');
    // Only the last extension goes: my.list.txt gives my.list.UDD. A leading dot is not taken for
    // an extension, so .cat gives .cat.UDD. Data files of the same base name in different folders
    // get the same definition name.
    if (dot != std::string::npos && dot > 0)
        base.resize(dot);
    return base + ".UDD";
}
