#pragma once
// "Autorização de Débito em Conta Bancária": one member's bank data. The
// member's code written into the hidden label vAICOD loads the window (the
// member file viewer does it); the NIB is graded as it is typed, the bank and
// branch texts come from the branch table, the ADC reference from the
// creditor code; "Gravar" writes the member's bank record; "Imprimir" and
// "Ver Antes" print the authorisation form.
#include "core/files/Snapshot.h"
#include "core/windows/WindowBase.h"

#include <functional>
#include <optional>

class Txt;
class WindowRegistry;

class soc141 : public WindowBase {
    Q_OBJECT
public:
    explicit soc141(QWidget* parent = nullptr);

    static void Registar(WindowRegistry& registry);

    // The creditor code prompt: the answer, or none when cancelled. Tests
    // replace it; an empty function brings the input box back.
    using PerguntaCredor = std::function<std::optional<QString>(QWidget* dono)>;
    static void setPerguntaCredor(PerguntaCredor pergunta);

private:
    void carregar(const QString& codigo);
    void adc();
    void procurarBanco();
    void procurarBalcao();
    void contaSaiu();
    void dcSaiu();
    void mostrarEstado(bool correcto);
    void gravar();
    void imprimir(const QString& modo);
    void focoSaiu(QWidget* antes, QWidget* agora);
    void keyPressEvent(QKeyEvent* e) override;

    Txt* caixa(const QString& nome) const;
    QString texto(const QString& nome) const;
    void escrever(const QString& nome, const QString& texto);

    double m_codInt = 0;
    // The member's bank record as the boxes were filled from it.
    RecordSnapshot m_lida;
};
