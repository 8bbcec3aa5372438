#!/usr/bin/env python3
"""Turns the checker's list files (src/refdata/listas/*.lst) into C++ tables.

    gera_listas.py OUTPUT.cpp FILE.lst ...

Standard library only. Any line it cannot read stops it with "file:line: reason" and
exit status 1, so the build fails there. The notation is described at the top of
listas/comum.lst.
"""
import re
import sys

sys.dont_write_bytecode = True   # the build leaves nothing in the source folder
from leitura import Erro, percorre, principal  # noqa: E402

MIN32, MAX32 = -2**31, 2**31 - 1
ANO_MIN, ANO_MAX = -2**31, 2**31 - 1


def linhas_logicas(brutas):
    """The lines to read, each numbered by its first physical line: comments (#, outside a
    line that opens with a quote) are cut off, and a line ending in ",", ";", " then", "="
    or "?" goes on on the next one; blank lines are passed over."""
    linhas = []
    acumulada, inicio = '', 0
    for n, l in enumerate(brutas, 1):
        if '#' in l and not l.lstrip().startswith('"'):
            l = re.sub(r'\s+#.*$|^\s*#.*$', '', l)
        if not acumulada:
            inicio = n
        acumulada = (acumulada + ' ' + l.strip()).strip() if acumulada else l.rstrip()
        if acumulada.rstrip().endswith((',', ';', ' then', '=', '?')) and n < len(brutas):
            continue
        if acumulada.strip():
            linhas.append((inicio, acumulada))
        acumulada = ''
    return linhas


def faixas_de(texto):
    """'all', 'up to N', 'N on', 'N-M', 'N' joined by commas -> [(de, ate)]."""
    r = []
    for parte in texto.split(','):
        p = parte.strip()
        if p.startswith('and '):
            p = p[4:].strip()
        if p == 'all':
            r.append((ANO_MIN, ANO_MAX))
        elif re.fullmatch(r'up to \d{4}', p):
            r.append((ANO_MIN, int(p[6:])))
        elif re.fullmatch(r'\d{4} on', p):
            r.append((int(p[:4]), ANO_MAX))
        elif re.fullmatch(r'\d{4}-\d{4}', p):
            a, b = int(p[:4]), int(p[5:])
            if a > b:
                raise Erro('band %s runs backwards' % p)
            r.append((a, b))
        elif re.fullmatch(r'\d{4}', p):
            r.append((int(p), int(p)))
        else:
            raise Erro('unreadable exercise band "%s"' % p)
    return r


