#pragma once

#include <QWidget>

namespace mainprogram {

// The dark-blue band across the top of the installation windows: the program's icon and,
// in white bold, "Instalación en Red".
class BandaInstalacion : public QWidget
{
public:
    explicit BandaInstalacion(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace mainprogram
