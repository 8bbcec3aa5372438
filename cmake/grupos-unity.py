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


def declaracoes(texto):
    nomes, abertos, macros, qualificados = set(), set(), set(), set()
    for linha in texto.splitlines():
        if not linha or linha[0].isspace():
            continue
        m = re.match(r"#\s*define\s+(\w+)", linha)
        if m:
            macros.add(m.group(1))
            continue
        if linha.startswith(("#", "}", "{", "TEST", "INSTANTIATE_", "namespace", "extern \"")):
            continue
        m = re.match(r"using\s+namespace\s+([\w:]+)\s*;", linha)
        if m:
            if not ABERTOS_INOFENSIVOS.match(m.group(1)):
                abertos.add(m.group(1))
            continue
        m = re.match(r"using\s+(?:typename\s+)?[\w:]*::(\w+)\s*;", linha)
        if m:
            nomes.add(m.group(1))
            continue
        m = re.match(r"using\s+(\w+)\s*=", linha)
        if m:
            nomes.add(m.group(1))
            continue
        linha = re.sub(r"^template\s*<.*?>\s*", "", linha)
        m = re.match(r"(?:(?:static|inline|constexpr|const)\s+)*(?:struct|class|union|enum(?:\s+class|\s+struct)?)\s+(?:\[\[\w+\]\]\s+)?(\w+)", linha)
        if m:
            nomes.add(m.group(1))
            continue
        if "operator" in linha:
            continue
        # A function or a variable: the name before the first '(', '=', '{', '[' or ';'.
        # A function or a variable: the name before the first '(', '=', '{', '[' or ';', or the
        # last of a line that goes on below.
        m = re.match(r"([^(={\[;]*?)(\w+)\s*(?:\(|=|\{|\[|;)", linha)
        if not m:
            m = re.match(r"(.*?\W)(\w+)\s*$", linha)
        if m and m.group(2) not in PALAVRAS and m.group(1).strip():
            nomes.add(m.group(2))
    for m in re.finditer(r"\b(\w+(?:::\w+)*)::(\w+)", texto):
        qualificados.add((m.group(1), m.group(2)))
    fichas = set(IDENT.findall(texto))
    return {"nomes": nomes, "abertos": abertos, "macros": macros, "fichas": fichas, "qualificados": qualificados}


def main():
    tamanho = int(sys.argv[1])
    arquivos = sorted(sys.argv[2:])
    suporte = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support")
    info = {a: le(a) for a in arquivos}
    for a, i in info.items():
        i["doscabecalhos"] = set()
        for h in cabecalhos(a, suporte, set()):
            i["doscabecalhos"] |= le(h)["nomes"]
    # What each namespace holds, as far as the files show: the names they qualify with it.
    conteudo = {}
    for i in info.values():
        for ns, nome in i["qualificados"]:
            conteudo.setdefault(ns, set()).add(nome)

    def alcance(i):
        """Names a file's unqualified code may take from a namespace it opens."""
        r = set()
        for ns in i["abertos"]:
            r |= conteudo.get(ns, set()) | i["fichas"]
        return r

    for i in info.values():
        i["alcance"] = alcance(i)

    def colidem(a, b):
        if a["nomes"] & b["nomes"]:
            return True
        # A name a file declares meets the same name of a header the other includes (one header
        # included by both is one declaration).
        if a["nomes"] & b["doscabecalhos"] or b["nomes"] & a["doscabecalhos"]:
            return True
        if a["macros"] & b["fichas"] or b["macros"] & a["fichas"]:
            return True
        # Two namespaces opened may hold the same name (platform::FieldType, platform::cds::FieldType).
        if a["abertos"] and b["abertos"] and a["abertos"] != b["abertos"]:
            return True
        if a["abertos"] and b["nomes"] & a["alcance"]:
            return True
        if b["abertos"] and a["nomes"] & b["alcance"]:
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