class Fonte:
    def __init__(self):
        self.listas = {}      # name -> set of ints
        self.ordem = []       # names in definition order
        self.validadores = []  # (name, [(uf, [row])])
        self.mapas = []       # (name, [((de, ate), [row])])

    # -- sets ---------------------------------------------------------------
    def item(self, t, anterior):
        t = t.strip()
        if re.fullmatch(r'-?\d+', t):
            return {int(t)}
        m = re.fullmatch(r'(\d+)-(\d+)', t)
        if m:
            a, b = int(m.group(1)), int(m.group(2))
            if a > b:
                raise Erro('range %s runs backwards' % t)
            if len(m.group(1)) > 1 and m.group(1).startswith('0') and len(m.group(2)) != len(m.group(1)):
                raise Erro('range %s does not keep the width of its first bound' % t)
            return set(range(a, b + 1))
        if t == 'prev':
            if anterior is None:
                raise Erro('"prev" without a previous row holding a list')
            return set(anterior)
        if t in self.listas:
            return set(self.listas[t])
        raise Erro('unknown list or unreadable item "%s"' % t)

    def conjunto(self, expr, anterior=None):
        expr = expr.strip()
        mult = 1
        m = re.match(r'^(\d+)\s*\*\s*(.*)$', expr)
        if m:
            mult, expr = int(m.group(1)), m.group(2)
        if not expr:
            raise Erro('empty list')
        partes = re.split(r'\s*\b(plus|minus)\b\s*', expr)
        r = set()
        modo = 'plus'
        for i, parte in enumerate(partes):
            if i % 2 == 1:
                modo = parte
                continue
            itens = [x for x in parte.split(',')]
            if i + 1 < len(partes) and itens and not itens[-1].strip():
                itens = itens[:-1]      # "as 2020, plus ..."
            if i == 0 and len(partes) > 1 and not parte.strip():
                raise Erro('list starts with "%s"' % partes[1])
            if not itens or any(not x.strip() for x in itens):
                raise Erro('empty item in "%s"' % expr)
            s = set()
            for x in itens:
                s |= self.item(x, anterior)
            if modo == 'plus':
                r |= s
            else:
                falta = s - r
                if falta:
                    raise Erro('minus removes values not in the list: %s' % sorted(falta)[:5])
                r -= s
        return {v * mult for v in r}

    def textos(self, expr):
        r = []
        for t in expr.split(','):
            t = t.strip()
            m = re.fullmatch(r'(\d+)-(\d+)', t)
            if m:
                w = len(m.group(1))
                a, b = int(m.group(1)), int(m.group(2))
                if a > b:
                    raise Erro('range %s runs backwards' % t)
                r += [str(v).zfill(w) for v in range(a, b + 1)]
            elif t == '""':
                r.append('')
            elif re.fullmatch(r'[0-9A-Za-z]+', t):
                r.append(t)
            else:
                raise Erro('unreadable text item "%s"' % t)
        return r

    # -- composites ---------------------------------------------------------
    def composto(self, cab, corpo):
        m = re.fullmatch(r'(\w+) digits (\d+) source (\d+)', cab)
        if not m:
            raise Erro('composite header must read NAME digits W source K')
        nome, w, k = m.group(1), int(m.group(2)), int(m.group(3))
        resto = w - 1 - k
        if resto < 0:
            raise Erro('source wider than the code')
        m = re.fullmatch(r'first digit ([\d ,or]+?), then (.*)', corpo)
        if not m:
            raise Erro('composite must read "first digit ..., then ..."')
        primeiros = [int(d) for d in re.split(r'\s*(?:,|\bor\b)\s*', m.group(1).strip())]
        if any(d < 1 or d > 9 for d in primeiros):
            raise Erro('first digits run 1 to 9')
        valores = set()
        escopo = primeiros
        for it in m.group(2).split(';'):
            it = it.strip()
            if not it:
                raise Erro('empty composite item')
            mm = re.match(r'with first digit (\d) also (.*)$', it)
            if mm:
                escopo = [int(mm.group(1))]
                it = mm.group(2)
            if resto:
                if it.count(':') != 1:
                    raise Erro('composite item "%s" must read sources: rests' % it)
                fs, rs = it.split(':')
                fontes, restos = self.conjunto(fs), self.conjunto(rs)
            else:
                if ':' in it:
                    raise Erro('code without a rest takes no ": rests"')
                fontes, restos = self.conjunto(it), {0}
            for f in fontes:
                if f < 0 or f >= 10**k:
                    raise Erro('source %d does not fit %d digits' % (f, k))
            for r in restos:
                if r < 0 or r >= 10**resto:
                    raise Erro('rest %d does not fit %d digits' % (r, resto))
            for d in escopo:
                for f in fontes:
                    for r in restos:
                        v = d * 10**(w - 1) + f * 10**resto + r
                        if v in valores:
                            raise Erro('value %d listed twice' % v)
                        valores.add(v)
        self.define(nome, valores)

    def define(self, nome, valores):
        if nome in self.listas:
            raise Erro('list %s defined twice' % nome)
        if not re.fullmatch(r'[A-Za-z_][A-Za-z0-9_]*', nome) or nome in ('prev', 'plus', 'minus', 'any', 'none'):
            raise Erro('bad list name "%s"' % nome)
        self.listas[nome] = valores
        self.ordem.append(nome)

    # -- rules --------------------------------------------------------------
    def regra_base(self, t, anterior):
        t = t.strip()
        if t == 'any':
            return {'tipo': 'Qualquer'}, None
        if t == 'none':
            return {'tipo': 'Nenhum'}, None
        m = re.fullmatch(r'texts( trimmed)? (.*)', t)
        if m:
            return {'tipo': 'Textos', 'aparados': bool(m.group(1)), 'textos': self.textos(m.group(2))}, None
        m = re.fullmatch(r'positional A (.*) / (\d+)', t)
        if m:
            return {'tipo': 'PosicionalA', 'valores': self.conjunto(m.group(1)), 'limite': int(m.group(2))}, None
        m = re.fullmatch(r'positional B (.*) / (.*) / (.*)', t)
        if m:
            return {'tipo': 'PosicionalB', 'valores': self.conjunto(m.group(1)),
                    'segundo': self.conjunto(m.group(2)), 'terceiro': self.conjunto(m.group(3))}, None
        bits64 = False
        if t.endswith(' 64-bit'):
            bits64, t = True, t[:-7]
        minimo = None
        m = re.fullmatch(r'(.*?),? and every value of (\d+) or more', t)
        if m:
            t, minimo = m.group(1), int(m.group(2))
        s = self.conjunto(t, anterior)
        if not bits64 and any(v < MIN32 or v > MAX32 for v in s):
            raise Erro('values beyond 32 bits need "64-bit"')
        r = {'tipo': 'Valores', 'bits64': bits64, 'valores': s}
        if minimo is not None:
            r['minimo'] = minimo
        return r, s

    def regra(self, t, anterior):
        t = t.strip()
        especial = False
        if t.endswith('; any when special MG'):
            especial, t = True, t[:-len('; any when special MG')]
        m = re.fullmatch(r'length (=|>=|<=) (\d+) (passed|trimmed) \? (.*) : (.*)', t)
        if m:
            dentro, s = self.regra_base(m.group(4), anterior)
            fora, _ = self.regra_base(m.group(5), anterior)
            return {'especial': especial, 'comp': {'=': 'Igual', '>=': 'AoMenos', '<=': 'AoMais'}[m.group(1)],
                    'car': int(m.group(2)), 'bruto': m.group(3) == 'passed', 'regra': dentro, 'senao': fora}, s
        r, s = self.regra_base(t, anterior)
        return {'especial': especial, 'comp': 'Nenhum', 'car': 0, 'bruto': False, 'regra': r,
                'senao': {'tipo': 'Nenhum'}}, s

    # -- files --------------------------------------------------------------
    def le(self, caminho):
        self.atual = None
        percorre(caminho, linhas_logicas, self.linha)

    def linha(self, l, n):
        s = l.strip()
        m = re.fullmatch(r'list (\w+) = (.*)', s)
        if m:
            self.define(m.group(1), self.conjunto(m.group(2)))
            self.atual = None
            return
        m = re.fullmatch(r'composite (.*?) = (.*)', s)
        if m:
            self.composto(m.group(1), m.group(2))
            self.atual = None
            return
        m = re.fullmatch(r'validator (\w+)( blank raw)?', s)
        if m:
            if any(v[0] == m.group(1) for v in self.validadores):
                raise Erro('validator %s defined twice' % m.group(1))
            self.validadores.append((m.group(1), []))
            self.atual = ('validador', bool(m.group(2)))
            return
        m = re.fullmatch(r'map (\w+)', s)
        if m:
            self.mapas.append((m.group(1), []))
            self.atual = ('mapa',)
            return
        m = re.fullmatch(r'state (\*|[A-Z]{2})', s)
        if m:
            if not getattr(self, 'atual', None) or self.atual[0] != 'validador':
                raise Erro('state outside a validator')
            estados = self.validadores[-1][1]
            if any(e[0] == m.group(1) for e in estados):
                raise Erro('state %s given twice' % m.group(1))
            estados.append((m.group(1), []))
            self.anterior = None
            return
        m = re.fullmatch(r'band (.*)', s)
        if m:
            if not getattr(self, 'atual', None) or self.atual[0] != 'mapa':
                raise Erro('band outside a map')
            fx = faixas_de(m.group(1))
            if len(fx) != 1:
                raise Erro('a map band is one range')
            self.mapas[-1][1].append((fx[0], []))
            return
        if not getattr(self, 'atual', None):
            raise Erro('unreadable line')
        if self.atual[0] == 'validador':
            self.linha_validador(s)
        else:
            self.linha_mapa(s)

    def linha_validador(self, s):
        estados = self.validadores[-1][1]
        if not estados:
            raise Erro('row before any state')
        cols = s.split('|')
        if len(cols) != 3:
            raise Erro('a row reads BANDS | BLANK | RULE')
        faixas = faixas_de(cols[0])
        m = re.fullmatch(r'(true|false|special)( raw| trimmed)?', cols[1].strip())
        if not m:
            raise Erro('blank column must be true, false or special, optionally raw or trimmed')
        bruto = self.atual[1] if not m.group(2) else m.group(2) == ' raw'
        regra, conj = self.regra(cols[2], self.anterior)
        linhas = estados[-1][1]
        for de, ate in faixas:
            for l in linhas:
                if not (ate < l['de'] or de > l['ate']):
                    raise Erro('band %d-%d overlaps an earlier row' % (de, ate))
            linhas.append(dict(regra, de=de, ate=ate, branco=m.group(1), brancoBruto=bruto))
        self.anterior = conj

    def linha_mapa(s_, s):
        self = s_
        faixas = self.mapas[-1][1]
        if not faixas:
            raise Erro('row before any band')
        cols = s.split('|')
        if len(cols) != 3:
            raise Erro('a map row reads KEYS | ACCEPTED | "TEXT"')
        chaves = self.conjunto(cols[0])
        textos = re.findall(r'"((?:[^"\\]|\\.)*)"', cols[2])
        resto = re.sub(r'"((?:[^"\\]|\\.)*)"', '', cols[2]).replace('/', '').strip()
        if resto:
            raise Erro('text column holds only quoted texts')
        textos = [t.replace('\\"', '"').replace('\\\\', '\\') for t in textos]
        a = cols[1].strip()
        linha = {'chaves': chaves, 'aceitos': set(), 'outros': set(), 'texto': '', 'outro': ''}
        if a == 'none':
            linha['tipo'] = 'Conjunto'
        elif a == 'any':
            linha['tipo'] = 'Qualquer'
            if textos:
                raise Erro('a row of any shows no text')
        elif a.startswith('except '):
            linha['tipo'] = 'Exceto'
            linha['aceitos'] = self.conjunto(a[7:])
        elif a.startswith('by entity type '):
            partes = a[15:].split('/')
            if len(partes) != 2 or len(textos) != 2:
                raise Erro('by entity type takes two refused lists and two texts')
            linha['tipo'] = 'PorTipoEntidade'
            linha['aceitos'] = self.conjunto(partes[0])
            linha['outros'] = self.conjunto(partes[1])
        else:
            linha['tipo'] = 'Conjunto'
            linha['aceitos'] = self.conjunto(a)
        if linha['tipo'] in ('Conjunto', 'Exceto') and len(textos) != 1:
            raise Erro('the row needs one quoted list text')
        if textos:
            linha['texto'] = textos[0]
            if len(textos) > 1:
                linha['outro'] = textos[1]
        linhas = faixas[-1][1]
        for l in linhas:
            comum = l['chaves'] & chaves
            if comum:
                raise Erro('key %d in two rows' % min(comum))
        linhas.append(linha)


