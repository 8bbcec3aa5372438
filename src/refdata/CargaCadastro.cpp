// The funding-source registry fill: its frame, the writers and the list writer. The
// state blocks are in CargaCadastroEstados*.cpp.
#include "refdata/CargaCadastro.h"

#include "data/Contexto.h"
#include "data/Exception.h"
#include "platform/dataset/FieldValues.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlText.h"
#include "refdata/ListasCarga.h"
#include "session/LogDB.h"

#include <QScopeGuard>

namespace {

// A whole number of the detailed-source width; EConvertError for another text.
qint64 inteiro64(const QString &texto)
{
    bool ok = false;
    // Spaces around the number are accepted. Blank text, other characters or a value beyond 64
    // bits leave ok false and end in the exception, which GravaFonro turns into a reported row.
    const qint64 n = texto.trimmed().toLongLong(&ok, 10);
    if (!ok)
        throw data::EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    return n;
}

// One refused row as the user reads it: what was done, its key, the database's reason.
QString linhaRecusa(const platform::RowError &e)
{
    QStringList chave;
    for (auto it = e.key.cbegin(); it != e.key.cend(); ++it)
        chave << QStringLiteral("%1=%2").arg(it.key(), platform::fieldvalues::toText(it.value()));
    // Any kind other than an insertion or a deletion is worded as a change.
    const QString o_que = e.kind == platform::UpdateStatus::Inserted  ? QStringLiteral("inclusão")
                          : e.kind == platform::UpdateStatus::Deleted ? QStringLiteral("exclusão")
                                                                      : QStringLiteral("alteração");
    return QStringLiteral("%1 (%2): %3").arg(o_que, chave.join(QStringLiteral(", ")), e.message);
}

// The rows of a refusal named one by one; past them, how many more.
constexpr int kRecusasNomeadas = 5;

// At least three digits, zero-filled on the left ("1" -> "001", "7001" stays).
QString tresDigitos(const QString &texto)
{
    return QStringLiteral("%1").arg(data::lerInteiro(texto), 3, 10, QLatin1Char('0'));
}

} // namespace

QString TCargaCadastro::mensagem(const std::exception &e) { return data::textoErro(e); }

void TCargaCadastro::mostra(const QString &texto, TMsgDlgType tipo)
{
    // Without a context no box appears. The text is not lost, because registra has already put it
    // in m_erros before mostraPendentes calls this.
    if (m_sessao.contexto())
        Mensagem(m_sessao.contexto()->interacao(), texto, tipo, platform::ui::kOk);
}

int TCargaCadastro::ano() const { return data::lerInteiro(m_sessao.mexer()); }

// The methods here share the one data set behind cds(), so opening a query discards the rows of
// the previous one. The old index is cleared first because its fields may not exist in the new
// result. An empty indice leaves the rows without an index.
void TCargaCadastro::abre(const QString &sql, const QString &indice)
{
    TClientDataSet &c = cds();
    c.close();
    c.clearIndex();
    c.setCommandText(sql);
    m_sessao.dspAux()->Abre(c);
    if (!indice.isEmpty())
        c.setIndexFieldNames(indice);
}

void TCargaCadastro::fecha()
{
    TClientDataSet &c = cds();
    c.close();
    c.clearIndex();
}

// True when the probe finds no row. The probe must already hold a WHERE, since the entity filter
// is joined to it with AND. The guard closes the data set after isEmpty has been read, and also
// when the query throws.
bool TCargaCadastro::falta(const QString &probe)
{
    const auto fechaAoSair = qScopeGuard([this] { fecha(); });
    abre(probe + filtro(QStringLiteral("AND")));
    return cds().isEmpty();
}

void TCargaCadastro::executa(const QString &sql) { m_sessao.conectada().executeImmediate(sql); }

// Builds a condition for a statement whose own table has the alias r: for column FONRO and tables
// A and B, one NOT EXISTS on A and one on B, joined by AND, so a row qualifies when neither table
// uses its value. The entity filter, when there is one, goes inside each subquery on x. An empty
// table list gives empty text.
QString TCargaCadastro::semReferencia(const QString &coluna, const QStringList &tabelas) const
{
    QStringList condicoes;
    const QString f = filtro(QStringLiteral("x"), QStringLiteral("AND")).trimmed();
    for (const QString &t : tabelas)
        condicoes << QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 x WHERE x.%2 = r.%2%3)")
                         .arg(t, coluna, f.isEmpty() ? QString() : QStringLiteral(" ") + f);
    return condicoes.join(QStringLiteral(" AND "));
}

