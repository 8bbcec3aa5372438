// Build-time generator of the audit-court key-column tables: reads every *.tab file of the
// folder it is given and writes one C++ source holding a table per builder. A line it cannot
// read stops the build with the file, the line number and the reason.
//
// File format (one statement per line; '#' starts a comment line; blank lines ignored):
//   estados UF [UF ...]          states the builder answers ("*": the default answer)
//   ordem N                      position of the builder in the dispatch (lower first)
//   membro NOME "select" "grupo" a computed member: its select-list and grouping forms
//   vazio FAIXA                  in that band a pair without a row answers the empty text
//   converte                     the builder converts the exercise before it selects the type
//   deriva DESTINO ORIGEM        every "lista" answer of mode ORIGEM also answers mode DESTINO
//                                with the same members in their grouping form, unless the
//                                file gives DESTINO for the same types and band itself
//   TIPOS FAIXA MODO FORMA ...   one answer:
//     TIPOS  N | N-M | N,M,... | *        (* = every type, also a number outside the list)
//     FAIXA  * | AAAA | -AAAA | AAAA- | AAAA-AAAA   (exercises, bounds included)
//            =TEXT | ~TEXT   the exercise compared as text, equal or not (no conversion)
//     MODO   the mode, compared exactly
//     FORMA  nomes NOME ...     array of column names ("text" an element as written)
//            lista MEMBRO ...   select list: NAME gives CONDIA_TCE.NAME, @NAME a member's
//                               select form, "text" a literal member; joined by ", ",
//                               with a trailing blank
//            grupo MEMBRO ...   grouping list: the same members in their grouping form
//                               (a literal without its trailing " AS NAME"), joined by ", "
//            texto "literal"    the text exactly as written between the quotes
//            vazio              the empty text
//            nenhum             no answer (and none derived by "deriva")
// In a literal, \" is a quote and \\ a backslash; {FONTE} is left for the engine to
// replace with its funding-source expression.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Erro
{
    std::string msg;
};

struct Linha
{
    int tipoDe, tipoAte;
    bool comFaixa;
    int anoDe, anoAte;
    std::string modo;
    bool lista; // array of names
    int textual = 0; // 1: exercise equals texto; 2: differs
    std::string texto;
    std::string valor;
    std::vector<std::string> nomes;
};

struct Tabela
{
    std::string nome;
    std::vector<std::string> estados;
    int ordem = 1000;
    bool converte = false;
    std::vector<Linha> linhas;
    std::vector<std::pair<int, int>> faixasVazias; // anoDe, anoAte
    std::map<std::string, std::pair<std::string, std::string>> membros;
    // The select lists as written (types, band, mode, members) and every (types, band, mode)
    // answered, for the derived modes.
    std::vector<std::vector<std::string>> listas;
    std::vector<std::string> respondidos;
    std::vector<std::pair<std::string, std::string>> derivacoes;
};

// Splits a line into words; a quoted word keeps its blanks and is marked by a leading '"'.
std::vector<std::string> palavras(const std::string &s)
{
    std::vector<std::string> r;
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == ' ' || s[i] == '\t') {
            ++i;
            continue;
        }
        if (s[i] == '"') {
            std::string w = "\"";
            ++i;
            bool fechou = false;
            while (i < s.size()) {
                if (s[i] == '\\' && i + 1 < s.size()) {
                    w += s[i + 1];
                    i += 2;
                    continue;
                }
                if (s[i] == '"') {
                    fechou = true;
                    ++i;
                    break;
                }
                w += s[i++];
            }
            if (!fechou)
                throw Erro{"unterminated quoted text"};
            if (i < s.size() && s[i] != ' ' && s[i] != '\t')
                throw Erro{"text right after a closing quote"};
            r.push_back(w);
            continue;
        }
        std::string w;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t')
            w += s[i++];
        if (w.find('"') != std::string::npos)
            throw Erro{"quote inside a word: " + w};
        r.push_back(w);
    }
    return r;
}

