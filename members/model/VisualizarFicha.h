#pragma once
// The member file viewer's rules, free of widgets: the second member file it
// creates when missing, the place of the extra fields on its panel, one member
// as the panel shows it (read from every per-member file), the list of active
// members with their balances, and the lookups that end in a member number.
//
// Every lookup gives a member number; the window then looks that number up in
// its list of active members, so that one path decides which member is shown.
#include "core/records/FichaSocio.h"
#include "core/records/ObservacoesSocio.h"
#include "platform/Failure.h"
#include "platform/text/PackedRows.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace VisualizarFicha {

inline const QString AvisoFicha2Criada = QStringLiteral("Foi criado um ficheiro para novos dados do sócio.");
inline const QString AvisoObservacoesCriadas =
    QStringLiteral("Foi criado um ficheiro que controlará as observações a registar.");
inline const QString NaoEncontrado = QStringLiteral("Sócio não encontrado no sistema");
inline const QString SeleccioneSocio = QStringLiteral("Seleccione primeiro o Sócio.");

// "socsave2.dbf" when it is missing: records 1 to the internal-code counter,
// but no more than the member file holds, each with a blank e-mail and
// periodicity 1 (an empty file when there is no member). It is made whole
// under another name and then put in place, so an interrupted creation never
// leaves a short file that would count as made. A folder this account may
// only read gets nothing (SoLeitura), and the viewer reads each member's
// record as the made file would hold it. A damaged counter or a failed write
// makes nothing and gives the reason.
enum class Criacao { JaExistia, Criado, SoLeitura, Falhou };
Criacao CriarFicha2SeFaltar(Failure* motivo = nullptr);

// The extra fields on the member panel, from "subficha.par": a field in use
// (Visivel 1) is shown below the ones before it, from top 5800 in steps of
// 375 twips; Visivel 0 hides it; any other value leaves it as designed. The
// panel is 6000 twips plus the steps taken.
constexpr int TopoCampos = 5800, PassoCampos = 375, AlturaPainelBase = 6000;
struct LugarCampo {
    enum Estado { Desenho, Mostrado, Oculto };
    Estado estado = Desenho;
    QString titulo;   // all 40 characters, as stored
    int largura = 0;  // twips
    int topo = 0;     // twips, for a field shown
};
struct DisposicaoCampos {
    std::array<LugarCampo, SubFichaSocio::Campos> campos;
    int alturaPainel = AlturaPainelBase;
};
DisposicaoCampos Dispor(const std::array<CampoSubFicha, SubFichaSocio::Campos>& definicoes);
DisposicaoCampos LerDisposicao();

// The quota of a periodicity (1 "Anual" .. 4 "Mensal") as the panel shows it,
// the amount "0.00" in the regional format; none for any other periodicity.
struct Quota {
    QString tipo, valor;
};
std::optional<Quota> QuotaDoSocio(double periodicidade, double quotaAnual);

// The collector as the panel shows it: "05 - Nome" from the collector's own
// record, "00 - Secretaria" when the member has none.
QString VerCobrador(double codInt);

// At least one observation text that sorts after a single blank.
bool TemObservacoes(const ObservacoesSocio& o);

// The member pays by transfer when the bank record's four parts make a valid
// account number.
bool PagaPorTransferencia(double codInt);

// One member as the panel shows it.
struct Ficha {
    double CodInt = 0;
    bool observacoes = false;
    QString Email;
    std::optional<Quota> quota;
    QString Nsocio, Nome, Morada, Localidade, Telef1, Telef2, Telem, Nacional, Natural, Sexo, Profissao, Civil, BINum,
        EmitidoPor, Contrib, Admitido, DataNasc, EmitidoEm, BiVal, Tipo;
    QString Debito, Credito, Saldo;  // currency format
    QString foto;                    // the photo's path, trailing blanks removed
    bool fotoIlegivel = false;       // a photo that is there but cannot be read: none is shown
    std::array<QString, SubFichaSocio::Campos> extra;
    QString cobrador;
    bool pagaPorBanco = false;
    // What the panel cannot show and tells: each of the member's records that
    // is damaged (RegistosSocio::Danificado: its fields are shown blank, never
    // cut short or missing their first characters) and a photo that cannot be
    // read, named as the print runs name it.
    QStringList avisos;
};
// None for a code below 1, and for a member whose own record the member file
// ends inside or whose texts hold zeros: the list leaves him out, and `recusa`
// names him.
std::optional<Ficha> LerFicha(double codInt, QString* recusa = nullptr);

// The amounts LimparFrm leaves on the panel: zero as "0.00".
QString ValorZero();

// The list of active members in file order, a row each: number, name,
// address, locality (trailing blanks removed), balance "#####0.00", CodInt.
// The rows are made as the grid keeps them, ready to be handed over whole.
// A member file that ends inside its last record leaves that member out, and
// so does a member record whose texts hold zeros (FichasSocios::FichaDanificada):
// `aviso` names them (FichasSocios::AvisoRegistosDanificados); empty otherwise.
enum ColunaLista { ColNumero, ColNome, ColMorada, ColLocalidade, ColSaldo, ColCodInt, ColunasLista };
inline const QString CabecalhoLista = QStringLiteral("^Nº|<Nome do Sócio|<Morada|<Localidade|>Saldo C/C|codint");
PackedRows ListaSocios(QString* aviso = nullptr);

// The numbers to look for when Enter is pressed in the number box, in order:
// the text as typed, then, for 8 digits whose last is the EAN-8 check digit of
// the first seven (a scanned card), the member number those seven hold.
QStringList NumerosAProcurar(const QString& texto);
bool CodigoCartao(const QString& texto);

// Up (-1) and Down (+1) in the number box: the next number, or none when the
// text is no number or would go below 0.
std::optional<QString> PassoNumero(const QString& texto, int passo);

// The member whose field, blanks removed at both ends, equals `texto` exactly:
// the first record of "socsave.dbf" in file order, whatever its status. Gives
// its number, blanks removed at both ends.
enum class CampoProcura { Telefone, TelefoneTrabalho, Telemovel, NumBI, NIF };
std::optional<QString> ProcurarPorCampo(CampoProcura campo, const QString& texto);

// The member whose extra field `campo` (0 to 14) begins with `texto` in any
// letter case: the first non-empty value in "SOCSUB.DBF". Gives the number of
// the member at that record, blanks removed at both ends.
std::optional<QString> ProcurarCampoExtra(int campo, const QString& texto);

}  // namespace VisualizarFicha
