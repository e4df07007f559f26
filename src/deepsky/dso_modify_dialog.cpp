// "Modify Object Data".
#include "deepsky/dso_modify_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "chart/coord_format.h"
#include "chart/coord_utils.h"
#include "deepsky/dialog_numbers.h"
#include "deepsky/dso_display_dialogs.h"
#include "deepsky/dso_list_filter.h"
#include "platform/dialog_controls.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "platform/text_format.h"
#include "settings/chart_state.h"
#include "settings/stored_settings.h"
#include "ui/shell_hooks.h"

namespace {

constexpr int32_t kFullDay = 8640000;
constexpr int32_t kMaxDec = 3240000;
constexpr uint8_t kUserSourceByte = kUserDataSource << 3;

const char* const kTypeEntries[22] = {
    "GALAXY      ", "DOUBLE GLXY ", "MULT GALAXY ", "GLXY CLUSTER", "GLOBULAR    ", "OPEN CLUSTER",
    "CLUST+NEBULA", "PLANETARY   ", "SN REMNANT  ", "GALAXY KNOT ", "BRIGHT NEB  ", "DARK NEB    ",
    "ASTERISM    ", "            ", "RADIO SOURCE", "X-RAY SOURCE", "SINGLE STAR ", "DOUBLE STAR ",
    "TRIPLE STAR ", "UNKOWN      ", "NONEXISTENT ", "GLXY GROUP  ",
};

struct FieldRow {
    int32_t edit;
    int32_t shown;
    const char* label;
};
const FieldRow kRows[] = {
    {3503, 3543, "RA"},          {3504, 3544, "Dec"},         {3506, 3546, "Magnitude"},
    {3507, 3547, "Major Axis"},  {3508, 3548, "Minor Axis"},  {3509, 3549, "Desc/Class"},
    {3510, 3550, "Pos. Angle"},  {3511, 3551, "Cen. Star Mag"}, {3512, 3552, "# Stars"},
    {3513, 3553, "# Galaxies"},  {3514, 3554, "S.B."},        {3515, 3555, "B-V"},
    {3517, 3557, "Inclination"}, {3518, 3558, "Radial Vel."},
};

std::string Cut(const std::string& text, size_t chars) { return text.size() > chars ? text.substr(0, chars) : text; }

bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

bool Integer(const std::string& text, long* value) { return std::sscanf(text.c_str(), "%ld", value) == 1; }

ModifyObjectResult Fail(int32_t field, std::string message) { return {false, field, std::move(message)}; }

std::string PrintInt(const char* format, long value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

bool ModifyFieldEnabled(int32_t type, int32_t id)
{
    auto in = [id](std::initializer_list<int32_t> ids) {
        for (int32_t i : ids)
            if (i == id)
                return true;
        return false;
    };
    switch (type) {
    case 0: case 1: case 2: return in({3510, 3514, 3515, 3517, 3518});
    case 3: return in({3513});
    case 4: return in({3510, 3515, 3518});
    case 5: return in({3510, 3512, 3514});
    case 6: case 8: case 9: case 10: case 11: case 12: return in({3510, 3514});
    case 7: return in({3510, 3511, 3514});
    case 16: case 17: case 18: case 19: case 20: return in({3514});
    default: return false;
    }
}

ModifyObjectResult ApplyModifyObjectForm(const ModifyObjectForm& f, bool positionEditable, DsoDetailRecord* out)
{
    DsoDetailRecord d = *out;
    if (positionEditable) {
        for (int32_t i = 0; i < 3; ++i) {
            const std::string text = Cut(f.designations[i], 41);
            if (Blank(text)) {
                if (i == 0) {
                    return Fail(3500, "Designation 1 must be nonblank.");
                }
                std::memset(d.designations[i], 0, kDesignationTextSize);
                continue;
            }
            if (text.size() > static_cast<size_t>(kAuxDesignationFieldSize)) {
                char message[64];
                std::snprintf(message, sizeof message, "Designation %d exceeds %d characters.", i + 1,
                              kAuxDesignationFieldSize);
                return Fail(3500 + i, message);
            }
            std::memset(d.designations[i], 0, kDesignationTextSize);
            std::memcpy(d.designations[i], text.data(), text.size());
        }
        RaDecFields v;
        const RaDecParseResult r = ParseRaDecTexts(f.ra, f.dec, &v);
        if (!r.ok)
            return Fail(r.badField == 0 ? 3503 : 3504, r.message);
        int64_t dec = static_cast<int64_t>(v.decD * 36000.0 + v.decM * 600.0 + v.decS * 10.0 + 0.5);
        if (v.decSign < 0)
            dec = -dec;
        if (dec < -kMaxDec || dec > kMaxDec)
            return Fail(3504, "Dec is out of range.\nValid range is +/- 89d 59m 59s.");
        int64_t ra = static_cast<int64_t>(v.raH * 360000.0 + v.raM * 6000.0 + (v.raS * 100.0 + 0.5));
        // 24h is the same place as 0h; the file keeps right ascensions below 24h.
        if (ra >= kFullDay)
            ra %= kFullDay;
        d.base.ra = static_cast<int32_t>(ra);
        d.base.dec = static_cast<int32_t>(dec);
        d.dataSource = kUserSourceByte;
    }
    if (f.type == kDsoQuasar || f.type < 0 || f.type > kDsoGroupMarker)
        return Fail(3505, "Invalid object type.");
    const int32_t type = f.type;
    float value = 0.0f;
    long whole = 0;
    int32_t magnitude = 0;
    const std::string magText = Cut(f.magnitude, 4);
    if (!Blank(magText)) {
        if (!ScanDialogNumber(magText, &value))
            return Fail(3506, "Invalid value for magnitude.");
        if (FieldValueToInt((value + 0.01f) * 10.0f, 0, 250, &magnitude) != kFieldIntOk)
            return Fail(3506, "Magnitude is out of range.\nValid range is 0.1 to 25.0.");
    }
    float axes[2] = {0.0f, 0.0f};
    for (int32_t i = 0; i < 2; ++i) {
        const std::string text = Cut(i == 0 ? f.majorAxis : f.minorAxis, 5);
        const char* name = i == 0 ? "Major Axis" : "Minor Axis";
        if (Blank(text))
            continue;
        if (!ScanDialogNumber(text, &axes[i]))
            return Fail(3507 + i, std::string("Invalid value for ") + name + ".");
        if (!(axes[i] > 0.099f && axes[i] < 1000.0f))
            return Fail(3507 + i, std::string(name) + " is out of range.\nValid range is 0.1 to 999.9.");
    }
    uint8_t positionAngle = d.base.positionAngle;
    if ((type >= 0 && type <= 2) || (type >= 4 && type <= 12)) {
        const std::string text = Cut(f.positionAngle, 3);
        if (Blank(text)) {
            positionAngle = kDsoNoPositionAngle;
        } else {
            if (!Integer(text, &whole))
                return Fail(3510, "Invalid value for PA.");
            if (whole < 0 || whole > 179)
                return Fail(3510, "PA is out of range.\nValid range is 0 to 179.");
            positionAngle = static_cast<uint8_t>(whole);
        }
    }
    int16_t detailA = d.detailA;
    struct AField {
        int32_t id;
        size_t chars;
        const char* invalid;
        const char* range;
        bool magnitudeLike;
        int32_t low, high;
        const std::string* text;
    };
    const AField* a = nullptr;
    const AField inclination{3517, 2, "Invalid value for Inclination.", "Inclination out of range.\nValid range is 1 to 7.",
                             false, 1, 7, &f.inclination};
    const AField central{3511, 4, "Invalid value for Cen. Star Magnitude.",
                         "Cen. Star Magnitude is out of range.\nValid range is 0.1 to 25.0.", true, 0, 250,
                         &f.centralStarMag};
    const AField stars{3512, 5, "Invalid value for Number of Stars.", "# Stars is out of range.\nValid range is 0 to 32000.",
                       false, 0, 32000, &f.numStars};
    const AField galaxies{3513, 5, "Invalid value for Number of Galaxies.",
                          "# Galaxies is out of range.\nValid range is 0 to 32000.", false, 0, 32000, &f.numGalaxies};
    if (type >= 0 && type <= 2)
        a = &inclination;
    else if (type == kDsoPlanetaryNebula)
        a = &central;
    else if (type == kDsoOpenCluster)
        a = &stars;
    else if (type == kDsoGalaxyCluster)
        a = &galaxies;
    if (a != nullptr) {
        const std::string text = Cut(*a->text, a->chars);
        if (Blank(text)) {
            detailA = 0;
        } else {
            long v = 0;
            if (a->magnitudeLike) {
                if (!ScanDialogNumber(text, &value))
                    return Fail(a->id, a->invalid);
                int32_t tenths = 0;
                if (FieldValueToInt((value + 0.01f) * 10.0f, a->low, a->high, &tenths) != kFieldIntOk)
                    return Fail(a->id, a->range);
                v = tenths;
            } else if (!Integer(text, &v)) {
                return Fail(a->id, a->invalid);
            }
            if (v < a->low || v > a->high)
                return Fail(a->id, a->range);
            detailA = static_cast<int16_t>(v);
        }
    }
    uint8_t detailB = d.detailB;
    if (type != kDsoGalaxyCluster) {
        const std::string text = Cut(f.surfaceBrightness, 4);
        if (Blank(text)) {
            detailB = 0;
        } else {
            if (!ScanDialogNumber(text, &value))
                return Fail(3514, "Invalid value for Surface Brightness.");
            int32_t sb = 0;
            if (FieldValueToInt((value + 0.01f) * 10.0f, 10, 250, &sb) != kFieldIntOk)
                return Fail(3514, "Surface Brightness out of range.\nValid range is 1.0 to 25.0.");
            detailB = static_cast<uint8_t>(sb);
        }
    }
    char classText[kDsoClassTextSize + 1];
    std::memset(classText, ' ', kDsoClassTextSize);
    classText[kDsoClassTextSize] = '\0';
    const std::string cls = Cut(f.classText, 29);
    if (!Blank(cls))
        std::memcpy(classText, cls.data(), std::min<size_t>(cls.size(), kDsoClassTextSize));
    int32_t radialVelocity = kNoRadialVelocity;
    const std::string rv = Cut(f.radialVelocity, 9);
    if (!Blank(rv)) {
        if (!Integer(rv, &whole))
            return Fail(3518, "Invalid value for Radial Velocity.");
        if (whole < -99990 || whole > 99990)
            return Fail(3518, "Radial Velocity is out of range.\nValid range is -99990 to +99990.");
        radialVelocity = static_cast<int32_t>(whole);
    }
    int16_t bMinusV = kNoColourIndex;
    const std::string bv = Cut(f.bMinusV, 9);
    if (!Blank(bv)) {
        if (!ScanDialogNumber(bv, &value))
            return Fail(3515, "Invalid value for B-V.");
        int32_t hundredths = 0;
        if (FieldValueToInt(value >= 0.0f ? (value + 0.001f) * 100.0f : (value - 0.001f) * 100.0f, -999, 999,
                            &hundredths) != kFieldIntOk)
            return Fail(3515, "B-V is out of range.\nValid range is -9.99 to +9.99.");
        bMinusV = static_cast<int16_t>(hundredths);
    }
    uint8_t typeByte = static_cast<uint8_t>((type << kTypeShift) | (d.base.typeByte & 0x07));
    typeByte = f.arcsec ? static_cast<uint8_t>(typeByte | kTypeSizeArcsec) : static_cast<uint8_t>(typeByte & ~kTypeSizeArcsec);
    d.base.typeByte = typeByte;
    d.base.magnitude = static_cast<uint8_t>(magnitude);
    d.base.majorAxis = static_cast<uint16_t>((axes[0] + 0.01f) * 10.0f);
    d.base.minorAxis = static_cast<uint16_t>((axes[1] + 0.01f) * 10.0f);
    d.base.positionAngle = positionAngle;
    d.detailA = detailA;
    d.detailB = detailB;
    std::memcpy(d.classText, classText, sizeof d.classText);
    d.radialVelocity = radialVelocity;
    d.bMinusV = bMinusV;
    const int32_t band = f.band >= 0 && f.band <= 4 ? f.band : 0;
    d.designationWord = (d.designationWord & ~(7u << kDesigWordBandShift)) | (static_cast<uint32_t>(band) << kDesigWordBandShift);
    d.dataSource = static_cast<uint8_t>(d.dataSource | 1);
    *out = d;
    return {true, 0, {}};
}

ModifyObjectForm ModifyObjectFormOf(const DsoDetailRecord& d)
{
    ModifyObjectForm f;
    for (int32_t i = 0; i < 3; ++i)
        f.designations[i] = std::string(d.designations[i], strnlen(d.designations[i], kDesignationTextSize));
    int h = 0, m = 0;
    float s = 0.0f;
    SplitRa(d.base.ra, &h, &m, &s);
    char text[64];
    std::snprintf(text, sizeof text, "%02d %02d %5.2f", h, m, s);
    f.ra = text;
    int dd = 0, dm = 0, ds = 0;
    SplitDec(std::abs(d.base.dec), &dd, &dm, &ds);
    std::snprintf(text, sizeof text, "%c%02d %02d %02d", d.base.dec < 0 ? '-' : '+', dd, dm, ds);
    f.dec = text;
    const int32_t type = DsoTypeOf(d.base.typeByte);
    f.type = type <= kDsoGroupMarker ? type : 0;
    if (d.base.magnitude != 0) {
        f.magnitude = FormatText("%.1f", d.base.magnitude / 10.0);
        const int32_t band = MagnitudeBandOfWord(d.designationWord);
        f.band = band <= 4 ? band : 0;
    }
    if (d.base.majorAxis != 0) {
        f.majorAxis = FormatText("%.1f", d.base.majorAxis / 10.0);
        if (d.base.minorAxis != 0)
            f.minorAxis = FormatText("%.1f", d.base.minorAxis / 10.0);
    }
    f.arcsec = d.base.majorAxis != 0 && (d.base.typeByte & kTypeSizeArcsec) != 0;
    std::string cls(d.classText, strnlen(d.classText, kDsoClassTextSize));
    while (!cls.empty() && cls.back() == ' ')
        cls.pop_back();
    f.classText = cls;
    if (d.base.positionAngle != kDsoNoPositionAngle)
        f.positionAngle = PrintInt("%ld", d.base.positionAngle);
    if (d.detailA != 0) {
        if (type >= 0 && type <= 2)
            f.inclination = PrintInt("%ld", d.detailA);
        else if (type == kDsoGalaxyCluster)
            f.numGalaxies = PrintInt("%ld", d.detailA);
        else if (type == kDsoOpenCluster)
            f.numStars = PrintInt("%ld", d.detailA);
        else if (type == kDsoPlanetaryNebula)
            f.centralStarMag = FormatText("%.1f", d.detailA / 10.0);
    }
    if (type != kDsoGalaxyCluster && d.detailB != 0)
        f.surfaceBrightness = FormatText("%.1f", d.detailB / 10.0);
    if (d.bMinusV != kNoColourIndex)
        f.bMinusV = FormatText("%+.2f", d.bMinusV / 100.0);
    if (d.radialVelocity != kNoRadialVelocity)
        f.radialVelocity = PrintInt("%+ld", d.radialVelocity);
    return f;
}

void StartBlankDsoObject(DsoDetailRecord* d)
{
    *d = DsoDetailRecord{};
    d->base.typeByte = 1;
    d->base.magnitude = 0;
    d->base.positionAngle = kDsoNoPositionAngle;
    d->base.flags = 0;
    d->base.identity = WithDisplayClass(0, kMaxDisplayClass);
    d->designationWord = 0;
    d->dataSource = kUserSourceByte;
    d->bMinusV = kNoColourIndex;
    d->radialVelocity = kNoRadialVelocity;
    d->carried = 0;   // a new object starts its carried value at 0
    std::memset(d->classText, ' ', kDsoClassTextSize);
    d->classText[kDsoClassTextSize] = '\0';
    d->designationCount = 0;
    d->base.ra = static_cast<int32_t>(g_chartCentreRa * 100.0f) % kFullDay;
    d->base.dec = std::clamp(static_cast<int32_t>(static_cast<int64_t>(g_chartCentreDec) * 10), -kMaxDec, kMaxDec);
    char abbreviation[8] = {};
    int index = -1;
    FindConstellationAt(d->base.ra / 360000.0, d->base.dec / 36000.0, abbreviation, &index);
    d->constellation = index >= 0 ? index : kNoConstellation;
}

CModifyObjectDataDlg::CModifyObjectDataDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Modify Object Data"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    int32_t row = 0;
    for (int32_t i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(QStringLiteral("Designation %1").arg(i + 1), this), row, 0);
        grid->addWidget(Named(new QLineEdit(this), 3500 + i), row++, 1);
    }
    grid->addWidget(new QLabel(QStringLiteral("Type"), this), row, 0);
    typeCombo = Named(new QComboBox(this), 3505);
    for (const char* entry : kTypeEntries)
        typeCombo->addItem(QString::fromLatin1(entry));
    grid->addWidget(typeCombo, row, 1);
    grid->addWidget(Named(new QLabel(QStringLiteral("-"), this), 3545), row++, 2);
    for (const FieldRow& r : kRows) {
        grid->addWidget(new QLabel(QString::fromLatin1(r.label), this), row, 0);
        grid->addWidget(Named(new QLineEdit(this), r.edit), row, 1);
        grid->addWidget(Named(new QLabel(QStringLiteral("-"), this), r.shown), row++, 2);
    }
    layout->addLayout(grid);
    auto* bands = new QHBoxLayout();
    bands->addWidget(new QLabel(QStringLiteral("Mag Type"), this));
    const char* bandNames[5] = {"?", "V", "B", "P", "IR"};
    for (int32_t b = 0; b < 5; ++b)
        bands->addWidget(Named(new QRadioButton(QString::fromLatin1(bandNames[b]), this), 3520 + b));
    layout->addLayout(bands);
    auto* units = new QHBoxLayout();
    units->addWidget(new QLabel(QStringLiteral("Size Units"), this));
    units->addWidget(Named(new QRadioButton(QStringLiteral("arc-min"), this), 3530));
    units->addWidget(Named(new QRadioButton(QStringLiteral("arc-sec"), this), 3531));
    // The two radio groups are separate.
    for (QRadioButton* r : findChildren<QRadioButton*>())
        r->setAutoExclusive(false);
    layout->addLayout(units);
    auto* buttons = new QHBoxLayout();
    connect(AddButton(buttons, this, "Precess", 1018), &QPushButton::clicked, this, [this] { OnPrecess(); });
    connect(AddButton(buttons, this, "Properties", 1317), &QPushButton::clicked, this, [this] { OnProperties(); });
    buttons->addStretch();
    QPushButton* ok = AddButton(buttons, this, "OK", kDialogOk);
    QPushButton* cancel = AddButton(buttons, this, "Cancel", kDialogCancel);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { (void)OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(kDialogCancel); });
    layout->addLayout(buttons);
    connect(typeCombo, &QComboBox::currentIndexChanged, this, [this](int index) { EnableFieldsForType(index); });
    for (int32_t b = 0; b < 5; ++b)
        connect(findChild<QRadioButton*>(QString::number(3520 + b)), &QRadioButton::clicked, this, [this, b] {
            for (int32_t k = 0; k < 5; ++k)
                findChild<QRadioButton*>(QString::number(3520 + k))->setChecked(k == b);
        });
    for (int32_t u = 0; u < 2; ++u)
        connect(findChild<QRadioButton*>(QString::number(3530 + u)), &QRadioButton::clicked, this, [this, u] {
            for (int32_t k = 0; k < 2; ++k)
                findChild<QRadioButton*>(QString::number(3530 + k))->setChecked(k == u);
        });
}

