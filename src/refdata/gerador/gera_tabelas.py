#!/usr/bin/env python3
"""Turns the checker's rule tables (src/refdata/tabelas/*.tab) into C++ tables.

    gera_tabelas.py OUTPUT.cpp composicoes_ma.tab derivacao_mg.tab sondas_plano.tab

Standard library only. Any line it cannot read stops it with "file:line: reason" and
exit status 1, so the build fails there. Each file's header describes its notation.
"""
import re
import sys

sys.dont_write_bytecode = True   # the build leaves nothing in the source folder
from leitura import Erro, percorre  # noqa: E402

ANO_MIN, ANO_MAX = -2**31, 2**31 - 1


def faixa(texto):
    """'all', 'up to N', 'N on', 'N-M', 'N' -> (de, ate)."""
    p = texto.strip()
    if p == 'all':
        return (ANO_MIN, ANO_MAX)
    if re.fullmatch(r'up to \d{4}', p):
        return (ANO_MIN, int(p[6:]))
    if re.fullmatch(r'\d{4} on', p):
        return (int(p[:4]), ANO_MAX)
    m = re.fullmatch(r'(\d{4})-(\d{4})', p)
    if m:
        a, b = int(m.group(1)), int(m.group(2))
        if a > b:
            raise Erro('band %s runs backwards' % p)
        return (a, b)
    if re.fullmatch(r'\d{4}', p):
        return (int(p), int(p))
    raise Erro('unreadable exercise band "%s"' % p)


def linhas(brutas):
    """The lines to read, numbered from 1: blank lines and comments (#) are passed over."""
    for n, s in enumerate(brutas, 1):
        if s.strip() and not s.lstrip().startswith('#'):
            yield n, s


def numeros(texto):
    """'1, 3-5, 70' -> [1, 3, 4, 5, 70] (in the order written)."""
    r = []
    for parte in texto.split(','):
        p = parte.strip()
        m = re.fullmatch(r'(\d+)-(\d+)', p)
        if m:
            a, b = int(m.group(1)), int(m.group(2))
            if a > b:
                raise Erro('range %s runs backwards' % p)
            r.extend(range(a, b + 1))
        elif re.fullmatch(r'\d+', p):
            r.append(int(p))
        else:
            raise Erro('unreadable number "%s"' % p)
    return r


def detalhes(texto):
    """'000008-000014, 000049' -> ['000008', ..., '000049'], keeping the width."""
    r = []
    for parte in texto.split(','):
        p = parte.strip()
        m = re.fullmatch(r'(\d+)-(\d+)', p)
        if m:
            a, b = m.group(1), m.group(2)
            if len(a) != len(b) or int(a) > int(b):
                raise Erro('detail range %s must keep its width and run upwards' % p)
            r.extend(str(v).zfill(len(a)) for v in range(int(a), int(b) + 1))
        elif re.fullmatch(r'\d+', p):
            r.append(p)
        else:
            raise Erro('unreadable detail "%s"' % p)
    return r


def le_composicoes(caminho):
    bandas = []

    def linha(s, n):
        m = re.fullmatch(r'band (.+?)( with group and code)?', s.strip())
        if m:
            de, ate = faixa(m.group(1))
            for b in bandas:
                if not (ate < b['de'] or de > b['ate']):
                    raise Erro('band overlaps an earlier one')
            bandas.append({'de': de, 'ate': ate, 'longo': bool(m.group(2)), 'itens': []})
            return
        if not bandas:
            raise Erro('row before any band')
        cols = s.split('|')
        if len(cols) != 2:
            raise Erro('a row reads PREFIXES | DETAILS')
        b = bandas[-1]
        for prefixo in cols[0].split(','):
            prefixo = prefixo.strip()
            mp = re.fullmatch(r'(\d)\.(\d)\.(\d\d)', prefixo)
            if not mp:
                raise Erro('unreadable prefix "%s"' % prefixo)
            for d in detalhes(cols[1]):
                if len(d) != 6:
                    raise Erro('a detail has six digits')
                if b['longo']:
                    d = mp.group(2) + mp.group(3) + d
                item = prefixo + '.' + d
                if item in b['itens']:
                    raise Erro('composition %s listed twice' % item)
                b['itens'].append(item)

    percorre(caminho, linhas, linha)
    return bandas


