// MG and GO: the funding sources linked to each revenue code in the reference database
// (TABRECEITA_FONTE), and MG's derivation of the use indicator and source group from the
// application group up to 2022 (tabelas/derivacao_mg.tab).
#include "refdata/VinculoReceitaFonte.h"

#include "refdata/RegrasFonte.h"
#include "refdata/SessaoVerificacao.h"

#include "data/Exception.h"
#include "data/Funcoes.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "refdata/Tabelas.h"

#include <QRegularExpression>

namespace {

// The derivation's row of an application group, or nullptr (after 2022, blank, or
// outside 0 to 93).
const refdata::tabelas::DerivacaoMG *derivacao(const QString &mexer, const QString &vingrupo)
{
    if (data::lerInteiro(mexer) > 2022 || vingrupo.trimmed().isEmpty())
        return nullptr;
    const int grupo = data::lerInteiro(vingrupo.trimmed());
    // The group itself is the row index, so this range keeps the access inside the table.
    if (grupo < 0 || grupo > 93)
        return nullptr;
    return &refdata::tabelas::derivacaoMG[grupo];
}

// A column list the caller names goes into the SQL text: plain names only (an alias and
// a dot allowed), joined by commas.
void exigeColunas(const QString &campos)
{
    // Anchored at both ends, so the whole text must fit: "t.frg, frc" passes, while "count(*)", "a
    // b" and an empty text throw.
    static const QRegularExpression nomes(
        QStringLiteral("^\\s*[A-Za-z_][A-Za-z0-9_$]*(\\.[A-Za-z_][A-Za-z0-9_$]*)?"
                       "(\\s*,\\s*[A-Za-z_][A-Za-z0-9_$]*(\\.[A-Za-z_][A-Za-z0-9_$]*)?)*\\s*$"));
    if (!nomes.match(campos).hasMatch())
        throw data::Exception(
            QStringLiteral("Coluna inválida para a consulta de vínculos de receita e fonte: \"%1\".").arg(campos));
}

} // namespace

// The last exercise with links is 2022 for MG and 2023 for GO. RetornaFiltroVincReceita tests the
// state and the special entity but not these limits.
bool TVinculoReceitaFonte::UtilizaVinculoReceitaFonte() const
{
    if (m_sessao.uf() == QLatin1String("MG"))
        return !m_regras.Verifica_EntidadeEspecialMG() && data::lerInteiro(m_sessao.mexer()) < 2023;
    if (m_sessao.uf() == QLatin1String("GO"))
        return data::lerInteiro(m_sessao.mexer()) < 2024;
    return false;
}

QString TVinculoReceitaFonte::RetornaFoniduso_SICOMMG(const QString &VINGRUPO) const
{
    const auto *d = derivacao(m_sessao.mexer(), VINGRUPO);
    return d ? QString::fromLatin1(d->iduso) : QString();
}

QString TVinculoReceitaFonte::RetornaFongrupo_SICOMMG(const QString &VINGRUPO) const
{
    const auto *d = derivacao(m_sessao.mexer(), VINGRUPO);
    return d ? QString::fromLatin1(d->fongrupo) : QString();
}

// Joins with ", " the values of CampoFonteRetorno in the rows linked to the revenue code. The
// result is empty for other states, for MG's special entity and for a Codre without digits.
// CampoFonteRetorno is read by name from the result, so CampoSQL has to select it. Filtros may be
// null and is used for GO only.
QString TVinculoReceitaFonte::RetornaFiltroVincReceita(const QString &Codre, const QString &CampoSQL,
                                                       const QString &CampoFonteRetorno, const QStringList *Filtros)
{
    const QString digitos = SoNumeros(Codre);
    // Codes starting with 9, but not 999, keep a longer prefix: in MG 91112500100 is cut to
    // 9111250010 and 11125001000 to 11125001.
    const bool comNove = digitos.startsWith(QLatin1Char('9')) && !digitos.startsWith(QLatin1String("999"));
    QString prefixo;
    QString condicao;
    QVariantMap valores;
    if (m_sessao.uf() == QLatin1String("MG") && !m_regras.Verifica_EntidadeEspecialMG()) {
        prefixo = digitos.left(comNove ? 10 : 8);
    } else if (m_sessao.uf() == QLatin1String("GO")) {
        prefixo = digitos.left(comNove ? 8 : 7);
        // The look-up narrowed by source group or code; the values are bound.
        for (const QString &filtro : Filtros ? *Filtros : QStringList()) {
            const qsizetype igual = filtro.indexOf(QLatin1Char('='));
            const QString nome = igual < 0 ? filtro : filtro.left(igual);
            const QString valor = igual < 0 ? QString() : filtro.mid(igual + 1);
            // The name is put into the SQL as text, so only these two exact spellings get through;
            // other filters and those without a value are ignored.
            if (valor.trimmed().isEmpty() || (nome != QLatin1String("FRG") && nome != QLatin1String("FRC")))
                continue;
            // The size before the insert numbers the parameters: "FRG=15" binds FILTRO0 to "15%",
            // and the next accepted filter uses FILTRO1.
            const QString parametro = QStringLiteral("FILTRO%1").arg(valores.size());
            condicao += QStringLiteral(" AND (") + nome + QStringLiteral(" LIKE CAST(:") + parametro
                        + QStringLiteral(" AS VARCHAR(255))) ");
            valores.insert(parametro, QString(valor + QLatin1Char('%')));
        }
    }
    if (prefixo.trimmed().isEmpty())
        return {};

    exigeColunas(CampoSQL);
    QString resultado;
    try {
        if (!m_sessao.conexaoPCASP().isOpen())
            m_sessao.conexaoPCASP().open();
        platform::db::Query q(m_sessao.conexaoPCASP(),
                              QStringLiteral("select distinct ") + CampoSQL + QStringLiteral(" ")
                                  + QStringLiteral("from TABRECEITA_FONTE ")
                                  + QStringLiteral("where (replace (codre, '.', '') like :PREFIXO) ")
                                  + QStringLiteral("  and exercicio = :EXERCICIO") + QStringLiteral("  and uf = :UF ")
                                  + QStringLiteral("  and fonte_origem <> 'S' ") + condicao
                                  + QStringLiteral("order by exercicio, uf, codre, frg, frc, vingrupo "));
        q.setParam(QStringLiteral("PREFIXO"), QString(prefixo + QLatin1Char('%')));
        q.setParam(QStringLiteral("EXERCICIO"), m_sessao.mexer());
        q.setParam(QStringLiteral("UF"), m_sessao.uf());
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.exec();
        QStringList linhas;
        const int coluna = q.fieldIndex(CampoFonteRetorno.trimmed());
        while (q.next())
            linhas << q.asString(coluna).trimmed();
        q.close();
        // The separator depends on the position, not on whether a value follows: "15" and then an
        // empty row give "15, ". Both callers skip parts without digits.
        for (int i = 0; i < linhas.size(); ++i) {
            if (linhas.at(i).isEmpty())
                continue;
            resultado += linhas.at(i);
            if (i + 1 < linhas.size())
                resultado += QStringLiteral(", ");
        }
    } catch (...) {
        // The query is already destroyed when the handler runs, so the connection can be closed
        // before the error goes on to the caller.
        m_sessao.conexaoPCASP().close();
        m_sessao.fechaConexoes();
        throw;
    }
    // Closed on success as well, even if the connection was already open on entry.
    m_sessao.conexaoPCASP().close();
    m_sessao.fechaConexoes();
    return resultado;
}

