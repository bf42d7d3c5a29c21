#pragma once
// The print step of every window that prints a list, a letter or a chart: the
// document composed into a new temporary spool, then shown in the preview or
// drawn on the program's printer. The spool is released on every path. A
// document that cannot be composed, or one that prints a picture that is
// there but cannot be read (read before the first page, ImagensDoTrabalho),
// is told in Portuguese, its half-written spool removed, and nothing of it is
// shown or printed; one of no pages is
// neither shown nor printed. A spool drawn on the printer is removed then, also
// while the preview shows another document (the renderer keeps a spool then).
#include "core/print/ImpreCxTxtDesenho.h"

#include <QPageLayout>
#include <QString>
#include <climits>
#include <functional>
#include <optional>
#include <utility>

class QWidget;
class WindowBase;

namespace ImpressaoSpool {

// The failure message of the lists that open with it.
inline const QString FalhaListagem = QStringLiteral("Não foi possível preparar a listagem: ");

struct Saida {
    explicit Saida(bool paraPrevisao, QString tituloPrevisao = {})
        : previsao(paraPrevisao), titulo(std::move(tituloPrevisao))
    {}
    bool previsao;   // true: the preview; false: the current printer
    QString titulo;  // the preview's heading, when given
    QString falha;   // what the failure message says before the error's name
    // The pages printed, or the page the preview opens on, kept within those composed.
    int primeira = 1;
    int ultima = INT_MAX;
    // Set on the printer first when given; the preview then learns whether the page lies.
    std::optional<QPageLayout::Orientation> orientacao;
    // Called when composing failed, before the message (a window hides its wait panel).
    std::function<void()> antesDaMensagem;
};

enum class Fim { NaoComposto, SemPaginas, Previsao, Impressora };

struct Resultado {
    Fim fim = Fim::NaoComposto;
    int paginas = 0;
    ImpreCxTxt::ResultadoImpressao impressao;  // what the printer did, on Fim::Impressora
    bool imprimiu() const { return fim == Fim::Impressora && impressao.imprimiu(); }
};

// `compor` writes the document into the spool it is given and returns its
// pages; a VbError it throws is told to the user over `janela`. A window closed
// while its document was composed is shown nothing (Fim::NaoComposto).
Resultado Imprimir(QWidget* janela, const std::function<int(const QString& spool)>& compor, const Saida& saida);

// The two buttons of a print panel: each writes where the document goes into
// the window's hidden label `etiqueta` ("0" the preview, "1" the printer),
// then runs `imprimir`, which reads it there.
void LigarBotoes(WindowBase& janela, const QString& verAntes, const QString& naImpressora, const QString& etiqueta,
                 const std::function<void()>& imprimir);

}  // namespace ImpressaoSpool
