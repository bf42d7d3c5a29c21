/*
 * Words errors for the user. Both Texto overloads keep a text that is already complete and
 * otherwise go by the number through NomeErro. NomeErro looks the number up in a fixed table and
 * falls back to the description given by the caller.
 */
#include "core/text/ErrosNomes.h"

#include "platform/Failure.h"

#include <QStringList>
#include <map>

namespace ErrosNomes {

namespace {
// Texts as users have always seen them, misspellings included.
const std::map<int, QStringList>& table()
{
    // Built at the first call and kept for the life of the program. Each entry is a list of lines,
    // and the first one carries its own " - " because NomeErro puts nothing between the number and
    // the text. The two empty lines that open entry 339 leave one blank line under the heading.
    static const std::map<int, QStringList> t = {
        {3, {" - Return sem Gosub"}},
        {5, {" - Chamada de Procedimento inválido..."}},
        {6, {" - Overflow - Caracter não válido numa", "variável ou variável vazia,", "ou sem valores..."}},
        {7, {" - Memória Insuficiente..."}},
        {9, {" - Escrita fora do sítio,..."}},
        {10, {" - Variável array é fixa ou está temporáriamente", "fechada para escrita..."}},
        {11, {" - Divizão por zero..."}},
        {13, {" - Tipo de formatação numérica inválida..."}},
        {14, {" - Fora do espaço possivel de", "alocação numa variável..."}},
        {16, {" - Expressão demasiado complexa..."}},
        {17, {" - Não consigo executar a operação pedida..."}},
        {18, {" - Interrupção efectuada pelo utilizador..."}},
        {48, {" - Erro ao ler um ficheiro tipo dll..."}},
        {49, {" - Convenção com dll inválida..."}},
        {51, {" - Erro Interno..."}},
        {52, {" - Ficheiro danificado ou inválido..."}},
        {53, {" - O ficheiro não foi encontrado..."}},
        {54, {" - Modo de abertura de ficheiro inválido..."}},
        {55, {" - O ficheiro está aberto e ocupado..."}},
        {57, {" - Erro de endereço I/O..."}},
        {58, {" - Ficheiro já existe..."}},
        {59, {" - Tamanho de registo inválido..."}},
        {61, {" - O disco está cheio..."}},
        {62, {" - a instrução input passou", "o fim do ficheiro..."}},
        {63, {" - Nº de registo inválido..."}},
        {67, {" - Demasiados ficheiros..."}},
        {68, {" - Endereço inacessível..."}},
        {70, {" - Permissão de acesso negada..."}},
        {71, {" - O disco não está preparado..."}},
        {74, {" - Impossivel renomear com o drive diferente..."}},
        {75, {" - unidade ou caminho de acesso inválido,", "ficheiro não acessivel..."}},
        {76, {" - Caminho não encontrado..."}},
        {339, {"", "", "Um componente ou uma das suas dependências não",
               "foi devidamente registado, está em falta ou é inválido."}},
        {381, {" - Não existem elementos...", "Referência inválida..."}},
        {481, {" - Formato de Foto Inválido... Intoduza fotos apenas do Tipo BMP,JPG,GIF,WMF,EMF"}},
        {482, {" - Erro da Impressora...", "Verifique se a Impressora está bem ligada..."}},
        {8002, {" - Porta de Comunicações Inválida...", "Escreva um número válido..."}},
        {30009, {" - Impossivel a ordenação e acesso ... "}},
        {31001, {" - Fora de memória..."}},
        {31007, {" - Erro ao ler ficheiro..."}},
    };
    return t;
}
}  // namespace

QString NomeErro(qint16 number, const QString& description)
{
    const QString head = QStringLiteral("Erro Nº ") + QString::number(number);
    const auto it = table().find(number);
    // Number 5000 with the description "abc" gives "Erro Nº 5000 abc"; without a description the
    // text ends in the blank.
    if (it == table().end())
        return head + u' ' + description;
    // Number 11 gives "Erro Nº 11 - Divizão por zero...", and 482 gives two lines.
    return head + it->second.join(QStringLiteral("\r\n"));
}

QString Texto(const VbError& e)
{
    // The cast looks at the real type of the object, so the error must be caught and passed by
    // reference: a copy made as a plain VbError would lose the failure and its text. Casting the
    // pointer gives null for other errors instead of throwing.
    if (const auto* f = dynamic_cast<const RaisedFailure*>(&e))
        return f->failure.text;
    return NomeErro(qint16(e.number), e.description);
}

// A failure can carry the number 0 with a text of its own, as the refusal in CaminhoFundo::Gravar
// does; worded by number it would say just "Erro Nº 0 ".
QString Texto(const Failure& f) { return f ? f.text : NomeErro(qint16(f.number)); }

}  // namespace ErrosNomes
