#!/usr/bin/env python3
"""Turns the registry-fill data files (src/refdata/fontes/*.lst) into C++ tables.

    gera_fontes.py OUTPUT.cpp FILE.lst ...

Standard library only. A line it cannot read, or a list whose codes do not add up to
the count it declares, stops it with "file:line: reason" and exit status 1, so the build
fails there. The notation is described at the top of fontes/LEIAME.lst.
"""
import re
import sys

sys.dont_write_bytecode = True   # the build leaves nothing in the source folder
from leitura import Erro, percorre, principal  # noqa: E402


def linhas_continuadas(brutas):
    """The lines to read, numbered from 1: a line ending in "\\" goes on on the next one;
    blank lines and comments (#) are passed over."""
    i = 0
    while i < len(brutas):
        n = i + 1
        bruta = brutas[i]
        i += 1
        while bruta.rstrip().endswith('\\') and i < len(brutas):
            bruta = bruta.rstrip()[:-1] + ' ' + brutas[i].strip()
            i += 1
        l = bruta.strip()
        if l and not l.startswith('#'):
            yield n, l


TABELAS = {
    'foninduso': 'Indicador de uso %s (texto provisório)',
    'fongrupo': 'Grupo de fonte de recurso %s (texto provisório)',
    'foncodigo': 'Código de fonte de recurso %s (texto provisório)',
    'fonro': 'Fonte de recurso detalhada %s (texto provisório)',
    'vingrupo': 'Grupo de aplicação %s (texto provisório)',
    'vincodigo': 'Código de aplicação %s (texto provisório)',
}


def texto_entre_aspas(resto):
    resto = resto.strip()
    if len(resto) < 2 or resto[0] != '"' or resto[-1] != '"':
        raise Erro('text must be written between double quotes')
    return resto[1:-1]


def faixa(t, largura=None):
    """'540-544' -> ['540', ..., '544'] keeping the width; '001' -> ['001']."""
    m = re.fullmatch(r'(\d+)-(\d+)', t)
    if m:
        a, b = m.group(1), m.group(2)
        if len(a) != len(b):
            raise Erro('range %s does not keep the width of its bounds' % t)
        if int(a) > int(b):
            raise Erro('range %s runs backwards' % t)
        return [str(v).zfill(len(a)) for v in range(int(a), int(b) + 1)]
    if re.fullmatch(r'\d+(/\d+)?', t):
        return [t]
    raise Erro('unreadable code "%s"' % t)


class Lista:
    def __init__(self, nome, tabela, conta, condicionais, linha):
        self.nome, self.tabela = nome, tabela
        self.conta, self.condicionais = conta, condicionais
        self.linha = linha
        self.codigos = []        # [(code, from-year or 0)]
        self.detalhada = False
        self.gemeos = None
        self.textos = {}         # code or code#k -> text
        self.campos = {}         # column -> {code: value}
        self.padroes = {}        # column -> value
        self.chamadas = None

    def le_codigos(self, expr):
        for segmento in expr.split(';'):
            seg = segmento.strip()
            if not seg:
                continue
            desde = 0
            m = re.match(r'^\[(\d{4}) and later\]\s*(.*)$', seg)
            if m:
                desde, seg = int(m.group(1)), m.group(2)
            if self.detalhada:
                m = re.fullmatch(r'(\d{3})\s*\(([\d ,]+)\)', seg)
                if m:
                    for d in m.group(2).split(','):
                        d = d.strip()
                        if not re.fullmatch(r'\d{6}', d):
                            raise Erro('detail "%s" is not six digits' % d)
                        self.codigos.append(('1' + m.group(1) + d, desde))
                    continue
            for item in seg.split(','):
                item = item.strip()
                if not item:
                    raise Erro('empty code in "%s"' % seg)
                vezes = 1
                m = re.fullmatch(r'(.+)\*(\d+)', item)
                if m:
                    item, vezes = m.group(1), int(m.group(2))
                for c in faixa(item):
                    if self.detalhada:
                        if len(c) != 3:
                            raise Erro('group "%s" of a detailed list is not three digits' % c)
                        c = '1' + c + '000000'
                    self.codigos += [(c, desde)] * vezes

    def linhas(self):
        cods = list(self.codigos)
        if self.gemeos is not None:
            cods += [('2' + c[1:], d) for c, d in self.codigos]
        vistos = {}
        r = []
        for c, d in cods:
            vistos[c] = vistos.get(c, 0) + 1
            r.append((c, d, vistos[c]))
        ultimos = {}
        for c, d, k in r:
            ultimos[c] = k
        saida = []
        for c, d, k in r:
            base = c
            gemeo = self.gemeos is not None and c.startswith('2') and ('1' + c[1:]) in {x for x, _ in self.codigos}
            if gemeo:
                base = '1' + c[1:]
            t = self.textos.get('%s#%d' % (base, k))
            if t is None and (k == ultimos[c] or gemeo):
                t = self.textos.get(base)
            if t is None:
                # another code of an application group keeps its group's name
                grupo = base.split('/')[0] if self.tabela == 'vingrupo' else base
                t = TITULOS.get((self.tabela, grupo), TABELAS[self.tabela] % grupo)
            if gemeo:
                t = t + self.gemeos
            vals = []
            for col in self.colunas():
                vals.append(self.campos.get(col, {}).get(c, self.padroes.get(col, '')))
            saida.append((c, t, vals, d))
        return saida

    def colunas(self):
        return {'fongrupo': ['FONTIPO'], 'foncodigo': ['TIPO', 'VINCULADO'],
                'vingrupo': ['VINCODIGONOME', 'DETALHAMENTO']}.get(self.tabela, [])

    def confere(self):
        distintos = {c for c, d in self.codigos if d == 0}
        if self.gemeos is not None:
            distintos |= {'2' + c[1:] for c in distintos}
        condicionais = {c for c, d in self.codigos if d != 0} - distintos
        if self.gemeos is not None:
            condicionais |= {'2' + c[1:] for c in condicionais}
        if len(distintos) != self.conta:
            raise Erro('list %s holds %d codes, its header says %d' % (self.nome, len(distintos), self.conta))
        if len(condicionais) != self.condicionais:
            raise Erro('list %s holds %d conditional codes, its header says %d'
                       % (self.nome, len(condicionais), self.condicionais))
        n = len(self.codigos) * (2 if self.gemeos is not None else 1)
        if self.chamadas is not None and n != self.chamadas:
            raise Erro('list %s makes %d calls, its header says %d' % (self.nome, n, self.chamadas))
        conhecidos = {c for c, _ in self.codigos}
        for col, m in self.campos.items():
            for c in m:
                if c not in conhecidos:
                    raise Erro('list %s gives %s to code %s, which it does not hold' % (self.nome, col, c))
        for k in self.textos:
            if k.split('#')[0] not in conhecidos:
                raise Erro('list %s gives a text to code %s, which it does not hold' % (self.nome, k))


