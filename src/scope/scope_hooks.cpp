/*
 * Holds the table of upward calls and reads a missing dialogParent hook as no parent, so focusing
 * then does nothing.
 */
#include "scope/scope_hooks.h"

#include <QWidget>

#include "platform/message_box.h"

ScopeHooksRecord g_scopeHooks;

QWidget* ScopeDialogParent() { return g_scopeHooks.dialogParent != nullptr ? g_scopeHooks.dialogParent() : nullptr; }

void FocusScopeDialogParent()
{
    if (QWidget* w = ScopeDialogParent())
        w->activateWindow();
}

void ScopeWarning(const char* text) { (void)ShowMessage(text, kButtonsOk, kIconWarning); }
