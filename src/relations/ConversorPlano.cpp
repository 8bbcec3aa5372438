#include "relations/ConversorPlano.h"

#include "data/LeituraLimitada.h"
#include "platform/Win1252.h"
#include "platform/cds/PacketError.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>

namespace conversorplano {

namespace {

const QChar kYTrema(0x00FF); // "ÿ": the plans' stand-in for a blank inside a description

QString erro(const QString &detalhe) { return QStringLiteral("Erro ao importar arquivo.\r") + detalhe; }

// Digits as written: a blank before, inside or after them is no number.
int numero(const QString &campo, const QString &oque, int linha)
{
    bool ok = !campo.isEmpty() && std::none_of(campo.cbegin(), campo.cend(), [](QChar c) { return c.isSpace(); });
    const int valor = ok ? campo.toInt(&ok) : 0;
    if (!ok)
        throw ErroPlano(erro(QStringLiteral("Linha %1: o %2 \"%3\" não é um número.").arg(linha).arg(oque, campo)));
    return valor;
}

// Control bytes no text file holds (tab and line breaks are text).
bool ehControle(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 && b != '\t' && b != '\n' && b != '\r';
}

} // namespace

QStringList separaCampos(const QString &linha)
{
    QStringList campos;
    QString campo;
    qsizetype i = 0;
    const qsizetype n = linha.size();
    bool inicio = true;
    while (i < n) {
        const QChar c = linha.at(i);
        if (inicio && c == QLatin1Char('"')) {
            // Quoted: up to the quote not doubled; what follows it up to ";" is kept.
            ++i;
            while (i < n) {
                if (linha.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && linha.at(i + 1) == QLatin1Char('"')) {
                        campo += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                campo += linha.at(i++);
            }
            inicio = false;
            continue;
        }
        inicio = false;
        if (c == QLatin1Char(';')) {
            campos << campo;
            campo.clear();
            inicio = true;
        } else {
            campo += c;
        }
        ++i;
    }
    campos << campo;
    return campos;
}

std::optional<LinhaPlano> leLinha(TipoPlano tipo, const QString &linha, int numeroLinha)
{
    const QStringList campos = separaCampos(linha);
    if (campos.first() != QLatin1String("V"))
        return std::nullopt;
    const bool receita = tipo == TipoPlano::Receita;
    const int exigidos = receita ? 5 : 4;
    if (campos.size() < exigidos)
        throw ErroPlano(erro(QStringLiteral("A linha %1 tem %2 campos; o plano de %3 exige %4 (%5).")
                                 .arg(numeroLinha)
                                 .arg(campos.size())
                                 .arg(receita ? QStringLiteral("receitas") : QStringLiteral("despesas"))
                                 .arg(exigidos)
                                 .arg(receita ? QStringLiteral("V;instituição;planilha;código;descrição")
                                              : QStringLiteral("V;instituição;código;descrição"))));
    LinhaPlano l;
    l.tipo = campos.at(0);
    l.codigoInstitu = numero(campos.at(1), QStringLiteral("código institucional"), numeroLinha);
    l.codigoPlanilha = receita ? numero(campos.at(2), QStringLiteral("número da planilha"), numeroLinha) : 1;
    QString codigo = campos.at(receita ? 3 : 2);
    codigo.remove(QLatin1Char('.'));
    if (codigo.isEmpty())
        throw ErroPlano(erro(QStringLiteral("Linha %1: falta o código.").arg(numeroLinha)));
    if (codigo.size() > kLarguraCodigo)
        throw ErroPlano(erro(QStringLiteral("Linha %1: o código \"%2\" passa de %3 caracteres.")
                                 .arg(numeroLinha)
                                 .arg(codigo)
                                 .arg(kLarguraCodigo)));
    if (!platform::fitsWin1252(codigo))
        throw ErroPlano(
            erro(QStringLiteral("Linha %1: o código tem caracteres que o arquivo XML não comporta.").arg(numeroLinha)));
    l.codigo = codigo;
    QString descricao = campos.at(receita ? 4 : 3);
    descricao.replace(kYTrema, QLatin1Char(' '));
    if (descricao.size() > kLarguraDescricao)
        throw ErroPlano(erro(
            QStringLiteral("Linha %1: a descrição passa de %2 caracteres.").arg(numeroLinha).arg(kLarguraDescricao)));
    if (!platform::fitsWin1252(descricao))
        throw ErroPlano(erro(
            QStringLiteral("Linha %1: a descrição tem caracteres que o arquivo XML não comporta.").arg(numeroLinha)));
    l.descricao = descricao;
    return l;
}

namespace {

// The lines of `bytes` from `inicio` into `r`, counting each one read.
void leLinhas(TipoPlano tipo, const QByteArray &bytes, qsizetype inicio, bool utf8, PlanoImportado &r)
{
    // The old end-of-file mark some editors still write.
    const qsizetype n = bytes.endsWith('\x1A') ? bytes.size() - 1 : bytes.size();
    while (inicio < n) {
        // A line ends at CR LF, LF or a CR alone (the old Macintosh editors' end of line).
        qsizetype fim = inicio;
        while (fim < n && bytes.at(fim) != '\n' && bytes.at(fim) != '\r')
            ++fim;
        const QByteArray linha = bytes.mid(inicio, fim - inicio);
        inicio = fim + 1;
        if (fim + 1 < n && bytes.at(fim) == '\r' && bytes.at(fim + 1) == '\n')
            ++inicio;
        ++r.linhasLidas;
        for (const char c : linha)
            if (ehControle(c))
                throw ErroPlano(erro(QStringLiteral("A linha %1 não é texto (tem caracteres de controle); "
                                                    "o arquivo não é um plano em texto separado por \";\".")
                                         .arg(r.linhasLidas)));
        QString texto;
        if (utf8) {
            QStringDecoder decodifica(QStringDecoder::Utf8);
            texto = decodifica(linha);
            if (decodifica.hasError())
                throw ErroPlano(erro(QStringLiteral("A linha %1 não é texto UTF-8, como a marca do início do "
                                                    "arquivo declara.")
                                         .arg(r.linhasLidas)));
        } else {
            texto = platform::fromWin1252(linha);
        }
        if (auto l = leLinha(tipo, texto, r.linhasLidas))
            r.linhas << *l;
    }
}

} // namespace

PlanoImportado leTexto(TipoPlano tipo, const QByteArray &bytes)
{
    PlanoImportado r;
    // A plan saved as UTF-8 by an editor that marks it so: the mark is no part of the
    // first line, and the text is UTF-8, not Windows-1252.
    const QByteArray kMarcaUtf8("\xEF\xBB\xBF");
    const bool utf8 = bytes.startsWith(kMarcaUtf8);
    try {
        leLinhas(tipo, bytes, utf8 ? kMarcaUtf8.size() : 0, utf8, r);
    } catch (ErroPlano &e) {
        // The rows before the refused line stay for the user to see.
        e.lidas = r.linhas;
        throw;
    }
    return r;
}

PlanoImportado leArquivo(TipoPlano tipo, const QString &caminho)
{
    const QString nome = caminho.trimmed();
    // Only a name that is not there (or a folder) is missing; a file there that cannot be
    // read (no right to it, a FIFO, a device) is refused below with its cause.
    struct stat st
    { };
    if (nome.isEmpty()
        || (::stat(QFile::encodeName(nome).constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR))
        || S_ISDIR(st.st_mode))
        throw ErroPlano(QStringLiteral("Arquivo inexistente."));
    QByteArray bytes;
    try {
        bytes = data::leArquivoLimitado(nome, QStringLiteral("o plano"), QStringLiteral("um plano"));
    } catch (const platform::FileError &e) {
        throw ErroPlano(erro(e.message()));
    }
    return leTexto(tipo, bytes);
}

platform::cds::DataPacket pacote(const QList<LinhaPlano> &linhas)
{
    using platform::cds::FieldDef;
    using platform::cds::FieldType;
    platform::cds::DataPacket p;
    auto campo = [&p](const char *nome, FieldType t, int largura) {
        FieldDef f;
        f.name = QString::fromLatin1(nome);
        f.type = t;
        f.width = largura;
        p.fields << f;
    };
    campo("TIPO", FieldType::String, 1);
    campo("CODIGO_INSTITU", FieldType::Int32, 0);
    campo("CODIGO_PLANILHA", FieldType::Int32, 0);
    campo("CODIGO", FieldType::String, kLarguraCodigo);
    campo("DESCRICAO", FieldType::String, kLarguraDescricao);
    for (const LinhaPlano &l : linhas)
        p.rows << QVector<QVariant>{l.tipo, l.codigoInstitu, l.codigoPlanilha, l.codigo, l.descricao};
    return p;
}

void grava(const QList<LinhaPlano> &linhas, const QString &caminho)
{
    // Every row must fit the widths the document declares, else the readers would get a
    // list other than the one the grid shows.
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const LinhaPlano &l = linhas.at(i);
        if (l.tipo.size() != 1 || l.codigo.isEmpty() || l.codigo.size() > kLarguraCodigo
            || l.descricao.size() > kLarguraDescricao || !platform::fitsWin1252(l.descricao))
            throw ErroPlano(QStringLiteral("O arquivo XML não foi gerado: a linha %1 da grade (código \"%2\") "
                                           "não cabe no documento.")
                                .arg(i + 1)
                                .arg(l.codigo));
    }
    try {
        // DataPacket::writeFile composes the whole document first and then saves it through a
        // temporary file renamed over the target.
        pacote(linhas).writeFile(caminho);
    } catch (const platform::cds::PacketError &e) {
        throw ErroPlano(QStringLiteral("O arquivo XML não foi gerado: %1").arg(e.message()));
    }
}

QString nomeProposto(TipoPlano tipo)
{
    return tipo == TipoPlano::Receita ? QStringLiteral("MERAX_RECEITA_2022.xml")
                                      : QStringLiteral("MERAX_DESPESA_2022.xml");
}

} // namespace conversorplano
