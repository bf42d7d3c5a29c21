/*
 * Fills the code tables in memory and writes each to its own file. basic() gives the common start,
 * demo() adds the sample association to it, and writeCodeTables() turns the arrays into maps by
 * record number and passes them to writeNumbered(). The record number is the key throughout, so a
 * table's map key decides where its record lands in the file.
 */
#include "tools/demodata/CodeTables.h"

#include "core/records/EncriptarTxt.h"

namespace DemoData {

CodeTables CodeTables::basic()
{
    CodeTables t;
    const std::pair<int, const char*> descricoes[] = {
        {1, "Quota"}, {2, "Jóia de Inscrição"}, {3, "Seguro Desportivo"}, {4, "Actividades"},
        {21, "Nota de Crédito"}, {22, "Crédito Extra"},
        {31, "Numerário"}, {32, "Cheque"}, {33, "Multibanco"}, {34, "Transferência Bancária"}, {35, "Débito Directo"},
    };
    // The array is indexed by the code itself: "Quota" goes to slot 1 and slot 0 stays empty.
    // Codes not listed, such as 5 to 20, keep an empty text.
    for (const auto& [code, text] : descricoes)
        t.descricoes[size_t(code)] = QString::fromUtf8(text);
    t.numeracao.Designacao = QStringLiteral("Recibo");
    for (CampoSubFicha& c : t.camposExtra) {
        c.Largura = 20;
        c.Visivel = 0;
    }
    return t;
}

CodeTables CodeTables::demo()
{
    CodeTables t = basic();
    const std::tuple<int, const char*, double> categorias[] = {
        {1, "Efectivo", 60.0}, {2, "Juvenil", 24.0}, {3, "Honorário", 0.0},
        {4, "Familiar", 36.0}, {5, "Sénior", 30.0}, {6, "Benemérito", 120.0},
    };
    for (const auto& [n, nome, quota] : categorias)
        t.categorias[n] = CategoriaSocio{0, QString::fromUtf8(nome), quota};

    const std::tuple<const char*, const char*, const char*, const char*> cobradores[] = {
        {"Joaquim Fernandes Lopes", "Rua do Souto, 14", "4700-328 Braga", "253 614 220"},
        {"Café Central", "Praça da República, 3", "4700-221 Braga", "253 217 845"},
        {"Maria do Céu Barbosa", "Rua de São Vicente, 92", "4710-312 Braga", "253 261 530"},
        {"Papelaria Avenida", "Avenida da Liberdade, 610", "4710-249 Braga", "253 272 118"},
        {"Armando Cunha Pereira", "Rua Nova de Santa Cruz, 7", "4710-409 Braga", "253 684 001"},
    };
    int code = 0;
    for (const auto& [nome, morada, localidade, telefone] : cobradores) {
        Cobrador c;
        // Codes follow the order of the list, 1 to 5, and serve as map key too, so record number
        // and CodCobrador agree. Inserting a collector in the middle renumbers those after it.
        c.CodCobrador = ++code;
        c.Nome = QString::fromUtf8(nome);
        c.Morada = QString::fromUtf8(morada);
        c.Localidade = QString::fromUtf8(localidade);
        c.Telefone = QString::fromUtf8(telefone);
        t.cobradores[code] = c;
    }

    const char* operadores[] = {"Administrador", "Secretaria", "Tesouraria"};
    // Operators count from 1 and the array from 0. The name goes through NomeOperadorGuardado,
    // since the record holds the stored form and not the plain text.
    for (int n = 1; n <= 3; ++n)
        t.operadores[n] = FichaOperador{qint16(n), EncriptarTxt::NomeOperadorGuardado(QString::fromUtf8(operadores[n - 1])), {}, 0, 1};

    DadosColectividade& d = t.colectividade;
    d.Nome = QStringLiteral("Associação Recreativa e Cultural de São Vicente");
    d.Morada = QStringLiteral("Rua Dom Pedro V, 125");
    d.Localidade = QStringLiteral("4710-374 Braga");
    d.NIF = QStringLiteral("501234560");
    d.Telefone = QStringLiteral("253 215 640");
    d.Email = QStringLiteral("geral@arc-saovicente.exemplo.pt");

    // The employee number first: the payroll import matches its lines on extra field 1.
    t.camposExtra[0] = CampoSubFicha{0, QStringLiteral("Nº de Funcionário"), 6, 1, 0, CampoSubFicha::Texto};
    t.camposExtra[1] = CampoSubFicha{0, QStringLiteral("Grupo Sanguíneo"), 6, 1, 0, CampoSubFicha::Texto};
    t.camposExtra[2] = CampoSubFicha{0, QStringLiteral("Último Exame Médico"), 10, 1, 0, CampoSubFicha::Data};
    // Extra fields from number 4 on keep the width 20 and Visivel 0 given by basic().
    return t;
}

bool writeCodeTables(const CodeTables& t)
{
    std::map<int, DescricaoMovimento> descricoes;
    // Starts at 1, as records do; every code gets a record, those without a text included.
    for (int code = 1; code <= CodigosDescricao::Maximo; ++code)
        descricoes[code] = DescricaoMovimento{0, t.descricoes[size_t(code)]};
    std::map<int, CampoSubFicha> campos;
    // Array slot 0 becomes record 1, so the employee number is extra field 1 in the file.
    for (int n = 1; n <= SubFichaSocio::Campos; ++n)
        campos[n] = t.camposExtra[size_t(n - 1)];
    bool ok = writeNumbered(CategoriaSocio::fileName, t.categorias);
    // The call stands before "&& ok": the other way round, one failed file would keep the later
    // ones from being written.
    ok = writeNumbered(DescricaoMovimento::fileName, descricoes) && ok;
    ok = writeNumbered(Cobrador::fileName, t.cobradores) && ok;
    ok = writeNumbered(FichaOperador::fileName, t.operadores) && ok;
    ok = writeNumbered(DadosColectividade::fileName, std::map<int, DadosColectividade>{{1, t.colectividade}}) && ok;
    ok = writeNumbered(CampoSubFicha::fileName, campos) && ok;
    return ok;
}

}  // namespace DemoData
