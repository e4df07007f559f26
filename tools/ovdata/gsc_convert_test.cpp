// The GSC region-table converter on a two-region fixture of FITS ASCII tables.
#include "gsc_convert.h"

#include <QDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/byte_io.h"
#include "stars/gsc_zone_file.h"

namespace {

std::string Card(const std::string& key, const std::string& value)
{
    char card[81];
    std::snprintf(card, sizeof card, "%-8s= %-70s", key.c_str(), value.c_str());
    return std::string(card, 80);
}

std::string Pad(std::string s, char fill = ' ')
{
    s.resize((s.size() + 2879) / 2880 * 2880, fill);
    return s;
}

// A region file: an empty primary HDU and an ASCII table of the given rows.
void WriteRegion(const std::string& path, const std::vector<std::string>& rows)
{
    std::string primary = Card("SIMPLE", "T") + Card("BITPIX", "8") + Card("NAXIS", "0") + Card("EXTEND", "T");
    primary += std::string("END") + std::string(77, ' ');
    struct Column {
        const char* name;
        int col;
        const char* form;
    };
    const Column columns[] = {{"GSC_ID", 1, "I5"},   {"RA_DEG", 6, "F9.5"}, {"DEC_DEG", 15, "F9.5"},
                              {"POS_ERR", 24, "F5.1"}, {"MAG", 29, "F6.2"},  {"MAG_ERR", 35, "F5.2"},
                              {"MAG_BAND", 40, "I3"}, {"CLASS", 43, "I2"}};
    std::string ext = Card("XTENSION", "'TABLE   '") + Card("BITPIX", "8") + Card("NAXIS", "2") +
                      Card("NAXIS1", "44") + Card("NAXIS2", std::to_string(rows.size())) + Card("PCOUNT", "0") +
                      Card("GCOUNT", "1") + Card("TFIELDS", "8");
    int i = 1;
    for (const Column& c : columns) {
        ext += Card("TTYPE" + std::to_string(i), std::string("'") + c.name + "'");
        ext += Card("TBCOL" + std::to_string(i), std::to_string(c.col));
        ext += Card("TFORM" + std::to_string(i), std::string("'") + c.form + "'");
        ++i;
    }
    ext += std::string("END") + std::string(77, ' ');
    std::string data;
    for (const std::string& r : rows)
        data += (r + std::string(44, ' ')).substr(0, 44);
    const std::string file = Pad(primary) + Pad(ext) + Pad(data);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
}

TEST(GscConvert, TwoRegionsIntoZoneFilesAndTheRegionTable)
{
    const std::string in = QDir::currentPath().toStdString() + "/gsc-in";
    const std::string out = QDir::currentPath().toStdString() + "/gsc-out";
    QDir(QString::fromStdString(in)).removeRecursively();
    QDir(QString::fromStdString(out)).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(in + "/N0000")));
    //                GSC_ID RA_DEG   DEC_DEG  POSER MAG   MERR BD C
    WriteRegion(in + "/N0000/0001.GSC", {"  123  0.50000  1.25000  0.3 12.34 0.40 01 0",
                                         "   17  0.70000  1.00000  0.2  9.87 0.20 08 3"});
    WriteRegion(in + "/0002.gsc", {"    5  1.00000 -1.00000  0.4 14.00 0.30 01 0"});
    std::string message;
    ASSERT_EQ(ConvertGscRegions(in, out, &message), kBuildOk) << message;

    std::vector<uint8_t> zone35;
    ASSERT_TRUE(ReadWholeFile(out + "/35.gsc", &zone35));
    ASSERT_EQ(zone35.size(), static_cast<size_t>(kGscIndexBytes + 2 * kGscRecordBytes));
    const GscZoneRecord first = DecodeGscZoneRecord(zone35.data() + kGscIndexBytes);
    EXPECT_EQ(first.identifier >> 18, 1u);
    EXPECT_EQ((first.identifier >> 4) & 0x3FFFu, 123u);
    EXPECT_EQ(first.identifier & 0xFu, 4u);
    EXPECT_EQ(first.position & 0x1FFu, 3u);
    EXPECT_NEAR(GscRaSeconds(first.position), 120.0, 0.02);
    EXPECT_NEAR(GscDecArcsec(35, first.decOffset), 4500, 1);
    EXPECT_EQ(first.magnitude, 123);
    EXPECT_EQ(first.classByte, 1 << 3);
    const GscZoneRecord second = DecodeGscZoneRecord(zone35.data() + kGscIndexBytes + kGscRecordBytes);
    EXPECT_EQ(second.classByte, 3 | (8 << 3));
    std::vector<uint8_t> zone36;
    ASSERT_TRUE(ReadWholeFile(out + "/36.gsc", &zone36));
    EXPECT_EQ(zone36.size(), static_cast<size_t>(kGscIndexBytes + kGscRecordBytes));
    std::vector<uint8_t> zone0;
    ASSERT_TRUE(ReadWholeFile(out + "/00.gsc", &zone0));
    EXPECT_EQ(zone0.size(), static_cast<size_t>(kGscIndexBytes)) << "every zone file is written";

    std::vector<uint8_t> reg;
    ASSERT_TRUE(ReadWholeFile(out + "/gscreg.bin", &reg));
    ASSERT_EQ(reg.size(), 16u);
    EXPECT_EQ(GetI16(reg.data()), 2) << "0.5 degrees = 2 minutes of time";
    EXPECT_EQ(GetI16(reg.data() + 2), 3) << "0.7 degrees = 2.8, up to 3";
    EXPECT_EQ(GetI16(reg.data() + 4), 60);
    EXPECT_EQ(GetI16(reg.data() + 6), 75);
    EXPECT_EQ(GetI16(reg.data() + 12), -60);

    // A magnitude too faint for the byte field refuses the conversion.
    WriteRegion(in + "/0002.gsc", {"    5  1.00000 -1.00000  0.4 26.00 0.30 01 0"});
    EXPECT_EQ(ConvertGscRegions(in, out, &message), kBuildSourceBad);
    EXPECT_NE(message.find("0002.gsc row 1: MAG"), std::string::npos) << message;
}

}  // namespace