def cstr(t):
    r = '"'
    for b in t.encode('utf-8'):
        c = chr(b)
        if c in '"\\':
            r += '\\' + c
        elif 32 <= b < 127:
            r += c
        else:
            r += '\\%03o' % b
    return r + '"'


def ano(v):
    return '(-2147483647 - 1)' if v == ANO_MIN else str(v)


def escreve(fonte, saida):
    conjs = {}
    corpo = []

    def conj(s):
        if not s:
            return '{}'
        chave = tuple(sorted(s))
        if chave not in conjs:
            nome = 'c%d' % len(conjs)
            conjs[chave] = nome
            vals = ', '.join('%dLL' % v for v in chave)
            corpo.append('const qint64 %s[] = {%s};' % (nome, vals))
        return '{%s, %d}' % (conjs[chave], len(chave))

    textos = {}

    def txts(lst):
        if not lst:
            return '{}'
        chave = tuple(lst)
        if chave not in textos:
            nome = 't%d' % len(textos)
            textos[chave] = nome
            corpo.append('const char *const %s[] = {%s};' % (nome, ', '.join(cstr(x) for x in chave)))
        return '{%s, %d}' % (textos[chave], len(chave))

    def regra(r):
        return ('Regra{TipoRegra::%s, %s, %s, %s, %s, %s, %dLL, %s, %s, %dLL}' % (
            r['tipo'], 'true' if r.get('bits64') else 'false', 'true' if r.get('aparados') else 'false',
            conj(r.get('valores')), conj(r.get('segundo')), conj(r.get('terceiro')), r.get('limite', 0),
            txts(r.get('textos')), 'true' if 'minimo' in r else 'false', r.get('minimo', 0)))

    brancos = {'true': 'Verdadeiro', 'false': 'Falso', 'special': 'EspecialMG'}
    vals = []
    for nome, estados in fonte.validadores:
        ests = []
        for uf, linhas in estados:
            nl = 'l_%s_%s' % (nome, 'X' if uf == '*' else uf)
            itens = []
            for l in linhas:
                itens.append('Linha{%s, %s, Branco::%s, %s, %s, Comprimento::%s, %d, %s, %s, %s}' % (
                    ano(l['de']), ano(l['ate']), brancos[l['branco']], 'true' if l['brancoBruto'] else 'false',
                    'true' if l['especial'] else 'false', l['comp'], l['car'], 'true' if l['bruto'] else 'false',
                    regra(l['regra']), regra(l['senao'])))
            corpo.append('const Linha %s[] = {\n    %s};' % (nl, ',\n    '.join(itens)))
            ests.append('{%s, %s, %d}' % (cstr(uf), nl, len(linhas)))
        corpo.append('const Estado e_%s[] = {%s};' % (nome, ', '.join(ests)))
        vals.append('{%s, e_%s, %d}' % (cstr(nome), nome, len(estados)))
    maps = []
    for nome, faixas in fonte.mapas:
        fxs = []
        for i, ((de, ate), linhas) in enumerate(faixas):
            nl = 'm_%s_%d' % (nome, i)
            itens = ['LinhaMapa{%s, TipoMapa::%s, %s, %s, %s, %s}' % (
                conj(l['chaves']), l['tipo'], conj(l['aceitos']), conj(l['outros']), cstr(l['texto']),
                cstr(l['outro'])) for l in linhas]
            corpo.append('const LinhaMapa %s[] = {\n    %s};' % (nl, ',\n    '.join(itens)))
            fxs.append('{%s, %s, %s, %d}' % (ano(de), ano(ate), nl, len(linhas)))
        corpo.append('const FaixaMapa f_%s[] = {%s};' % (nome, ', '.join(fxs)))
        maps.append('{%s, f_%s, %d}' % (cstr(nome), nome, len(faixas)))
    listas = ['{%s, %s}' % (cstr(n), conj(fonte.listas[n])) for n in fonte.ordem]
    with open(saida, 'w', encoding='utf-8') as f:
        f.write('// Written by src/refdata/gerador/gera_listas.py from src/refdata/listas: do not edit.\n')
        f.write('#include "refdata/Listas.h"\n\nnamespace refdata::gerado {\n\nnamespace {\n\n')
        f.write('\n'.join(corpo))
        f.write('\n\n} // namespace\n\n')
        f.write('const Validador validadores[] = {%s};\n' % ',\n    '.join(vals or ['{"", nullptr, 0}']))
        f.write('const int numValidadores = %d;\n' % len(vals))
        f.write('const Mapa mapas[] = {%s};\n' % ',\n    '.join(maps or ['{"", nullptr, 0}']))
        f.write('const int numMapas = %d;\n' % len(maps))
        f.write('const ListaNomeada listas[] = {%s};\n' % ',\n    '.join(listas or ['{"", {}}']))
        f.write('const int numListas = %d;\n\n} // namespace refdata::gerado\n' % len(listas))


def main(args):
    fonte = Fonte()
    return principal(args, 'usage: gera_listas.py OUTPUT.cpp FILE.lst ...\n', fonte.le,
                     lambda saida: escreve(fonte, saida))


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
