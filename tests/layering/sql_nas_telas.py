#!/usr/bin/env python3
"""Fails when a source of the screens, the suite's controls, the main program or the shared
forms holds SQL text in a string literal.

Usage: sql_nas_telas.py SRC_DIR [--pastas GLOB ...] [--exclui PASTA ...]

Every statement belongs to a headless layer (relations, refdata, data, session ...): the
screens, the suite's controls, the main window (app) and the shared forms only call it. Literals next to each other (C++ joins
them) are read as one text, comments are skipped. Each finding is printed as
"file:line: text" and the exit status is 1 when there is any.
"""
import argparse
import glob
import os
import re
import sys

PADROES = [
    re.compile(r'(?i)\bselect\b[\s\S]*\bfrom\b'),
    re.compile(r'\bSELECT\b'),
    re.compile(r'(?i)\binsert\s+into\b'),
    re.compile(r'(?i)\bupdate\s+or\s+insert\b'),
    re.compile(r'(?i)\bupdate\s+[\w$."]+\s+set\b'),
    re.compile(r'(?i)\bdelete\s+from\b'),
    re.compile(r'(?i)\bexecute\s+(procedure|block|statement)\b'),
    re.compile(r'(?i)\bmerge\s+into\b'),
    # Fragments of a statement composed in pieces.
    re.compile(r'\b(FROM|WHERE|ORDER BY|GROUP BY|INNER JOIN|LEFT JOIN)\b'),
]


def literais(texto):
    """(line, text) of each run of adjacent string literals, comments skipped."""
    i, n, linha = 0, len(texto), 1
    atual, inicio, fim_ultimo = None, 0, 0
    achados = []

    def fecha():
        nonlocal atual
        if atual is not None:
            achados.append((inicio, atual))
            atual = None

    while i < n:
        c = texto[i]
        if c == '\n':
            linha += 1
            i += 1
            continue
        if c.isspace():
            i += 1
            continue
        if texto.startswith('//', i):
            j = texto.find('\n', i)
            i = n if j < 0 else j
            continue
        if texto.startswith('/*', i):
            j = texto.find('*/', i + 2)
            j = n if j < 0 else j + 2
            linha += texto.count('\n', i, j)
            i = j
            continue
        m = re.match(r'(?:u8|u|U|L)?R"([^(\s]*)\(', texto[i:])
        if m:
            fim = texto.find(')' + m.group(1) + '"', i + m.end())
            fim = n if fim < 0 else fim
            conteudo = texto[i + m.end():fim]
            if atual is None:
                atual, inicio = '', linha
            atual += conteudo
            linha += conteudo.count('\n')
            i = fim + len(m.group(1)) + 2
            continue
        if c == '"' or (c in 'uUL8' and re.match(r'(?:u8|u|U|L)"', texto[i:])):
            j = texto.index('"', i) + 1
            partes = []
            while j < n and texto[j] != '"':
                if texto[j] == '\\' and j + 1 < n:
                    partes.append(texto[j:j + 2])
                    j += 2
                    continue
                if texto[j] == '\n':
                    break
                partes.append(texto[j])
                j += 1
            if atual is None:
                atual, inicio = '', linha
            atual += ''.join(partes).replace('\\n', '\n').replace('\\"', '"')
            i = j + 1
            continue
        if c == "'":
            m = re.match(r"'(\\.|[^'\\])*'", texto[i:])
            i += m.end() if m else 1
            fecha()
            continue
        fecha()
        i += 1
    fecha()
    return achados


def main():
    p = argparse.ArgumentParser()
    p.add_argument('src')
    p.add_argument('--pastas', nargs='+', default=['*screens', 'components', 'app', 'forms'])
    p.add_argument('--exclui', nargs='*', default=[])
    a = p.parse_args()

    pastas = sorted({d for g in a.pastas for d in glob.glob(os.path.join(a.src, g)) if os.path.isdir(d)})
    excluidas = {os.path.normpath(os.path.join(a.src, e)) for e in a.exclui}
    pastas = [d for d in pastas if os.path.normpath(d) not in excluidas]
    if not pastas:
        print('nenhuma pasta encontrada em ' + a.src)
        return 2
    achados = []
    for pasta in pastas:
        for raiz, _, arquivos in os.walk(pasta):
            for nome in sorted(arquivos):
                if not nome.endswith(('.cpp', '.h', '.hpp', '.cc')):
                    continue
                caminho = os.path.join(raiz, nome)
                with open(caminho, encoding='utf-8', errors='replace') as f:
                    texto = f.read()
                for linha, literal in literais(texto):
                    if any(r.search(literal) for r in PADROES):
                        rel = os.path.relpath(caminho, os.path.dirname(os.path.normpath(a.src)))
                        achados.append('%s:%d: SQL numa tela: "%s"' % (rel, linha, ' '.join(literal.split())[:120]))
    for a_ in achados:
        print(a_)
    print('%d pasta(s) lidas: %s' % (len(pastas), ', '.join(os.path.basename(d) for d in pastas)))
    return 1 if achados else 0


if __name__ == '__main__':
    sys.exit(main())