TITULOS = {}


class Fonte:
    def __init__(self):
        self.listas = []
        self.nomes = set()
        self.stn = []         # (from-year, key, title, purpose)
        self.objetivos = []   # (number, title)
        self.metas = []       # (number, goal, text)

    def le(self, caminho):
        aberta = [None]    # the list still open, from its header to its "end"

        def trata(l, n):
            aberta[0] = self.linha(l, aberta[0], n)

        percorre(caminho, linhas_continuadas, trata)
        if aberta[0] is not None:
            raise Erro('%s:%d: list %s has no "end"' % (caminho, aberta[0].linha, aberta[0].nome))

    def linha(self, l, atual, n):
        palavra, _, resto = l.partition(' ')
        if palavra == 'list':
            if atual is not None:
                raise Erro('list %s is still open' % atual.nome)
            m = re.fullmatch(r'([A-Z]{2}\.[0-9A-Za-z_.+]+)\s+(\w+)\s+(\d+)(?:\s*\+\s*(\d+) conditional)?', resto.strip())
            if not m:
                raise Erro('list header must read "list UF.NAME TABLE COUNT [+ N conditional]"')
            if m.group(2) not in TABELAS:
                raise Erro('unknown table "%s"' % m.group(2))
            if m.group(1) in self.nomes:
                raise Erro('list %s given twice' % m.group(1))
            self.nomes.add(m.group(1))
            return Lista(m.group(1), m.group(2), int(m.group(3)), int(m.group(4) or 0), n)
        if palavra == 'title':
            m = re.fullmatch(r'(\w+)\s+(\d+)\s+(".*")', resto.strip())
            if not m or m.group(1) not in TABELAS:
                raise Erro('title must read: title TABLE CODE "TEXT"')
            TITULOS[(m.group(1), m.group(2))] = texto_entre_aspas(m.group(3))
            return atual
        if palavra == 'stn':
            m = re.fullmatch(r'(\d{4})\s+(\d{3}(?:\.\d{4})?)\s+(".*?")(?:\s+purpose\s+(".*"))?', resto.strip())
            if not m:
                raise Erro('stn line must read: stn YEAR TAIL "TITLE" [purpose "TEXT"]')
            self.stn.append((int(m.group(1)), m.group(2), texto_entre_aspas(m.group(3)),
                             texto_entre_aspas(m.group(4)) if m.group(4) else ''))
            return atual
        if palavra == 'goal':
            m = re.fullmatch(r'(\d+)\s+(".*")', resto.strip())
            if not m:
                raise Erro('goal line must read: goal N "TITLE"')
            self.objetivos.append((int(m.group(1)), texto_entre_aspas(m.group(2))))
            return atual
        if palavra == 'target':
            m = re.fullmatch(r'(\d{3})\s+(\d+)\s+(".*")', resto.strip())
            if not m:
                raise Erro('target line must read: target NNN GOAL "TEXT"')
            self.metas.append((int(m.group(1)), int(m.group(2)), texto_entre_aspas(m.group(3))))
            return atual
        if atual is None:
            raise Erro('"%s" outside a list' % palavra)
        if palavra == 'codes':
            atual.le_codigos(resto)
        elif palavra == 'detailed':
            if atual.tabela != 'fonro' or atual.codigos:
                raise Erro('"detailed" belongs to a FONRO list, before its codes')
            atual.detalhada = True
        elif palavra == 'twins':
            atual.gemeos = texto_entre_aspas(resto)
        elif palavra == 'calls':
            if not re.fullmatch(r'\d+', resto.strip()):
                raise Erro('calls must be a number')
            atual.chamadas = int(resto.strip())
        elif palavra == 'text':
            m = re.fullmatch(r'(\d+(?:/\d+)?(?:#\d+)?)\s+(".*")', resto.strip())
            if not m:
                raise Erro('text must read: text CODE[#k] "TEXT"')
            atual.textos[m.group(1)] = texto_entre_aspas(m.group(2))
        elif palavra == 'set':
            m = re.fullmatch(r'(\w+)\s+"([^"]*)"\s*:\s*(.+)', resto.strip())
            if not m or m.group(1) not in atual.colunas():
                raise Erro('set must read: set COLUMN "VALUE": codes (a column of the list\'s table)')
            for item in m.group(3).split(','):
                for c in faixa(item.strip()):
                    atual.campos.setdefault(m.group(1), {})[c] = m.group(2)
        elif palavra == 'default':
            m = re.fullmatch(r'(\w+)\s+"([^"]*)"', resto.strip())
            if not m or m.group(1) not in atual.colunas():
                raise Erro('default must read: default COLUMN "VALUE"')
            atual.padroes[m.group(1)] = m.group(2)
        elif palavra == 'end':
            atual.confere()
            self.listas.append(atual)
            return None
        else:
            raise Erro('unknown word "%s"' % palavra)
        return atual


