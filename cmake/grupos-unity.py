#!/usr/bin/env python3
"""Groups a test program's sources into unity units whose files cannot clash.

    grupos-unity.py SIZE FILE...

Prints one line per file, "<group>\t<file>", for UNITY_BUILD_MODE GROUP (cmake/Merax.cmake,
merax_tests). A unity unit compiles its files as one: a name one file declares at its top
level (in an anonymous or a named namespace, a static function, a `using` alias, a macro)
would then meet the same name of another file of the unit, or of a header of the tests'
own (beside the file, or in tests/support) another file includes. Two files go into one unit only
when neither declares a name the other declares; nor, when one of them opens a namespace
(`using namespace X`), a name the other uses or X holds; nor when both open namespaces and not
the same ones; nor a macro the other mentions. The
files are taken in the order of their names, each into the first unit with room (SIZE files)
and no clash, so a new file needs nothing of its own. It reads the code as clang-format lays
it out (.clang-format: no indentation inside a namespace): a declaration of the file's own
starts at column 0, the test bodies are indented.
"""
import os
import re
import sys

IDENT = re.compile(r"[A-Za-z_]\w*")
PALAVRAS = {
    "auto", "bool", "char", "class", "const", "constexpr", "double", "enum", "explicit", "extern",
    "float", "inline", "int", "long", "namespace", "operator", "short", "signed", "static", "struct",
    "template", "typename", "union", "unsigned", "using", "void", "virtual", "volatile", "final",
    "override", "noexcept", "friend", "public", "private", "protected", "return", "if", "for",
    "while", "switch", "case", "default", "do", "else", "std", "Q_DECLARE_METATYPE",
}
# Directives that bring only literals or names no test file declares.
ABERTOS_INOFENSIVOS = re.compile(r"^(Qt::(Literals::)?StringLiterals|Qt::Literals|std::(\w+_)?literals|std)$")


def sem_comentarios(texto):
    texto = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), texto, flags=re.S)
    texto = re.sub(r'R"(\w*)\((.*?)\)\1"', lambda m: '""' + "\n" * m.group(0).count("\n"), texto, flags=re.S)
    texto = re.sub(r'"(\\.|[^"\\\n])*"', '""', texto)
    texto = re.sub(r"'(\\.|[^'\\\n])'", "''", texto)
    return re.sub(r"//[^\n]*", "", texto)


def le(caminho):
    with open(caminho, encoding="utf-8", errors="replace") as f:
        texto = sem_comentarios(f.read())
    return declaracoes(texto)


def cabecalhos(caminho, suporte, vistos):
    """The test folders' own headers a file includes ("X.h" beside it or in the test support),
    and those they include."""
    achados = []
    with open(caminho, encoding="utf-8", errors="replace") as f:
        texto = f.read()
    for nome in re.findall(r'^\s*#\s*include\s+"([^"]+)"', texto, flags=re.M):
        for pasta in (os.path.dirname(caminho), suporte):
            h = os.path.normpath(os.path.join(pasta, nome))
            if os.path.isfile(h):
                if h not in vistos:
                    vistos.add(h)
                    achados.append(h)
                    achados += cabecalhos(h, suporte, vistos)
                break
    return achados


def declaracao(linha):
    """The name a line at column 0 declares, as ("nome", name), ("usando", name, target),
    ("macro", name), ("abre", namespace) or None."""
    m = re.match(r"#\s*define\s+(\w+)", linha)
    if m:
        return ("macro", m.group(1))
    if linha.startswith(("#", "}", "{", "TEST", "INSTANTIATE_", "namespace", "extern \"")):
        return None
    m = re.match(r"using\s+namespace\s+([\w:]+)\s*;", linha)
    if m:
        return None if ABERTOS_INOFENSIVOS.match(m.group(1)) else ("abre", m.group(1).lstrip(":"))
    # A using declaration or an alias names another entity: the same one twice is no clash.
    m = re.match(r"using\s+(?:typename\s+)?:*([\w:]*::(\w+))\s*;", linha)
    if m:
        return ("usando", m.group(2), m.group(1))
    m = re.match(r"using\s+(\w+)\s*=\s*(.*?);?\s*$", linha)
    if m:
        return ("usando", m.group(1), re.sub(r"\s+", "", m.group(2)))
    linha = re.sub(r"^template\s*<.*?>\s*", "", linha)
    m = re.match(r"(?:(?:static|inline|constexpr|const)\s+)*(?:struct|class|union|enum(?:\s+class|\s+struct)?)\s+(?:\[\[\w+\]\]\s+)?(\w+)", linha)
    if m:
        return ("nome", m.group(1))
    if "operator" in linha:
        return None
    # A function or a variable: the name before the first '(', '=', '{', '[' or ';', or the
    # last of a line that goes on below.
    m = re.match(r"([^(={\[;]*?)(\w+)\s*(?:\(|=|\{|\[|;)", linha)
    if not m:
        m = re.match(r"(.*?\W)(\w+)\s*$", linha)
    if m and m.group(2) not in PALAVRAS and m.group(1).strip():
        return ("nome", m.group(2))
    return None


