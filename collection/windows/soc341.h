#pragma once
// The movement history ("Histórico de movimentos nas c/correntes dos Sócios"):
// the ledger's movements of a register range, filtered by date, description,
// member number, category, collector and operator, one row each with a
// running sum; the summary by description; the printed list with a page range.
#include "core/windows/WindowBase.h"

#include <QHash>

class MSFlexGrid;
class ProgressPicture;
class QLabel;
class WindowRegistry;

class soc341 : public WindowBase {
    Q_OBJECT
public:
    explicit soc341(QWidget* parent = nullptr);
    // Stops following the focus before the controls go: their deletion moves it.
    static void Registar(WindowRegistry& registry);

protected:
    // Columns 0 to 9 widen by a tenth of the width gained over the design.
    void resizeEvent(QResizeEvent* event) override;

private:
    void carregar();
    void consultar();
    // The summary and the print rest on the query's result: offered or not.
    void oferecerResultado(bool oferecer);
    void abrirImpressao();
    void imprimir();
    void validarFoco(QWidget* perdeu);
    QWidget* controlo(const QString& nome) const;
    QString texto(const QString& nome) const;
    void escrever(const QString& nome, const QString& texto);

    MSFlexGrid* m_grid1 = nullptr;
    MSFlexGrid* m_grid2;
    QLabel* m_sb1;
    QWidget* m_consulta;
    QWidget* m_impressao;
    QWidget* m_resumo;
    QWidget* m_espera;
    ProgressPicture* m_picture1;
    ProgressPicture* m_picture2;
    // The values each box falls back to when left with a text it does not take.
    QHash<QString, QString> m_omissao;
    int m_paginas = 1;
    QString m_nota;  // what the last query left out, as told: printed with its rows
    double m_ultimaTecla = 0, m_ultimaLinha = 0;
};
