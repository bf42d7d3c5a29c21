/*
 * Moves a member's data between a record, a window's boxes and a grid of chosen members, and
 * drives the member search. Boxes are found by name through `Caixas`, whose order the functions
 * here share: number, name, address, locality, then the identity, tax and phone boxes. The rows
 * built from the boxes keep the number in column 1, where RemoverNumero looks for it.
 */
#include "communication/windows/GrelhaSocios.h"

#include "core/records/FichaSocio.h"
#include "core/windows/ControlTable.h"
#include "core/windows/HiddenLabel.h"
#include "core/windows/Pesq.h"
#include "platform/regional/Regional.h"
#include "platform/widgets/grid/MSFlexGrid.h"

namespace GrelhaSocios {

namespace {

const QString PromptNome = QStringLiteral("Indique o Sócio a adicionar à Selecção");
const QString PromptMorada = QStringLiteral("Indique o Sócio a adicionar à selecção");

}  // namespace

QString MostrarSocio(QWidget& janela, Caixas caixas, const FichaSocio& s)
{
    const QString valores[] = {s.NumSocio, s.Nome, s.Morada, s.Localidade, s.NumBI, s.NIF, s.Telefone, s.Telemovel};
    for (int c = 0; c < 8; ++c)
        EscreverMostrado(Controlo(janela, QString::fromLatin1(caixas[c])), valores[c].trimmed());
    // Format 'f' keeps every digit: 1234567 would come out as 1.23457e+06 by default, useless as a
    // code.
    return QString::number(s.CodInt, 'f', 0);
}

void LimparSocio(QWidget& janela, Caixas caixas)
{
    // Starts at 1 so that the number box keeps what the user typed.
    for (int c = 1; c < 8; ++c)
        EscreverMostrado(Controlo(janela, QString::fromLatin1(caixas[c])), QString());
}

QStringList LinhaDasCaixas(const QWidget& janela, Caixas caixas, const QString& codInt)
{
    QStringList linha{codInt};
    for (int c = 0; c < 4; ++c)
        linha << TextoMostrado(Controlo(janela, QString::fromLatin1(caixas[c]))).trimmed();
    return linha;
}

void Pesquisar(const QString& janela, int caixa, const QString& consulta)
{
    Pesq* p = Pesq::Abrir(janela, caixa == 0 ? PromptNome : PromptMorada);
    if (!p)
        return;
    HiddenLabel* alvo = caixa == 0 ? p->Nome() : caixa == 1 ? p->Mora() : p->Loca();
    // Emptied first, so that setting the query changes the caption even when the same text is
    // searched twice.
    alvo->setCaption(QString());
    alvo->setCaption(consulta);
}

void Navegar(const QString& janela)
{
    if (Pesq* p = Pesq::Abrir(janela, PromptNome))
        p->Navegar();
}

void RemoverLinha(MSFlexGrid& grelha, int linha)
{
    // The grid's RemoveItem cannot take the last row that is not fixed, so with a heading and one
    // member the row count is cut to 1 instead.
    if (grelha.Rows() <= 2)
        grelha.setRows(1);
    else
        grelha.RemoveItem(linha);
}

bool RemoverNumero(QWidget& janela, MSFlexGrid& grelha, const QString& caixa)
{
    QWidget* box = Controlo(janela, caixa);
    // Text that is no number leaves `numero` empty, and the loop never runs. Otherwise only the
    // first matching row goes, and the box is cleared only on a match.
    const std::optional<double> numero = Regional::parseNumber(TextoMostrado(box));
    for (int r = 1; numero && r < grelha.Rows(); ++r) {
        if (Regional::parseNumber(grelha.TextMatrix(r, 1)) == numero) {
            EscreverMostrado(box, QString());
            RemoverLinha(grelha, r);
            return true;
        }
    }
    return false;
}

}  // namespace GrelhaSocios
