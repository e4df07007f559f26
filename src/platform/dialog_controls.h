// Small builders for the controls of the program's dialogs. A control's
// object name is its number ("3500"), which is how handlers and scripted
// tests find it.
#pragma once

#include <QString>

#include <cstdint>

class QBoxLayout;
class QDialog;
class QPushButton;

// Gives the widget its control number and returns it.
template <typename W>
W* Named(W* widget, int32_t id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

// A push button with the control number id, added to row.
QPushButton* AddButton(QBoxLayout* row, QDialog* dialog, const char* text, int32_t id);

// A push button that never becomes the default button on focus, so that
// Enter still goes to the dialog's own default.
QPushButton* AddNonDefaultButton(QDialog* dialog, QBoxLayout* layout, const char* text, int32_t id);

enum class ButtonRowAlign { kRight, kLeft };

// OK (the default button) and Cancel (which ends the dialog with
// kDialogCancel) in a row added to layout; returns OK, whose handler the
// caller connects.
QPushButton* AddOkCancel(QBoxLayout* layout, QDialog* dialog, ButtonRowAlign align = ButtonRowAlign::kRight);
