#pragma once
// The member search: the one window with which the user picks a member for
// another window. The caller writes the member file's version into VerData
// (PesquisaSocios::VerData; a change rebuilds the list), its own name into
// Objecto and a prompt into Info's caption, then browses (Navegar) or writes a
// query into Nome, Mora or Loca, or a member number into Cod. When the user
// chooses a member, its CodInt goes as decimal text ("137") into the caller's
// receiving label, found by name, whose change runs while the search is still
// shown; then the search hides. One instance serves every caller; it is loaded
// once (and then shows itself) and afterwards only hidden and shown.
//
// The controls are a table (ControlTable) but for the two grids and the
// shape; the rules live in PesquisaSocios.
#include "core/search/PesquisaSocios.h"
#include "core/windows/WindowBase.h"

#include <array>
#include <optional>

class ControlBase;
class MSFlexGrid;
class WindowRegistry;

class Pesq : public WindowBase {
    Q_OBJECT
public:
    explicit Pesq(QWidget* parent = nullptr);

    // Loading the search shows it.
    static void Registar(WindowRegistry& registry);
    // What a caller does first: loads the search and writes VerData, Objecto and the prompt.
    static Pesq* Abrir(const QString& objecto, const QString& prompt);

    // The hidden labels callers write to.
    HiddenLabel* VerData() const { return m_verData; }
    HiddenLabel* Objecto() const { return m_objecto; }
    HiddenLabel* Nome() const { return m_nome; }
    HiddenLabel* Mora() const { return m_mora; }
    HiddenLabel* Loca() const { return m_loca; }
    HiddenLabel* Cod() const { return m_cod; }
    HiddenLabel* CodInt() const { return m_codInt; }
    ControlBase* Info() const;

    // Browsing: the full list, shown.
    void Navegar();

private:
    void Form_Load();
    void reconstruir();
    void procurarTexto(PesquisaSocios::Campo campo, const QString& consulta);
    void procurarNumero(const QString& numero);
    void seguirLinha(MSFlexGrid& lista);
    void escolherLinha(MSFlexGrid& lista);
    void escolher();
    void cancelar();
    void reporConsultas();
    void aplicarLarguras();
    void ligarLista(MSFlexGrid& lista);
    MSFlexGrid* listaVisivel() const;
    // The searched column of the full list upper-cased, in the list's order.
    const PesquisaSocios::TextosMaiusculos& maiusculas(PesquisaSocios::Campo campo);

    HiddenLabel* m_verData;
    HiddenLabel* m_objecto;
    HiddenLabel* m_nome;
    HiddenLabel* m_mora;
    HiddenLabel* m_loca;
    HiddenLabel* m_cod;
    HiddenLabel* m_codInt;
    HiddenLabel* m_email;
    MSFlexGrid* m_grid1 = nullptr;
    MSFlexGrid* m_grid3 = nullptr;
    PesquisaSocios::Larguras m_larguras;
    // Name, address and locality of the full list upper-cased, made when first
    // searched; dropped when the list is rebuilt or sorted.
    std::array<std::optional<PesquisaSocios::TextosMaiusculos>, 3> m_maiusculas;
    double m_extraColunas = 0;  // twips each name, address and locality column gets from the resize
    double m_ultimaTecla = 0;
    double m_ultimaLinha = 0;
};
