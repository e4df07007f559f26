#include "fits_table.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/atomic_file.h"

namespace {

// A table whose header claims more rows than the file holds is refused
// before anything is allocated for it; one inside the file is read.
TEST(FitsTable, TableDataMustLieInsideTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("table.fits").toStdString();
    ASSERT_EQ(WriteFileAtomically(path, std::vector<uint8_t>(100, 7)), kWriteOk);
    struct Row {
        int64_t offset, rowBytes, rows;
        bool ok;
    };
    const Row rows[] = {
        {20, 8, 10, true},                                             // 80 bytes from 20: the file's end
        {20, 8, 11, false},                                            // one row past the end
        {0, int64_t{1} << 40, int64_t{1} << 20, false},                // a product past 2^60
        {0, 1, std::numeric_limits<int64_t>::max(), false},
        {200, 0, 0, false},                                            // offset past the end
    };
    for (const Row& r : rows) {
        std::vector<uint8_t> bytes;
        EXPECT_EQ(ReadFitsTableData(path, FitsTable{"X", r.offset, r.rowBytes, r.rows}, &bytes), r.ok)
            << r.offset << " " << r.rowBytes << " " << r.rows;
        if (r.ok) {
            EXPECT_EQ(bytes.size(), static_cast<size_t>(r.rowBytes * r.rows));
        }
    }
}

}  // namespace
