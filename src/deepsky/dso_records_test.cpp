// Deep-sky record layouts: every record kind through its writer and reader,
// the identity and designation words, and the type table.
#include "deepsky/dso_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "deepsky/dso_files.h"
#include "platform/byte_io.h"
#include "testsupport/globals_reset.h"

namespace {

class DsoRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalsForTest(); }
};

DsoRecord SampleHead()
{
    DsoRecord r;
    r.ra = 256470;            // 0h42m44.70s
    r.dec = 1487880;          // +41 16' 28.0"
    r.typeByte = MakeTypeByte(kDsoGalaxy, kTypeSizeArcsec | kTypeRc3Size);
    r.magnitude = 34;
    r.majorAxis = 65535;
    r.minorAxis = 1234;
    r.positionAngle = 35;
    r.flags = 0xFE;
    r.identity = 0xFFFFC3F7u;
    r.designation = EncodeDesignationText("NGC 224");
    return r;
}

void ExpectSameHead(const DsoRecord& a, const DsoRecord& b)
{
    EXPECT_EQ(a.ra, b.ra);
    EXPECT_EQ(a.dec, b.dec);
    EXPECT_EQ(a.typeByte, b.typeByte);
    EXPECT_EQ(a.magnitude, b.magnitude);
    EXPECT_EQ(a.majorAxis, b.majorAxis);
    EXPECT_EQ(a.minorAxis, b.minorAxis);
    EXPECT_EQ(a.positionAngle, b.positionAngle);
    EXPECT_EQ(a.flags, b.flags);
    EXPECT_EQ(a.identity, b.identity);
}

TEST_F(DsoRecordsTest, PrimaryRecordRoundTripAndFieldOffsets)
{
    DsoFileRecord r;
    r.base = SampleHead();
    r.designationWord = MakeDesignationWord(0, 3, kBandB, 1000);
    std::snprintf(r.classText, sizeof r.classText, "SA(s)b");
    r.detailA = -123;
    r.detailB = 200;
    r.detailC = 0x22;
    r.dataSource = 0x49;
    r.bMinusV = -9999;
    r.carried = 0x7A5B;
    r.radialVelocity = -300;
    uint8_t bytes[kDsoFileRecordSize];
    EncodeDsoFileRecord(r, bytes);
    // Offsets of the layout table.
    EXPECT_EQ(GetI32(bytes + 4), 1487880);
    EXPECT_EQ(bytes[20], 105);
    EXPECT_EQ(GetU32(bytes + 27), r.designationWord);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes + 31), 15), "SA(s)b         ");
    EXPECT_EQ(GetI16(bytes + 53), 0x7A5B);
    EXPECT_EQ(GetI32(bytes + 55), -300);

    DsoFileRecord back;
    DecodeDsoFileRecord(bytes, &back);
    ExpectSameHead(back.base, r.base);
    EXPECT_TRUE(back.base.designation == r.base.designation);
    EXPECT_EQ(back.designationWord, r.designationWord);
    EXPECT_EQ(ConstellationOfWord(back.designationWord), 0);
    EXPECT_EQ(DesignationCountOfWord(back.designationWord), 3);
    EXPECT_EQ(MagnitudeBandOfWord(back.designationWord), kBandB);
    EXPECT_EQ(AlternateIndexOfWord(back.designationWord), 1000u);
    EXPECT_EQ(back.detailA, -123);
    EXPECT_EQ(back.detailB, 200);
    EXPECT_EQ(back.detailC, 0x22);
    EXPECT_EQ(back.dataSource, 0x49);
    EXPECT_EQ(back.bMinusV, -9999);
    EXPECT_EQ(back.carried, 0x7A5B);
    EXPECT_EQ(back.radialVelocity, -300);
}

TEST_F(DsoRecordsTest, MacAndAuxiliaryRecordsRoundTrip)
{
    MacFileRecord m;
    m.base = SampleHead();
    m.base.designation = EncodeDesignationText("MAC 1234-5678");
    m.carried = -2;
    std::snprintf(m.classText, sizeof m.classText, "E3");
    m.dataSource = 0x18;
    m.constellation = 87;
    uint8_t mb[kMacFileRecordSize];
    EncodeMacFileRecord(m, mb);
    EXPECT_EQ(mb[22], kCatMac);
    EXPECT_EQ(mb[45], 87);
    MacFileRecord mback;
    DecodeMacFileRecord(mb, &mback);
    ExpectSameHead(mback.base, m.base);
    EXPECT_TRUE(mback.base.designation == m.base.designation);
    EXPECT_EQ(mback.carried, -2);
    EXPECT_EQ(mback.dataSource, 0x18);
    EXPECT_EQ(mback.constellation, 87);

    AuxDsoFileRecord a;
    a.base = SampleHead();
    std::snprintf(a.designations[0], sizeof a.designations[0], "My Object 1");
    std::snprintf(a.designations[2], sizeof a.designations[2], "%s", "ABCDEFGHIJKLMNOPQRSTU");
    a.designationWord = MakeDesignationWord(30, 3, 0, 0);
    a.radialVelocity = 12345;
    a.carried = 77;
    uint8_t ab[kAuxFileRecordSize];
    EncodeAuxDsoFileRecord(a, ab);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(ab + 20), 21), "My Object 1          ");
    EXPECT_EQ(GetU32(ab + 83), a.designationWord);
    AuxDsoFileRecord aback;
    DecodeAuxDsoFileRecord(ab, &aback);
    ExpectSameHead(aback.base, a.base);
    EXPECT_STREQ(aback.designations[2], "ABCDEFGHIJKLMNOPQRSTU");
    EXPECT_EQ(aback.radialVelocity, 12345);
    EXPECT_EQ(aback.carried, 77);
}

