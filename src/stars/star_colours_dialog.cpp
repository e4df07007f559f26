#include "stars/star_colours_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

#include "chart/render_pass.h"
#include "platform/colour_font.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/choose_colour.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"

namespace {

constexpr int32_t kClassCount = 14;
constexpr int32_t kFirstClassElement = 101;
constexpr int32_t kIdBar = 3500;
constexpr int32_t kIdScreen = 3510;
constexpr int32_t kIdPrinter = 3511;
constexpr int32_t kIdFirstClassButton = 3600;
const char kClassLetters[] = "OOBBAAFFGGKKMM";

}  // namespace

CStarColorBarButton::CStarColorBarButton(QWidget* parent) : QPushButton(parent)
{
    setObjectName(QString::number(kIdBar));
    setMinimumSize(14 * 20, 24);
    setFlat(true);
}

void CStarColorBarButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    const QRect r = rect();
    const int w = r.right() / kClassCount;
    for (int i = 0; i < kClassCount; ++i) {
        painter.setBrush(ColourToQColor(StyleSet.colours[colourSet][kFirstClassElement + i]));
        painter.drawRect(r.left() + i * w, r.top(), w, r.height());
    }
}

CSetStarColorsDlg::CSetStarColorsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Set Star Colors"));
    auto* layout = new QVBoxLayout(this);
    bar_ = new CStarColorBarButton(this);
    layout->addWidget(bar_);
    auto* buttons = new QGridLayout();
    for (int32_t i = 0; i < kClassCount; ++i) {
        auto* b = new QPushButton(QString(QLatin1Char(kClassLetters[i])), this);
        b->setObjectName(QString::number(kIdFirstClassButton + i));
        b->setAutoDefault(false);
        b->setMaximumWidth(28);
        buttons->addWidget(b, 0, i);
        buttons->addWidget(new QLabel(i % 2 == 0 ? QStringLiteral("0-4") : QStringLiteral("5-9"), this), 1, i);
        connect(b, &QPushButton::clicked, this, [this, i] { OnClassButton(i); });
    }
    layout->addLayout(buttons);
    auto* sets = new QHBoxLayout();
    auto* screen = new QRadioButton(QStringLiteral("Screen"), this);
    screen->setObjectName(QString::number(kIdScreen));
    auto* printer = new QRadioButton(QStringLiteral("Printer"), this);
    printer->setObjectName(QString::number(kIdPrinter));
    sets->addWidget(screen);
    sets->addWidget(printer);
    layout->addLayout(sets);
    connect(screen, &QRadioButton::clicked, this, [this] { OnScreen(); });
    connect(printer, &QRadioButton::clicked, this, [this] { OnPrinter(); });
    auto* row = new QHBoxLayout();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QString::number(kDialogOk));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QString::number(kDialogCancel));
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, [this] { (void)OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { (void)OnCancel(); });
}

void CSetStarColorsDlg::OnInitDialog()
{
    editedSet_ = ActiveScreenSet();
    findChild<QRadioButton*>(QString::number(kIdScreen))->setChecked(true);
    bar_->colourSet = editedSet_;
    bar_->update();
}

void CSetStarColorsDlg::OnScreen()
{
    editedSet_ = ActiveScreenSet();
    bar_->colourSet = editedSet_;
    bar_->update();
}

void CSetStarColorsDlg::OnPrinter()
{
    editedSet_ = kStyleSetPrinter;
    bar_->colourSet = editedSet_;
    bar_->update();
}

void CSetStarColorsDlg::OnClassButton(int32_t index)
{
    if (index < 0 || index >= kClassCount)
        return;
    const int32_t element = kFirstClassElement + index;
    (void)ChooseColour(&StyleSet.colours[editedSet_][element]);
    bar_->update();
    if (editedSet_ == kStyleSetNormal || editedSet_ == kStyleSetChartMode || editedSet_ == kStyleSetNight) {
        StyleSet.colours[kStyleSetActive][element] = StyleSet.colours[editedSet_][element];
        RedrawChart();
    }
}

int32_t CSetStarColorsDlg::OnOK()
{
    done(kDialogOk);
    return kDialogOk;
}

int32_t CSetStarColorsDlg::OnCancel()
{
    if (ShowMessage("Choosing Cancel will lose any changes you have made.\nCancel anyway?", kButtonsYesNo) !=
        kAnswerYes)
        return 0;
    done(kDialogCancel);
    return kDialogCancel;
}

void CSetStarColorsDlg::reject()
{
    (void)OnCancel();
}
