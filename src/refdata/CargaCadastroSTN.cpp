// The STN source registry fill: the band of the exercise, its probe, the normalisation of
// short codes, the clean-up of unreferenced rows and one save of every row.
#include "refdata/CargaCadastro.h"
#include "refdata/FontesSTN.h"

#include "data/Exception.h"
#include "platform/dataset/DataSet.h"
#include "refdata/ListasCarga.h"
#include "data/ZOLVCommit.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <set>

namespace {

// "10010000" -> "1.001.0000"; "1500" -> "1.500".
QString comPontos(int codigo)
{
    const QString d = QString::number(codigo);
    if (d.size() == 8)
        return d.left(1) + QLatin1Char('.') + d.mid(1, 3) + QLatin1Char('.') + d.mid(4);
    return d.left(1) + QLatin1Char('.') + d.mid(1);
}

} // namespace

namespace refdata::carga {

// The codes of the band of the exercise (d.ddd.dddd up to 2021, d.ddd from 2022), in
// ascending order; none before 2019.
QStringList codigosSTN(int exercicio)
{
    if (exercicio < 2019)
        return {};
    std::set<int> codigos;
    for (int c : TFontesSTN::ListaFontesSTN(std::min(exercicio, 2025)))
        codigos.insert(c);
    if (exercicio == 2019) {
        codigos.insert(14100391);
        codigos.insert(24100391);
    }
    if (exercicio >= 2025)
        codigos.insert({1762, 2762, 9762});
    if (exercicio >= 2026)
        codigos.insert({1863, 2863, 9863});
    QStringList r;
    for (int c : codigos)
        r << comPontos(c);
    return r;
}

// The title of a code in the exercise, with the suffix of its first digit where the band
// has one.
QString tituloSTN(const QString &codigo, int exercicio)
{
    const QString chave = codigo.mid(2);
    QString titulo = textoSTN(chave, exercicio).titulo;
    // The published titles of the codes without a line are not held: a stand-in that says so.
    if (titulo.isEmpty())
        titulo = QStringLiteral("Fonte de recursos STN ") + chave + QStringLiteral(" (texto provisório)");
    const QChar primeiro = codigo.at(0);
    if (exercicio <= 2020) {
        titulo += primeiro == QLatin1Char('1') ? QStringLiteral(" - Recursos do Exercício Corrente")
                                               : QStringLiteral(" - Recursos de Exercícios Anteriores");
    } else if (exercicio >= 2022) {
        if (exercicio >= 2025 && (chave == QLatin1String("546") || chave == QLatin1String("762")))
            return titulo;
        titulo += primeiro == QLatin1Char('1')   ? QStringLiteral(" (Exerc.Corrente)")
                  : primeiro == QLatin1Char('2') ? QStringLiteral(" (Exerc.Anterior)")
                                                 : QStringLiteral(" (Recursos Condicionados)");
    }
    return titulo;
}

} // namespace refdata::carga

