#pragma once
// SocCrit: the editor of the ten cancellation reasons. The main window stays
// disabled while it is open; one save per opening ("Gravado"). A save that
// fails (the lock held elsewhere, a full or read-only folder) keeps the texts
// on screen and the save button live.
#include "core/windows/WindowBase.h"

class WindowRegistry;

class SocCrit : public WindowBase {
    Q_OBJECT
public:
    explicit SocCrit(QWidget* parent = nullptr);
    // However the window goes, the main window is usable again.
    ~SocCrit() override;

    static void Registar(WindowRegistry& registo);

private:
    void gravar();
    void voltar();
};
