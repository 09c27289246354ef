#pragma once

#include <QString>
#include <QTreeView>

class QFileSystemModel;
class QTimer;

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

protected:
    void showEvent(QShowEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onCurrentChanged(const QModelIndex &current);
    // The current folder opened out and in view. The model reads folders in the
    // background: until the folders above it are read, the tree lays them out again.
    void mostrarActual();

    QFileSystemModel *m_model;
    QString m_path;
    // Kept in view as the model fills in, until the user takes the tree over.
    bool m_booSeguir = true;
    QTimer *m_seguir;
};

} // namespace backup
