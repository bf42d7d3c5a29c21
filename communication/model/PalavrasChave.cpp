/*
 * Gives each letter keyword its value for one member and merges those values into a rich-text
 * document. ValoresSocio pairs keywords with texts, and Juntar turns the pairs into one pattern,
 * then replaces its matches from start to end. Lista only feeds the editor's list, so a keyword
 * added there is replaced only if ValoresSocio gives it a value too. The compiled pattern is kept
 * per thread from one letter to the next.
 */
#include "communication/model/PalavrasChave.h"

#include "core/dates/DataDiasFunc.h"
#include "core/records/FichaSocio.h"
#include "core/records/Saldos.h"
#include "core/text/PrimUltNome.h"
#include "platform/regional/Regional.h"

#include <QHash>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>

namespace PalavrasChave {

const QList<PalavraChave>& Lista()
{
    static const QList<PalavraChave> lista = {
        {"[Prefixo]", "Esta palavra-chave irá colocar Exmº Sr. ou Exmª Srª de acordo com o sexo do sócio."},
        {"[NSocio]", "Coloca o Nº de Sócio"},
        {"[Nome]", "Coloca o Nome Completo do Sócio"},
        {"[Nome1]", "Coloca o primeiro nome do Sócio"},
        {"[Nome2]", "Coloca o primeiro e último nome do sócio"},
        {"[Morada]", "Coloca a morada do Sócio"},
        {"[Localidade]", "Coloca a Localidade do Sócio"},
        {"[DataDia]", "Coloca a data em extenso: Ex: Segunda-Feira, 15 de Março de 2009"},
        {"[DataLc]", "Coloca a Data em Extenso Ex: 15 de Março de 2009"},
        {"[Saldo]", "Coloca o Saldo à data actual do sócio"},
        {"[Categoria]", "Coloca a Categoria ou tipo de sócio"},
        {"[Admitido]", "Coloca a data de admissão do Sócio"},
        {"[Contrib]", "Coloca o Nº de Contribuinte do Sócio"},
        {"[Telefone]", "Coloca o Telefone do Sócio"},
        {"[Telefone2]", "Coloca o Telefone de Trabalho do Sócio"},
        {"[Telemovel]", "Coloca o Nº de Telemóvel do Sócio"},
        {"[Profissao]", "Coloca a Profissão do Sócio"},
    };
    return lista;
}

QString Prefixo(const QString& sexo)
{
    // front() needs a non-empty text, so an empty one becomes a null character, which matches
    // neither letter and falls through to the general form.
    const QChar primeiro = sexo.isEmpty() ? QChar() : sexo.front().toUpper();
    if (primeiro == u'M')
        return QStringLiteral("Exmº Sr.");
    if (primeiro == u'F')
        return QStringLiteral("Exmª Srª.");
    return QStringLiteral("Exmº(s) Sr(s)");
}

Valores ValoresSocio(const FichaSocio& s, const Saldo& saldo, const QString& categoria, const QDate& hoje)
{
    // Both date-in-words calls take the regional text of the day, not a QDate.
    const QString data = Regional::formatDate(hoje);
    QString nome = s.Nome.trimmed();
    return {
        {"[Saldo]", saldo.moeda()},
        {"[Nome]", nome},
        {"[Morada]", s.Morada.trimmed()},
        {"[Localidade]", s.Localidade.trimmed()},
        {"[Prefixo]", Prefixo(s.Sexo)},
        {"[DataDia]", DataDiasFunc::DataExtensoDiaSemana(data)},
        {"[DataLc]", DataDiasFunc::DataExtenso(data)},
        {"[NSocio]", s.NumSocio.trimmed()},
        {"[Nome2]", PrimUltNome::PrimeiroUltimoNome(nome)},
        {"[Nome1]", PrimUltNome::PrimeiroNome(nome)},
        {"[Admitido]", s.DataAdmissao.trimmed()},
        {"[Contrib]", s.NIF.trimmed()},
        {"[Telefone]", s.Telefone.trimmed()},
        {"[Telefone2]", s.TelefoneTrabalho.trimmed()},
        {"[Telemovel]", s.Telemovel.trimmed()},
        {"[Profissao]", s.Profissao.trimmed()},
        {"[Categoria]", categoria.trimmed()},
    };
}

namespace {

// The search for the keywords, made again only when they change: making it
// (with its compiled matcher) costs more than searching a letter, and a run
// merges the same keywords into every letter.
const QRegularExpression& procura(const QStringList& alternativas)
{
    // One copy per thread, so no lock is needed. The reference returned is to this shared
    // expression: a later call on the same thread with other keywords changes it.
    thread_local QString padrao;
    thread_local QRegularExpression expressao;
    QString novo = alternativas.join(u'|');
    // The joined text is compared as it stands, so the same keywords in another order are compiled
    // again.
    if (novo != padrao) {
        padrao = std::move(novo);
        expressao = QRegularExpression(padrao, QRegularExpression::CaseInsensitiveOption);
    }
    return expressao;
}

}  // namespace

int Juntar(QTextDocument& documento, const Valores& valores)
{
    QHash<QString, QString> porPalavra;
    QStringList alternativas;
    for (const Valor& v : valores) {
        // Matches come in any letter case, so keys are upper-cased here and again at the lookup:
        // "[nome]" finds "[NOME]". If a keyword is given twice, the last value wins.
        porPalavra.insert(v.palavra.toUpper(), v.valor);
        // Unescaped, "[Nome]" would be a character class matching a single N, o, m or e.
        alternativas << QRegularExpression::escape(v.palavra);
    }
    if (alternativas.isEmpty())
        return 0;
    const QRegularExpression& palavra = procura(alternativas);
    int contagem = 0;
    QTextCursor bloco(&documento);
    // Groups all the replacements into one undo step.
    bloco.beginEditBlock();
    // Each search starts after the value just put in, so values are never searched.
    for (QTextCursor c = documento.find(palavra, 0); !c.isNull(); c = documento.find(palavra, c)) {
        QTextCursor primeiro(&documento);
        // charFormat() describes the character before the cursor, hence the + 1: for a keyword
        // starting at 10, position 11 gives the format of its "[".
        primeiro.setPosition(c.selectionStart() + 1);
        const QTextCharFormat formato = primeiro.charFormat();  // the keyword's look goes to its value
        // The selected text is read before insertText() replaces it, and the cursor is left after
        // the new text, where the next search begins.
        c.insertText(porPalavra.value(c.selectedText().toUpper()), formato);
        ++contagem;
    }
    bloco.endEditBlock();
    return contagem;
}

bool SemTexto(const QTextDocument& documento)
{
    QString texto = documento.toPlainText();
    // Pictures stand in the plain text as this character, which trimmed() would keep.
    texto.remove(QChar::ObjectReplacementCharacter);
    return texto.trimmed().isEmpty();
}

}  // namespace PalavrasChave
