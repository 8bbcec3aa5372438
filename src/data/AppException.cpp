/*
 * Turns an exception into the boxes that explain it and, when the server connection was lost, into
 * a reconnection. Both AppException overloads and relataSemTratador end in relata, which gets a
 * Tratamento from trataExcecao, shows its boxes and then calls the context's reconectar.
 * trataExcecao chooses by exception type; the database and general branches look the message text
 * up in a table of Linha rows through aplica. A depth count per thread and context bounds the
 * reports that start inside other reports. Fatal signals take a separate path: instalaSinaisFatais
 * fills static buffers beforehand, and aoSinalFatal works from those alone.
 */
#include "data/AppException.h"
#include "data/Abort.h"

#include "data/Contexto.h"
#include "data/ErroBanco.h"
#include "data/Exception.h"
#include "data/Instalacao.h"

#include "data/GravacaoCache.h"
#include "platform/db/DbError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QThread>

#include <csignal>
#include <mutex>
#include <utility>
#include <cstring>
#include <unistd.h>

using data::Caixa;
using data::Icone;
using data::Reconexao;

namespace {

// Title of a box whose row names none, and of the boxes built outside the tables.
const QString atencao = QStringLiteral("Atenção");
const QString estrutura = QStringLiteral("ERRO DE ESTRUTURA");

// The text before the first occurrence of trecho. A missing trecho gives an empty string, not the
// whole message.
QString antes(const QString &m, const QString &trecho)
{
    const qsizetype p = m.indexOf(trecho);
    return p < 0 ? QString() : m.left(p);
}

// Dataset and field of "qrX: Field 'CODIGO' not found".
QString nomeDataset(const QString &m)
{
    // "qrX: Field 'CODIGO' not found" gives "qrX: " here, and dropping the last two characters,
    // the colon and the blank, leaves "qrX".
    QString d = antes(m, QStringLiteral("Field"));
    d.chop(2);
    return d;
}

// Takes what stands between the quotes that follow "Field ". In "qrX: Field 'CODIGO' not found" p
// is 5, the quotes are at 11 and 18, and the six characters from 12 are CODIGO.
QString nomeCampo(const QString &m)
{
    const qsizetype p = m.indexOf(QStringLiteral("Field "));
    // The search starts at "Field ", so a quote earlier in the message is not taken for the start
    // of the name. Without "Field " it starts at the beginning.
    const qsizetype q1 = m.indexOf(QLatin1Char('\''), p < 0 ? 0 : p);
    if (q1 < 0)
        return {};
    const qsizetype q2 = m.indexOf(QLatin1Char('\''), q1 + 1);
    // A message cut before the closing quote still gives the rest as the name.
    return q2 < 0 ? m.mid(q1 + 1) : m.mid(q1 + 1, q2 - q1 - 1);
}

// "'v' is not a valid value for field 'n'. The allowed range is a to b."
QString valorForaDaFaixa(const QString &m)
{
    const QString frase = QStringLiteral("is not a valid value for field");
    const QString faixa = QStringLiteral("The allowed range is");
    const qsizetype p = m.indexOf(frase);
    const qsizetype f = m.indexOf(faixa);
    const QString v = m.left(p).trimmed();
    // The phrase has 30 characters; a blank and the opening quote follow, hence 32. In "'150' is
    // not a valid value for field 'PercPerda'. The allowed range is 0 to 100." p is 6 and f is 50:
    // the name starts at 38, and stopping three characters before f leaves out the quote, the full
    // stop and the blank, so 9 characters remain.
    QString n = f < 0 ? m.mid(p + 32) : m.mid(p + 32, f - 3 - (p + 32)).trimmed();
    const qsizetype a = m.indexOf(QStringLiteral("to"));
    const qsizetype inicioL = f < 0 ? 0 : f + faixa.size();
    const QString l = a < inicioL ? QString() : m.mid(inicioL, a - inicioL).trimmed();
    const QString h = a < 0 ? QString() : m.mid(a + 2).trimmed();
    // These two fields are shown under a readable label; other names go into the text as they
    // came.
    if (n == QLatin1String("PercConsumo"))
        n = QStringLiteral("Percentual de Consumo");
    else if (n == QLatin1String("PercPerda"))
        n = QStringLiteral("Percentual da Perda");
    return QStringLiteral("O Valor Informado de: <") + v + QStringLiteral("%> é Inválido!!  O Valor do Campo  <") + n
           + QStringLiteral(">  deve estar entre  <") + l + QStringLiteral(">  e  <") + h + QStringLiteral("%>");
}

// How a row is compared with the message: part of it, the whole of it, part of it after
// upper-casing, or part of it after upper-casing when it also holds "Field". casa carries out each
// one.
enum class Teste { Contem, Igual, ContemMaiusculo, CampoE };

// One rule of a message table. When the row matches, its box shows texto followed by monta(m),
// either of which may be empty or absent, and reconecta asks for the reconnection that the caller
// of aplica chose.
struct Linha
{
    Teste teste;
    const char *trecho;
    const char *titulo; // null: "Atenção"
    Icone icone;
    const char *texto; // fixed text, or the prefix of `monta`
    QString (*monta)(const QString &m); // the rest of the text from m, when any
    bool reconecta;
};

QString campoNaoEncontrado(const QString &m)
{
    return QStringLiteral("O Campo \"") + nomeCampo(m) + QStringLiteral("\" não foi encontrado na tabela ")
           + nomeDataset(m)
           + QStringLiteral(
               "!! \rAtualize a estrutura dos arquivos!!!\rComo: \"Módulo Principal\"- Menu "
               "\"Utilitarios\"-\"Atualização da Base de Dados\" !!!\r\rCaso a atualização não resolver o "
               "problema, atualize a \"Definição das tabelas\"-\"PRAXEL\" pelo \"ATUALIZADOR AUTOMÁTICO\" ou "
               "pela internet no site.");
}

QString tipoDeCampo(const QString &m)
{
    return QStringLiteral("O Tipo do Campo \"") + nomeCampo(m)
           + QStringLiteral(
               "\" foi modificado !!  \rAtualize a estrutura dos arquivos!!!\rEntre no \"Módulo Principal\"- "
               "Menu \"Utilitarios\"-\"Correção da Base de Dados\" - \"Correção da Estrutura\"!!!\r\rCaso a "
               "atualização não resolver o problema, atualize a \"Definição das tabelas\" pela internet no "
               "site.");
}

QString campoObrigatorio(const QString &m)
{
    // "Field 'X' must have a value": the name from the 7th character.
    const qsizetype p = m.indexOf(QStringLiteral("must have a value"));
    // The name keeps its quotes. In "Field 'X' must have a value" p is 10, so three characters are
    // taken from position 6: 'X' with both quotes. qMax keeps the length from going negative,
    // which mid would read as "to the end".
    return QStringLiteral("O Campo ") + m.mid(6, qMax<qsizetype>(0, p - 1 - 6))
           + QStringLiteral(" deve ser preenchido!!");
}

QString valorRequerido(const QString &m)
{
    const qsizetype p = m.indexOf(QStringLiteral("Field:")) + 1; // 1-based, 0 when absent
    return QStringLiteral("O Campo ") + m.mid(p + 6, p + 27) + QStringLiteral(" deve ser preenchido!!");
}

QString tabelaNaoExiste(const QString &m)
{
    // The path starts six characters on, past the five of "File:" and one blank, and runs to the
    // end of the message.
    const qsizetype p = m.indexOf(QStringLiteral("File:"));
    return QStringLiteral("O Arquivo não existe. -> ") + m.mid(p + 6);
}

// As monta, appends the whole original message to the row's fixed text, so the technical detail
// stays visible.
QString mais(const QString &m) { return m; }

// Like mais, but the original message starts on a line of its own in the box.
QString linhaEMais(const QString &m) { return QStringLiteral("\r") + m; }

// Message chain of the database layer's exceptions: the first row that matches decides.
const Linha cadeia[] = {
    {Teste::CampoE, "NOT FOUND", "ERRO DE ESTRUTURA", Icone::Informacao, "", campoNaoEncontrado, false},
    {Teste::CampoE, "IS NOT OF THE EXPECTED TYPE", "ERRO DE ESTRUTURA", Icone::Informacao, "", tipoDeCampo, false},
    {Teste::Igual, "Key violation", nullptr, Icone::Aviso,
     "Não foi possível inserir este Registro. Violação de Chave!!", nullptr, false},
    {Teste::Igual, "Master has detail records. Cannot delete or modify.", nullptr, Icone::Informacao,
     "Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) cadastro(s).\r\rVerifique e tente "
     "novamente...",
     nullptr, false},
    {Teste::Contem, "a valid date", nullptr, Icone::Informacao, "Data inválida, favor redigitá-la.", nullptr, false},
    {Teste::Contem, "must have a value", nullptr, Icone::Informacao, "", campoObrigatorio, false},
    {Teste::Contem, "Record locked by another user", nullptr, Icone::Informacao,
     "Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\rVerifique, ou tente mais tarde.",
     nullptr, false},
    {Teste::Igual, "Record/Key deleted", nullptr, Icone::Informacao, "Este registro foi excluído por outro usuário!!",
     nullptr, false},
    {Teste::Contem, "Field value required", nullptr, Icone::Informacao, "", valorRequerido, false},
    {Teste::Igual, "Cannot perform this operation on a closed dataset", nullptr, Icone::Informacao,
     "Um Arquivo utilizado por esta janela não está Aberto!!", nullptr, false},
    {Teste::Contem, "There is no default printer currently selected", nullptr, Icone::Informacao,
     "ATENÇÃO! Não existe impressora instala ou definida como padrão.", nullptr, false},
    {Teste::Contem, "Table does not exist", nullptr, Icone::Informacao, "", tabelaNaoExiste, false},
    {Teste::Contem, "Dataset not in edit or insert mode", nullptr, Icone::Informacao,
     "O Arquivo não está em modo edição ou inserção!!", nullptr, false},
    {Teste::Contem, "Cannot focus a disable", nullptr, Icone::Informacao,
     "Não é possível focar uma janela invisível ou inexistente!!", nullptr, false},
    {Teste::Contem, "empty dataset", nullptr, Icone::Informacao, "Operação inválida em uma tabela vazia!!", nullptr,
     false},
    {Teste::Contem, "Circular datalinks are not", nullptr, Icone::Informacao, "Ocorreu um Circular Datalink!!", nullptr,
     false},
    {Teste::Contem, "is not a valid floating point", nullptr, Icone::Informacao, "Número inválido favor redigitá-lo!",
     nullptr, false},
    {Teste::Contem, "Key violation", nullptr, Icone::Informacao,
     "Violação de chave primária! Código já existe! Verifique! ", linhaEMais, false},
    {Teste::Contem, "Invalid input value.", nullptr, Icone::Informacao,
     "Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para retornar o conteúdo anterior", nullptr,
     false},
    {Teste::Contem, "is not a valid value for field", nullptr, Icone::Informacao, "", valorForaDaFaixa, false},
    {Teste::ContemMaiusculo, "UNABLE TO COMPLETE", nullptr, Icone::Informacao, "FALHA DE CONEXÃO. TENTE NOVAMENTE!!",
     mais, true},
};

QString tabelaDesconhecida(const QString &m)
{
    const qsizetype lf = m.indexOf(QLatin1Char('\n'));
    const QString t = lf < 0 ? m.mid(14) : m.mid(14, qMax<qsizetype>(0, lf - 14));
    return QStringLiteral("A Tabela \"") + t
           + QStringLiteral("\" não foi encontrada no banco de dados !! \rAtualize a estrutura dos arquivos!!!\rComo: "
                            "\"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!\r\rCaso a "
                            "atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"PRAXEL\" pelo "
                            "atualizador automático ou pela internet no site. ");
}

QString colunaDesconhecida(const QString &m)
{
    // The position found in the upper-cased copy is used on m itself, so the name is shown in its
    // original case. The row that calls this has already matched COLUMN UNKNOWN, so the word is
    // there.
    const qsizetype p = m.toUpper().indexOf(QStringLiteral("UNKNOWN"));
    const qsizetype inicio = p + 8;
    const qsizetype lf = m.indexOf(QLatin1Char('\n'), inicio);
    const QString c = m.mid(inicio, qMin<qsizetype>(19999, lf < 0 ? m.size() : lf - inicio));
    return QStringLiteral("O Campo \"") + c
           + QStringLiteral(
               "\" não foi encontrado na tabela !! \rAtualize a estrutura dos arquivos!!!\rComo: \"Módulo "
               "Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!\r\rCaso a atualização "
               "não resolver o problema, atualize a \"Definição das tabelas\"-\"PRAXEL\" através do módulo "
               "\"atualizador automático via internet\" ou pelo site.");
}

// Short chain of every other exception, on the upper-cased message.
const Linha cadeiaCurta[] = {
    {Teste::ContemMaiusculo, "TABLE UNKNOWN", "ERRO DE ESTRUTURA", Icone::Informacao, "", tabelaDesconhecida, false},
    {Teste::ContemMaiusculo, "COLUMN UNKNOWN", "ERRO DE ESTRUTURA", Icone::Informacao, "", colunaDesconhecida, false},
    {Teste::ContemMaiusculo, "UNABLE TO COMPLETE", nullptr, Icone::Informacao, "FALHA DE CONEXÃO. TENTE NOVAMENTE!!",
     mais, true},
};

// Tells whether a row applies to the message. Only the upper-casing tests ignore the case of the
// message; the other two need the exact spelling.
bool casa(const Linha &l, const QString &m)
{
    const QString trecho = QString::fromUtf8(l.trecho);
    switch (l.teste) {
    case Teste::Contem: return m.contains(trecho);
    case Teste::Igual: return m == trecho;
    // Only the message is upper-cased, so the trecho of a row with this test, or with CampoE, has
    // to be written in capitals or it will not match.
    case Teste::ContemMaiusculo: return m.toUpper().contains(trecho);
    case Teste::CampoE: return m.contains(QStringLiteral("Field")) && m.toUpper().contains(trecho);
    }
    // Reached only for a value outside the enumeration; such a row matches nothing.
    return false;
}

// The first row that matches; true when one did.
bool aplica(const Linha *inicio, const Linha *fim, const QString &m, Reconexao comoReconecta, data::Tratamento &t)
{
    // The order of the rows is part of the rule. The bare text "Key violation" stops at the exact
    // row near the top, while a longer message holding those words passes it and reaches the later
    // row, which appends the message.
    for (const Linha *l = inicio; l != fim; ++l) {
        if (!casa(*l, m))
            continue;
        QString texto = QString::fromUtf8(l->texto);
        if (l->monta)
            texto += l->monta(m);
        t.caixas << Caixa{l->titulo ? QString::fromUtf8(l->titulo) : atencao, texto, l->icone};
        // The row says only that the connection was lost; the kind of reconnection comes from the
        // caller. Without a row that asks for it, t keeps Nenhuma.
        if (l->reconecta)
            t.reconexao = comoReconecta;
        return true;
    }
    return false;
}

// Explains a database message by the long table. A message no row knows is shown as it came, and
// an empty one adds no box.
void cadeiaDoBanco(const QString &m, Reconexao comoReconecta, data::Tratamento &t)
{
    if (aplica(std::begin(cadeia), std::end(cadeia), m, comoReconecta, t))
        return;
    if (!m.isEmpty())
        t.caixas << Caixa{atencao, m, Icone::Informacao};
}

// Explains the message of a general exception by the short table. Unlike cadeiaDoBanco it adds a
// box in every case, so an unknown exception with no text still shows the introduction.
void cadeiaCurtaDe(const QString &m, data::Tratamento &t)
{
    if (!aplica(std::begin(cadeiaCurta), std::end(cadeiaCurta), m, Reconexao::ComParametros, t))
        t.caixas << Caixa{atencao, QStringLiteral("O seguinte erro ocorreu...\rErro:") + m, Icone::Informacao};
}

// Fatal signals: everything the handler needs is prepared before it can run.
char mensagemFatal[1024];
// Zero until instalaSinaisFatais has copied the text; the handler then skips the message and
// writes the signal number alone.
size_t tamanhoMensagemFatal = 0;
// Path of the running program, resolved beforehand because the handler must not allocate. An empty
// string means that no relaunch is possible.
char executavel[4096];
bool relancarFatal = false;
bool sinaisInstalados = false;

// Runs inside a fatal signal, where the heap or a lock may be in any state. It keeps to write,
// execv and _exit and to memory prepared earlier; Qt calls, allocation or buffered output here
// could hang or fault again.
void aoSinalFatal(int sinal)
{
    if (tamanhoMensagemFatal)
        (void)!write(STDERR_FILENO, mensagemFatal, tamanhoMensagemFatal);
    // The signal number, for whoever reads the log (only async-signal-safe calls here).
    char numero[24] = "(sinal   )\n";
    // Positions 7 and 8 are the last two blanks inside the brackets. Signal 11 is written as "11"
    // and signal 8 as "08"; the whole line is 11 bytes with its line break.
    numero[7] = char('0' + (sinal / 10) % 10);
    numero[8] = char('0' + sinal % 10);
    (void)!write(STDERR_FILENO, numero, 11);
    if (relancarFatal && executavel[0]) {
        // A writable array, since execv takes pointers to non-const char and a string literal
        // would not convert to one.
        char argumento[] = "--erro-interno";
        char *const argv[] = {executavel, argumento, nullptr};
        // Returns only when it fails; control then falls to the _exit below, as it does with no
        // relaunch.
        execv(executavel, argv);
    }
    // Ends at once, without exit handlers or static destructors, which could touch the damaged
    // state.
    _exit(3);
}

} // namespace

