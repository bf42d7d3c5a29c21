#pragma once
// The "Relação de Sócios por" windows: one class driven by the listing's row
// of the engine (ConsultaSocios::Listagem). The window builds its controls from
// its table, fills the query panel, runs the query and shows its rows, sorts on
// a heading click, finds rows by typing, opens a member's sheet or photo, and
// hands the grid to the print page for the preview or the printer.
#include "core/listing/ConsultaSocios.h"
#include "core/windows/WindowBase.h"
#include "listings/model/EstatisticaListagem.h"

#include <QFont>
#include <QPointer>

class MSFlexGrid;
class Txt;
class ProgressPicture;
class QLabel;
class WindowRegistry;

class RelacaoSocios : public WindowBase {
    Q_OBJECT
public:
    explicit RelacaoSocios(const ConsultaSocios::Listagem& listagem, QWidget* parent = nullptr);
    // The chart picture goes with the window, however it is unloaded.
    ~RelacaoSocios() override;

    // The chart picture file of the statistics panel; empty until it is made.
    const QString& FicheiroGrafico() const { return m_ficheiroGrafico; }

    // Registers the windows that have a listing, under their names.
    static void Registar(WindowRegistry& registo);

protected:
    // soc314 widens its name, address and locality columns with the window.
    void resizeEvent(QResizeEvent* event) override;

private:
    void carregar();
    void consultar();
    void mostrar(ConsultaSocios::Resultado& r);
    void imprimir();
    void ordenarCabecalho();
    void legendaFicha(bool aposConsulta);
    void verFicha();
    void fotografia(bool mostrar);
    void escolherFonte();
    void marcador(int indice);
    void abrirImpressao();
    void abrirConsulta();
    void cancelarConsulta();
    void fechar();
    void validarDatas(QWidget* perdeu);
    // The listings by category, nationality, marital status, age, identity card and sex.
    void construirEstatistica();
    void carregarValores();
    void mostrarEstatistica(const EstatisticaListagem::Tabela& tabela, bool doFicheiro);
    void abrirEstatistica();
    void imprimirEstatistica();
    void pintarGrupos();
    void paginasImpressao();
    void paginasIntervalo(QWidget* perdeu);
    void editarFicha();
    ConsultaSocios::Valores valores() const;
    QWidget* controlo(const QString& nome, int indice = -1) const;
    void legenda(const QString& nome, const QString& texto, int indice = -1);

    const ConsultaSocios::Listagem& m_listagem;
    MSFlexGrid* m_grid1 = nullptr;
    QLabel* m_sb1;
    QWidget* m_consulta;
    QWidget* m_impressao;
    ProgressPicture* m_progresso;
    ProgressPicture* m_esp;
    bool m_parar = false;
    QFont m_fonteDialogo;
    QPointer<Txt> m_desde, m_ate;  // soc313's admission range
    MSFlexGrid* m_grid2 = nullptr;  // the statistics table, on the five windows that count
    QWidget* m_estatistica = nullptr;
    QString m_ficheiroGrafico;
    QStringList m_graficos;  // every chart picture made, removed with the window
};
