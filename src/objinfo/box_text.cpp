/*
 * Carries a data box's lines between memory and its file, and adds the lines that fixed-position
 * boxes share. A caller collects lines in a BoxText, in the order they are to be read, and
 * WriteBoxTextFile joins them into one byte buffer before a single atomic write. AddHorizonLines
 * and AddRaDecLines append to the same BoxText, so the place of their calls decides where their
 * lines stand.
 */
#include "objinfo/box_text.h"

#include <cstdarg>
#include <cstdio>

#include "chart/coord_format.h"
#include "chart/coord_utils.h"
#include "platform/atomic_file.h"
#include "platform/line_reader.h"
#include "platform/text_format.h"
#include "settings/view_params.h"

void BoxText::AddF(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    lines_.push_back(FormatTextV(format, args));
    va_end(args);
}

int32_t WriteBoxTextFile(const char* name, const BoxText& text)
{
    std::vector<uint8_t> bytes;
    for (const std::string& line : text.lines()) {
        bytes.insert(bytes.end(), line.begin(), line.end());
        bytes.push_back('\r');
        bytes.push_back('\n');
    }
    // The box files are rewritten at every click: no need to wait for the disk.
    if (WriteFileAtomically(name, bytes, kScratch) != kWriteOk)
        return 0;
    // An empty box also returns 0, the same as a failed write.
    return text.count();
}

bool ReadBoxTextFile(const char* name, std::vector<std::string>* lines)
{
    return ReadTextFileLines(name, lines);
}

void AddHorizonLines(BoxText* text, float ra, int32_t dec)
{
    float azimuth = 0.0f;
    float altitude = 0.0f;
    SkyToHorizontal(ra, dec, -1.0, &azimuth, &altitude);
    text->AddF("Alt: %.1f\xB0, Az: %.1f\xB0", altitude, azimuth);
    // The hours start at -1, and a negative hour afterwards means that no time was given, so that
    // line shows dashes.
    int riseH = -1, riseM = -1, setH = -1, setM = -1, transitH = -1, transitM = -1;
    ComputeRiseTransitSet(-1, 0, 0, ra, dec, -0.5667, &riseH, &riseM, &setH, &setM, &transitH, &transitM);
    if (transitH < 0)
        text->Add("Transit: ---");
    else
        text->AddF("Transit: %02d:%02d", transitH, transitM);
    if (riseH < 0)
        text->Add("Rise: ---");
    else
        text->AddF("Rise: %02d:%02d", riseH, riseM);
    if (setH < 0)
        text->Add("Set: ---");
    else
        text->AddF("Set: %02d:%02d", setH, setM);
}

void AddRaDecLines(BoxText* text, int32_t ra, int32_t dec, const int places[6])
{
    char raText[kCoordTextBytes];
    char decText[kCoordTextBytes];
    FormatRaDecText(ra, dec, raText, decText, ViewParams.coordinateFormat, ViewParams.decFormat,
                    places[0], places[1], places[2], places[3], places[4], places[5],
                    kDegreeMarkWindows, 1);
    text->AddF("RA: %s", raText);
    text->AddF("Dec: %s", decText);
}
