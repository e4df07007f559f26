#include "objinfo/tycho_data_dlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>

#include "chart/coord_format.h"
#include "deepsky/zone_index.h"
#include "objinfo/objinfo_globals.h"
#include "objinfo/tycho_data_file.h"
#include "platform/byte_io.h"
#include "platform/file_lookup.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "platform/text_format.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "stars/hipparcos_files.h"
#include "stars/star_pos_files.h"

namespace {

struct Control {
    int32_t id;
    const char* label;
};
const Control kControls[] = {
    {3500, "Tycho ID"}, {3502, "PPM ID"},     {3503, "SAO ID"},     {3504, "HD ID"},        {3511, "RA"},
    {3512, "Dec"},      {3505, "Spect"},      {3513, "V Mag"},      {3514, "V Mag Src"},    {3517, "B - V"},
    {3518, "B - V err"}, {3525, "BT Mag"},    {3526, "BT Mag err"}, {3527, "BT Mag Src"},   {3528, "VT Mag"},
    {3529, "VT Mag err"}, {3530, "VT Scatter"}, {3531, "VT Max"},   {3532, "VT Min"},       {3539, "N photom"},
    {3540, "Epoch phot"}, {3519, "Parallax"}, {3520, "Parallax err"}, {3521, "PM RA"},      {3522, "PM RA err"},
    {3523, "PM Dec"},   {3524, "PM Dec err"}, {3515, "RA err"},     {3516, "Dec err"},      {3533, "F2 (Fit)"},
    {3535, "S/N Ratio"}, {3534, "Quality Flag"}, {3536, "Astrom Ref"}, {3537, "N astrom"}, {3538, "Astrom Src"},
    {3509, "Proxy"},    {3510, "CCDM"},       {3541, "Var GCVS"},   {3542, "Var Tycho"},    {3543, "Mult Flag"},
    {3544, "Remark"},
};

// A numeric field: shown as format of (value - offset) / scale unless it holds "none".
struct Numeric {
    int32_t control;
    TychoDataNumeric field;
    double offset, scale;
    const char* format;
};
const Numeric kNumerics[] = {
    {3517, kTycNumericBv, 1037, 1000, "%.3f"},          {3513, kTycNumericV, 144, 100, "%.2f"},
    {3515, kTycNumericRaErr, 0, 100, "%.2f"},           {3516, kTycNumericDecErr, 0, 100, "%.2f"},
    {3518, kTycNumericBvErr, 0, 1000, "%.3f"},          {3519, kTycNumericParallax, 91910, 100, "%.2f"},
    {3520, kTycNumericParallaxErr, 0, 100, "%.2f"},     {3521, kTycNumericPmRa, 297360, 100, "%.2f"},
    {3522, kTycNumericPmRaErr, 0, 100, "%.2f"},         {3523, kTycNumericPmDec, 581390, 100, "%.2f"},
    {3524, kTycNumericPmDecErr, 0, 100, "%.2f"},        {3525, kTycNumericBt, 417, 1000, "%.3f"},
    {3526, kTycNumericBtErr, 0, 1000, "%.3f"},          {3528, kTycNumericVt, 608, 1000, "%.3f"},
    {3529, kTycNumericVtErr, 0, 1000, "%.3f"},          {3530, kTycNumericVtScatter, 0, 1000, "%.3f"},
    {3531, kTycNumericVtMax, 70, 100, "%.2f"},          {3532, kTycNumericVtMin, 43, 100, "%.2f"},
    {3533, kTycNumericF2, 660, 100, "%.2f"},            {3535, kTycNumericSnr, 0, 10, "%.1f"},
    {3537, kTycNumericAstromCount, 0, 1, "%.0f"},       {3539, kTycNumericPhotomCount, 0, 1, "%.0f"},
};

// A code field: the value indexes a list of texts; values past its end show nothing.
struct Code {
    int32_t control;
    TychoDataField field;
    const char* codes;   // one character per value
};
const Code kCodes[] = {
    {3509, {35, 16, 0, 2}, " TH"},   {3514, {47, 16, 0, 3}, " DTVB"}, {3527, {41, 16, 0, 3}, " NMDT"},
    {3534, {49, 16, 1, 4}, " 123456789"}, {3538, {31, 16, 0, 2}, " RHP"}, {3540, {33, 16, 0, 2}, " AB"},
    {3541, {39, 16, 0, 2}, " GN"},   {3542, {37, 16, 0, 2}, " WVU"},  {3543, {43, 16, 0, 3}, " YSZDR"},
    {3544, {45, 16, 0, 3}, " LMKJ"},
};
const char* const kCcdmCodes[25] = {"  ", "AB", "A ", "B ", "AC", "AS", "S ", "AD", "C ", "BC", "CD", "AK", "AG",
                                    "D ", "AP", "AE", "E ", "AF", "CR", "TT", "GH", "DE", "BD", "EN", "P "};

} // namespace

