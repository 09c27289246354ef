#pragma once

#include <QString>
#include <QTreeView>

class QFileSystemModel;

namespace backup {

// The folder list of the choosers: a tree of the file system's folders whose current
// folder is its path. It stands for the drive and folder lists together.
class FolderTree : public QTreeView
{
    Q_OBJECT

public:
    explicit FolderTree(QWidget *parent = nullptr);

    QString path() const { return m_path; }
    // False, and the path kept, when the folder does not exist.
    bool setPath(const QString &folder);

Q_SIGNALS:
    void pathChanged(const QString &folder);

private:
    void onCurrentChanged(const QModelIndex &current);

    QFileSystemModel *m_model;
    QString m_path;
};

} // namespace backup