void TCargaCadastro::fonteSTN(bool fecha)
{
    platform::DataSet &q = *m_sessao.qrxGrava();
    auto abreQ = [&](const QString &sql) {
        q.close();
        q.clearIndex();
        q.setCommandText(sql);
        q.open();
        return !q.isEmpty();
    };
    // Whether the entity has any STN source row.
    auto temLinhas = [&] {
        platform::db::Query c(m_sessao.conectada(),
                              QStringLiteral("SELECT FIRST 1 1 FROM FONTE_STN") + filtro(QStringLiteral("WHERE")));
        c.exec();
        return c.next();
    };
    auto termina = [&] {
        q.close();
        q.clearIndex();
        if (fecha)
            m_sessao.fechaConexoes();
    };
    try {
        m_sessao.qAux()->close();
        const int y = ano();
        if (y >= 2019) {
            const QString curtos
                = QStringLiteral("select * from fonte_stn where substring(fonte_stn from 10 for 1) = ''")
                  + filtro(QStringLiteral("AND"));
            bool escreve = false;
            if (y <= 2021) {
                if (abreQ(curtos))
                    escreve = true;
                else if (y == 2019)
                    escreve = abreQ(QStringLiteral("SELECT * FROM FONTE_STN WHERE FONTE_STN = '1.941.0000'")
                                    + filtro(QStringLiteral("AND")));
                else
                    escreve = !abreQ(QStringLiteral("SELECT * FROM FONTE_STN WHERE FONTE_STN = '%1'")
                                         .arg(y == 2020 ? QStringLiteral("1.214.2100") : QStringLiteral("1.129.0040"))
                                     + filtro(QStringLiteral("AND")));
            } else {
                const QString sentinela = y == 2022   ? QStringLiteral("9.715")
                                          : y == 2023 ? QStringLiteral("9.605")
                                          : y == 2024 ? QStringLiteral("9.720")
                                          : y == 2025 ? QStringLiteral("9.762")
                                                      : QStringLiteral("9.863");
                escreve
                    = !abreQ(QStringLiteral("SELECT FONTE_STN FROM FONTE_STN WHERE FONTE_STN = '%1' ").arg(sentinela)
                             + filtro(QStringLiteral("AND")));
            }
            if (escreve) {
                if (y <= 2021) {
                    if (abreQ(curtos))
                        executa(
                            QStringLiteral(
                                "UPDATE FONTE_STN SET FONTE_STN = FONTE_STN||'.0000' where substring(fonte_stn from 10 for 1) = ''")
                            + filtro(QStringLiteral("AND")));
                    if (y == 2019)
                        executa(QStringLiteral("DELETE FROM FONTE_STN WHERE FONTE_STN = '1.941.0000'")
                                + filtro(QStringLiteral("AND")));
                } else if (y >= 2023) {
                    // Rows no record of the entity refers to go: by code, and from 2024 by key.
                    const QString fx = filtro(QStringLiteral("x"), QStringLiteral("AND")).trimmed();
                    const QString ex = fx.isEmpty() ? QString() : QStringLiteral(" ") + fx;
                    QStringList condicoes;
                    for (const char *t : {"PPA_ACOES", "DESCON_DETALHE", "DESDIS", "DESORC", "RECDIS", "RECORC",
                                          "EXTRA", "CADCONV_DETALHE", "DESPES"})
                        condicoes << QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 x WHERE x.FONTE_STN = r.FONTE_STN%2)")
                                         .arg(QLatin1String(t), ex);
                    if (y >= 2024)
                        for (const char *t : {"PLA_PPAACOESDET", "EP_DOTACAO", "PLA_PPARECEITA"})
                            condicoes << QStringLiteral(
                                             "NOT EXISTS (SELECT 1 FROM %1 x WHERE x.FK_FONTE_STN = r.PK_FONTE_STN)")
                                             .arg(QLatin1String(t));
                    const QString fr = filtro(QStringLiteral("r"), QStringLiteral("AND")).trimmed();
                    const QString limpa = QStringLiteral("DELETE FROM FONTE_STN r WHERE ")
                                          + condicoes.join(QStringLiteral(" AND "))
                                          + (fr.isEmpty() ? QString() : QStringLiteral(" ") + fr);
                    // A registry with no row of the entity has none to go: the clean-up is
                    // only prepared then (not run over nine tables for nothing), so a
                    // database where it cannot run fails all the same.
                    const bool semLinhas = !temLinhas();
                    if (y == 2023) {
                        if (semLinhas) {
                            platform::db::Query preparo(m_sessao.conectada(), limpa);
                            preparo.prepare();
                        } else {
                            executa(limpa);
                        }
                    } else if (!semLinhas) {
                        try {
                            executa(limpa);
                        } catch (const std::exception &) {
                            // A database without one of the referring tables keeps its rows.
                        }
                    }
                }
                abreQ(QStringLiteral("SELECT * FROM FONTE_STN") + filtro(QStringLiteral("where")));
                q.setIndexFieldNames(QStringLiteral("FONTE_STN"));
                for (const QString &codigo : refdata::carga::codigosSTN(y)) {
                    const QString funcao = y >= 2022 ? refdata::carga::textoSTN(codigo.mid(2), y).funcao : QString();
                    GravaFonteSTN(codigo, refdata::carga::tituloSTN(codigo, y), funcao);
                }
            }
            // One save of every row; a refusal saves nothing and is reported, saying so.
            const QString naoGravado = QStringLiteral("Erro :O cadastro de fontes STN não foi gravado: ");
            try {
                TZOLVCommit::New()->SalvarQuery({&q}, false);
            } catch (const data::EConexaoPerdida &) {
                throw;
            } catch (const platform::db::DbError &e) {
                if (e.isConnectionLost())
                    throw;
                registra(naoGravado + mensagem(e));
            } catch (const std::exception &e) {
                registra(naoGravado + mensagem(e));
            }
        }
    } catch (const data::EConexaoPerdida &) {
        conexaoPerdida(termina);
        return;
    } catch (const platform::db::DbError &e) {
        if (!e.isConnectionLost()) {
            termina();
            throw;
        }
        conexaoPerdida(termina);
        return;
    } catch (...) {
        termina();
        throw;
    }
    termina();
}

// The fill stops at the first lost connection and says so once: every later statement
// would fail the same way.
void TCargaCadastro::conexaoPerdida(const std::function<void()> &termina)
{
    registra(mensagemConexaoPerdidaSTN());
    try {
        termina();
    } catch (const std::exception &) {
        // Closing what the lost connection left is all that remains; it may fail too.
    }
}

QString TCargaCadastro::mensagemConexaoPerdidaSTN()
{
    return QStringLiteral("Erro :A conexão com a Base de Dados foi perdida durante a atualização das fontes STN: "
                          "nada foi gravado. Verifique o servidor e a rede e execute a atualização novamente.");
}

void TCargaCadastro::GravaFonteSTN(const QString &FONTE_STN, const QString &NOME, const QString &FUNCAO)
{
    platform::DataSet &q = *m_sessao.qrxGrava();
    try {
        if (q.locate(QStringLiteral("FONTE_STN"), FONTE_STN)) {
            q.edit();
        } else {
            q.append();
            q.setValue(QStringLiteral("PK_FONTE_STN"), proximaChave());
        }
        q.setValue(QStringLiteral("DB"), m_sessao.db());
        q.setValue(QStringLiteral("FONTE_STN"), FONTE_STN);
        q.setValue(QStringLiteral("NOME"), NOME);
        if (!FUNCAO.trimmed().isEmpty())
            q.setValue(QStringLiteral("FUNCAO"), FUNCAO);
        q.post();
    } catch (const std::exception &e) {
        registra(QStringLiteral("Erro :") + mensagem(e));
        try {
            q.cancel();
        } catch (...) { }
    }
}
