/*
 * Turns a database error text or a status code into message boxes. For a text, traduzErroBanco
 * fills in missing lookups, tests the discount keys, then the fragment table, then the lock
 * phrases, adding a box for each hit and a general one when nothing counts as found. The lookups
 * are called only when their phrases occur in the text. TraduzErroIB is a separate path: it
 * searches a code in its own table and gives at most one box.
 */
#include "data/ErroBanco.h"

#include "data/Contexto.h"
#include "data/Funcoes.h"
#include "data/Instalacao.h"

namespace {

// Keeps the lookups that were given and replaces only the empty ones, so a caller may supply just
// one of the two. The defaults are built only when something is missing.
data::ConsultasErroBanco completas(const data::ConsultasErroBanco &dadas)
{
    data::ConsultasErroBanco c = dadas;
    if (!c.parametrosDesconto || !c.bloqueio) {
        const data::ConsultasErroBanco padrao = data::consultasErroBancoPadrao();
        if (!c.parametrosDesconto)
            c.parametrosDesconto = padrao.parametrosDesconto;
        if (!c.bloqueio)
            c.bloqueio = padrao.bloqueio;
    }
    return c;
}

// The status codes with a text of their own. `mais` appends the error's message.
struct TextoCodigo
{
    qint64 codigo;
    const char *texto;
    bool mais;
};

// Each code appears once, so the order of the rows has no effect. A text whose row has `mais` set
// ends where the error's message is to follow directly, hence the trailing blanks in several of
// them.
const TextoCodigo textosCodigo[] = {
    {335544321, "Expressão numérica inválida ou string truncada. Contate Suporte", false},
    {335544324, "Endereço inválido para o Banco de dados. Conexão não está Ativa", true},
    {335544346, "Tabelas de Sistema Corrompidas", false},
    {335544363, "Operação inválida. Transação inválida ou Nula. Reinicie o Computador ", false},
    {335544375,
     "O Serviço do Interbase está desligado.\rCausas prováveis:\r(*) O Interbase Server não foi "
     "instalado\r(*) O Interbase Server foi desinstalado do Servidor\r(*) O Serviço do Interbase "
     "Server não está sendo ativado na inicalização do Windows\rdigite CTRL+ALT+DEL Verifique se o "
     "serviço INTERBASE SERVER está ativo",
     false},
    {335544402, "Internal ERROR. ", true},
    {335544415, "Internal ERROR. ", true},
    {335544404, "Foi detecado corrupção no Banco de Dados.\r Anote o módulo que está operando e contate ", false},
    {335544451,
     "A atualização atual conflita com outro processo na rede\rO Registro pode estar sendo "
     "atualizado por outro Usuário",
     false},
    {335544466,
     "Este registro não pode ser excluído porque\rExistem outros que dependem dele e que não "
     "foram excluídos",
     false},
    {335544472, "Você não tem Acesso ao Banco de Dados. Erro de Acesso, contate o Administrador", true},
    {335544517, "Exceção encontrata no banco de dados. ", true},
    {335544531, "Voce não pode entrar com um Registro NULO.", false},
    {335544665, "Chave Primária já existente. Regitro não pode ser duplicado", false},
    {335544676, "Falta de Memória no Servidor Interbase", false},
    {335544706, "O Nome do Servidor não foi Encontrado ", true},
    {335544721, "O servidor de rede selecionado no SetupServer não foi encontrado ", true},
    {335544722, "Erro na Conexão de Rede Local ", true},
    {335544726, "Erro Lendo dados da Conexão. Contate o Adminstrador da Rede", false},
    {335544741,
     "Base de Dados está fora do ar. Favor entrar\rem contato com o responsável pela rede na "
     "\rlocalidade selecionada ou tente mais tarde.",
     false},
    {335544751, "O Protocolo de Rede informado na Conexão com o servidor Interbase é Inválido", false},
    {335544753, "Usuário Já Existente no Interbase", false},
    {335544754, "Erro Adicionando Usuário", false},
    {335544755, "Erro Modificando dados do Usuário", false},
    {335544756, "Erro deletando Usuário do Servidor Interbase", false},
};

// What follows the fixed text of a box: nothing, the error text as received, its upper-cased form,
// or the piece that ExtraiNomeRestricao cuts out from the matching fragment onwards.
enum class Resto { Nada, Texto, TextoMaiusculo, Restricao };

// Tests on the upper-cased text that need no database; each one found shows its box.
struct TesteTexto
{
    // Has to be written in upper case, because it is searched with case sensitivity in the
    // upper-cased text.
    const char *fragmento;
    const char *outroFragmento; // either one matches; may be null
    const char *titulo;
    data::Icone icone;
    const char *texto;
    Resto resto;
};

// The rows do not exclude one another, and their order is the order of the boxes: a text with both
// DEADLOCK and FK_ gives the conflict box first and the foreign key box after it.
const TesteTexto testesTexto[] = {
    {"DEADLOCK", nullptr, "Atenção", data::Icone::Aviso,
     "Ocorreram Problemas com conflito de transação! \r\rTente novamente! Se persistir o problema entre "
     "em contato com seu representante ou suporte técnico, informando o problema abaixo.\r\rDescrição "
     "do problema: \r",
     Resto::Texto},
    {"VALOR_MENOR_ANULADO", nullptr, "Erro", data::Icone::Erro,
     "Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo devido já "
     "existir uma anulação! \rA Operação será cancelada.\r\r Checagem:",
     Resto::Restricao},
    {"FK_", nullptr, "Erro", data::Icone::Erro,
     "Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar ou "
     "excluir...\rA Operação será cancelada.\r\r Erro de chave estrangeira:",
     Resto::Restricao},
    {"UNIQUE INDEX", "PK_", "Erro", data::Icone::Erro,
     "Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será cancelada.\r",
     Resto::TextoMaiusculo},
    {"MUST HAVE A VALUE", nullptr, "Erro", data::Icone::Erro,
     "Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!\r\rFavor Informar um Valor", Resto::Nada},
    {"COLUMN UNKNOWN", nullptr, "Erro", data::Icone::Erro,
     "Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar Atualização do "
     "PRAXEL...\r\rPode ser Necessário Atualizar o Banco do Exercicio Anterior\r\rErro Campo Não "
     "Encontrado:",
     Resto::TextoMaiusculo},
};

// All four must occur in the same text before the discount parameters are looked up; a single one
// is not enough.
const char *const fragmentosDesconto[] = {"UNQ1_DESCON_DETALHE", "_RECEIT_DESCON_DETALHE", "_DESCSUB", "_SUBORD"};

} // namespace

