#include "stars/hipparcos_data_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>

#include "chart/coord_format.h"
#include "platform/byte_io.h"
#include "platform/file_lookup.h"
#include "platform/modal_dialogs.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "stars/hipparcos_files.h"
#include "stars/star_pos_files.h"

namespace {

// A numeric field: (field - offset) / divisor in the format, empty when all
// its bits are set; divisor 0 shows the field itself, skipped when 0 unless
// always is set.
struct NumericRow {
    int32_t id;
    HipDataField field;
    int32_t offset;
    double divisor;
    const char* format;
    bool always;
};

constexpr NumericRow kNumericRows[] = {
    {3518, {8, 32, 0, 11}, 0, 1000, "%.3f", false},      // BT Mag err
    {3540, {8, 32, 11, 21}, 581300, 100, "%.2f", false}, // PM Dec
    {3539, {12, 32, 0, 21}, 441079, 100, "%.2f", false}, // PM RA
    {3515, {12, 32, 21, 11}, 144, 100, "%.2f", false},   // V Mag
    {3517, {16, 32, 0, 14}, 417, 1000, "%.3f", false},   // BT Mag
    {3530, {16, 32, 14, 18}, 10876, 10000, "%.4f", false},
    {3557, {20, 32, 0, 15}, 0, 1000, "%.3f", false},     // Sep
    {3537, {20, 32, 15, 17}, 5495, 100, "%.2f", false},  // Parallax
    {3510, {24, 32, 0, 15}, 0, 100, "%.2f", false},      // RA err
    {3544, {24, 32, 15, 17}, 0, 100, "%.2f", false},     // Period
    {3511, {32, 16, 1, 15}, 0, 100, "%.2f", false},      // Dec err
    {3531, {34, 16, 1, 15}, 0, 10000, "%.4f", false},    // Hp Mag err
    {3538, {36, 16, 2, 14}, 0, 100, "%.2f", false},      // Parallax err
    {3542, {38, 16, 2, 14}, 0, 100, "%.2f", false},      // PM Dec err
    {3525, {40, 16, 2, 14}, 490, 1000, "%.3f", false},   // V - I
    {3520, {42, 16, 2, 14}, 608, 1000, "%.3f", false},   // VT Mag
    {3551, {44, 16, 0, 3}, 0, 0, "%d", false},           // N comp
    {3522, {44, 16, 3, 13}, 400, 1000, "%.3f", false},   // B - V
    {3550, {46, 16, 0, 3}, 0, 0, "%d", false},           // N sys
    {3514, {48, 16, 4, 12}, 441, 100, "%.2f", false},    // N astrom
    {3532, {50, 16, 4, 12}, 0, 1000, "%.3f", false},     // Hp Scatter
    {3526, {52, 16, 4, 12}, 0, 1000, "%.3f", false},     // V - I err
    {3535, {54, 16, 5, 11}, 117, 100, "%.2f", false},    // Hp Max
    {3513, {56, 16, 0, 6}, 0, 0, "%d", true},            // % Rejected
    {3523, {56, 16, 6, 10}, 0, 1000, "%.3f", false},     // B - V err
    {3559, {58, 16, 7, 9}, 0, 100, "%.2f", false},       // Hp Diff
    {3556, {60, 16, 7, 9}, 0, 0, "%d", true},            // P.A.
    {3543, {62, 16, 0, 2}, 0, 0, "%d", false},           // Var Flag
    {3536, {62, 16, 5, 11}, 98, 100, "%.2f", false},     // Hp Min
    {3558, {64, 32, 0, 8}, 0, 1000, "%.3f", false},      // Sep err
    {3533, {64, 32, 8, 9}, 0, 0, "%d", true},            // Hp Obs
    {3541, {64, 32, 17, 15}, 0, 100, "%.2f", false},     // PM RA err
    {3521, {69, 32, 2, 10}, 0, 1000, "%.3f", false},     // VT Mag err
    {3528, {69, 32, 12, 10}, 52, 100, "%.2f", false},    // V - I proc
    {3560, {69, 32, 22, 10}, 0, 100, "%.2f", false},     // Hp Diff err
};

struct CodeRow {
    int32_t id;
    HipDataField field;
    const char* const* table;
    int32_t count;
};

#define TABLE(name, ...) const char* const name[] = {__VA_ARGS__}
TABLE(kLightCurve, " ", "A", "B", "C");
TABLE(kVMagSrc, " ", "G", "H", "T");
TABLE(kComb, " ", "*");
TABLE(kSurvey, " ", "S");
TABLE(kBvSrc, " ", "G", "T");
TABLE(kChart, " ", "D", "G");
TABLE(kCcdmFlag, " ", "H", "I", "M");
TABLE(kVarTable, " ", "1", "2");
TABLE(kNotes, " ", "D", "G", "P", "W", "X", "Y", "Z");
TABLE(kHpRef, " ", "A", "B", "C", "D", "S", "E", "*", "-");
TABLE(kSpectSrc, " ", "1", "2", "3", "4", "G", "K", "S", "X");
TABLE(kViSrc, " ", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T");
TABLE(kQual, " ", "A", "B", "C", "D", "S");
TABLE(kBtRef, " ", "A", "B", "C", "D", "E", "S", "*", "-");
TABLE(kAstromSrc, " ", "F", "I", "L", "P", "S");
TABLE(kAstromRef, " ", "A", "B", "C", "D", "E", "G", "S", "*", "+");
TABLE(kVarType, " ", "C", "D", "M", "P", "R", "U");
TABLE(kMultFlag, " ", "C", "G", "O", "V", "X");
TABLE(kCompId, "  ", "AB", "AC", "AD", "AE", "AF", "AG", "AK", "AP", "AS", "BA", "BC", "BD", "CA", "CB", "CD", "CR",
      "DC", "DE", "EN", "GH", "PA");
TABLE(kProxy, " ", "H", "T");
#undef TABLE

#define ROW(id, unit, bits, first, width, table) \
    {id, {unit, bits, first, width}, table, static_cast<int32_t>(sizeof table / sizeof table[0])}
const CodeRow kCodeRows[] = {
    ROW(3547, 0, 32, 0, 2, kLightCurve), ROW(3516, 0, 32, 2, 2, kVMagSrc), ROW(3529, 32, 16, 0, 1, kComb),
    ROW(3563, 34, 16, 0, 1, kSurvey),    ROW(3524, 36, 16, 0, 2, kBvSrc),  ROW(3564, 38, 16, 0, 2, kChart),
    ROW(3549, 40, 16, 0, 2, kCcdmFlag),  ROW(3546, 42, 16, 0, 2, kVarTable), ROW(3565, 48, 16, 0, 4, kNotes),
    ROW(3534, 50, 16, 0, 4, kHpRef),     ROW(3562, 52, 16, 0, 4, kSpectSrc), ROW(3527, 54, 16, 0, 5, kViSrc),
    ROW(3554, 58, 16, 0, 3, kQual),      ROW(3519, 58, 16, 3, 4, kBtRef),  ROW(3553, 60, 16, 0, 3, kAstromSrc),
    ROW(3512, 60, 16, 3, 4, kAstromRef), ROW(3545, 62, 16, 2, 3, kVarType), ROW(3552, 68, 8, 0, 3, kMultFlag),
    ROW(3555, 68, 8, 3, 5, kCompId),     ROW(3507, 69, 32, 0, 2, kProxy),
};
#undef ROW

struct Label {
    int32_t id;
    const char* text;
};
const Label kLabels[] = {
    {3500, "Hip ID"}, {3501, "PPM ID"}, {3502, "SAO ID"}, {3503, "HD ID"}, {3508, "RA"}, {3509, "Dec"},
    {3505, "Spect"}, {3507, "Proxy"}, {3510, "RA err"}, {3511, "Dec err"}, {3512, "Astrom Ref"},
    {3513, "% Rejected"}, {3514, "N astrom"}, {3515, "V Mag"}, {3516, "V Mag Src"}, {3517, "BT  Mag"},
    {3518, "BT Mag err"}, {3519, "BT Ref"}, {3520, "VT Mag"}, {3521, "VT Mag err"}, {3522, "B - V"},
    {3523, "B - V err"}, {3524, "B - V Src"}, {3525, "V - I"}, {3526, "V - I  err"}, {3527, "V - I  Src"},
    {3528, "V - I  proc"}, {3529, "Comb "}, {3530, "Hp Mag"}, {3531, "Hp Mag err"}, {3532, "Hp Scatter"},
    {3533, "Hp Obs"}, {3534, "Hp Ref"}, {3535, "Hp Max"}, {3536, "Hp Min"}, {3537, "Parallax"},
    {3538, "Parallax err"}, {3539, "PM RA"}, {3540, "PM Dec"}, {3541, "PM RA err"}, {3542, "PM Dec err"},
    {3543, "Var Flag"}, {3544, "Period"}, {3545, "Var Type"}, {3546, "Var Table"}, {3547, "Light Curve"},
    {3548, "CCDM"}, {3549, "CCDM Flag"}, {3550, "N sys"}, {3551, "N comp"}, {3552, "Mult Flag"},
    {3553, "Astrom Src"}, {3554, "Qual"}, {3555, "Comp ID"}, {3556, "P.A."}, {3557, "Sep"}, {3558, "Sep err"},
    {3559, "Hp Diff"}, {3560, "Hp Diff err"}, {3562, "Spect Src"}, {3563, "Survey Flag"}, {3564, "Chart Flag"},
    {3565, "Notes"},
};

}  // namespace

CHipparcosDataDlg::CHipparcosDataDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Hipparcos Data"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    int i = 0;
    for (const Label& l : kLabels) {
        const int row = i % 16;
        const int column = (i / 16) * 2;
        grid->addWidget(new QLabel(QString::fromLatin1(l.text), this), row, column);
        auto* value = new QLabel(this);
        value->setObjectName(QString::number(l.id));
        value->setMinimumWidth(90);
        grid->addWidget(value, row, column + 1);
        ++i;
    }
    layout->addLayout(grid);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QString::number(kDialogOk));
    layout->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, [this] { (void)OnOK(); });
}

