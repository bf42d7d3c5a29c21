#pragma once
// "Agregados Familiares do Sócio": up to ten family members of a member (name,
// birth date, relationship) with their ages on today's date, saved once per
// opening. The opener writes the member's CodInt into the hidden label
// `vAICOD` and names itself in `Obj`. F12 shows, at access level 9, the command
// that converts a family file still in the older record layout.
#include "core/files/Snapshot.h"
#include "core/windows/WindowBase.h"
#include "members/model/FamiliaresSocio.h"

#include <array>

class Txt;
class QLabel;
class WindowRegistry;

class soc151 : public WindowBase {
    Q_OBJECT
    Q_PROPERTY(QString Obj READ Obj WRITE setObj)
public:
    explicit soc151(QWidget* parent = nullptr);
    ~soc151() override;

    static void Registar(WindowRegistry& registry);

    QString Obj() const { return m_obj; }
    void setObj(const QString& obj) { m_obj = obj; }
    // The reference date of the ages ("dd-mm-yyyy") and the record the save wrote.
    QString Data() const { return m_data; }
    double interno() const { return m_interno; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int Linhas = 10;
    void carregar();
    void sairData(int linha);
    void idade(int linha);
    void enter(int linha, int coluna, qint16& tecla);
    void gravar();
    void converter();
    void fechar();

    std::array<Txt*, Linhas> m_nm{}, m_nc{}, m_pr{};
    std::array<QLabel*, Linhas> m_id{};
    // The date the load put in an empty date box, until the user edits it.
    std::array<QString, Linhas> m_dataPosta;
    HiddenLabel* m_vaicod;
    QString m_obj;
    QString m_data;
    double m_interno = 0;
    // The member's family record as the rows were filled from it, and the rows.
    RecordSnapshot m_lido;
    AgregadosFamiliares::Linhas m_lidas;
};
