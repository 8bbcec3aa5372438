#pragma once
// The registry fills' fixture: an exercise database with the entity rows, a checker of one of
// them, one run of the fill with its boxes answered, and pictures of the registries to compare
// before and after.
#include "ScriptedUi.h"
#include "TestDatabase.h"

#include "data/Contexto.h"
#include "refdata/ListasCarga.h"
#include "refdata/VerificacoesCadastro.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace carga_teste {

// The fund-source registries a fill writes.
inline const char *const kRegistros[] = {"FONINDUSO", "FONGRUPO", "FONCODIGO", "FONRO", "VINGRUPO", "VINCODIGO"};

struct CargaBase
{
    TestDatabase db = TestDatabase::exercise();
    // The fill and the fixture's look-ups each attach on their own: held open, the
    // database is not opened and closed again for every one of them.
    CargaBase() { db.holdOpen(); }

    // uf/ano of entity 1 (and of entity 2 when fdb >= 0); fdb: the checker's entity number.
    std::unique_ptr<TVerificacoesCadastro> verificador(const QString &uf, const QString &ano, int fdb = -1)
    {
        db.runSql(QStringLiteral("DELETE FROM CADCLI;"));
        if (fdb < 0)
            db.runSql(
                QStringLiteral("INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC) VALUES (1, 1, '%1', '%2', '');")
                    .arg(uf, ano));
        else
            db.runSql(
                QStringLiteral("INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC) VALUES (1, 1, '%1', '%2', '1');"
                               "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC) VALUES (2, 2, '%1', '%2', '2');")
                    .arg(uf, ano));
        return std::make_unique<TVerificacoesCadastro>(nullptr, QString(), db.path(), QString(), false, fdb);
    }

    // One run of the fill; the boxes it is to show (avisos) are answered and returned.
    QStringList roda(const QString &uf, const QString &ano, int fdb = -1, QString *erros = nullptr, int avisos = 0)
    {
        TContexto ctx;
        return roda(ctx, uf, ano, fdb, erros, avisos);
    }
    // The same on a context of the caller's (kept from one run to the next).
    QStringList roda(TContexto &ctx, const QString &uf, const QString &ano, int fdb = -1, QString *erros = nullptr,
                     int avisos = 0)
    {
        ScriptedUi ui(ctx);
        for (int i = 0; i < avisos; ++i)
            ui.answerMessage(platform::ui::Button::Ok);
        auto v = verificador(uf, ano, fdb);
        v->DefineContexto(&ctx);
        v->AtualizacaoCadastro().ATUALIZA_FONTES();
        if (erros)
            *erros = v->AtualizacaoCadastro().Erros();
        QStringList textos;
        for (const auto &c : ui.calls())
            textos << c.text;
        return textos;
    }

    int conta(const QString &tabela, const QString &onde = QString()) const
    {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 %2").arg(tabela, onde)).toInt();
    }
    // The row count of each registry, in the order of kRegistros.
    std::vector<int> contagens() const
    {
        std::vector<int> r;
        for (const char *t : kRegistros)
            r.push_back(conta(QString::fromLatin1(t)));
        return r;
    }
    QString texto(const QString &sql) const { return db.scalar(sql).toString(); }

    // Every row of the table as text, sorted: compared before and after. The key column
    // (the first) is left out unless comChave.
    QStringList retrato(const QString &tabela, const QString &onde = QString(), bool comChave = false) const
    {
        QStringList linhas;
        for (const QVariantList &l : db.select(QStringLiteral("SELECT * FROM %1 %2").arg(tabela, onde))) {
            QStringList campos;
            for (int i = comChave ? 0 : 1; i < l.size(); ++i)
                campos << (l.at(i).isNull() ? QStringLiteral("<null>") : l.at(i).toString());
            linhas << campos.join(QLatin1Char(';'));
        }
        linhas.sort();
        return linhas;
    }
    // One registry as "TABLE:" and its rows joined by separador.
    QString registro(const QString &tabela, const QString &onde = QString(), bool comChave = false,
                     QChar separador = QLatin1Char('|')) const
    {
        return tabela + QLatin1Char(':') + retrato(tabela, onde, comChave).join(separador);
    }
    QStringList registros(const QString &onde = QString()) const
    {
        QStringList r;
        for (const char *t : kRegistros)
            r << registro(QString::fromLatin1(t), onde);
        return r;
    }

    // The user marks every text of the registries (those the probes compare whole excepted):
    // a band that writes again puts its own texts back.
    void marcaTextos()
    {
        db.runSql(QStringLiteral("UPDATE FONINDUSO SET DESCRICAO = DESCRICAO || ' *';"
                                 "UPDATE FONGRUPO SET FONGRUPODESC = FONGRUPODESC || ' *';"
                                 "UPDATE FONCODIGO SET FONCODIGODESC = FONCODIGODESC || ' *';"
                                 "UPDATE FONRO SET DESCRICAO = DESCRICAO || ' *' WHERE FONRO NOT IN (135000000, 1118);"
                                 "UPDATE VINGRUPO SET VINGRUPONOME = VINGRUPONOME || ' *';"
                                 "UPDATE VINCODIGO SET VINCODIGONOME = VINCODIGONOME || ' *';"));
    }
};

// A generated list's rows in an exercise, as the audit court's table counts them.
struct LinhasDaLista
{
    const char *lista;
    int ano;
    int linhas;
};
template <std::size_t N> void confereLinhas(const LinhasDaLista (&casos)[N])
{
    for (const LinhasDaLista &c : casos)
        EXPECT_EQ(refdata::carga::linhasNoExercicio(refdata::carga::lista(c.lista), c.ano), c.linhas)
            << c.lista << " " << c.ano;
}

// The text a generated list gives the code (its first occurrence), "<ausente>" when none.
inline QString textoDaLista(const char *l, const char *codigo)
{
    const refdata::carga::ListaCarga &x = refdata::carga::lista(l);
    for (int i = 0; i < x.n; ++i)
        if (QLatin1String(x.linhas[i].codigo) == QLatin1String(codigo))
            return QString::fromUtf8(x.linhas[i].texto);
    return QStringLiteral("<ausente>");
}

} // namespace carga_teste
