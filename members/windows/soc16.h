#pragma once
// "Sub-Ficha de Sócio": the values of a member's fifteen extra fields, laid
// out from their definitions in "subficha.par" (caption, width in
// millimetres, shown or not, kind) and each written by its kind when its box
// is left. The opener writes the member's CodInt into the hidden label
// `interno`; "Gravar" writes the member's record of "SOCSUB.DBF".
#include "core/windows/WindowBase.h"
#include "members/model/CamposExtra.h"

#include <array>

class QLabel;
class Txt;
class WindowRegistry;

class soc16 : public WindowBase {
    Q_OBJECT
public:
    explicit soc16(QWidget* parent = nullptr);

    static void Registar(WindowRegistry& registry);

    // The kind of each field as its hidden label holds it.
    int tipo(int i) const { return m_tipo[size_t(i)]; }

private:
    void carregar();
    void sair(int i);
    void enter(int i, qint16& tecla);
    void gravar();

    HiddenLabel* m_interno;
    std::array<Txt*, CamposExtra::Campos> m_texto{};
    std::array<QLabel*, CamposExtra::Campos> m_campo{};
    std::array<int, CamposExtra::Campos> m_tipo{};
    // The member's values as the boxes were filled from them.
    RecordSnapshot m_lido;
};