// As semReferencia, but group and code are compared together, so a table that uses the same
// VINGRUPO with another VINCODIGO does not count as a reference.
QString TCargaCadastro::parSemReferencia(const QStringList &tabelas) const
{
    QStringList condicoes;
    const QString f = filtro(QStringLiteral("x"), QStringLiteral("AND")).trimmed();
    for (const QString &t : tabelas)
        condicoes << QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 x WHERE x.VINGRUPO||x.VINCODIGO = "
                                    "r.VINGRUPO||r.VINCODIGO%2)")
                         .arg(t, f.isEmpty() ? QString() : QStringLiteral(" ") + f);
    return condicoes.join(QStringLiteral(" AND "));
}

// The entity filter on alias r, for the outer statement; the subquery builders above filter alias
// x instead. The leading space lets it follow other SQL text directly, and no filter gives empty
// text.
QString TCargaCadastro::daEntidade() const
{
    const QString f = filtro(QStringLiteral("r"), QStringLiteral("AND")).trimmed();
    return f.isEmpty() ? QString() : QStringLiteral(" ") + f;
}

// Closes the data set first, then records and shows the failure. The box also carries earlier
// failures that were still waiting to be shown.
void TCargaCadastro::falhaDoBloco(const QString &texto, const std::exception &e)
{
    fecha();
    registra(texto + mensagem(e));
    mostraPendentes();
}

// m_textos, m_tabelas, m_vezes and m_falhas are parallel lists: index i is the same failure in all
// four, so they must grow together. m_textos keeps the bare text for comparison, because m_falhas
// may be rewritten with table names.
void TCargaCadastro::registra(const QString &texto, const QString &tabela)
{
    // The same failure again (a column every row of a list lacks, on every table that
    // lacks it) is said once, with the tables it hit; one already shown is said anew.
    int i = m_mostradas;
    while (i < m_falhas.size() && m_textos.at(i) != texto)
        ++i;
    if (i == m_falhas.size()) {
        m_textos << texto;
        m_tabelas << QStringList();
        m_vezes << 0;
        m_falhas << texto;
    }
    if (!tabela.isEmpty() && !m_tabelas[i].contains(tabela))
        m_tabelas[i] << tabela;
    // Tables are named from the second occurrence on. Text X on table A reads "X"; again on A, "X
    // (tabela A)"; then on B, "X (tabelas A, B)".
    if (++m_vezes[i] > 1 && !m_tabelas.at(i).isEmpty())
        m_falhas[i]
            = QStringLiteral("%1 (%2 %3)")
                  .arg(texto, m_tabelas.at(i).size() == 1 ? QStringLiteral("tabela") : QStringLiteral("tabelas"),
                       m_tabelas.at(i).join(QStringLiteral(", ")));
    // Joined anew each time, since the entry just changed may stand in the middle of the text.
    m_erros = m_falhas.join(QLatin1Char('\r'));
}

void TCargaCadastro::mostraPendentes()
{
    // Nothing new means no box, so callers may call this at the end of a fill without checking
    // first.
    if (m_mostradas >= m_falhas.size())
        return;
    const QString texto = m_falhas.mid(m_mostradas).join(QLatin1Char('\r'));
    // Moved forward before the box opens: these failures are not shown twice, and the same text
    // recorded later starts a new entry.
    m_mostradas = int(m_falhas.size());
    mostra(texto, mtError);
}

