#include "platform/folder_browser.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <utility>

#include "platform/text_codec.h"

FolderBrowserWindow::FolderBrowserWindow(const std::string& title, FolderBrowserHooks hooks, QWidget* parent)
    : QDialog(parent), hooks_(std::move(hooks))
{
    setWindowTitle(QStringLiteral("Browse for Folder"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Cp1252ToUnicode(title), this));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    layout->addWidget(status_);
    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath(QDir::rootPath());
    tree_ = new QTreeView(this);
    tree_->setObjectName(QStringLiteral("tree"));
    tree_->setModel(model_);
    for (int column = 1; column < model_->columnCount(); ++column)
        tree_->hideColumn(column);
    tree_->header()->hide();
    tree_->setMinimumSize(360, 320);
    layout->addWidget(tree_);
    auto* row = new QHBoxLayout();
    row->addStretch();
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("1"));
    ok_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    row->addWidget(ok_);
    row->addWidget(cancel);
    layout->addLayout(row);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The window follows the selection, not the tree's current item: the tree
    // makes its first item ("/") current without selecting it when it gets
    // the focus, and that is no choice of the user's. OK waits for a folder.
    ok_->setEnabled(false);
    connect(tree_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection&, const QItemSelection&) {
                const std::string folder = SelectedFolder();
                ok_->setEnabled(!folder.empty());
                if (!folder.empty() && hooks_.selectionChanged)
                    hooks_.selectionChanged(*this, folder);
            });
}

void FolderBrowserWindow::Initialize()
{
    if (hooks_.initialized)
        hooks_.initialized(*this);
}

void FolderBrowserWindow::SetSelection(const std::string& folder)
{
    if (folder.empty())
        return;
    const QString path = QDir(PathToUnicode(folder)).absolutePath();
    if (!QDir(path).exists())
        return;
    const QModelIndex index = model_->index(path);
    if (!index.isValid())
        return;
    tree_->setCurrentIndex(index);
    tree_->scrollTo(index);
}

void FolderBrowserWindow::SetStatusText(const std::string& text) { status_->setText(PathToUnicode(text)); }

void FolderBrowserWindow::EnableOk(bool enabled) { ok_->setEnabled(enabled); }

std::string FolderBrowserWindow::SelectedFolder() const
{
    const QModelIndexList selected = tree_->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? std::string() : UnicodeToPath(model_->filePath(selected.front()));
}
