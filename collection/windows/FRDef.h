#pragma once
// The settings panel of the payment-request letter, "Estrutura do Pedido de
// Liquidação", laid out like the letter it sets: each text box where its text
// will print. The batch window and the one-member window carry it alike, each
// with its own button names and its own load; the letter reads the panel's
// controls as they stand, saved or not.
//
// Its controls come from one table (Tabela) that the window adds to its own;
// this object then finds them by name and runs their clicks: save, close,
// help, the letterhead designer on "soccab3.inf", a new signature stored as
// "assinatura.jpg" (the hidden label Muda then reloads it), and the warning of
// the Multibanco option when the entity is empty.
#include "collection/model/DefinicoesPedidoLiq.h"
#include "core/files/Snapshot.h"
#include "core/windows/ControlTable.h"

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <functional>

class QLabel;
class WindowBase;

class FRDef : public QObject {
    Q_OBJECT
public:
    // The buttons' names in the window that carries the panel.
    struct Botoes {
        QString gravar, voltar, ajuda, cabecalho, assinatura;
    };
    static const Botoes& BotoesSoc331();
    static const Botoes& BotoesSoc5903b();

    // The panel's controls, the panel "FRDef" itself at `lugar` (twips) on the window, hidden.
    static QList<ControlDesenho> Tabela(const Botoes& botoes, QPointF lugar);

    // `sombra` is the panel's shadow; `gravado`: the save button reads "Gravado"
    // once a save has replaced the file (the one-member window).
    FRDef(WindowBase& janela, const Botoes& botoes, QLabel& sombra, bool gravado);

    // The settings into the controls; a damaged file (`danificado`) is told
    // here, before a save can write the blanks over it.
    void Carregar(const DefinicoesPedidoLiq& d, const Failure& danificado = {});
    // The settings as the controls show them now.
    DefinicoesPedidoLiq Valores() const;

    void Abrir();
    void Fechar();
    bool aberto() const;
    // Loads "assinatura.jpg" into Image6 (a missing file leaves it empty).
    void CarregarAssinatura();
    // The signature picture's own size, of which the letter keeps the proportions.
    QSizeF tamanhoAssinatura() const;

    // The click of the Multibanco option: true when the entity is empty (the
    // message was shown).
    bool AvisoMultibanco(bool marcado);

    // Tests choose the signature picture's file instead of a dialog.
    static void setEscolherImagem(std::function<QString(QWidget*)> escolher);

private:
    void Gravar();
    void AlterarAssinatura();

    WindowBase& m_janela;
    Botoes m_botoes;
    QLabel& m_sombra;
    bool m_gravado;
    // The settings file as the boxes were filled from it.
    FileSnapshot m_lido;
    QWidget* m_painel = nullptr;
    QLabel* m_image6 = nullptr;
};