// gravadas is the number of other rows that were saved; a negative value, as aplica passes, leaves
// that remark out.
QString TCargaCadastro::resumoRecusas(const QString &tabela, const QStringList &recusas, int gravadas)
{
    const int n = int(recusas.size());
    QString texto = n == 1 ? QStringLiteral("1 registro de %1 não foi gravado").arg(tabela)
                           : QStringLiteral("%1 registros de %2 não foram gravados").arg(n).arg(tabela);
    if (gravadas == 0)
        texto += QStringLiteral(" (nenhum registro da lista foi gravado)");
    else if (gravadas == 1)
        texto += QStringLiteral(" (1 outro foi gravado)");
    else if (gravadas > 1)
        texto += QStringLiteral(" (%1 outros foram gravados)").arg(gravadas);
    // The same cause for several rows (one that names no row, as a column the table
    // lacks) is said once, with how many rows it refused.
    QStringList causas;
    QList<int> vezes;
    for (const QString &r : recusas) {
        // Equal texts are counted under their first appearance, so causes keep the order in which
        // the rows were refused.
        const qsizetype i = causas.indexOf(r);
        if (i >= 0) {
            ++vezes[i];
        } else {
            causas << r;
            vezes << 1;
        }
    }
    QStringList linhas{texto + QLatin1Char(':')};
    int nomeadas = 0;
    // The limit counts distinct causes, not rows. With nine refusals, three sharing one cause and
    // six differing, there are seven causes; the first five lines cover 3+1+1+1+1 = 7 rows and the
    // last line reports the other 2.
    for (qsizetype i = 0; i < causas.size() && i < kRecusasNomeadas; ++i) {
        linhas << (vezes.at(i) == 1 ? causas.at(i)
                                    : QStringLiteral("%1 (%2 registros)").arg(causas.at(i)).arg(vezes.at(i)));
        nomeadas += vezes.at(i);
    }
    if (n > nomeadas)
        linhas << QStringLiteral("... e mais %1 registros recusados.").arg(n - nomeadas);
    return linhas.join(QLatin1Char('\n'));
}

QStringList TCargaCadastro::linhasRecusadas(const platform::ApplyResult &r)
{
    QStringList recusas;
    for (const platform::RowError &e : r.errors)
        recusas << linhaRecusa(e);
    // Filled up to the failed count, so that the size of the list can serve as the number of
    // refused rows: two errors with five failures give three of these lines.
    for (int i = int(recusas.size()); i < r.failed; ++i)
        recusas << QStringLiteral("(o banco de dados não informou o motivo)");
    return recusas;
}

// Called from the catch blocks of the row writers, so one bad row does not stop the list. While
// reescreveLinhaALinha runs, the reason joins its collected refusals; otherwise it is recorded at
// once with its table.
void TCargaCadastro::falhou(const std::exception &e)
{
    if (m_recusas) {
        m_recusas->linhas << mensagem(e);
    } else {
        QString tabela;
        // The table name is an extra: if it cannot be read, the failure is still recorded, without
        // a table.
        try {
            tabela = cds().updateTableName();
        } catch (...) { }
        registra(QStringLiteral("Erro :") + mensagem(e), tabela.toUpper());
    }
    // What the row left pending goes, so the next row's write does not carry it (while a
    // list is written whole, only the row's own edit).
    try {
        TClientDataSet &c = cds();
        if (c.isActive()) {
            c.cancel();
            // In a batch, cancelUpdates would also discard the good rows posted before this one
            // and not yet applied.
            if (!m_lote)
                c.cancelUpdates();
        }
    } catch (...) { }
}

// Pads the stored group codes to largura digits: with largura 2, "1" becomes "01". With tipoUm, a
// blank FONTIPO becomes "1". Rows already in form are not edited, and the changes are applied
// together after the loop.
void TCargaCadastro::renumeraGrupos(int largura, bool tipoUm)
{
    // Opened without an index, so that changing FONGRUPO does not move the row while the loop
    // walks the data set.
    abre(QStringLiteral("select * from fongrupo") + filtro(QStringLiteral("where")));
    TClientDataSet &c = cds();
    c.first();
    while (!c.eof()) {
        const QString atual = c.value(QStringLiteral("FONGRUPO")).toString();
        const QString novo = QStringLiteral("%1").arg(data::lerInteiro(atual), largura, 10, QLatin1Char('0'));
        const bool semTipo = tipoUm && c.value(QStringLiteral("FONTIPO")).toString().trimmed().isEmpty();
        if (novo != atual || semTipo) {
            c.edit();
            c.setValue(QStringLiteral("FONGRUPO"), novo);
            if (semTipo)
                c.setValue(QStringLiteral("FONTIPO"), QStringLiteral("1"));
            c.post();
        }
        c.next();
    }
    aplica();
    fecha();
}

