#pragma once

// The backup manager's choosers answered through the modal-window driver.

#include "DialogDriver.h"
#include "backup/F_ELEGIR.h"
#include "backup/F_GUARDAR.h"
#include "backup/FolderTree.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace backuptest {

inline QPushButton *cmd(QWidget &w, int i)
{
    return w.findChild<QPushButton *>(QStringLiteral("cmd_%1").arg(i));
}

// Answers the save chooser with a folder and a typed name; `after` runs once the window
// has closed but before the manager goes on.
inline void answerSave(const QString &folder, const QString &name, std::function<void()> after = {})
{
    whenModal<backup::F_GUARDAR>([=](backup::F_GUARDAR &w) {
        w.findChild<backup::FolderTree *>("Carpeta")->setPath(folder);
        auto *txt = w.findChild<QLineEdit *>("txtArchivo");
        txt->clear();
        QTest::keyClicks(txt, name);
        QTest::mouseClick(cmd(w, 0), Qt::LeftButton);
        if (after)
            after();
    });
}

// Answers the restore chooser with a file (cancels it when the file is not listed); the
// warning is answered by the message recorder.
inline void answerRestore(const QString &file)
{
    whenModal<backup::F_ELEGIR>([=](backup::F_ELEGIR &w) {
        w.findChild<backup::FolderTree *>("Carpeta")->setPath(QFileInfo(file).absolutePath());
        auto *list = w.findChild<QListWidget *>("Archivo");
        const auto found = list->findItems(QFileInfo(file).fileName(), Qt::MatchExactly);
        if (found.isEmpty()) {
            QTest::mouseClick(cmd(w, 1), Qt::LeftButton);
            return;
        }
        list->setCurrentItem(found.first());
        QTest::mouseClick(cmd(w, 0), Qt::LeftButton);
    });
}

} // namespace backuptest