namespace data {

QString parametrosMascarados(const QStringList &parametros, const QString &usuario, const QString &senha)
{
    QString texto = parametros.join(QLatin1Char('\r'));
    // One mask of fixed length for both values, so the text does not show how long either of them
    // is.
    const QString mascara = QStringLiteral("***********");
    // An empty text must not reach replace: Qt finds it between all the characters and would fill
    // the result with masks.
    if (!usuario.isEmpty())
        texto.replace(usuario, mascara);
    if (!senha.isEmpty())
        texto.replace(senha, mascara);
    return texto;
}

// Decides what to show and whether to reconnect, but shows nothing itself; relata acts on the
// result. The catch clauses are tried from top to bottom, so a specific type has to stand before a
// more general one it derives from.
Tratamento trataExcecao(std::exception_ptr e)
{
    Tratamento t;
    // Rethrowing a null pointer is undefined, so it is answered with an empty treatment: no boxes,
    // no reconnection.
    if (!e)
        return t;
    try {
        std::rethrow_exception(e);
    } catch (const EAbort &) {
        // The silent abort: whoever raised it has already said what there was to say.
    } catch (const platform::db::DbError &erro) {
        const QString &m = erro.message();
        // A row another user holds past the lock wait: the same words as a failed save of
        // cached edits, and the connection is fine, so no reconnection.
        if (erro.isLockConflict())
            t.caixas << Caixa{atencao, mensagemRegistroEmUso(), Icone::Informacao};
        else if (m.toLower().contains(QStringLiteral("cannot load vendor library"))
                 && m.toLower().contains(QStringLiteral("architecture")))
            t.caixas << Caixa{
                atencao,
                QStringLiteral("DLL de conexão “FBCLIENT.DLL” do Firebird instalado no servidor deve ser de "
                               "mesma versão e 32 bits (x86).\r\r")
                    + m,
                Icone::Erro};
        else
            cadeiaDoBanco(m, Reconexao::Simples, t);
    } catch (const EIBError &erro) {
        // The translation may give no box, and then nothing is shown. This branch never asks for a
        // reconnection.
        if (const auto caixa = TraduzErroIB(erro.codigo(), erro.message()))
            t.caixas << *caixa;
    } catch (const EDatabaseError &erro) {
        // The same table as for DbError, but a lost connection asks for ComParametros, which makes
        // relata show the masked parameters before reconnecting.
        cadeiaDoBanco(erro.message(), Reconexao::ComParametros, t);
    } catch (const EConvertError &erro) {
        t.caixas << Caixa{
            atencao,
            QStringLiteral("Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa "
                           "permitida! O seguinte Erro Ocorreu:")
                + erro.message(),
            Icone::Informacao};
    } catch (const Exception &erro) {
        cadeiaCurtaDe(erro.message(), t);
    } catch (const std::exception &erro) {
        cadeiaCurtaDe(QString::fromUtf8(erro.what()), t);
    } catch (...) {
        // Something thrown that is no std::exception carries no text to read, so the box shows
        // only its introduction.
        cadeiaCurtaDe(QString(), t);
    }
    return t;
}

QString mensagemErroInterno()
{
    return QStringLiteral("Erro de violação de compartilhamento de Memória.\rErro interno da aplicação.Anote o módulo "
                          "que você está operando\r e contate seu representante...");
}

// Prepares the data of aoSinalFatal and only then installs it for the four signals, so a signal
// arriving right after finds the buffers filled. A later call replaces the relaunch choice of an
// earlier one.
void instalaSinaisFatais(bool relancar)
{
    // The boxes break lines with a carriage return; on a terminal or in a log that would overwrite
    // the line, so line feeds take its place.
    const QByteArray texto
        = (mensagemErroInterno().replace(QLatin1Char('\r'), QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    // A text longer than the buffer is cut to 1024 bytes. No terminator is needed, as the handler
    // writes by length.
    tamanhoMensagemFatal = std::min<size_t>(sizeof mensagemFatal, size_t(texto.size()));
    std::memcpy(mensagemFatal, texto.constData(), tamanhoMensagemFatal);
    const QByteArray exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().toLocal8Bit();
    executavel[0] = 0;
    // The size has to be strictly smaller, since the copy includes the terminating zero. A longer
    // path leaves the empty string set above, which turns the relaunch off.
    if (exe.size() < qsizetype(sizeof executavel))
        std::memcpy(executavel, exe.constData(), size_t(exe.size()) + 1);
    relancarFatal = relancar;
    sinaisInstalados = true;

    // A stack for the handler alone: after a stack overflow the normal one has no room left to run
    // it. It is static because it must outlive this call.
    static char pilha[64 * 1024];
    stack_t alt{};
    alt.ss_sp = pilha;
    alt.ss_size = sizeof pilha;
    sigaltstack(&alt, nullptr);
    struct sigaction sa
    { };
    sa.sa_handler = aoSinalFatal;
    // SA_ONSTACK selects the stack above. SA_RESETHAND restores the default action on entry, so
    // the same fault inside the handler ends the process instead of looping.
    sa.sa_flags = static_cast<int>(SA_ONSTACK | SA_RESETHAND); // the field is int; the bits as they are
    sigemptyset(&sa.sa_mask);
    for (int sinal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE})
        sigaction(sinal, &sa, nullptr);
}

bool exibeErroInternoSeSolicitado(platform::ui::Interaction &ui, int argc, char **argv)
{
    // Starts at 1, past the program's own name. The argument is the one aoSinalFatal passes on a
    // relaunch and has to match it to the letter.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--erro-interno") == 0) {
            mostraCaixas(ui, {Caixa{atencao, mensagemErroInterno(), Icone::Erro}});
            return true;
        }
    return false;
}

} // namespace data