// Refuses only when there are linked sources and none matches. Blank arguments, a revenue code
// without links and GO's VINGRUPO all count as valid.
bool TVinculoReceitaFonte::ValidaVinculoReceitaFonte(const QString &Codre, const QString &Fonte,
                                                     const QString &CampoFonteRetorno, const QStringList *Filtros)
{
    if (m_sessao.uf() == QLatin1String("GO") && CampoFonteRetorno.trimmed().toUpper() == QLatin1String("VINGRUPO"))
        return true;
    if (Codre.trimmed().isEmpty() || Fonte.trimmed().isEmpty() || CampoFonteRetorno.trimmed().isEmpty())
        return true;
    const QString vinculos = RetornaFiltroVincReceita(Codre, CampoFonteRetorno, CampoFonteRetorno, Filtros);
    if (vinculos.trimmed().isEmpty())
        return true;
    // Only trimmed, while the linked values are reduced to digits, so a dotted Fonte can match no
    // further than its first dot.
    const QString fonte = Fonte.trimmed();
    // A part without digits (the ", " after a last linked row whose source is empty) links
    // no source, as in MontaFiltroVinculoReceitaFonte: it must not accept every one.
    for (const QString &parte : vinculos.split(QLatin1Char(','))) {
        const QString digitos = SoNumeros(parte.trimmed());
        // A linked value is a prefix: 15 accepts the source 1500, but 1500 does not accept 15.
        if (!digitos.isEmpty() && fonte.startsWith(digitos))
            return true;
    }
    return false;
}

// Builds the SQL counterpart of ValidaVinculoReceitaFonte: links "15, 16" on column F.FONTE give "
// AND ((F.FONTE LIKE '15%') OR (F.FONTE LIKE '16%')) ". An empty result means no restriction, so
// the caller can append it as it is.
QString TVinculoReceitaFonte::MontaFiltroVinculoReceitaFonte(const QString &CampoSQL, const QString &Codre,
                                                             const QString &CampoFonteRetorno,
                                                             const QStringList *Filtros)
{
    if (m_sessao.uf() == QLatin1String("GO") && CampoFonteRetorno.trimmed().toUpper() == QLatin1String("VINGRUPO"))
        return {};
    if (CampoSQL.trimmed().isEmpty() || Codre.trimmed().isEmpty() || CampoFonteRetorno.trimmed().isEmpty())
        return {};
    // The condition is SQL text for the caller's query: the column is checked as a name,
    // the linked values are digits only.
    exigeColunas(CampoSQL);
    const QString vinculos = RetornaFiltroVincReceita(Codre, CampoFonteRetorno, CampoFonteRetorno, Filtros);
    if (vinculos.trimmed().isEmpty())
        return {};
    QString resultado;
    for (const QString &parte : vinculos.split(QLatin1Char(','))) {
        const QString digitos = SoNumeros(parte).trimmed();
        if (digitos.isEmpty())
            continue;
        resultado += resultado.isEmpty() ? QStringLiteral(" AND (") : QStringLiteral(" OR ");
        resultado += QStringLiteral("(") + CampoSQL + QStringLiteral(" LIKE ")
                     + platform::db::quoteLiteral(digitos + QLatin1Char('%')) + QLatin1Char(')');
    }
    // The outer parenthesis was opened only if some part had digits, so it is closed under the
    // same condition.
    if (!resultado.isEmpty())
        resultado += QStringLiteral(") ");
    return resultado;
}
