#pragma once
// "Observações": a member's four free texts (praises and distinctions,
// positions held, penalties, other observations), edited, saved once per
// opening and previewed. The opener writes the member's CodInt into the
// hidden label `CodInt` and names itself in `Obj`; closing an observations
// window opened from SOC12 gives the viewer back.
#include "core/files/Snapshot.h"
#include "core/windows/WindowBase.h"

class WindowRegistry;

class SocObs : public WindowBase {
    Q_OBJECT
    Q_PROPERTY(QString Obj READ Obj WRITE setObj)
public:
    explicit SocObs(QWidget* parent = nullptr);

    static void Registar(WindowRegistry& registry);

    // The window that opened this one ("SOC12" from the member file viewer).
    QString Obj() const { return m_obj; }
    void setObj(const QString& obj) { m_obj = obj; }

private:
    void criarFicheiro();
    void carregar();
    void gravar();
    void imprimir();
    void fechar();
    double codInt() const;

    HiddenLabel* m_codInt;
    QString m_obj;
    // The member's record as the boxes were filled from it.
    RecordSnapshot m_lido;
};