int inteiro(const std::string &s)
{
    if (s.empty() || s.size() > 9 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        throw Erro{"not a number: " + s};
    return std::stoi(s);
}

void faixa(const std::string &f, bool &com, int &de, int &ate)
{
    com = f != "*";
    de = INT_MIN;
    ate = INT_MAX;
    if (!com)
        return;
    const size_t h = f.find('-');
    if (h == std::string::npos) {
        de = ate = inteiro(f);
        return;
    }
    if (f.find('-', h + 1) != std::string::npos)
        throw Erro{"bad band: " + f};
    const std::string a = f.substr(0, h), b = f.substr(h + 1);
    if (a.empty() && b.empty())
        throw Erro{"bad band: " + f};
    if (!a.empty())
        de = inteiro(a);
    if (!b.empty())
        ate = inteiro(b);
    if (de > ate)
        throw Erro{"band runs backwards: " + f};
}

std::vector<std::pair<int, int>> tipos(const std::string &t)
{
    std::vector<std::pair<int, int>> r;
    if (t == "*") {
        r.push_back({INT_MIN, INT_MAX});
        return r;
    }
    std::stringstream ss(t);
    std::string p;
    while (std::getline(ss, p, ',')) {
        const size_t h = p.find('-');
        if (h == std::string::npos) {
            const int n = inteiro(p);
            r.push_back({n, n});
        } else {
            const int a = inteiro(p.substr(0, h)), b = inteiro(p.substr(h + 1));
            if (a > b)
                throw Erro{"type range runs backwards: " + p};
            r.push_back({a, b});
        }
    }
    if (r.empty())
        throw Erro{"no type"};
    return r;
}

bool nomeValido(const std::string &n)
{
    return !n.empty() && std::all_of(n.begin(), n.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

std::string membro(const Tabela &t, const std::string &w, bool grupo)
{
    if (w[0] == '"') {
        std::string literal = w.substr(1);
        // In a grouping list a literal member loses its trailing " AS NAME".
        const size_t as = literal.rfind(" AS ");
        if (grupo && as != std::string::npos && nomeValido(literal.substr(as + 4)))
            literal.erase(as);
        return literal;
    }
    if (w[0] == '@') {
        auto it = t.membros.find(w.substr(1));
        if (it == t.membros.end())
            throw Erro{"unknown member " + w};
        return grupo ? it->second.second : it->second.first;
    }
    if (!nomeValido(w))
        throw Erro{"bad column name: " + w};
    return "CONDIA_TCE." + w;
}

void linhaDeTipo(Tabela &t, const std::vector<std::string> &w)
{
    if (w.size() < 4)
        throw Erro{"an answer needs types, band, mode and form"};
    Linha l{};
    if (w[1][0] == '=' || w[1][0] == '~') {
        l.textual = w[1][0] == '=' ? 1 : 2;
        l.texto = w[1].substr(1);
        if (l.texto.empty())
            throw Erro{"bad band: " + w[1]};
        l.comFaixa = false;
        l.anoDe = INT_MIN;
        l.anoAte = INT_MAX;
    } else {
        faixa(w[1], l.comFaixa, l.anoDe, l.anoAte);
    }
    if (w[2][0] == '"' || w[2].empty())
        throw Erro{"bad mode: " + w[2]};
    l.modo = w[2];
    const std::string &forma = w[3];
    t.respondidos.push_back(w[0] + ' ' + w[1] + ' ' + w[2]);
    if (forma == "lista")
        t.listas.push_back(w);
    if (forma == "nenhum") { // no answer, also none derived
        if (w.size() != 4)
            throw Erro{"nenhum takes nothing more"};
        return;
    }
    if (forma == "nomes") {
        l.lista = true;
        for (size_t i = 4; i < w.size(); ++i) {
            if (w[i][0] == '"') { // a quoted element, as written (the empty text included)
                l.nomes.push_back(w[i].substr(1));
                continue;
            }
            if (!nomeValido(w[i]))
                throw Erro{"bad column name: " + w[i]};
            l.nomes.push_back(w[i]);
        }
        if (l.nomes.empty())
            throw Erro{"an array without names"};
    } else if (forma == "lista" || forma == "grupo") {
        const bool g = forma == "grupo";
        if (w.size() == 4)
            throw Erro{"a list without members"};
        for (size_t i = 4; i < w.size(); ++i) {
            if (i > 4)
                l.valor += ", ";
            l.valor += membro(t, w[i], g);
        }
        if (!g)
            l.valor += " ";
    } else if (forma == "texto") {
        if (w.size() != 5 || w[4][0] != '"')
            throw Erro{"texto takes one quoted text"};
        l.valor = w[4].substr(1);
    } else if (forma == "vazio") {
        if (w.size() != 4)
            throw Erro{"vazio takes nothing more"};
    } else {
        throw Erro{"unknown form: " + forma};
    }
    for (auto [a, b] : tipos(w[0])) {
        Linha c = l;
        c.tipoDe = a;
        c.tipoAte = b;
        t.linhas.push_back(c);
    }
}

Tabela ler(const fs::path &p)
{
    Tabela t;
    t.nome = p.stem().string();
    if (!nomeValido(t.nome))
        throw Erro{p.string() + ": bad file name (upper-case letters, digits, _)"};
    std::ifstream in(p);
    if (!in)
        throw Erro{p.string() + ": cannot be read"};
    std::string s;
    int n = 0;
    while (std::getline(in, s)) {
        ++n;
        if (!s.empty() && s.back() == '\r')
            s.pop_back();
        try {
            const size_t inicio = s.find_first_not_of(" \t");
            if (inicio == std::string::npos || s[inicio] == '#')
                continue;
            const auto w = palavras(s);
            if (w.empty() || w[0][0] == '#')
                continue;
            if (w[0] == "estados") {
                if (w.size() < 2)
                    throw Erro{"estados without states"};
                for (size_t i = 1; i < w.size(); ++i) {
                    if (w[i] != "*" && (w[i].size() != 2 || !nomeValido(w[i])))
                        throw Erro{"bad state: " + w[i]};
                    t.estados.push_back(w[i]);
                }
            } else if (w[0] == "ordem") {
                if (w.size() != 2)
                    throw Erro{"ordem takes one number"};
                t.ordem = inteiro(w[1]);
            } else if (w[0] == "converte") {
                if (w.size() != 1)
                    throw Erro{"converte takes nothing more"};
                t.converte = true;
            } else if (w[0] == "deriva") {
                if (w.size() != 3 || w[1][0] == '"' || w[2][0] == '"')
                    throw Erro{"deriva takes two modes"};
                t.derivacoes.push_back({w[1], w[2]});
            } else if (w[0] == "membro") {
                if (w.size() != 4 || !nomeValido(w[1]) || w[2][0] != '"' || w[3][0] != '"')
                    throw Erro{"membro takes a name and two quoted texts"};
                t.membros[w[1]] = {w[2].substr(1), w[3].substr(1)};
            } else if (w[0] == "vazio") {
                if (w.size() != 2)
                    throw Erro{"vazio takes one band"};
                bool com;
                int a, b;
                faixa(w[1], com, a, b);
                t.faixasVazias.push_back({a, b});
            } else {
                linhaDeTipo(t, w);
            }
        } catch (const Erro &e) {
            throw Erro{p.string() + ":" + std::to_string(n) + ": " + e.msg};
        }
    }
    if (t.estados.empty())
        throw Erro{p.string() + ": no estados line"};
    for (const auto &[destino, origem] : t.derivacoes) {
        const auto listas = t.listas;
        for (const auto &w : listas) {
            if (w[2] != origem)
                continue;
            const std::string chave = w[0] + ' ' + w[1] + ' ' + destino;
            if (std::find(t.respondidos.begin(), t.respondidos.end(), chave) != t.respondidos.end())
                continue;
            std::vector<std::string> g = w;
            g[2] = destino;
            g[3] = "grupo";
            try {
                linhaDeTipo(t, g);
            } catch (const Erro &e) {
                throw Erro{p.string() + ": deriva " + destino + " " + origem + ": " + e.msg};
            }
        }
    }
    return t;
}

std::string literal(const std::string &s)
{
    std::string r = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\')
            r += '\\', r += char(c);
        else if (c < 0x20) {
            char b[8];
            std::snprintf(b, sizeof b, "\\%03o", c);
            r += b;
        } else
            r += char(c);
    }
    return r + "\"";
}

std::string limite(int v)
{
    if (v == INT_MIN)
        return "INT_MIN";
    if (v == INT_MAX)
        return "INT_MAX";
    return std::to_string(v);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: gera-campos-tce <folder of .tab files> <output .cpp>\n";
        return 2;
    }
    try {
        std::vector<fs::path> arquivos;
        for (const auto &e : fs::directory_iterator(argv[1]))
            if (e.path().extension() == ".tab")
                arquivos.push_back(e.path());
        std::sort(arquivos.begin(), arquivos.end());
        if (arquivos.empty())
            throw Erro{std::string(argv[1]) + ": no .tab files"};
        std::vector<Tabela> tabelas;
        for (const auto &p : arquivos)
            tabelas.push_back(ler(p));
        std::stable_sort(tabelas.begin(), tabelas.end(),
                         [](const Tabela &a, const Tabela &b) { return a.ordem < b.ordem; });
        std::ostringstream o;
        o << "// Generated from src/pcasp/camposTCE/*.tab; do not edit.\n"
             "#include \"pcasp/TabelasCamposTCE.h\"\n\n#include <climits>\n\nnamespace camposTCE {\n\nnamespace {\n";
        for (const Tabela &t : tabelas) {
            int k = 0;
            for (const Linha &l : t.linhas)
                if (l.lista) {
                    o << "const char *const kNomes_" << t.nome << "_" << k << "[] = {";
                    for (const auto &n : l.nomes)
                        o << literal(n) << ", ";
                    o << "nullptr};\n";
                    ++k;
                }
            o << "const LinhaCampos kLinhas_" << t.nome << "[] = {\n";
            k = 0;
            for (const Linha &l : t.linhas) {
                o << "    {" << limite(l.tipoDe) << ", " << limite(l.tipoAte) << ", " << (l.comFaixa ? "true" : "false")
                  << ", " << limite(l.anoDe) << ", " << limite(l.anoAte) << ", " << l.textual << ", "
                  << literal(l.texto) << ", " << literal(l.modo) << ", ";
                if (l.lista)
                    o << "nullptr, kNomes_" << t.nome << "_" << k++;
                else
                    o << literal(l.valor) << ", nullptr";
                o << "},\n";
            }
            o << "};\n";
            o << "const FaixaVazia kVazias_" << t.nome << "[] = {";
            for (auto [a, b] : t.faixasVazias)
                o << "{" << limite(a) << ", " << limite(b) << "}, ";
            o << "{0, -1}};\n";
            o << "const char *const kEstados_" << t.nome << "[] = {";
            for (const auto &e : t.estados)
                o << literal(e) << ", ";
            o << "nullptr};\n\n";
        }
        o << "const TabelaCampos kTabelas[] = {\n";
        for (const Tabela &t : tabelas)
            o << "    {" << literal(t.nome) << ", kEstados_" << t.nome << ", kLinhas_" << t.nome << ", "
              << t.linhas.size() << ", kVazias_" << t.nome << ", " << (t.converte ? "true" : "false") << "},\n";
        o << "};\n} // namespace\n\nconst TabelaCampos *tabelas(int &quantas)\n{\n    quantas = " << tabelas.size()
          << ";\n    return kTabelas;\n}\n\n} // namespace camposTCE\n";
        const std::string novo = o.str();
        // Rewritten only when it changes, so an unchanged table rebuilds nothing.
        std::ifstream velho(argv[2], std::ios::binary);
        std::string antes((std::istreambuf_iterator<char>(velho)), std::istreambuf_iterator<char>());
        if (antes != novo) {
            std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
            out << novo;
            if (!out)
                throw Erro{std::string(argv[2]) + ": cannot be written"};
        }
    } catch (const Erro &e) {
        std::cerr << "gera-campos-tce: " << e.msg << "\n";
        return 1;
    } catch (const std::exception &e) {
        std::cerr << "gera-campos-tce: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
