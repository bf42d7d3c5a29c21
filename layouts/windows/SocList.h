#pragma once
// The mass-printing window: the main window opens it in one of ten modes
// (addresses on a circular, envelopes, labels, card fronts and backs, four
// kinds of quota stickers, member sheets). The user builds a selection of
// members in the grid (one at a time, through the search, or all who pass the
// filter panel), saves or reopens it as a ".crv" file, and prints or previews
// the mode's design for each member; a print to the printer counts, per
// member, how often and when. The card modes also pack the card package.
//
// The mode travels in the hidden labels FileInf, OpName and verso; the main
// window also writes the captions LB1, Botao3, Lab2 and BtImg10 through
// hidden labels of those names. Its controls are a table (ControlTable); the
// rules live in layouts/model.
#include "core/records/FichaSocio.h"
#include "core/windows/WindowBase.h"
#include "layouts/model/ComposicaoModelos.h"

#include <QStringList>
#include <functional>
#include <optional>

class MSFlexGrid;
class ProgressPicture;
class QComboBox;
class QLabel;
class Txt;
class WindowRegistry;

class SocList : public WindowBase {
    Q_OBJECT
public:
    explicit SocList(QWidget* parent = nullptr);
    static void Registar(WindowRegistry& registry);

    // The file dialogs, replaceable by tests: the chosen path, empty when cancelled.
    struct Dialogos {
        std::function<QString(QWidget* dono, const QString& titulo, const QString& filtro, bool gravar)> ficheiro;
    };
    static void setDialogos(Dialogos dialogos);

    bool VerExiste(qint64 codInt) const;
    void Certo();

private:
    void Form_Load();
    void mudarModo();
    void mudarVerso();
    void alternarFrenteVerso();
    void lerContadores();
    void abrirDesenhador();
    void voltar();
    void mostrarSocio(const FichaSocio& s);
    void procurarExacto(int caixa);
    void pesquisar(int campo);
    void listaSocios();
    void adicionar(const QString& codigo);
    void removerNumero();
    void removerLinha(int linha);
    void limpar();
    void abrirFiltro();
    void enviarParaSeleccao();
    void ordenar(int i);
    void ordenarCabecalho(qint16 botao);
    void ordenarPorColunas(int primeira, int metodo);
    void guardarSeleccao();
    void abrirSeleccao();
    void criarZip();
    void imprimir(const QString& onde);
    void imprimirFrente(const QString& onde);
    void imprimirVerso(const QString& onde);
    // Composes the job for the selection, then prints it (counting in the
    // mode `contador` what the printer took) or shows it through `prever`.
    using Composicao = std::function<ComposicaoModelos::Trabalho(const QList<qint64>& socios, int copias,
                                                                 const QString& spool,
                                                                 const ComposicaoModelos::Progresso& progresso)>;
    void executar(const QString& onde, const QString& contador, int segmentos, int esquerda, const Composicao& compor,
                  const std::function<void(const QString& spool, int paginas)>& prever);
    void acrescentarLinhas(const QList<QStringList>& linhas);
    void contarImpressos(const QString& fileInf, const QMap<qint64, int>& contagens);
    QList<qint64> codigos() const;
    QString ficheiroModelo(const QString& stem) const;
    QString dialogo(const QString& titulo, const QString& filtro, bool gravar);
    void caption(const QString& controlo, const QString& texto);
    QString caption(const QString& controlo) const;
    void mostrarPainel(QWidget* painel);
    void esconderPaineis();

    HiddenLabel* m_fileInf;
    HiddenLabel* m_opName;
    HiddenLabel* m_verso;
    HiddenLabel* m_apresenta;
    HiddenLabel* m_cdInt;
    HiddenLabel* m_label22;
    HiddenLabel* m_label23;
    MSFlexGrid* m_grid2 = nullptr;
    QLabel* m_sb1 = nullptr;
    ProgressPicture* m_fls = nullptr;
    ProgressPicture* m_imbc2 = nullptr;
    QList<Txt*> m_procura;  // Nsoc, Txt5, Txt6, Txt7, Txt8
    double m_ultimaTecla = 0, m_ultimaLinha = 0;
    // The front job composed last: the back job of the same design, members
    // and copies places exactly the members it placed.
    struct FrenteComposta {
        QString ficheiro;
        QList<qint64> socios;
        int copias = 0;
        ComposicaoModelos::Trabalho trabalho;
    };
    std::optional<FrenteComposta> m_frente;
};