// Sends the pending changes to the database. A refusal is not thrown: it goes to the running
// collection or to registra, so callers continue and cannot tell it from success.
void TCargaCadastro::aplica()
{
    TClientDataSet &c = cds();
    const platform::ApplyResult r = m_sessao.dspAux()->Aplica(c);
    if (r.ok()) {
        if (m_recusas)
            m_recusas->gravadas += r.applied;
        return;
    }
    // The refused rows are dropped; the refusal is reported, naming them.
    c.cancelUpdates();
    const QStringList recusas = linhasRecusadas(r);
    if (m_recusas)
        m_recusas->linhas << recusas;
    else
        registra(QStringLiteral("Erro :") + resumoRecusas(c.updateTableName(), recusas, -1));
}

// Runs the writers with m_recusas set, so that their refusals end in one summary for the list
// instead of one message per row.
void TCargaCadastro::reescreveLinhaALinha(const QString &tabela, const std::function<void()> &linhas)
{
    Recusas recusas;
    // m_recusas points at a local variable; if linhas throws, this guard keeps the pointer from
    // outliving it.
    const auto coleta = qScopeGuard([this] { m_recusas = nullptr; });
    m_recusas = &recusas;
    linhas();
    m_recusas = nullptr;
    if (!recusas.linhas.isEmpty())
        registra(QStringLiteral("Erro :") + resumoRecusas(tabela, recusas.linhas, recusas.gravadas));
}

// Updates the row found by campos or adds one, then applies it unless a batch is running. The data
// set must already be open on the target table. For several fields, campos is separated by
// semicolons and chave is a list in the same order.
void TCargaCadastro::grava(const QString &campos, const QVariant &chave, const QString &campoPK,
                           const std::function<void(TClientDataSet &)> &define)
{
    TClientDataSet &c = cds();
    if (c.locate(campos, chave)) {
        c.edit();
    } else {
        // A new row gets its primary key and entity here; the search fields are not filled in, so
        // define must set them too.
        c.append();
        if (!campoPK.isEmpty())
            c.setValue(campoPK, proximaChave());
        // A new row belongs to the checker's entity.
        if (m_sessao.db() >= 0 && c.hasField(QStringLiteral("DB")))
            c.setValue(QStringLiteral("DB"), m_sessao.db());
    }
    define(c);
    c.post();
    // In a batch the row stays pending, and escreve applies them all at the end.
    if (!m_lote)
        aplica();
}

void TCargaCadastro::GravaFoninduso(const QString &FONINDUSO, const QString &DESCRICAO)
{
    try {
        grava(QStringLiteral("FONINDUSO"), FONINDUSO, QStringLiteral("PK_FONINDUSO"), [&](TClientDataSet &c) {
            c.setValue(QStringLiteral("FONINDUSO"), FONINDUSO);
            c.setValue(QStringLiteral("DESCRICAO"), DESCRICAO);
        });
    } catch (const std::exception &e) {
        falhou(e);
    }
}

void TCargaCadastro::GravaFongrupo(const QString &FONGRUPO, const QString &FONTIPO, const QString &FONGRUPODESC)
{
    try {
        grava(QStringLiteral("FONGRUPO"), FONGRUPO, QStringLiteral("PK_FONGRUPO"), [&](TClientDataSet &c) {
            c.setValue(QStringLiteral("FONGRUPO"), FONGRUPO);
            c.setValue(QStringLiteral("FONGRUPODESC"), FONGRUPODESC);
            // A blank type is stored as null, not as empty text.
            c.setValue(QStringLiteral("FONTIPO"), FONTIPO.trimmed().isEmpty() ? QVariant() : QVariant(FONTIPO));
        });
    } catch (const std::exception &e) {
        falhou(e);
    }
}

void TCargaCadastro::GravaFoncodigo(const QString &FONCODIGO, const QString &TIPO, const QString &FONCODIGODESC,
                                    const QString &VINCULADO)
{
    try {
        grava(QStringLiteral("FONCODIGO"), FONCODIGO, QStringLiteral("PK_FONCODIGO"), [&](TClientDataSet &c) {
            c.setValue(QStringLiteral("FONCODIGO"), FONCODIGO);
            c.setValue(QStringLiteral("TIPO"), TIPO);
            c.setValue(QStringLiteral("FONCODIGODESC"), FONCODIGODESC);
            c.setValue(QStringLiteral("VINCULADO"), VINCULADO);
        });
    } catch (const std::exception &e) {
        falhou(e);
    }
}

