/*
 * Shows the file system's folders as a tree and announces the current one through pathChanged.
 * Choices by the user and by setPath both pass through onCurrentChanged, which keeps m_path and
 * stays silent when the path is the same. The model loads in the background, so its signals
 * restart a timer that scrolls back to the current folder. That following stops at the user's
 * first click, wheel turn or key press, and a successful setPath resumes it.
 */
#include "backup/FolderTree.h"

#include "platform/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>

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
    // As wide as its names: a deep folder's name scrolls into view instead of being cut.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Must follow setModel, which gives the view a new selection model.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &) { onCurrentChanged(current); });
    m_seguir = new QTimer(this);
    m_seguir->setSingleShot(true);
    // A zero interval waits for the next turn of the event loop, so a burst of model signals ends
    // in one mostrarActual call.
    m_seguir->setInterval(0);
    connect(m_seguir, &QTimer::timeout, this, &FolderTree::mostrarActual);
    const auto seguir = [this] {
        if (m_booSeguir)
            m_seguir->start();
    };
    connect(m_model, &QAbstractItemModel::rowsInserted, this, seguir);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, seguir);
    connect(m_model, &QFileSystemModel::directoryLoaded, this, seguir);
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
    // This normally reaches onCurrentChanged, which updates m_path and emits the signal. The
    // comparison further down then finds the paths equal and does not emit a second time.
    setCurrentIndex(index);
    m_booSeguir = true;
    mostrarActual();
    // The model gives the path without a trailing separator but for the root.
    if (m_path != m_model->filePath(index)) {
        m_path = m_model->filePath(index);
        Q_EMIT pathChanged(m_path);
    }
    return true;
}

void FolderTree::mostrarActual()
{
    const QModelIndex index = currentIndex();
    if (!index.isValid())
        return;
    // Expanding the folder itself is not needed: only its ancestors must be open for its row to
    // show.
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        expand(up);
    scrollTo(index, QAbstractItemView::PositionAtCenter);
    // The name itself in view, however deep it is indented.
    const QRect r = visualRect(index);
    // With the bar at 40, the name at 300 and an indentation of 20, the bar moves to 320 and the
    // name lands 20 pixels from the left edge, as far as the bar's range allows.
    if (r.isValid() && (r.left() < 0 || r.right() > viewport()->width()))
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + r.left() - indentation());
}

bool FolderTree::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        m_booSeguir = false;
        break;
    default:
        break;
    }
    return QTreeView::viewportEvent(event);
}

void FolderTree::keyPressEvent(QKeyEvent *event)
{
    m_booSeguir = false;
    QTreeView::keyPressEvent(event);
}

void FolderTree::showEvent(QShowEvent *event)
{
    QTreeView::showEvent(event);
    // Laid out at its size only now.
    QTimer::singleShot(0, this, &FolderTree::mostrarActual);
}

// An invalid index keeps the last path, so path() does not go blank when the view loses its
// current row.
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