TEST_F(DsoRecordsTest, DisplayClassesAboveEightReadAsEight)
{
    for (int32_t c = 0; c <= 15; ++c)
        EXPECT_EQ(DsoDisplayClassOf(WithDisplayClass(0xFFFFFFFFu, c)), c > 8 ? 8 : c) << c;
    const uint32_t id = WithRecordNumber(WithDisplayClass(kIdOutline, 5), 262143);
    EXPECT_EQ(DsoRecordNumberOf(id), 262143u);
    EXPECT_EQ(DsoDisplayClassOf(id), 5);
    EXPECT_NE(id & kIdOutline, 0u);
}

TEST_F(DsoRecordsTest, TypeTable)
{
    struct Row {
        int32_t type;
        uint8_t detailC;
        uint8_t flags;
        const char* name;
        int32_t element;
    } rows[] = {
        {kDsoGalaxy, 0, 0, "Galaxy", 0},
        {kDsoBrightNebula, 0, 0, "Bright Nebula", 22},
        {kDsoBrightNebula, 0, kFlagsReflection, "Bright Nebula", 23},
        {kDsoQuasar, 0x22, 0, "BL Lac", 13},   // detail C bit 1
        {kDsoQuasar, 0x01, 0, "Quasar", 13},
        {kDsoGroupMarker, 0, 0, "Galaxy Group", 21},
        {22, 0, 0, "?????", -1},
        {31, 0, 0, "?????", -1},
    };
    for (const Row& r : rows) {
        EXPECT_STREQ(DsoTypeName(r.type, r.detailC), r.name) << r.type;
        EXPECT_EQ(DsoTypeStyleElement(r.type, r.flags), r.element) << r.type;
    }
}

TEST_F(DsoRecordsTest, WritersRefuseRecordsOutOfZoneOrder)
{
    std::vector<DsoFileRecord> records(2);
    records[0].base.dec = -100000;   // zone 12
    records[1].base.dec = 100000;    // zone 6: must come first
    EXPECT_EQ(WriteDsoDataFile(kDsoDataFileName, records), kDsoFileBadOrder);
    std::swap(records[0], records[1]);
    records[0].base.identity = WithRecordNumber(kIdOutline, 77);   // overwritten by the writer
    ASSERT_EQ(WriteDsoDataFile(kDsoDataFileName, records), kDsoFileOk);
    CatalogueZoneIndex index;
    std::vector<DsoFileRecord> back;
    ASSERT_EQ(ReadDsoDataFile(kDsoDataFileName, &index, &back), kDsoFileOk);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(DsoRecordNumberOf(back[0].base.identity), 0u);
    EXPECT_EQ(back[0].base.identity & kIdOutline, kIdOutline);
    EXPECT_EQ(DsoRecordNumberOf(back[1].base.identity), 1u);
}

TEST_F(DsoRecordsTest, IndexFileGroupsByCatalogue)
{
    const std::vector<DsoIndexEntry> entries = {
        {5, EncodeDesignationText("NGC 1")}, {6, EncodeDesignationText("M 1")},
        {7, EncodeDesignationText("NGC 2")}, {8, EncodeDesignationText("GYUL 1")},  // 191
    };
    ASSERT_EQ(WriteDsoIndexFile(kDsoIndexFileName, entries), kDsoFileOk);
    std::vector<DsoIndexEntry> back;
    ASSERT_EQ(ReadDsoIndexFile(kDsoIndexFileName, &back), kDsoFileOk);
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back[0].recordNumber, 6);   // catalogue 101 before 105
    EXPECT_EQ(back[1].recordNumber, 5);
    EXPECT_EQ(back[2].recordNumber, 7);
    EXPECT_EQ(back[3].designation.catalogue(), 191);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(kDsoIndexFileName, &bytes));
    EXPECT_EQ(GetI32(bytes.data() + 101 * 4), 800);
    EXPECT_EQ(GetI32(bytes.data() + 105 * 4), 811);
    EXPECT_EQ(GetI32(bytes.data() + 106 * 4), 833);   // empty group: the next entry
}

}  // namespace
