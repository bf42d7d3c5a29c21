#pragma once
// The special member listings: one window class for the nine windows of the
// family (the four observation listings, the three bank-payer listings, the
// cancelled members and the birthdays), each driven by its settings row
// (caption, design size, title, code column, grid format, print trigger,
// family). The window builds its controls from its table, shows the query
// panel, runs the query through the model, and offers the grid's sort,
// type-ahead, photo and member sheet, the print panel and, for the cancelled
// members, the readmission.
#include "core/windows/WindowBase.h"

#include <QFont>
#include <QStringList>
#include <vector>

class MSFlexGrid;
class PackedRows;
class ProgressPicture;
class QLabel;
class WindowRegistry;

class ListagemEspecial : public WindowBase {
    Q_OBJECT
public:
    enum class Familia { Observacoes, Bancos, Anulados, Aniversarios };

    struct Definicao {
        const char* janela;
        const char* legenda;     // the window caption
        double largura, altura;  // design inner size, twips
        Familia familia;
        const char* barraTitulo;  // La1, LB1, topo
        const char* titulo;
        int colunaCodInt;
        const char* formato;
        std::vector<double> larguras;
        const char* gatilho;  // the hidden print trigger
    };
    static const std::vector<Definicao>& Definicoes();

    explicit ListagemEspecial(const Definicao& d, QWidget* parent = nullptr);
    ~ListagemEspecial() override;

    // Registers the nine windows under their names.
    static void Registar(WindowRegistry& registo);

    // The chart picture of the birthday statistics; empty before it is made.
    const QString& FicheiroGrafico() const { return m_grafico; }

private:
    QList<struct ControlDesenho> tabela() const;
    void carregar();
    void consultar();
    void mostrarLinhas(std::vector<QStringList>& linhas);
    void mostrarLinhas(PackedRows&& linhas);
    void imprimir();
    void abrirConsulta();
    void abrirImpressao();
    void cancelarConsulta();
    void escolherImpressora();
    void escolherFonte();
    void fotografia(bool mostrar);
    void ordenarDe(int coluna, bool sozinha);
    void teclaGrelha(qint16& tecla);
    void legendaFicha();
    void verFicha();
    void fechar();
    QString texto(const QString& nome) const;
    void escrever(const QString& nome, const QString& texto);
    QWidget* controlo(const QString& nome, int indice = -1) const;
    QString painelConsulta() const;
    QString painelImpressao() const;
    QString botaoConsultar() const;
    // The cancelled members.
    void carregarAnulados();
    void ordemAnulados(int coluna);
    void readmitir();
    void verificarNumero();
    void recuperar();
    // The birthdays.
    QList<struct ControlDesenho> tabelaAniversarios() const;
    void ligarAniversarios();
    void carregarAniversarios();
    void abrirImpressaoAniversarios();
    int imprimirAniversarios(const QString& spool);
    void imprimirEstatistica();
    void fecharAniversarios();

    const Definicao& m_def;
    MSFlexGrid* m_grid1 = nullptr;
    QLabel* m_sb1 = nullptr;
    ProgressPicture* m_progresso = nullptr;
    ProgressPicture* m_esp = nullptr;
    bool m_parar = false;
    double m_ultimaTecla = 0, m_ultimaLinha = 0;
    double m_codReadmitir = 0;
    QFont m_fonte;
    std::vector<int> m_meses;  // birthdays per month, 1..12 at [0..11]
    QString m_grafico;
};