def declaracoes(texto):
    nomes, usando, abertos, macros = set(), {}, set(), set()
    for linha, _ in linhas_no_topo(texto):
        d = declaracao(linha)
        if not d:
            continue
        if d[0] == "nome":
            nomes.add(d[1])
        elif d[0] == "usando":
            usando[d[1]] = d[2]
        elif d[0] == "macro":
            macros.add(d[1])
        else:
            abertos.add(d[1])
    qualificados = set()
    for m in re.finditer(r"\b(\w+(?:::\w+)*)::(\w+)", texto):
        qualificados.add((m.group(1), m.group(2)))
    return {"nomes": nomes, "usando": usando, "abertos": abertos, "macros": macros,
            "fichas": set(IDENT.findall(texto)), "qualificados": qualificados}


def linhas_no_topo(texto):
    """The lines at column 0 outside any brace but a namespace's, each with the namespace it is
    in ("" at the top, "a::b" inside namespace a { namespace b {)."""
    pilha = []  # per open brace: the namespace it opens, or None
    for linha in texto.splitlines():
        dentro = all(x is not None for x in pilha)
        if dentro and linha and not linha[0].isspace():
            yield linha, "::".join(x for x in pilha if x)
        m = re.match(r"\s*(?:inline\s+)?namespace\s*([\w:]*)\s*\{", linha)
        for i, c in enumerate(linha):
            if c == "{":
                pilha.append((m.group(1) or "") if m and i == linha.index("{") else None)
            elif c == "}" and pilha:
                pilha.pop()


def conteudo_dos_cabecalhos(raizes):
    """What each namespace holds, from the headers under raizes (the libraries' and the tests')."""
    conteudo = {}
    for raiz in raizes:
        for pasta, _, nomes in os.walk(raiz):
            for n in nomes:
                if not n.endswith(".h"):
                    continue
                with open(os.path.join(pasta, n), encoding="utf-8", errors="replace") as f:
                    texto = sem_comentarios(f.read())
                for linha, ns in linhas_no_topo(texto):
                    d = declaracao(linha)
                    if ns and d and d[0] in ("nome", "usando"):
                        conteudo.setdefault(ns, set()).add(d[1])
    return conteudo


def main():
    tamanho = int(sys.argv[1])
    arquivos = sorted(sys.argv[2:])
    raiz = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    suporte = os.path.join(raiz, "tests", "support")
    info = {a: le(a) for a in arquivos}
    for a, i in info.items():
        i["doscabecalhos"] = set()
        for h in cabecalhos(a, suporte, set()):
            d = le(h)
            i["doscabecalhos"] |= d["nomes"] | set(d["usando"])
    # What each namespace holds: the headers' declarations, and the names the files qualify with it.
    conteudo = conteudo_dos_cabecalhos([os.path.join(raiz, "src"), os.path.join(raiz, "tests")])
    for i in info.values():
        for ns, nome in i["qualificados"]:
            conteudo.setdefault(ns, set()).add(nome)

    def colidem(a, b):
        if a["nomes"] & (b["nomes"] | set(b["usando"])) or b["nomes"] & set(a["usando"]):
            return True
        if any(a["usando"][n] != b["usando"][n] for n in set(a["usando"]) & set(b["usando"])):
            return True
        # A name a file declares meets the same name of a header the other includes (one header
        # included by both is one declaration).
        if (a["nomes"] | set(a["usando"])) & b["doscabecalhos"] or (b["nomes"] | set(b["usando"])) & a["doscabecalhos"]:
            return True
        if a["macros"] & b["fichas"] or b["macros"] & a["fichas"]:
            return True
        for x, y in ((a, b), (b, a)):
            for ns in x["abertos"]:
                tem = conteudo.get(ns, set())
                # A namespace one opens holds a name the other declares (a using declaration of
                # that very name is the same entity).
                if y["nomes"] & tem:
                    return True
                if any(n in tem and alvo.lstrip(":") != f"{ns}::{n}" for n, alvo in y["usando"].items()):
                    return True
                # Two namespaces opened hold the same name (platform::FieldType, platform::cds::FieldType).
                if any(outro != ns and tem & conteudo.get(outro, set()) for outro in y["abertos"]):
                    return True
        return False

    grupos = []
    for a in arquivos:
        for g in grupos:
            if len(g) < tamanho and not any(colidem(info[a], info[b]) for b in g):
                g.append(a)
                break
        else:
            grupos.append([a])
    for n, g in enumerate(grupos):
        for a in g:
            print(f"{n}\t{a}")


if __name__ == "__main__":
    main()