QString ExtraiNomeRestricao(qsizetype inicio, const QString &texto)
{
    // For the text on "FK_ITEM" x with inicio 4, the closing quote is at 11, so 11 - 4 + 1 = 8
    // characters are taken: FK_ITEM and its quote. The + 1 is what keeps the quote.
    const qsizetype aspas = texto.indexOf(QLatin1Char('"'), inicio);
    return QStringLiteral("\n") + (aspas < 0 ? texto.mid(inicio) : texto.mid(inicio, aspas - inicio + 1));
}

std::optional<data::Caixa> TraduzErroIB(qint64 codigo, const QString &mensagem)
{
    // Looks for the row of this code. A code without one leaves the loop and gives no box, so the
    // caller has to handle that case.
    for (const TextoCodigo &t : textosCodigo) {
        if (t.codigo != codigo)
            continue;
        QString texto = QString::fromUtf8(t.texto);
        if (t.mais)
            texto += mensagem;
        // The fixed text of this code ends by asking the user to contact someone; the support
        // contact from the settings completes the sentence.
        if (codigo == 335544404)
            texto += data::ajuste(data::Ajuste::ContatoSuporte);
        // A refused login with no password set names the setting that is missing.
        if (codigo == 335544472 && data::ajuste(data::Ajuste::SenhaBanco).isEmpty())
            texto += QStringLiteral("\r\rA senha do banco de dados não está configurada: informe %1.")
                         .arg(data::ondeAjuste(data::Ajuste::SenhaBanco));
        // The title and the information icon are the same for every code, also for those whose
        // text describes an error.
        return data::Caixa{QStringLiteral("Atenção"), texto, data::Icone::Informacao};
    }
    return std::nullopt;
}

