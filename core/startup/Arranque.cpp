/*
 * Runs the checks and small jobs of a program start on the data folder, which is the current
 * folder. The first-run installation keeps its state in a mark file on disk, so a stopped run is
 * picked up by the next start. The file checks collect what is unusable, cut, lost or damaged into
 * lists, and separate functions turn those lists into one message each. The alerts and extra-field
 * captions read through tolerant record files, so a missing or unreadable file gives a quiet
 * default. The rest builds texts and the desktop shortcut from its arguments.
 */
#include "core/startup/Arranque.h"

#include "core/dates/DataDiasFunc.h"
#include "core/dates/ValorDatas.h"
#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "core/records/NotaSocio.h"
#include "platform/fs/FileAccess.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"
#include "platform/regional/Regional.h"
#include "platform/zip/ComponenteZip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <vector>

namespace Arranque {

namespace {

// What a stopped first run left besides its files: the staging folders of
// its unpack and the temporary file of its mark. Nobody else unpacks into a
// folder that holds no data yet.
void removerPreparacoes()
{
    // Hidden has to be asked for because the mark's name begins with a dot, and NoSymLinks keeps
    // the recursive removal away from linked folders. The second pattern requires a ".tmp" ending,
    // so the mark itself is never matched.
    const QDir pasta = QDir::current();
    for (const QString& nome :
         pasta.entryList({ComponenteZip::StagingPrefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks))
        QDir(pasta.filePath(nome)).removeRecursively();
    for (const QString& nome :
         pasta.entryList({InstalacaoEmCurso + QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden))
        QFile::remove(pasta.filePath(nome));
}

}  // namespace

Instalacao InstalarPrimeiraExecucao()
{
    Instalacao r;
    // Read before this run writes its own mark; from here on it tells a resumed run from a fresh
    // one.
    const bool retomada = FileAccess::entry(InstalacaoEmCurso).there();
    // Data that is there counts, even where it cannot be read: that is told
    // by the start, never covered by an installation.
    const auto presente = [](const QString& nome) { return FileAccess::entry(Paths::resolve(nome)).there(); };
    // A resumed run skips this test, since the stopped run may already have moved these very files
    // in and would otherwise pass for a finished installation.
    if (!retomada && (presente(FichaSocio::fileName) || presente(QStringLiteral("sochis.db_"))))
        return r;
    // A missing archive means two things: with the mark there, the work was done and only the mark
    // is left to clear; without it, there is nothing to install from.
    if (!GerirFicheiros::FicheiroExiste(ArquivoConfiguracao)) {
        if (retomada) {
            // The archive goes only after it was unpacked whole: the run was
            // stopped just before it cleared its mark.
            QFile::remove(InstalacaoEmCurso);
            // The result is still NaoEPrimeira with no message, so the user sees an ordinary
            // start.
            return r;
        }
        r.resultado = Instalacao::SemArquivo;
        r.mensagem = QStringLiteral("Não foi encontrado o ficheiro de configuração.");
        return r;
    }
    const QString falhou = QStringLiteral("Não foi possível instalar os ficheiros de configuração.\n\n%1");
    // Comes after the test for existing data and before the new mark is saved, so it clears only
    // leftovers and cannot touch the temporary file of this run's mark.
    removerPreparacoes();
    if (!retomada) {
        // The mark must be on disk before the first file lands. If it cannot be written nothing is
        // unpacked, because a stop part-way would then look like a folder with data. Its content
        // is not read here; only its presence counts.
        if (const Failure f = saveWholeFile(InstalacaoEmCurso, ArquivoConfiguracao.toUtf8()); f) {
            r.resultado = Instalacao::Falhou;
            r.mensagem = falhou.arg(f.text);
            return r;
        }
    }
    const QString arquivo = Paths::resolve(ArquivoConfiguracao);
    const ComponenteZip::Resultado unpacked = ComponenteZip::DescompactarZip(arquivo, QDir::currentPath());
    if (!unpacked.ok) {
        // The archive stays, so the installation is tried again. A failed
        // unpack puts back what it moved in: after a fresh start the folder is
        // as it was, after a resumed one it still holds what the stopped run
        // moved in, and the mark stays.
        if (!retomada)
            QFile::remove(InstalacaoEmCurso);
        r.resultado = Instalacao::Falhou;
        r.mensagem = falhou.arg(unpacked.erro);
        return r;
    }
    r.resultado = Instalacao::Instalada;
    r.mensagem = QStringLiteral("Foram instalados ficheiros de configuração.");
    // The mark goes even when the archive cannot: a second unpack over data
    // already in use would undo the users' work.
    QFile::remove(arquivo);
    // Last step: a stop between the two removals leaves a mark without an archive, which the next
    // start settles by clearing the mark.
    QFile::remove(InstalacaoEmCurso);
    return r;
}

QString MaiusculaInicial(const QString& text)
{
    // Only white space starts a new word, so a hyphen does not: "QUOTA  anual-EXTRA" becomes
    // "Quota  Anual-extra", with both blanks kept.
    QString out = text;
    bool inicio = true;
    for (QChar& c : out) {
        if (c.isSpace()) {
            inicio = true;
            continue;
        }
        c = inicio ? c.toUpper() : c.toLower();
        inicio = false;
    }
    return out;
}

QList<FicheiroInutilizavel> FicheirosInutilizaveis(const QStringList& nomes)
{
    // The member file is put in first and names are compared without case, so a caller that also
    // lists it does not have it tried or reported twice.
    QStringList todos{FichaSocio::fileName};
    for (const QString& nome : nomes)
        if (!todos.contains(nome, Qt::CaseInsensitive))
            todos << nome;
    QList<FicheiroInutilizavel> out;
    for (const QString& nome : todos) {
        bool existe = false;
        Paths::resolve(nome, &existe);
        if (!existe)
            continue;  // opened where it is needed, made empty then
        const RecordFile f = RecordFile::tolerant(nome);
        char primeiro[RecordFile::DefaultLength];
        // Opening alone does not prove that the content can be read, so the first record is
        // fetched as a trial. An empty file has none and skips this.
        if (f.size() > 0)
            f.readRecords(1, 1, primeiro);
        // Tested after both the opening and the trial read, and before the write test: an
        // unreadable file is reported once, as unreadable, whatever its write permission.
        if (f.error())
            out.push_back({nome, f.failure(), true});
        else if (!f.isWritable())
            out.push_back({nome, WholeFiles::fromSystemError(EACCES, nome), false});
    }
    return out;
}

namespace {
// A box must fit on the screen however many files it names (a folder copied
// read-only names every file): the first ones, and how many more.
QString PrimeirasLinhas(const QStringList& linhas, const QString& coisas = QStringLiteral("ficheiros"))
{
    constexpr qsizetype Mostrados = 8;
    QStringList r = linhas.mid(0, Mostrados);
    if (linhas.size() > Mostrados)
        r << QStringLiteral("… e mais %1 %2 (%3 ao todo).")
                 .arg(linhas.size() - Mostrados)
                 .arg(coisas)
                 .arg(linhas.size());
    return r.join(u'\n');
}
}  // namespace

QString MensagemFicheiros(const QList<FicheiroInutilizavel>& ficheiros)
{
    if (ficheiros.isEmpty())
        return {};
    QStringList linhas;
    for (const FicheiroInutilizavel& f : ficheiros)
        linhas << f.razao.text;
    return QStringLiteral("Há ficheiros de dados que o programa não consegue usar:\n\n") + PrimeirasLinhas(linhas) +
           QStringLiteral("\n\nO trabalho que precise deles será recusado até que sejam reparados "
                          "ou que lhes seja dada a permissão de acesso.");
}

QList<FicheiroCortado> FicheirosCortados(const QList<FicheiroDeRegistos>& ficheiros)
{
    QList<FicheiroCortado> out;
    for (const FicheiroDeRegistos& f : ficheiros) {
        bool existe = false;
        Paths::resolve(f.nome, &existe);
        if (!existe)
            continue;
        // Stays 0 when the file's own opener fails, so that file is not also listed as cut.
        qint64 n = 0;
        if (f.cortado) {
            // A file that cannot be read is FicheirosInutilizaveis' to name.
            if (const Failure falha = failureOf([&] { n = f.cortado(); }); falha)
                FailureLog::tolerate(falha);
        } else {
            n = RecordFile::tolerant(f.nome, f.comprimento).registoCortado();
        }
        if (n > 0)
            out.push_back({f.nome, n});
    }
    return out;
}

QList<qint64> FichasPerdidas(QList<qint64>* danificadas)
{
    bool socios = false;
    Paths::resolve(FichaSocio::fileName, &socios);
    if (!socios)
        return {};
    // Filled by appending, so the scan has to run through every slot from the first: record 5 must
    // land at index 4, or the comparison with the accounts would shift to another member.
    std::vector<bool> vazio;  // by record number - 1
    using Codigo = Fields<&FichaSocio::CodInt>;
    FichaSocio s;
    const RecordFile fichas = RecordFile::tolerant(FichaSocio::fileName, FichaSocio::length);
    fichas.scan([&](qint64 n, QByteArrayView r) {
        // Only the code is decoded into s, which is reused from record to record, so emUso() can
        // judge here by nothing but CodInt.
        Codigo::apply(Codigo::places(), r.data(), 0, s);
        vazio.push_back(!s.emUso());
        // Takes the raw bytes of the record, not the decoded s, which carries no texts. Numbers
        // are added to the caller's list without clearing it.
        if (danificadas && FichasSocios::FichaDanificada(r))
            *danificadas << n;
        return true;
    });
    return FichasSocios::Perdidas(vazio);
}

QString MensagemRegistosDanificados(const QList<FicheiroCortado>& cortados, const QList<qint64>& fichasPerdidas,
                                    const QList<qint64>& fichasDanificadas)
{
    if (cortados.isEmpty() && fichasPerdidas.isEmpty() && fichasDanificadas.isEmpty())
        return {};
    QStringList linhas;
    for (const FicheiroCortado& f : cortados)
        linhas << QStringLiteral("\"%1\": o registo nº %2 está cortado.").arg(f.nome).arg(f.registo);
    for (const qint64 n : fichasPerdidas)
        linhas << QStringLiteral("\"%1\": o registo nº %2 está vazio, mas a conta corrente desse sócio tem "
                                 "movimentos: a ficha do sócio perdeu-se.")
                      .arg(FichaSocio::fileName)
                      .arg(n);
    for (const qint64 n : fichasDanificadas)
        linhas << QStringLiteral("\"%1\": os textos do registo nº %2 têm zeros no meio: a ficha do sócio está "
                                 "danificada.")
                      .arg(FichaSocio::fileName)
                      .arg(n);
    // The narrower opening about files ending part-way fits only when cut records are all there
    // is; one lost or damaged sheet calls for the wider one.
    const QString inicio =
        fichasPerdidas.isEmpty() && fichasDanificadas.isEmpty()
            ? QStringLiteral("Há ficheiros de dados que terminam a meio do seu último registo (uma cópia ou uma "
                             "gravação interrompida):\n\n")
            : QStringLiteral("Há registos danificados nos ficheiros de dados (uma cópia mal feita, um sector "
                             "danificado do disco ou uma gravação interrompida):\n\n");
    // Built from the full lists, not from the lines shown, so the consequence of a kind is told
    // even when its lines fell beyond the limit.
    QStringList fim;
    if (!cortados.isEmpty())
        fim << QStringLiteral("Cada registo cortado é tratado como danificado: os sócios a que pertence ficam sem "
                              "saldo ou são indicados como danificados até que o ficheiro seja reparado.");
    if (!fichasPerdidas.isEmpty())
        fim << QStringLiteral("Um sócio cuja ficha se perdeu não aparece nas listagens nem nas contagens até que o "
                              "ficheiro dos sócios seja reposto a partir de uma cópia de segurança.");
    if (!fichasDanificadas.isEmpty())
        fim << QStringLiteral("Um sócio cuja ficha está danificada não aparece nas listas de sócios até que o "
                              "ficheiro dos sócios seja reposto a partir de uma cópia de segurança.");
    return inicio + PrimeirasLinhas(linhas, QStringLiteral("registos")) + QStringLiteral("\n\n") + fim.join(u' ');
}

bool SociosIlegiveis(const QList<FicheiroInutilizavel>& ficheiros)
{
    // A member file that can be read but not written does not count here; it is only named in the
    // general message.
    return std::any_of(ficheiros.begin(), ficheiros.end(), [](const FicheiroInutilizavel& f) {
        return f.ilegivel && f.nome.compare(FichaSocio::fileName, Qt::CaseInsensitive) == 0;
    });
}

QString MensagemSociosIlegiveis(const QList<FicheiroInutilizavel>& ficheiros)
{
    // The condition has to stay the same as in SociosIlegiveis, or the program could end with an
    // empty message.
    for (const FicheiroInutilizavel& f : ficheiros)
        if (f.ilegivel && f.nome.compare(FichaSocio::fileName, Qt::CaseInsensitive) == 0)
            return f.razao.text + QStringLiteral("\n\nSem o ficheiro dos sócios o programa não pode trabalhar "
                                                 "e vai terminar.");
    return {};
}

std::array<ComandoExtra, 15> ComandosExtra()
{
    std::array<ComandoExtra, 15> out;
    const RecordFile f = RecordFile::tolerant(CampoSubFicha::fileName, CampoSubFicha::length);
    for (int i = 0; i < 15; ++i) {
        const CampoSubFicha campo = f.read<CampoSubFicha>(i + 1);
        // A value other than 0 or 1 leaves the command ComoDesenhado with an empty caption.
        if (campo.Visivel == 0) {
            out[size_t(i)].estado = ComandoExtra::Oculto;
        } else if (campo.Visivel == 1) {
            out[size_t(i)].estado = ComandoExtra::Visivel;
            QString titulo = campo.Titulo;
            while (titulo.endsWith(u' '))
                titulo.chop(1);
            out[size_t(i)].legenda = MaiusculaInicial(titulo);
        }
    }
    return out;
}

bool HaAniversarios(const QDate& hoje)
{
    // Dates are compared as text on their first five characters, day and month, so the year plays
    // no part. Someone born on 29 February matches only on that day.
    const QString diaMes = Regional::formatDate(hoje).left(5);
    bool found = false;
    const RecordFile f = RecordFile::tolerant(FichaSocio::fileName, FichaSocio::length);
    f.scanFields<&FichaSocio::CodInt, &FichaSocio::Estado, &FichaSocio::DataNascimento>([&](qint64, const FichaSocio& s) {
        found = s.activo() && QStringView(s.DataNascimento).left(5) == diaMes;
        // Stopping at the first match is needed for the result too: found is assigned anew for
        // each record, and a later one would reset it.
        return !found;
    });
    return found;
}

bool HaNotas(const QDate& hoje)
{
    const double dia = Regional::dayNumber(hoje);
    bool found = false;
    const RecordFile f = RecordFile::tolerant(NotaSocio::fileName, NotaSocio::length);
    f.scanFields<&NotaSocio::NumReg, &NotaSocio::CodInt, &NotaSocio::DataNota, &NotaSocio::Estado>(
        [&](qint64, const NotaSocio& n) {
            // Compared as day numbers, unlike the birthdays, because here the year counts as well.
            found = n.viva() && ValorDatas::ValorData(n.DataNota) == dia;
            return !found;
        });
    return found;
}

QString LinhaData(const QDate& dia)
{
    // The status bar spells every part of a compound weekday with a capital.
    static const char16_t* const dias[] = {u"Domingo",      u"Segunda-Feira", u"Terça-Feira", u"Quarta-Feira",
                                           u"Quinta-Feira", u"Sexta-Feira",   u"Sábado"};
    // Qt numbers Monday 1 to Sunday 7, and the remainder turns 7 into index 0, "Domingo"; Friday
    // is 5, "Sexta-Feira". The date must be valid, since an invalid one also gives 0.
    return QString::fromUtf16(dias[dia.dayOfWeek() % 7]) + QStringLiteral(", ") +
           DataDiasFunc::DataExtenso(Regional::formatDate(dia));
}

QString LinhaHora(const QTime& hora) { return hora.toString(QStringLiteral("HH:mm:ss")); }

QString FicheiroPrograma()
{
#ifdef Q_OS_WIN
    return QStringLiteral("Ledora.exe");
#else
    return QStringLiteral("Ledora");
#endif
}

namespace {

// A command-line word of a desktop entry's Exec key: quoted, with the
// characters the format reserves escaped.
QString palavraExec(const QString& word)
{
    // Two layers of escaping, in this order: a$b is first quoted as "a\$b", then every backslash
    // is doubled, giving "a\\$b". A backslash in the word itself therefore ends up as four.
    QString quoted;
    for (QChar c : word) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted = u'"' + quoted + u'"';
    // The key's value is itself an escaped string, and '%' starts a field code.
    return quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("%%"));
}

// A desktop entry holds one key per line, so a line break inside a value would start another key.
QString valorLinha(QString value) { return value.replace(u'\n', u' ').replace(u'\r', u' '); }

}  // namespace

bool CriarAtalho(const QString& alvo, const QString& pasta, const QString& nome, const QString& argumentos,
                 const QString& pastaTrabalho, qint16 estiloJanela, qint16 indiceIcone)
{
    Q_UNUSED(estiloJanela);
    if (pasta.isEmpty() || nome.isEmpty() || !FileAccess::entry(pasta).folder())
        return false;
#ifdef Q_OS_WIN
    Q_UNUSED(argumentos);
    Q_UNUSED(pastaTrabalho);
    Q_UNUSED(indiceIcone);
    const QString link = QDir(pasta).filePath(nome + QStringLiteral(".lnk"));
    if (FileAccess::entry(link).there())
        return false;
    // QFile::link takes just the target and the link's path, which is why the arguments, work
    // folder and icon are unused on Windows.
    return QFile::link(alvo, link);
#else
    Q_UNUSED(indiceIcone);
    const QString entry = QDir(pasta).filePath(nome + QStringLiteral(".desktop"));
    if (FileAccess::entry(entry).there())
        return false;
    // The target is quoted as a single word, blanks included. The arguments follow unquoted, so
    // they may be several words and must arrive already quoted where needed; only their '%' is
    // doubled, 50% becoming 50%%.
    QString exec = palavraExec(alvo);
    if (!argumentos.trimmed().isEmpty())
        exec += u' ' + QString(argumentos).replace(u'%', QStringLiteral("%%"));
    // The three values go in through one arg() call, which replaces all places in a single pass;
    // chained calls would also replace a "%2" that came in with the name.
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\nPath=%3\nTerminal=false\n")
                             .arg(valorLinha(nome), valorLinha(exec), valorLinha(pastaTrabalho));
    // A Failure tests true when there is one, so this branch is the failed save.
    if (saveWholeFile(entry, text.toUtf8()))
        return false;
    // Desktops start only entries that may be executed.
    QFile::setPermissions(entry, QFile::permissions(entry) | QFile::ExeOwner | QFile::ExeUser);
    return true;
#endif
}

}  // namespace Arranque
