// plutodat.bin reader and writer.
#include "solarsys/pluto_data_file.h"

#include <vector>

#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/file_lookup.h"
#include "solarsys/solar_messages.h"

PlutoTable g_plutoTable{};
int32_t g_plutoTableLoaded = 0;

PlutoDataStatus WritePlutoDataFile(const std::string& path, const PlutoTable& table)
{
    ByteWriter w;
    for (const int32_t* column : {table.lonSin, table.lonCos, table.latSin, table.latCos,
                                  table.radSin, table.radCos})
        for (int n = 0; n < kPlutoTermCount; ++n)
            w.I32(column[n]);
    for (const int16_t* column : {table.i, table.j, table.k})
        for (int n = 0; n < kPlutoTermCount; ++n)
            w.I16(column[n]);
    return WriteFileAtomically(path, w.bytes()) == kWriteOk ? kPlutoDataOk : kPlutoDataWriteError;
}

PlutoDataStatus ReadPlutoDataFile(const std::string& path, PlutoTable* table)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, &bytes))
        return kPlutoDataCannotOpen;
    if (bytes.size() < static_cast<size_t>(kPlutoDataFileSize))
        return kPlutoDataReadError;
    PlutoTable read;
    ByteReader in(bytes);
    for (int32_t* column : {read.lonSin, read.lonCos, read.latSin, read.latCos, read.radSin,
                            read.radCos})
        for (int n = 0; n < kPlutoTermCount; ++n)
            if (!in.I32(&column[n]))
                return kPlutoDataReadError;
    for (int16_t* column : {read.i, read.j, read.k})
        for (int n = 0; n < kPlutoTermCount; ++n)
            if (!in.I16(&column[n]))
                return kPlutoDataReadError;
    *table = read;
    return kPlutoDataOk;
}

PlutoDataStatus LoadPlutoTable()
{
    if (g_plutoTableLoaded)
        return kPlutoDataOk;
    const std::string path = FindFileNoCase(".", kPlutoDataFileName);
    const PlutoDataStatus status =
        path.empty() ? kPlutoDataCannotOpen : ReadPlutoDataFile(path, &g_plutoTable);
    if (status != kPlutoDataOk) {
        const std::string text =
            std::string(status == kPlutoDataCannotOpen ? "Error opening file " : "Error reading file ") +
            kPlutoDataFileName;
        NoteSolarMessage(text.c_str());
        return status;
    }
    g_plutoTableLoaded = 1;
    return kPlutoDataOk;
}

void FreePlutoTable()
{
    g_plutoTable = PlutoTable{};
    g_plutoTableLoaded = 0;
}
