#pragma once
// The print panel the two bank lists share (the debits to export, Soc814, and
// the return, Soc814R): the list's font, chosen in the font dialogue and shown
// in Letra and TLetra with bold and italic kept in the hidden labels tBold and
// tItalic; the printer's name in Impre; and the list sent to the preview
// ("Ver Antes") or to the printer, which closes the panel. Each window keeps
// its own button names and the hidden label that says which was asked ("0":
// the preview, "1": the printer).
#include <QFont>
#include <QPageLayout>
#include <QString>
#include <functional>

class QLabel;
class QWidget;
class WindowBase;

class PainelImpressaoBanco {
public:
    PainelImpressaoBanco(WindowBase& janela, QString destino);

    // Adds the hidden labels and wires the panel's buttons: `ver` and
    // `imprimir` run `accao` for the preview and for the printer.
    void ligar(QLabel* sombra, QWidget* painel, const QString& ver, const QString& imprimir,
               const std::function<void()>& accao);
    // Shows the panel with the current printer's name.
    void abrir();

    // The font the panel shows, into a list's options.
    template <class Opcoes> void lerFonte(Opcoes& o) const
    {
        o.fonte = familia();
        o.tamanho = tamanho();
        o.negrito = negrito();
        o.italico = italico();
    }

    // The list `compor` writes, with the preview's `titulo`, on pages that lie
    // as `orientacao` says.
    void imprimir(const std::function<int(const QString& spool)>& compor, const QString& titulo,
                  QPageLayout::Orientation orientacao);

private:
    void escolherFonte();
    QString familia() const;
    double tamanho() const;
    bool negrito() const;
    bool italico() const;

    WindowBase& m_janela;
    QString m_destino;
    QLabel* m_sombra = nullptr;
    QWidget* m_painel = nullptr;
    QFont m_fonteDialogo;
};
