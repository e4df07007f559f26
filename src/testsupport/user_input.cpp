#include "testsupport/user_input.h"

#include <QCoreApplication>
#include <QFileSystemModel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include "platform/folder_browser.h"
#include "platform/text_codec.h"

namespace {

bool WaitExposed(QWidget* top)
{
    for (int i = 0; i < 20 && (top->windowHandle() == nullptr || !top->windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents();
    return top->windowHandle() != nullptr && top->windowHandle()->isExposed();
}

// The control's top-level window, shown and exposed.
QWidget* ShownTopLevel(QWidget* control)
{
    QWidget* top = control->window();
    EXPECT_TRUE(ShowTopLevel(control)) << "the window never appeared";
    return top;
}

} // namespace

bool ShowTopLevel(QWidget* target)
{
    QWidget* top = target->window();
    if (!top->isVisible())
        top->show();
    return WaitExposed(top);
}

bool ShowAsExecShows(QWidget* dialog)
{
    dialog->setAttribute(Qt::WA_ShowModal, true);
    dialog->show();
    return WaitExposed(dialog);
}

void ClickAsUser(QWidget* control)
{
    ASSERT_NE(control, nullptr);
    ClickAsUser(control, control->rect().center());
}

void ClickAsUser(QWidget* control, QPoint at)
{
    ASSERT_NE(control, nullptr);
    QWidget* top = ShownTopLevel(control);
    ASSERT_NE(top->windowHandle(), nullptr);
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, control->mapTo(top, at));
}

void ClickAsUserDuringWork(QWidget* target)
{
    QTimer::singleShot(0, [guarded = QPointer<QWidget>(target)] {
        if (!guarded.isNull())
            ClickAsUser(guarded.data());
    });
}

void KeyAsUser(QWidget* widget, Qt::Key key)
{
    ASSERT_NE(widget, nullptr);
    QWidget* top = ShownTopLevel(widget);
    ASSERT_NE(top->windowHandle(), nullptr);
    QTest::keyClick(top->windowHandle(), key);
}

void PickFolderAsUser(FolderBrowserWindow& window, const std::string& folder)
{
    (void)ShownTopLevel(&window);
    auto* model = static_cast<QFileSystemModel*>(window.tree()->model());
    QTreeView* tree = window.tree();
    const QString path = PathToUnicode(folder);
    ASSERT_TRUE(model->index(path).isValid()) << folder;
    // The rows of a folder come from a listing made in the background and are
    // sorted once it arrives, and the tree lays them out when it next gets to
    // it: the click waits until the folder's row is in view and the point
    // clicked is that row.
    QPoint at;
    const bool inView = QTest::qWaitFor([&] {
        const QModelIndex index = model->index(path);
        tree->scrollTo(index);
        const QRect row = tree->visualRect(index);
        at = row.center();
        return !row.isEmpty() && tree->viewport()->rect().contains(at) && tree->indexAt(at) == index;
    });
    ASSERT_TRUE(inView) << folder << " is not shown in the tree";
    ClickAsUser(tree->viewport(), at);
}