def cstr(s):
    b = s.encode('utf-8')
    r = ''.join(chr(c) if 32 <= c < 127 and c not in (34, 92, 63) else '\\%03o' % c for c in b)
    return '"' + r + '"'


def escreve(fonte, saida):
    metas = sorted(fonte.metas)
    if [m for m, _, _ in metas] != list(range(101, 101 + len(metas))):
        raise Erro('targets are not numbered one after the other from 101')
    corpo = []
    itens = []
    for i, l in enumerate(fonte.listas):
        linhas = ['{%s, %s, %s, %s, %d}' % (cstr(c), cstr(t), cstr(v[0] if v else ''),
                                            cstr(v[1] if len(v) > 1 else ''), d)
                  for c, t, v, d in l.linhas()]
        corpo.append('const LinhaCarga c_%d[] = {\n    %s};' % (i, ',\n    '.join(linhas)))
        itens.append('{%s, %s, c_%d, %d}' % (cstr(l.nome), cstr(l.tabela), i, len(linhas)))
    stn = ['{%d, %s, %s, %s}' % (a, cstr(k), cstr(t), cstr(p)) for a, k, t, p in fonte.stn]
    obj = ['{%d, %s}' % (n, cstr(t)) for n, t in sorted(fonte.objetivos)]
    met = ['{%d, %d, %s}' % (n, g, cstr(t)) for n, g, t in metas]
    with open(saida, 'w', encoding='utf-8') as f:
        f.write('// Written by src/refdata/gerador/gera_fontes.py from src/refdata/fontes: do not edit.\n')
        f.write('#include "refdata/ListasCarga.h"\n\nnamespace refdata::carga::gerado {\n\nnamespace {\n\n')
        f.write('\n'.join(corpo))
        f.write('\n\n} // namespace\n\n')
        f.write('const ListaCarga listas[] = {%s};\n' % ',\n    '.join(itens or ['{"", "", nullptr, 0}']))
        f.write('const int numListas = %d;\n' % len(itens))
        f.write('const TituloSTN titulosSTN[] = {%s};\n' % ',\n    '.join(stn or ['{0, "", "", ""}']))
        f.write('const int numTitulosSTN = %d;\n' % len(stn))
        f.write('const ObjetivoODS objetivos[] = {%s};\n' % ',\n    '.join(obj or ['{0, ""}']))
        f.write('const int numObjetivos = %d;\n' % len(obj))
        f.write('const MetaODS metas[] = {%s};\n' % ',\n    '.join(met or ['{0, 0, ""}']))
        f.write('const int numMetas = %d;\n\n} // namespace refdata::carga::gerado\n' % len(met))


def main(args):
    fonte = Fonte()
    return principal(args, 'usage: gera_fontes.py OUTPUT.cpp FILE.lst ...\n', fonte.le,
                     lambda saida: escreve(fonte, saida))


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
