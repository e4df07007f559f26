// Small builders for the controls of the program's dialogs. A control's
// object name is its number ("3500"), which is how handlers and scripted
// tests find it.
#pragma once

#include <QBoxLayout>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <string>

#include "platform/modal_dialogs.h"

class QCheckBox;
class QDialog;
class QLayout;
class QRadioButton;

// Gives the widget its control number and returns it.
template <typename W>
W* Named(W* widget, int32_t id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

// A W (push button, check box, radio button, label) with a Latin-1 caption,
// made a child of parent and given the control number id.
template <typename W>
W* Named(QWidget* parent, int32_t id, const char* text)
{
    return Named(new W(QString::fromLatin1(text), parent), id);
}

// The control of a dialog with the given number and kind, or null (also
// for a null dialog).
template <typename T = QWidget>
T* FindControl(const QWidget* dialog, int32_t id)
{
    return dialog != nullptr ? dialog->findChild<T*>(QString::number(id)) : nullptr;
}

// --- numbers typed into fields that end in an integer ---
// Every typed number that becomes an integer passes through one of these
// two, so text such as "1e10", "inf" or "nan" gets the field's range
// message instead of an undefined conversion.
enum FieldIntResult : int32_t {
    kFieldIntOk = 0,
    kFieldIntOutOfRange = 1,   // not finite, or outside lowest..highest once truncated
    kFieldIntUnreadable = 2,   // no number starts the text
};
// value truncated toward zero into *out when it is finite and the truncated
// value lies within lowest..highest; otherwise *out is left as it was. To
// round, add 0.5 (away from zero) before the call.
[[nodiscard]] FieldIntResult FieldValueToInt(double value, int32_t lowest, int32_t highest, int32_t* out);
// The number at the start of text (after blanks, as "%lf" scans it; the rest
// of the text is ignored) through FieldValueToInt.
[[nodiscard]] FieldIntResult ReadFieldInt(const std::string& text, int32_t lowest, int32_t highest, int32_t* out);

// The control of a dialog with the given number, or null.
QWidget* DialogControl(QWidget* dialog, int32_t controlId);

// The check state of a dialog's check box or radio button; a number the
// dialog does not hold reads as unchecked and is not set.
bool IsControlChecked(QWidget* dialog, int32_t controlId);
void SetControlChecked(QWidget* dialog, int32_t controlId, bool on);

// Shows text in the dialog's edit or label with the given number; a number
// the dialog does not hold is ignored. The std::string and const char* forms
// take Windows-1252 bytes.
void SetControlText(QWidget* dialog, int32_t controlId, const QString& text);
void SetControlText(QWidget* dialog, int32_t controlId, const std::string& text);
void SetControlText(QWidget* dialog, int32_t controlId, const char* text);

// A check box or radio button with the control number id and a Latin-1
// caption, made a child of parent and added to layout.
QCheckBox* AddCheckBox(QWidget* parent, QLayout* layout, const char* text, int32_t id);
QRadioButton* AddRadioButton(QWidget* parent, QLayout* layout, const char* text, int32_t id);

// A push button with the control number id, added to row.
QPushButton* AddButton(QBoxLayout* row, QDialog* dialog, const char* text, int32_t id);

// A push button that never becomes the default button on focus, so that
// Enter still goes to the dialog's own default.
QPushButton* AddNonDefaultButton(QWidget* parent, QBoxLayout* layout, const char* text, int32_t id);

enum class ButtonRowAlign { kRight, kLeft };

// OK (the default button) and Cancel (which ends the dialog with
// kDialogCancel) in a row added to layout; returns OK, whose handler the
// caller connects.
QPushButton* AddOkCancel(QBoxLayout* layout, QDialog* dialog, ButtonRowAlign align = ButtonRowAlign::kRight);

// Whether Cancel may take over Enter while it has the focus.
enum class CancelButtonDefault { kAuto, kNever };

// OK (the default button) and Cancel at the right of a row added to layout,
// numbered kDialogOk and kDialogCancel and wired to the dialog's OnOK and
// OnCancel.
template <class Dialog>
void AddOkCancelHandlers(Dialog* dialog, QBoxLayout* layout, CancelButtonDefault cancelDefault,
                         const char* okText = "OK", const char* cancelText = "Cancel")
{
    auto* row = new QHBoxLayout();
    row->addStretch();
    QPushButton* ok = AddButton(row, dialog, okText, kDialogOk);
    QPushButton* cancel = AddButton(row, dialog, cancelText, kDialogCancel);
    ok->setDefault(true);
    if (cancelDefault == CancelButtonDefault::kNever)
        cancel->setAutoDefault(false);
    layout->addLayout(row);
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog] { (void)dialog->OnOK(); });
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { (void)dialog->OnCancel(); });
}