void TCargaCadastro::GravaFonro(const QString &FONRO, const QString &DESCRICAO)
{
    try {
        // Converted inside the try, so a code that is not a number is reported as a failed row
        // before the data set is touched. The search and the stored value then use the same 64-bit
        // number.
        const qint64 codigo = inteiro64(FONRO);
        grava(QStringLiteral("FONRO"), codigo, QStringLiteral("PK_FONRO"), [&](TClientDataSet &c) {
            c.setValue(QStringLiteral("FONRO"), codigo);
            c.setValue(QStringLiteral("DESCRICAO"), DESCRICAO);
        });
    } catch (const std::exception &e) {
        falhou(e);
    }
}

void TCargaCadastro::GravaVincodigo(const QString &VINGRUPO, const QString &VINCODIGO, const QString &VINCODIGONOME)
{
    try {
        grava(QStringLiteral("VINGRUPO;VINCODIGO"), QVariantList{VINGRUPO, VINCODIGO}, QStringLiteral("PK_VINCODIGO"),
              [&](TClientDataSet &c) {
                  c.setValue(QStringLiteral("VINGRUPO"), VINGRUPO);
                  c.setValue(QStringLiteral("VINCODIGO"), VINCODIGO);
                  c.setValue(QStringLiteral("VINCODIGONOME"), VINCODIGONOME);
              });
    } catch (const std::exception &e) {
        falhou(e);
    }
}

// Writes the group, then the code under it, opening for each a query narrowed to that row. It
// therefore replaces whatever was open and cannot take part in a batch. The two steps have
// separate handlers: a refused group does not stop the code from being tried.
void TCargaCadastro::GravaVingrupoVincodigo(const QString &VINGRUPO, const QString &VINGRUPONOME,
                                            const QString &VINCODIGONOME, const QString &VINCODIGO,
                                            const QString &DETALHAMENTO)
{
    // The codes are numbers formatted again, and quoted, before they reach the texts.
    QString g;
    try {
        g = tresDigitos(VINGRUPO);
        abre(QStringLiteral("SELECT * FROM VINGRUPO WHERE VINGRUPO= ") + platform::db::quoteLiteral(g)
             + QStringLiteral("  ") + filtro(QStringLiteral(" AND ")));
        grava(QStringLiteral("VINGRUPO"), g, QStringLiteral("PK_VINGRUPO"), [&](TClientDataSet &c) {
            c.setValue(QStringLiteral("VINGRUPO"), g);
            c.setValue(QStringLiteral("VINGRUPONOME"), VINGRUPONOME);
        });
    } catch (const std::exception &e) {
        falhou(e);
    }
    try {
        // g is still empty when the first conversion failed. Converting again raises the same
        // error here, before VINCODIGO is opened, so no code row is written with an empty group.
        if (g.isEmpty())
            g = tresDigitos(VINGRUPO);
        // A blank code stands for "000"; "7" becomes "007".
        const QString c = VINCODIGO.trimmed().isEmpty() ? QStringLiteral("000") : tresDigitos(VINCODIGO);
        abre(QStringLiteral("SELECT * FROM VINCODIGO WHERE VINGRUPO=") + platform::db::quoteLiteral(g)
             + QStringLiteral(" AND VINCODIGO=") + platform::db::quoteLiteral(c) + QStringLiteral(" ")
             + filtro(QStringLiteral("AND")));
        // Names fall back step by step: a blank code name takes the group's name, and a blank
        // DETALHAMENTO below takes the name chosen here.
        const QString nome = VINCODIGONOME.trimmed().isEmpty() ? VINGRUPONOME : VINCODIGONOME;
        grava(QStringLiteral("VINGRUPO;VINCODIGO"), QVariantList{g, c}, QStringLiteral("PK_VINCODIGO"),
              [&](TClientDataSet &d) {
                  d.setValue(QStringLiteral("VINGRUPO"), g);
                  d.setValue(QStringLiteral("VINCODIGO"), c);
                  d.setValue(QStringLiteral("VINCODIGONOME"), nome);
                  d.setValue(QStringLiteral("DETALHAMENTO"), DETALHAMENTO.trimmed().isEmpty() ? nome : DETALHAMENTO);
                  d.setValue(QStringLiteral("PADRAO"), QStringLiteral("S"));
              });
    } catch (const std::exception &e) {
        falhou(e);
    }
    fecha();
}

