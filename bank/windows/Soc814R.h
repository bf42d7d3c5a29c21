#pragma once
// "Importar Ficheiro de Retorno do Banco Tipo PS2": the bank's return file or
// a payroll file imported into a list of debits with their outcome (Grid1),
// the collected amounts posted as payments (the posting panel), the refused
// ones charged a fixed debit (the charge panel), and the list printed (the
// print panel).
//
// The rows live in m_importacao; the grid only shows them, and the posting, the
// charge and the print read the rows, never the texts shown.
#include "bank/model/ImportacaoRetorno.h"
#include "bank/windows/PainelImpressaoBanco.h"
#include "core/windows/WindowBase.h"

#include <QPixmap>
#include <functional>

class MSFlexGrid;
class QLabel;
class Txt;
class WindowRegistry;

class Soc814R : public WindowBase {
    Q_OBJECT
public:
    explicit Soc814R(QWidget* parent = nullptr);

    static void Registar(WindowRegistry& registry);

    // The open dialog of the import: the chosen path, or an empty text when
    // it was cancelled. Tests replace it; an empty function brings the dialog back.
    using DialogoAbrir = std::function<QString(QWidget* dono)>;
    static void setDialogoAbrir(DialogoAbrir dialogo);

    const std::vector<LinhaRetorno>& linhas() const { return m_importacao.linhas; }

private:
    void importar();
    void mostrarLinhas();
    void abrirLancamento();
    void lancar();
    void fecharLancamento();
    void abrirDebito();
    void debitar();
    void imprimir();

    QWidget* controlo(const QString& nome, int indice = -1) const;
    Txt* caixa(const QString& nome) const;
    QString texto(const QString& nome) const;
    void legenda(const QString& nome, const QString& texto);

    ImportacaoRetorno m_importacao;
    MSFlexGrid* m_grid1 = nullptr;
    QLabel* m_sb1 = nullptr;
    QWidget* m_frLanc = nullptr;
    QWidget* m_frRes = nullptr;
    QWidget* m_frDeb = nullptr;
    QWidget* m_frResD = nullptr;
    QWidget* m_frImp = nullptr;
    QPixmap m_iconeAceite, m_iconeRecusado;
    PainelImpressaoBanco m_painelImpressao{*this, QStringLiteral("Label30")};
};
