#pragma once
// "Documentos Recebidos": the payments received in a period with the
// documents each settled and the days late, their totals, a summary by
// description, and the three prints (the print panel FrImp1 and the summary).
// The query panel opens over an empty report when the window loads.
//
// Its controls are a table (ControlTable); the class holds the handlers.
#include "accounts/model/DocumentosRecebidos.h"
#include "accounts/model/ImpressaoRecebimentos.h"
#include "core/windows/WindowBase.h"

class CaptionBase;
class ControlBase;
class FrImp1;
class MSFlexGrid;
class ProgressPicture;
class QComboBox;
class QLabel;
class Txt;

class SOC37 : public WindowBase {
    Q_OBJECT
public:
    explicit SOC37(QWidget* parent = nullptr);

    void Consultar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void carregar();
    // After a refused load or query: no totals, and no summary or print of them.
    void semResultado();
    void mostrarResumo();
    void imprimirResumo();
    void novaConsulta();
    void mostrarAjuda();
    DocumentosRecebidos::Pedido pedido() const;
    ImpressaoRecebimentos::Subtitulo subtitulo(const DocumentosRecebidos::Pedido& p) const;
    void escrever(const char* rotulo, const QString& texto);
    QString lido(const char* rotulo) const;
    CaptionBase* botao(const char* nome) const;
    Txt* caixa(const char* nome) const;
    QComboBox* combo(const char* nome) const;

    MSFlexGrid* m_grid1 = nullptr;
    MSFlexGrid* m_grid2 = nullptr;
    QLabel* m_sb1 = nullptr;
    QWidget* m_frame1 = nullptr;
    QWidget* m_frame2 = nullptr;
    QWidget* m_frame3 = nullptr;
    ProgressPicture* m_picture2 = nullptr;
    FrImp1* m_frImp1 = nullptr;
    double m_ultimaTecla = 0, m_ultimaLinha = 0;
    // The bounds of the query that filled the report, for the subtitles.
    ImpressaoRecebimentos::Subtitulo m_limites;
};