std::string CHipparcosDataDlg::FieldText(int32_t id) const
{
    const auto* l = findChild<QLabel*>(QString::number(id));
    return l == nullptr ? std::string() : l->text().toStdString();
}

void CHipparcosDataDlg::OnInitDialog(int32_t record)
{
    const auto set = [this](int32_t id, const std::string& text) {
        if (auto* l = findChild<QLabel*>(QString::number(id)))
            l->setText(QString::fromLatin1(text.c_str()));
    };
    char text[64];
    if (record < 0)
        return;
    uint8_t pos[kStarPosRecordBytes];
    if (ReadZoneIndexedRecord(FindFileNoCase(".", kHippPosFile), kStarPosRecordBytes, record, pos)) {
        const StarPosRecord p = DecodeStarPosRecord(pos);
        char ra[kCoordTextBytes];
        char dec[kCoordTextBytes];
        FormatRaDecText(p.ra, p.dec, ra, dec, ViewParams.coordinateFormat, ViewParams.decFormat, 7, 5, 3, 6, 4, 2,
                        kDegreeMarkWindows, 1);
        set(3508, ra);
        set(3509, dec);
    }
    HipparcosDataRecord r;
    if (!ReadFileBytesAt(FindFileNoCase(g_starCatalogDir, kHippDataFile),
                         static_cast<long>(record) * kHipparcosDataRecordBytes, r.bytes, sizeof r.bytes))
        return;
    // Identifiers.
    int32_t ppm = 0, sao = 0, hd = 0;
    const int32_t idsAt = static_cast<int32_t>(GetHipDataField(r, kHipFieldIdsOffset));
    if (idsAt >= 0) {
        uint8_t ids[kTychoIdRecordBytes];
        if (ReadFileBytesAt(FindFileNoCase(g_starCatalogDir, kHippIdsFile), idsAt, ids, sizeof ids)) {
            ppm = GetI32(ids + 10);
            sao = GetI32(ids + 14);
            hd = GetI32(ids + 18);
        }
    }
    const uint32_t hip = GetHipDataField(r, kHipFieldHipId);
    if (hip != 0) {
        std::snprintf(text, sizeof text, "%-u", hip);
        set(3500, text);
    }
    if (ppm != 0) {
        std::snprintf(text, sizeof text, ppm > 0 ? "%-ld" : "%-ld *", std::labs(static_cast<long>(ppm)));
        set(3501, text);
    }
    for (const auto& [id, value] : {std::pair{3502, sao}, std::pair{3503, hd}}) {
        if (value != 0) {
            std::snprintf(text, sizeof text, "%-ld", static_cast<long>(value));
            set(id, text);
        }
    }
    std::string type;
    if (ReadSpectListLine(FindFileNoCase(".", kSpectListFile), static_cast<int32_t>(GetHipDataField(r, kHipFieldSpect)),
                          &type))
        set(3505, type);
    for (const NumericRow& row : kNumericRows) {
        if (HipDataFieldEmpty(r, row.field))
            continue;
        const int64_t field = GetHipDataField(r, row.field);
        if (row.divisor == 0.0) {
            if (field != 0 || row.always) {
                std::snprintf(text, sizeof text, row.format, static_cast<int>(field));
                set(row.id, text);
            }
            continue;
        }
        std::snprintf(text, sizeof text, row.format, static_cast<double>(field - row.offset) / row.divisor);
        set(row.id, text);
    }
    for (const CodeRow& row : kCodeRows) {
        const uint32_t code = GetHipDataField(r, row.field);
        if (code < static_cast<uint32_t>(row.count))
            set(row.id, row.table[code]);
    }
    const uint32_t ccdm = GetHipDataField(r, HipDataField{28, 32, 0, 32});
    const uint32_t first = ccdm >> 16;
    const uint32_t second = (ccdm >> 1) & 0x7FFFu;
    if (first != 0 && second != 0) {
        std::snprintf(text, sizeof text, (ccdm & 1u) != 0 ? "%d-%-d" : "%d+%-d", static_cast<int>(first),
                      static_cast<int>(second));
        set(3548, text);
    }
}

int32_t CHipparcosDataDlg::OnOK()
{
    done(kDialogOk);
    return kDialogOk;
}
