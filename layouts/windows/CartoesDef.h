#pragma once
// The layout designer: the user draws a card, card back, label, envelope,
// address block, quota sticker, member sheet or proposal as items placed in
// centimetres on a page (field codes, fixed texts, QR codes, pictures), sets
// how many go on a sheet, saves the design and sees a test sheet filled with
// the first members.
//
// A caller loads the window, may set the title Lb6, the measures captions
// InfMed and Label20 to Label25 and show "Aplicar Cabeçalho" (Botao13), then
// writes the design file's name into the hidden label OpFile and shows it.
// The document and the gestures live in CartoesDefModelo; this class forwards
// the controls' events there and shows the result.
#include "core/windows/WindowBase.h"
#include "layouts/model/CartoesDefModelo.h"

#include <QFont>
#include <functional>
#include <optional>

class MSFlexGrid;
class QKeyEvent;
class QMenu;
class PaginaCartoes;
class ReguaCartoes;
class WindowRegistry;

class CartoesDef : public WindowBase {
    Q_OBJECT
public:
    explicit CartoesDef(QWidget* parent = nullptr);
    static void Registar(WindowRegistry& registry);

    // The common dialog Com1, replaceable by tests: a cancelled dialog answers
    // nothing (colour) or an empty path.
    struct Dialogos {
        std::function<std::optional<quint32>(QWidget* dono, quint32 inicial)> cor;
        std::function<QString(QWidget* dono, const QString& pasta, const QString& nome, const QString& filtro)>
            ficheiro;
        // An input box: the answer, or nothing when cancelled.
        std::function<std::optional<QString>(QWidget* dono, const QString& titulo, const QString& pergunta,
                                             const QString& omissao)>
            entrada;
        // The font dialog opened on `inicial`: the font chosen, or nothing when cancelled.
        std::function<std::optional<QFont>(QWidget* dono, const QFont& inicial)> fonte;
    };
    static void setDialogos(Dialogos dialogos);

    const CartoesDefModelo& modelo() const { return m_modelo; }
    void DesenharReguas();

    ~CartoesDef() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ligar();
    void mostrar();
    bool gravar();
    void importar();
    void verTeste();
    void voltar();
    void titulo();
    void escolherImagem();
    void zoom(bool aumentar);
    // The design named in OpFile takes the window's place, after the user
    // lets the open one go; refused or unreadable, the open design stays
    // with its title and file.
    void abrirDesenho(const QString& nome);
    bool deixarDesenho(const QString& outro);
    // What a caller sets with a design's name: the title and measure captions
    // and whether "Aplicar Cabeçalho" shows.
    struct Apresentacao {
        QStringList legendas;
        bool aplicarCabecalho = false;
    };
    static const char* const Legendas[];
    Apresentacao apresentacao() const;
    void repor(const Apresentacao& a);
    void avisarFora(int fora);
    std::optional<quint32> pedirCor(quint32 inicial);
    QString perguntar(const QString& pergunta, const QString& titulo, const QString& omissao);
    void tecla(const QKeyEvent* event);
    void mostrarEditor();
    void escolherFonte();
    void escolherFicheiroFoto(int n);

    CartoesDefModelo m_modelo;
    PaginaCartoes* m_pagina = nullptr;
    ReguaCartoes* m_regua1 = nullptr;
    ReguaCartoes* m_regua2 = nullptr;
    MSFlexGrid* m_grid1 = nullptr;
    HiddenLabel* m_opFile;
    QMenu* m_px = nullptr;
    RefItem m_itemMenu;
    Apresentacao m_aberto;
    int m_editorAberto = 0;
    bool m_ajustada = false;
};
