#pragma once
// The updater's one window: borderless with rounded corners, centred, not in
// the taskbar. It shows the archive's name and size, and "Iniciar " installs
// the new main program (UpdateInstaller), shows how it went, starts the
// program and ends; "Cancelar" ends at once. With no archive "Iniciar " is
// disabled and the size line is red.
#include "core/windows/WindowBase.h"
#include "updater/model/UpdateInstaller.h"

class Novarel : public WindowBase {
    Q_OBJECT
public:
    Novarel(const QString& currentFolder, const UpdateInstaller::Roots& roots, QWidget* parent = nullptr);

    // Rounds the corners, fills in the size line and shows the window; says so
    // when there is no archive.
    void Form_Load();

private:
    void Iniciar();
    void estado(const QString& texto);

    QString m_pasta;
    UpdateInstaller::Roots m_raizes;
};