def le_derivacao(caminho):
    mapa = {}
    outros = None

    def linha(s, n):
        nonlocal outros
        cols = [c.strip() for c in s.split('|')]
        if len(cols) != 3:
            raise Erro('a row reads GROUPS | USE | SOURCE GROUP')
        iduso = '' if cols[1] == '-' else cols[1]
        grupo = '' if cols[2] == '-' else cols[2]
        for t in (iduso, grupo):
            if t and not re.fullmatch(r'\d+', t):
                raise Erro('unreadable result "%s"' % t)
        if cols[0] == 'other':
            if outros is not None:
                raise Erro('"other" given twice')
            outros = (iduso, grupo)
            return
        for g in numeros(cols[0]):
            if g > 93:
                raise Erro('group %d beyond 93' % g)
            if g in mapa:
                raise Erro('group %d given twice' % g)
            mapa[g] = (iduso, grupo)

    percorre(caminho, linhas, linha)
    if outros is None:
        raise Erro('%s: no "other" row' % caminho)
    return [mapa.get(g, outros) for g in range(94)]


RESPOSTAS = {'rows': 'Linhas', 'none': 'Nenhuma', 'empty first': 'PrimeiroVazio'}


def le_sondas(caminho):
    sondas = []

    def linha(s, n):
        m = re.fullmatch(r'\s*([^|]+?)\s*\|\s*([^|]+?)\s*\|\s*([^|]+?)\s*\|\s*"(.*)"\s*', s)
        if not m:
            raise Erro('a row reads STATES | BAND | ANSWER | "SQL"')
        ufs = m.group(1)
        padrao = ufs == 'standard plan'
        if padrao or ufs == '*':
            lista = ''
        else:
            partes = [u.strip() for u in ufs.split(',')]
            for u in partes:
                if not re.fullmatch(r'[A-Z]{2}', u):
                    raise Erro('unreadable state "%s"' % u)
            lista = ','.join(partes)
        de, ate = faixa(m.group(2))
        if m.group(3) not in RESPOSTAS:
            raise Erro('the answer is rows, none or empty first')
        sql = m.group(4)
        if '"' in sql:
            raise Erro('a double quote inside the SQL')
        sondas.append((lista, padrao, de, ate, RESPOSTAS[m.group(3)], sql))

    percorre(caminho, linhas, linha)
    return sondas


def cstr(t):
    r = []
    for b in t.encode('utf-8'):
        if b in (0x22, 0x5C):
            r.append('\\' + chr(b))
        elif 32 <= b < 127:
            r.append(chr(b))
        else:
            r.append('\\%03o' % b)
    return '"' + ''.join(r) + '"'


def ano(v):
    return 'INT_MIN' if v == ANO_MIN else 'INT_MAX' if v == ANO_MAX else str(v)


def escreve(saida, comps, deriv, sondas):
    o = ['// Generated by gera_tabelas.py from src/refdata/tabelas/*.tab: do not edit.',
         '#include "refdata/Tabelas.h"', '', '#include <climits>', '',
         'namespace refdata::tabelas {', 'namespace {', '']
    for i, b in enumerate(comps):
        o.append('const char *const composicoes%d[] = {' % i)
        o.extend('    %s,' % cstr(t) for t in b['itens'])
        o.append('};')
    o += ['', '} // namespace', '', 'const FaixaComposicoes composicoesMA[] = {']
    for i, b in enumerate(comps):
        o.append('    {%s, %s, composicoes%d, %d},' % (ano(b['de']), ano(b['ate']), i, len(b['itens'])))
    o += ['};', 'const int numComposicoesMA = %d;' % len(comps), '',
          'const DerivacaoMG derivacaoMG[94] = {']
    o.extend('    {%s, %s},' % (cstr(a), cstr(b)) for a, b in deriv)
    o += ['};', '', 'const Sonda sondasPlano[] = {']
    for lista, padrao, de, ate, resp, sql in sondas:
        o.append('    {%s, %s, %s, %s, Sonda::%s, %s},' % (cstr(lista), 'true' if padrao else 'false',
                                                      ano(de), ano(ate), resp, cstr(sql)))
    o += ['};', 'const int numSondasPlano = %d;' % len(sondas), '', '} // namespace refdata::tabelas', '']
    with open(saida, 'w', encoding='utf-8') as f:
        f.write('\n'.join(o))


def main(args):
    if len(args) != 4:
        print('usage: gera_tabelas.py OUTPUT.cpp composicoes.tab derivacao.tab sondas.tab', file=sys.stderr)
        return 2
    try:
        comps = le_composicoes(args[1])
        deriv = le_derivacao(args[2])
        sondas = le_sondas(args[3])
    except (Erro, OSError) as e:
        print(e, file=sys.stderr)
        return 1
    escreve(args[0], comps, deriv, sondas)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
