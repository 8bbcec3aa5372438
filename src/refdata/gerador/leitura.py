"""What the data-file generators read alike: the error that names file and line, the walk
over a file's lines, and the command line OUTPUT.cpp FILE ... of gera_listas and gera_fontes.

Standard library only; imported by the generators from their own folder.
"""
import sys


class Erro(Exception):
    pass


def percorre(caminho, linhas, trata):
    """Reads caminho (UTF-8), cuts it into lines with linhas(raw lines) -> [(number, line)]
    and hands each line to trata(line, number). An Erro raised there stops the walk as
    "file:line: reason"."""
    with open(caminho, encoding='utf-8') as f:
        brutas = f.read().split('\n')
    for n, l in linhas(brutas):
        try:
            trata(l, n)
        except Erro as e:
            raise Erro('%s:%d: %s' % (caminho, n, e))


def principal(args, uso, le, escreve):
    """The command line OUTPUT.cpp FILE ...: le(file) for each file in order, then
    escreve(output). A file that cannot be read or a line that cannot be understood
    ends it with the reason and status 1; a call without them shows the usage, status 2."""
    if len(args) < 2:
        sys.stderr.write(uso)
        return 2
    try:
        for caminho in args[1:]:
            le(caminho)
        escreve(args[0])
    except (Erro, OSError) as e:
        sys.stderr.write('%s\n' % e)
        return 1
    return 0
