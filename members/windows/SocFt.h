#pragma once
// "SocFt": the member's photo at the top right of the screen while the user
// holds the left mouse button on a member row of a listing, the member search
// or the family listing. The caller writes the row's CodInt into the hidden
// label Socint on the press, and "0" on the release, when it also hides the
// window; a value of 0 or less does nothing. Loading it (the first press)
// places and shows it. It never takes the focus from the caller's grid.
#include "core/windows/WindowBase.h"

class QLabel;
class WindowRegistry;

class SocFt : public WindowBase {
    Q_OBJECT
public:
    explicit SocFt(QWidget* parent = nullptr);

    static void Registar(WindowRegistry& registry);

    HiddenLabel* Socint() const { return m_socint; }
    // The picture shown now; null when none.
    QPixmap fotografia() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void mostrarFoto(const QString& codigo);

    HiddenLabel* m_socint;
    QLabel* m_foto = nullptr;
};