CTychoDataDlg::CTychoDataDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Tycho Data"));
    auto* grid = new QGridLayout(this);
    int32_t i = 0;
    for (const Control& c : kControls) {
        auto* edit = new QLineEdit(this);
        edit->setReadOnly(true);
        edit->setObjectName(QString::number(c.id));
        fields_[c.id] = edit;
        grid->addWidget(new QLabel(QString::fromLatin1(c.label), this), i % 14, (i / 14) * 2);
        grid->addWidget(edit, i % 14, (i / 14) * 2 + 1);
        ++i;
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { done(kDialogOk); });
    grid->addWidget(ok, 14, 5);
}

void CTychoDataDlg::Set(int32_t control, const std::string& text)
{
    const auto it = fields_.find(control);
    if (it != fields_.end())
        it->second->setText(Cp1252ToUnicode(text));
}

std::string CTychoDataDlg::Text(int32_t control) const
{
    const auto it = fields_.find(control);
    return it == fields_.end() ? std::string() : UnicodeToCp1252(it->second->text());
}

void CTychoDataDlg::OnInitDialog()
{
    const int32_t n = g_dataBoxSettings[kBoxStar].selectionB;
    if (n < 0)
        return;
    uint8_t pos[kStarPosRecordBytes];
    if (ReadFileBytesAt(FindFileNoCase(".", kTychoPosFile), kZoneIndexBytes + static_cast<long>(n) * kStarPosRecordBytes, pos,
               sizeof pos)) {
        const StarPosRecord r = DecodeStarPosRecord(pos);
        char raText[kCoordTextBytes], decText[kCoordTextBytes];
        FormatRaDecText(r.ra, r.dec, raText, decText, ViewParams.coordinateFormat, ViewParams.decFormat, 7, 5, 3, 6,
                        4, 2, kDegreeMarkWindows, 1);
        Set(3511, raText);
        Set(3512, decText);
    }
    TychoDataRecord d;
    if (!ReadTychoDataRecord(FindFileNoCase(g_starCatalogDir, kTychoDataFile), n, &d))
        return;
    if (TychoDataIdOffset(d) >= 0) {
        uint8_t idBytes[kTychoIdRecordBytes];
        if (ReadFileBytesAt(FindFileNoCase(g_starCatalogDir, kTychoIdsFile), TychoDataIdOffset(d), idBytes, sizeof idBytes)) {
            const TychoIdRecord ids = DecodeTychoIdRecord(idBytes);
            if (ids.ppm != 0)
                Set(3502, std::to_string(std::abs(ids.ppm)) + (ids.ppm < 0 ? " *" : ""));
            if (ids.sao != 0)
                Set(3503, std::to_string(ids.sao));
            if (ids.hd != 0)
                Set(3504, std::to_string(ids.hd));
        }
    }
    if (TychoDataTyc1(d) > 0)
        Set(3500, "T " + std::to_string(TychoDataTyc1(d)) + ":" + std::to_string(TychoDataTyc2(d)) + ":" +
                      std::to_string(GetTychoDataField(d, kTycFieldTyc3)));
    for (const Numeric& f : kNumerics) {
        if (!TychoDataFieldEmpty(d, f.field))
            Set(f.control, FormatText(f.format, (static_cast<double>(GetTychoDataField(d, f.field.field)) - f.offset) / f.scale));
    }
    for (const Code& c : kCodes) {
        const uint32_t v = GetTychoDataField(d, c.field);
        if (v < std::strlen(c.codes))
            Set(c.control, std::string(1, c.codes[v]));
    }
    const uint32_t ccdm = GetTychoDataField(d, kTycFieldCcdm);
    if (ccdm < 25)
        Set(3510, kCcdmCodes[ccdm]);
    if (GetTychoDataField(d, TychoDataField{49, 16, 0, 1}) != 0)
        Set(3536, "X");
    std::string type;
    const std::string spect = FindFileNoCase(".", kSpectListFile);
    if (!spect.empty() && ReadSpectListLine(spect, static_cast<int32_t>(GetTychoDataField(d, kTycFieldSpect)), &type))
        Set(3505, type);
}