QLineEdit* CModifyObjectDataDlg::edit(int32_t id) const { return findChild<QLineEdit*>(QString::number(id)); }

void CModifyObjectDataDlg::WriteForm(const ModifyObjectForm& f)
{
    for (int32_t i = 0; i < 3; ++i)
        edit(3500 + i)->setText(Cp1252ToUnicode(f.designations[i]));
    const std::pair<int32_t, const std::string*> texts[] = {
        {3503, &f.ra},        {3504, &f.dec},       {3506, &f.magnitude},     {3507, &f.majorAxis},
        {3508, &f.minorAxis}, {3509, &f.classText}, {3510, &f.positionAngle}, {3511, &f.centralStarMag},
        {3512, &f.numStars},  {3513, &f.numGalaxies}, {3514, &f.surfaceBrightness}, {3515, &f.bMinusV},
        {3517, &f.inclination}, {3518, &f.radialVelocity}};
    for (const auto& [id, text] : texts)
        edit(id)->setText(Cp1252ToUnicode(*text));
    typeCombo->setCurrentIndex(f.type);
    for (int32_t b = 0; b < 5; ++b)
        findChild<QRadioButton*>(QString::number(3520 + b))->setChecked(b == f.band);
    findChild<QRadioButton*>(QStringLiteral("3530"))->setChecked(!f.arcsec);
    findChild<QRadioButton*>(QStringLiteral("3531"))->setChecked(f.arcsec);
}

