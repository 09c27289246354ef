#include "backup/FolderTree.h"

#include "platform/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>

namespace backup {

FolderTree::FolderTree(QWidget *parent) : QTreeView(parent), m_model(new QFileSystemModel(this))
{
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setReadOnly(true);
    m_model->setRootPath(QDir::rootPath());
    setModel(m_model);
    for (int column = 1; column < m_model->columnCount(); ++column)
        hideColumn(column);
    header()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &) { onCurrentChanged(current); });
    setPath(QDir::homePath());
}

bool FolderTree::setPath(const QString &folder)
{
    const QFileInfo info(platform::path::native(folder));
    if (folder.trimmed().isEmpty() || !info.isDir())
        return false;
    const QModelIndex index = m_model->index(info.absoluteFilePath());
    if (!index.isValid())
        return false;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        expand(up);
    setCurrentIndex(index);
    scrollTo(index);
    // The model gives the path without a trailing separator but for the root.
    if (m_path != m_model->filePath(index)) {
        m_path = m_model->filePath(index);
        Q_EMIT pathChanged(m_path);
    }
    return true;
}

void FolderTree::onCurrentChanged(const QModelIndex &current)
{
    if (!current.isValid())
        return;
    const QString folder = m_model->filePath(current);
    if (folder == m_path)
        return;
    m_path = folder;
    Q_EMIT pathChanged(m_path);
}

} // namespace backup