// Writes one named list. Five of the tables are first tried as a single batch, and if that does
// not go through whole, the list is run again row by row to find out which rows are refused. The
// remaining table goes row by row from the start.
void TCargaCadastro::escreve(const char *nome, const std::function<void()> &mais)
{
    const refdata::carga::ListaCarga &l = refdata::carga::lista(nome);
    const int exercicio = ano();
    const QString tabela = QString::fromLatin1(l.tabela);
    const auto fechaAoSair = qScopeGuard([this] { fecha(); });
    // Keys are the table names as the list spells them, in lower case. The index fields are the
    // ones the matching writer searches by.
    static const QMap<QString, std::pair<const char *, const char *>> selects = {
        {QStringLiteral("foninduso"), {"SELECT * FROM FONINDUSO ", "FONINDUSO"}},
        {QStringLiteral("fongrupo"), {"SELECT * FROM FONGRUPO ", "FONGRUPO"}},
        {QStringLiteral("foncodigo"), {"SELECT * FROM FONCODIGO ", "FONCODIGO"}},
        {QStringLiteral("fonro"), {"SELECT * FROM FONRO ", "FONRO"}},
        {QStringLiteral("vincodigo"), {"SELECT * FROM VINCODIGO ", "VINGRUPO;VINCODIGO"}},
    };
    // The vingrupo list has no entry here, because its writer opens its own queries for every row.
    if (auto it = selects.find(tabela); it != selects.end())
        abre(QString::fromLatin1(it->first) + filtro(QStringLiteral("where")), QString::fromLatin1(it->second));
    auto linhas = [&] {
        for (int i = 0; i < l.n; ++i) {
            const refdata::carga::LinhaCarga &r = l.linhas[i];
            // desde is the first exercise a row applies to, 0 meaning no limit: a row with 2023 is
            // skipped in 2022 and written from 2023 on.
            if (r.desde != 0 && exercicio < r.desde)
                continue;
            // For vincodigo and vingrupo, codigo holds group and code around a slash: "110/005"
            // gives "110" and "005". Without a slash the second part is empty, which
            // GravaVingrupoVincodigo stores as "000". The use of c1 and c2 depends on the table,
            // as the calls below show.
            const QString codigo = QString::fromUtf8(r.codigo), texto = QString::fromUtf8(r.texto);
            const QString c1 = QString::fromUtf8(r.c1), c2 = QString::fromUtf8(r.c2);
            if (tabela == QLatin1String("foninduso"))
                GravaFoninduso(codigo, texto);
            else if (tabela == QLatin1String("fongrupo"))
                GravaFongrupo(codigo, c1, texto);
            else if (tabela == QLatin1String("foncodigo"))
                GravaFoncodigo(codigo, c1, texto, c2);
            else if (tabela == QLatin1String("fonro"))
                GravaFonro(codigo, texto);
            else if (tabela == QLatin1String("vincodigo"))
                GravaVincodigo(codigo.section(QLatin1Char('/'), 0, 0), codigo.section(QLatin1Char('/'), 1, 1), texto);
            else
                GravaVingrupoVincodigo(codigo.section(QLatin1Char('/'), 0, 0), texto, c1,
                                       codigo.section(QLatin1Char('/'), 1, 1), c2);
        }
    };
    if (tabela == QLatin1String("vingrupo")) {
        reescreveLinhaALinha(QStringLiteral("VINGRUPO/VINCODIGO"), linhas);
    } else {
        // Resets the flag if linhas throws; left on, later calls to grava would post rows without
        // applying them.
        const auto lote = qScopeGuard([this] { m_lote = false; });
        m_lote = true;
        linhas();
        m_lote = false;
        bool inteiro = false;
        try {
            // An exception counts as a failed batch and is not reported here, since the second run
            // finds the reasons row by row.
            inteiro = m_sessao.dspAux()->AplicaSemReler(cds()).ok();
        } catch (const std::exception &) { }
        if (!inteiro) {
            // The batch's pending rows must go first, or the first row applied in the second run
            // would carry them along. m_lote is already off, so grava now applies row by row.
            cds().cancelUpdates();
            reescreveLinhaALinha(tabela.toUpper(), linhas);
        }
    }
    // Runs even when rows were refused, and before the guard closes the data set.
    if (mais)
        mais();
}