namespace {

// The one handler: the application object deletes it with itself, and the next
// AtivaTratamentoExcecao makes another.
std::mutex mutexTratador;
QPointer<TfrmAppException> tratadorUnico;

// How deep each context's report is nested on this thread; a context (null for the reports
// without one) is here only while one of its reports runs.
thread_local QHash<const TContexto *, int> profundidade;

} // namespace

TfrmAppException::TfrmAppException() { setObjectName(QStringLiteral("frmAppException")); }

TfrmAppException *TfrmAppException::instancia()
{
    // The same lock as in AtivaTratamentoExcecao, which may be creating the handler on another
    // thread at this moment.
    std::lock_guard trava(mutexTratador);
    return tratadorUnico.data();
}

void TfrmAppException::AppException(QObject *, std::exception_ptr e, const TContexto &ctx,
                                    platform::ui::Interaction *interacao)
{
    relata(std::move(e), &ctx, interacao);
}

void TfrmAppException::AppException(QObject *, std::exception_ptr e, platform::ui::Interaction &ui)
{
    relata(std::move(e), nullptr, &ui);
}

void TfrmAppException::relataSemTratador(std::exception_ptr e, platform::ui::Interaction &ui)
{
    relata(std::move(e), nullptr, &ui);
}

// The one path of every report. When ctx is null, interacao must be given, because there is no
// other source for the boxes; both callers that pass a null ctx do so.
void TfrmAppException::relata(std::exception_ptr e, const TContexto *ctx, platform::ui::Interaction *interacao)
{
    // Looked up each time: a report of another context may run inside this one.
    if (profundidade.value(ctx) > 2)
        return;
    // Depths 0, 1 and 2 may enter, which makes three. If each reconnection fails with a lost
    // connection again, the third report's failure finds 3 and returns without a box, and the
    // chain ends.
    ++profundidade[ctx];
    try {
        const data::Tratamento t = data::trataExcecao(e);
        platform::ui::Interaction &ui = interacao ? *interacao : ctx->interacao();
        data::mostraCaixas(ui, t.caixas);
        // Without a context there is no program's connection to reconnect.
        const data::ConexaoPrincipal *c = ctx ? &ctx->conexaoPrincipal : nullptr;
        if (c && t.reconexao != data::Reconexao::Nenhuma && c->reconectar) {
            // The account shown is the one of the installation the context serves.
            const QString pasta = ctx->pastaPrograma();
            // The boxes come before the attempt. When the connection offers no parameters only
            // this box is left out; the reconnection still runs.
            if (t.reconexao == data::Reconexao::ComParametros && c->parametros)
                data::mostraCaixas(
                    ui,
                    {Caixa{atencao,
                           data::parametrosMascarados(c->parametros(), data::ajuste(data::Ajuste::UsuarioBanco, pasta),
                                                      data::ajuste(data::Ajuste::SenhaBanco, pasta)),
                           Icone::Informacao}});
            try {
                c->reconectar();
            } catch (...) {
                // Called while this report still counts, so the failure is explained one level
                // deeper in the same context and on the same screen.
                relata(std::current_exception(), ctx, interacao);
            }
        }
    } catch (...) { }
    // Stands after the catch-all, so the count goes down when showing a box raised as well. The
    // entry is removed at zero, so that a later context at the same address starts from none.
    if (--profundidade[ctx] == 0)
        profundidade.remove(ctx);
}

// May be called repeatedly and from any thread: each step checks whether it is still to be done.
// Before the application object exists the handler is created without a parent, and a later call
// supplies it.
void AtivaTratamentoExcecao()
{
    // The configuration lookup may also run on the telemetry thread.
    std::lock_guard trava(mutexTratador);
    QCoreApplication *app = QCoreApplication::instance();
    if (!tratadorUnico) {
        tratadorUnico = new TfrmAppException;
        // A QObject belongs to the thread that created it, and Qt refuses a parent from another
        // thread. The move is made here because only the object's current thread may push it
        // elsewhere.
        if (app && tratadorUnico->thread() != app->thread())
            tratadorUnico->moveToThread(app->thread());
    }
    // The application object takes it from its own thread (a call from another one leaves
    // that to the next call there).
    if (app && !tratadorUnico->parent() && QThread::currentThread() == app->thread())
        tratadorUnico->setParent(app);
    // Signals already installed are left alone; installing them here again would switch off a
    // relaunch that was turned on earlier.
    if (!sinaisInstalados)
        data::instalaSinaisFatais(false);
}