ModifyObjectForm CModifyObjectDataDlg::ReadForm() const
{
    ModifyObjectForm f;
    auto text = [this](int32_t id) { return UnicodeToCp1252(edit(id)->text()); };
    for (int32_t i = 0; i < 3; ++i)
        f.designations[i] = text(3500 + i);
    f.ra = text(3503);
    f.dec = text(3504);
    f.type = typeCombo->currentIndex();
    f.magnitude = text(3506);
    f.majorAxis = text(3507);
    f.minorAxis = text(3508);
    f.classText = text(3509);
    f.positionAngle = text(3510);
    f.centralStarMag = text(3511);
    f.numStars = text(3512);
    f.numGalaxies = text(3513);
    f.surfaceBrightness = text(3514);
    f.bMinusV = text(3515);
    f.inclination = text(3517);
    f.radialVelocity = text(3518);
    for (int32_t b = 0; b < 5; ++b)
        if (findChild<QRadioButton*>(QString::number(3520 + b))->isChecked())
            f.band = b;
    f.arcsec = findChild<QRadioButton*>(QStringLiteral("3531"))->isChecked();
    return f;
}

void CModifyObjectDataDlg::OnInitDialog()
{
    if (detail == nullptr)
        return;
    if (newObject != 0)
        StartBlankDsoObject(detail);
    const ModifyObjectForm f = ModifyObjectFormOf(*detail);
    WriteForm(f);
    // The shown values: what the object had when the dialog opened.
    auto shown = [this](int32_t id, const std::string& text) {
        if (auto* label = findChild<QLabel*>(QString::number(id)))
            label->setText(text.empty() ? QStringLiteral("---") : Cp1252ToUnicode(text));
    };
    // A new object shows its starting values too: the chart centre, a
    // galaxy, and "---" for the rest.
    {
        int h = 0, m = 0, dd = 0, dm = 0, ds = 0;
        float sec = 0.0f;
        SplitRa(detail->base.ra, &h, &m, &sec);
        SplitDec(std::abs(detail->base.dec), &dd, &dm, &ds);
        char text[64];
        std::snprintf(text, sizeof text, "%02dh %02dm %5.2fs", h, m, sec);
        shown(3543, text);
        std::snprintf(text, sizeof text, "%c%02d\xB0 %02d' %02d\"", detail->base.dec < 0 ? '-' : '+', dd, dm, ds);
        shown(3544, text);
        shown(3545, kTypeEntries[f.type]);
        static const char* const kBandSuffix[5] = {"", "v", "b", "p", "ir"};
        shown(3546, f.magnitude.empty() ? std::string() : f.magnitude + kBandSuffix[f.band]);
        const char unit = f.arcsec ? '"' : '\'';
        shown(3547, f.majorAxis.empty() ? std::string() : f.majorAxis + unit);
        shown(3548, f.minorAxis.empty() ? std::string() : f.minorAxis + unit);
        shown(3549, f.classText);
        shown(3550, f.positionAngle);
        shown(3551, f.centralStarMag);
        shown(3552, f.numStars);
        shown(3553, f.numGalaxies);
        shown(3554, f.surfaceBrightness);
        shown(3555, f.bMinusV);
        shown(3557, f.inclination);
        shown(3558, f.radialVelocity);
    }
    for (int32_t id = 3500; id <= 3504; ++id)
        if (id != 3505 && edit(id) != nullptr)
            edit(id)->setEnabled(positionEditable != 0);
    EnableFieldsForType(f.type);
}

