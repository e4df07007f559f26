/*
 * Converts typed field values to integers, reads and sets dialog controls by number, and builds
 * the numbered boxes and buttons. The builders write the number through Named and the accessors
 * search for it with FindControl, so both sides must use the same number and the control must be a
 * descendant of the dialog. Typed text runs through ReadFieldInt into FieldValueToInt, which alone
 * checks the range. Nothing is stored here; all state lives in the widgets.
 */
#include "platform/dialog_controls.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <cstdio>

#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"

FieldIntResult FieldValueToInt(double value, int32_t lowest, int32_t highest, int32_t* out)
{
    // Truncating before the check lets 100.99 pass as 100 in a field of 0..100. A double holds
    // every int32_t exactly, so the limits compare without rounding.
    const double whole = std::trunc(value);
    // NaN fails both comparisons; the infinities and anything beyond the
    // field's range fail one, so the cast below is always defined.
    if (!(whole >= static_cast<double>(lowest) && whole <= static_cast<double>(highest)))
        return kFieldIntOutOfRange;
    *out = static_cast<int32_t>(whole);
    return kFieldIntOk;
}

FieldIntResult ReadFieldInt(const std::string& text, int32_t lowest, int32_t highest, int32_t* out)
{
    double value = 0.0;
    // sscanf returns 0 for "abc" but EOF for empty or blank text; comparing with 1 catches both.
    if (std::sscanf(text.c_str(), "%lf", &value) != 1)
        return kFieldIntUnreadable;
    return FieldValueToInt(value, lowest, highest, out);
}

QWidget* DialogControl(QWidget* dialog, int32_t controlId) { return FindControl(dialog, controlId); }

bool IsControlChecked(QWidget* dialog, int32_t controlId)
{
    auto* button = FindControl<QAbstractButton>(dialog, controlId);
    return button != nullptr && button->isChecked();
}

void SetControlChecked(QWidget* dialog, int32_t controlId, bool on)
{
    if (auto* button = FindControl<QAbstractButton>(dialog, controlId))
        button->setChecked(on);
}

void SetControlText(QWidget* dialog, int32_t controlId, const QString& text)
{
    // Looked up as a plain QWidget because the kind is decided by the casts; a control of another
    // kind is left alone.
    QWidget* control = FindControl(dialog, controlId);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
}

void SetControlText(QWidget* dialog, int32_t controlId, const std::string& text)
{
    SetControlText(dialog, controlId, Cp1252ToUnicode(text));
}

void SetControlText(QWidget* dialog, int32_t controlId, const char* text)
{
    // A null pointer clears the control, since a std::string must not be built from null.
    SetControlText(dialog, controlId, Cp1252ToUnicode(text != nullptr ? text : ""));
}

QCheckBox* AddCheckBox(QWidget* parent, QLayout* layout, const char* text, int32_t id)
{
    auto* box = Named(new QCheckBox(QString::fromLatin1(text), parent), id);
    layout->addWidget(box);
    return box;
}

QRadioButton* AddRadioButton(QWidget* parent, QLayout* layout, const char* text, int32_t id)
{
    auto* radio = Named(new QRadioButton(QString::fromLatin1(text), parent), id);
    layout->addWidget(radio);
    return radio;
}

QPushButton* AddButton(QBoxLayout* row, QDialog* dialog, const char* text, int32_t id)
{
    // The dialog is the parent from the start because row may not belong to a widget yet, as in
    // AddOkCancel.
    auto* button = Named(new QPushButton(QString::fromLatin1(text), dialog), id);
    row->addWidget(button);
    return button;
}

QPushButton* AddNonDefaultButton(QWidget* parent, QBoxLayout* layout, const char* text, int32_t id)
{
    auto* button = Named(new QPushButton(QString::fromLatin1(text), parent), id);
    button->setAutoDefault(false);
    layout->addWidget(button);
    return button;
}

QPushButton* AddOkCancel(QBoxLayout* layout, QDialog* dialog, ButtonRowAlign align)
{
    auto* row = new QHBoxLayout();
    // The stretch must come before the buttons to push them right.
    if (align == ButtonRowAlign::kRight)
        row->addStretch();
    QPushButton* ok = AddButton(row, dialog, "OK", kDialogOk);
    QPushButton* cancel = AddButton(row, dialog, "Cancel", kDialogCancel);
    ok->setDefault(true);
    layout->addLayout(row);
    // Passing dialog as context drops the connection when it is destroyed, so the captured pointer
    // is not used afterwards.
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->done(kDialogCancel); });
    return ok;
}