namespace data {

QList<Caixa> traduzErroBanco(const QString &t) { return traduzErroBanco(ConsultasErroBanco{}, t); }

QList<Caixa> traduzErroBanco(const ConsultasErroBanco &dadas, const QString &t)
{
    // Positions found in U are used again in t by ExtraiNomeRestricao, so upper-casing has to keep
    // the length of the text. It also has to convert accented letters, since the lock phrases
    // below contain them.
    const QString U = Maiuscula(t);
    const ConsultasErroBanco bd = completas(dadas);
    QList<Caixa> caixas;
    // Tells whether the text has been recognised; kept apart from the list because the lock test
    // can withdraw it without removing boxes.
    bool achou = false;

    // Detail-discount key: only when the entity controls the discount by the detail.
    bool desconto = true;
    // Starts as true and stays so only while every fragment is found, so one missing key skips the
    // lookup and its connection.
    for (const char *f : fragmentosDesconto)
        desconto = desconto && U.contains(QLatin1String(f));
    if (desconto) {
        // An exception from the lookup counts as no answer: the discount box is left out and the
        // other tests still run.
        try {
            // The box needs N or ME in the first value, or N in the second. The pair (ME, S) adds
            // it, (S, S) does not, and two empty values do not either.
            if (const auto v = bd.parametrosDesconto ? bd.parametrosDesconto() : std::nullopt;
                v
                && (v->first == QLatin1String("N") || v->first == QLatin1String("ME")
                    || v->second == QLatin1String("N"))) {
                caixas << Caixa{QStringLiteral("Atenção"),
                                QStringLiteral("Violação de Chave Única de Detalhamento ao inserir descontos de "
                                               "pagamento!\r\rConforme parametrizado, o sistema está controlando o "
                                               "saldo financeiro do desconto pelo Detalhamento da Ficha de Receita. "
                                               "\r\rVerifique se existe Detalhamento da Conta Corrente igual o "
                                               "Detalhamento da Ficha de Receita. \r\rOBS: Esta verificação ocorre "
                                               "independente do Detalhamento da Conta Corrente possuir data de "
                                               "encerramento. \r\rDescrição do problema: \r")
                                    + t,
                                Icone::Aviso};
                achou = true;
            }
        } catch (...) { }
    }

    for (const TesteTexto &teste : testesTexto) {
        // The second fragment is tried only when the first is absent. The position kept is that of
        // the fragment found, and it is where the constraint name starts for Resto::Restricao.
        qsizetype pos = U.indexOf(QLatin1String(teste.fragmento));
        if (pos < 0 && teste.outroFragmento)
            pos = U.indexOf(QLatin1String(teste.outroFragmento));
        if (pos < 0)
            continue;
        QString texto = QString::fromUtf8(teste.texto);
        switch (teste.resto) {
        case Resto::Nada: break;
        case Resto::Texto: texto += t; break;
        case Resto::TextoMaiusculo: texto += U; break;
        case Resto::Restricao: texto += ExtraiNomeRestricao(pos, t); break;
        }
        caixas << Caixa{QString::fromUtf8(teste.titulo), texto, teste.icone};
        achou = true;
    }

    if (U.contains(QStringLiteral("OPERAÇÃO NÃO PERMITIDA, BANCO DE DADOS BLOQUEADO!"))
        || U.contains(QStringLiteral("FALHA CATASTRÓFICA"))) {
        // Empty stands for a lock that could not be read, whether the lookup is missing, gives
        // nothing or throws. This differs from a lock that was read and is not set.
        std::optional<ConsultasErroBanco::Bloqueio> b;
        try {
            if (bd.bloqueio)
                b = bd.bloqueio();
        } catch (...) {
            b.reset();
        }
        if (!b) {
            // The lock could not be read: everything found so far counts as not found.
            achou = false;
        } else {
            achou = true;
            // Only S means locked and shows who locked the database and why. Any other value,
            // including the empty one of a CADCLI without rows, shows the error text alone, and it
            // still counts as found.
            if (b->banco == QLatin1String("S"))
                caixas << Caixa{QStringLiteral("Erro"),
                                QStringLiteral("Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para "
                                               "manutenção!\r\rA Operação será cancelada.\r\rUsuário responsável pelo "
                                               "bloqueio: ")
                                    + b->nome + QStringLiteral("\r") + QStringLiteral("Mensagem do usuário: ")
                                    + b->mensagem + QStringLiteral("\r\rErro:") + t,
                                Icone::Erro};
            else
                caixas << Caixa{QStringLiteral("Erro"), t, Icone::Erro};
        }
    }

    // The flag decides, not the list. A text with FK_ and a lock phrase whose lookup fails
    // therefore gives the foreign key box and then this general one.
    if (!achou)
        caixas << Caixa{QStringLiteral("Erro"), QStringLiteral("Ocorreram Problemas...\r") + t, Icone::Erro};
    return caixas;
}

} // namespace data

bool TrataErroBanco(platform::ui::Interaction &ui, const QString &msg)
{
    data::mostraCaixas(ui, data::traduzErroBanco(msg));
    return true;
}

bool TrataErroBanco(const TContexto &ctx, const QString &msg)
{
    // Lookups that the context left empty are filled in by the defaults built without a context,
    // so those run without its entity filter.
    data::mostraCaixas(ctx.interacao(), data::traduzErroBanco(ctx.consultasErroBanco, msg));
    return true;
}
