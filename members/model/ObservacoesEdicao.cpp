/*
 * Loads and saves one member's four observation texts, converting line breaks between the window's
 * form and the file's. Ler takes a single snapshot of the record, and both the damage check and
 * the returned texts work from those bytes, so the two cannot disagree. Gravar reads the stored
 * record again and replaces the four texts alone, so whatever else it holds goes back as read. In
 * both, the member's code serves as the record number.
 */
#include "members/model/ObservacoesEdicao.h"

#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "core/records/ObservacoesSocio.h"
#include "core/records/RegistoSocio.h"
#include "core/text/ErrosNomes.h"
#include "platform/text/ComposedText.h"

namespace ObservacoesSocios {

QString ParaFicheiro(const QString& caixa)
{
    QString t = caixa;
    // All breaks are brought to "\n" first: turning "\n" into CR LF straight away would make CR CR
    // LF of a break that already was CR LF.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return t;
}

QString ParaCaixa(const QString& ficheiro)
{
    QString t = ficheiro;
    // CR LF must go before the lone CR, or one break would come back as two.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

Textos Ler(double codInt, RecordSnapshot* lido)
{
    if (lido)
        *lido = {};
    // Negated so that a NaN is turned away along with zero and negative codes.
    if (!(codInt > 0))
        return {};
    // Reading never creates the file.
    const RecordSnapshot s = RecordSnapshot::take(ObservacoesSocio::fileName, ObservacoesSocio::length, qint64(codInt));
    if (lido)
        *lido = s;
    // Checked after `lido` is filled, so the caller has its snapshot even when there is no file.
    if (!GerirFicheiros::FicheiroExiste(ObservacoesSocio::fileName))
        return {};
    if (const Failure f = RegistosSocio::Danificado<ObservacoesSocio>(
            RecordFile(ObservacoesSocio::fileName, ObservacoesSocio::length), qint64(codInt), s.bytes(),
            QStringLiteral("as observações deste sócio não podem ser mostradas nem gravadas"));
        f)
        throw RaisedFailure(f);
    const auto r = s.bytes().size() == ObservacoesSocio::length ? recordFromBytes<ObservacoesSocio>(s.bytes())
                                                                : ObservacoesSocio{};
    return {ParaCaixa(r.Louvores), ParaCaixa(r.Cargos), ParaCaixa(r.Castigos), ParaCaixa(r.OutrasObservacoes)};
}

Failure Gravar(double codInt, const Textos& textos)
{
    const QString oQue = QStringLiteral("as observações");
    if (!(codInt > 0))
        return {0, QStringLiteral("Não há sócio a que gravar as observações.")};
    ObservacoesSocio r;
    {
        // The block ends the life of `f` before GravarRegisto writes the record.
        const RecordFile f(ObservacoesSocio::fileName, ObservacoesSocio::length);
        r = f.read<ObservacoesSocio>(qint64(codInt));
        // Saving over a record that could not be read would lose the texts it holds.
        if (f.error())
            return {f.error(), f.failure().text + QStringLiteral("\nNada foi alterado.")};
    }
    // The cut comes after the conversion because each break grows to two characters: 995
    // characters with 10 breaks among them become 1005 and lose the last five.
    const auto cortado = [](const QString& t) { return ComposedText::cut(ParaFicheiro(t), ObservacoesSocio::Largura); };
    r.Louvores = cortado(textos[Louvores]);
    r.Cargos = cortado(textos[Cargos]);
    r.Castigos = cortado(textos[Castigos]);
    r.OutrasObservacoes = cortado(textos[OutrasObservacoes]);
    return RegistosSocio::GravarRegisto(qint64(codInt), r, oQue);
}

}  // namespace ObservacoesSocios