void CModifyObjectDataDlg::EnableFieldsForType(int32_t type)
{
    for (int32_t id = 3510; id <= 3518; ++id)
        if (QLineEdit* e = edit(id))
            e->setEnabled(ModifyFieldEnabled(type, id));
    edit(3506)->setEnabled(type != kDsoGroupMarker);
}

void CModifyObjectDataDlg::OnPrecess()
{
    const float epoch = g_entryEpoch;
    float h = 0, m = 0, s = 0, d = 0, dm = 0, ds = 0;
    int32_t sign = 1;
    if (ValidateRaDecFields(this, 3503, 3504, &h, &m, &s, &d, &dm, &ds, &sign) == 0)
        return;
    // "Select Epoch" is the shell's, reached through its hook.
    const int32_t chosen = g_shellHooks.runSelectEpochDialog != nullptr ? g_shellHooks.runSelectEpochDialog(this)
                                                                        : int32_t{kDialogCancel};
    if (chosen != kDialogOk) {
        g_entryEpoch = epoch;
        return;
    }
    int ra = RaHundredthsOfSecond(h, m, s);
    int dec = DecTenthsOfArcsec(sign, d, dm, ds);
    PrecessToJ2000(g_entryEpoch, &ra, &dec);
    int rh = 0, rm = 0, dd = 0, ddm = 0, dds = 0;
    float rs = 0.0f;
    SplitRa(ra, &rh, &rm, &rs);
    SplitDec(std::abs(dec), &dd, &ddm, &dds);
    char text[64];
    std::snprintf(text, sizeof text, "%0d  %0d  %.3f", rh, rm, rs);
    edit(3503)->setText(QString::fromLatin1(text));
    std::snprintf(text, sizeof text, dec < 0 ? "-%0d  %0d  %0d" : "%0d  %0d  %0d", dd, ddm, dds);
    edit(3504)->setText(QString::fromLatin1(text));
}

void CModifyObjectDataDlg::OnProperties()
{
    if (detail == nullptr)
        return;
    CDsoObjectDisplayPropertiesDlg dlg(this);
    dlg.displayClass = DsoDisplayClassOf(detail->base.identity);
    dlg.groupMask = detail->base.flags >> kFlagsGroupShift;
    dlg.OnInitDialog();
    if (RunModalDialog(dlg) != kDialogOk)
        return;
    detail->base.identity = WithDisplayClass(detail->base.identity, dlg.displayClass);
    detail->base.flags = static_cast<uint8_t>((detail->base.flags & 3) | ((dlg.groupMask & 0x3F) << kFlagsGroupShift));
}

int32_t CModifyObjectDataDlg::OnOK()
{
    if (detail == nullptr)
        return 0;
    const ModifyObjectResult r = ApplyModifyObjectForm(ReadForm(), positionEditable != 0, detail);
    if (!r.ok) {
        ReportFieldError(this, r.field, r.message);
        return 0;
    }
    done(kDialogOk);
    return kDialogOk;
}
