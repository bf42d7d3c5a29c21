#pragma once
// What the pending-documents window (soc332) and the detailed collection map
// (soc040812) share: one window of the same design (title, grid, totals bar,
// the query panel over dates, member numbers, descriptions, categories and
// collectors, the print panel with its orders), the query through
// PendentesTodos, the subtotals, band colours and orders, and the report to
// the preview or the printer. soc332 adds the paid mark (F12).
//
// Both disable the main window while they are open.
#include "collection/model/PendentesTodos.h"
#include "core/windows/WindowBase.h"

#include <vector>

class MSFlexGrid;
class ProgressPicture;
class QLabel;
class QRadioButton;

class JanelaDocumentos : public WindowBase {
    Q_OBJECT
public:
    using Variante = PendentesTodos::Variante;
    JanelaDocumentos(Variante v, const QString& nome, const QString& legenda, QWidget* parent = nullptr);
    ~JanelaDocumentos() override;

    MSFlexGrid* grelha() const { return m_grid1; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void carregar();
    void consultar();
    void encherGrelha(const std::vector<QStringList>& linhas);
    std::vector<QStringList> linhasDaGrelha() const;
    void somar();
    void ordenar(int ordem);
    void imprimir();
    void marcarPago();
    void totaisPorSocio();
    void voltar();
    QWidget* controlo(const QString& nome, int indice = -1) const;
    void legenda(const QString& nome, const QString& texto);
    QString textoLegenda(const QString& nome) const;

    Variante m_variante;
    MSFlexGrid* m_grid1 = nullptr;
    QLabel* m_sb1 = nullptr;
    QWidget* m_consulta = nullptr;
    QWidget* m_impressao = nullptr;
    ProgressPicture* m_picture1 = nullptr;
    ProgressPicture* m_picture2 = nullptr;
    double m_ultimaTecla = 0, m_ultimaLinha = 0;
    QString m_deixados;  // what the last query left out, told again on its print
};
