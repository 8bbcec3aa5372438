/*
 * Turns the line-based text of a report layout into a Layout and back, and checks a stored layout
 * against the report that is to use it. Reading goes once from top to bottom: separa cuts a line
 * into a word and its pairs, and le lets the word decide what to fill in. Order matters, since a
 * group must be declared before it is named and a component joins the last band read. Reading and
 * writing share the same word tables. Refusals throw ErroLayout, and confere is a separate step
 * that le does not call.
 */
#include "printing/FormatoLayout.h"

#include "platform/SafeFile.h"

#include <QRegularExpression>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <limits>

namespace printing {

namespace {

// A line cut into its parts but not yet judged: unknown and repeated keys are still in pares, and
// it is valores in le that refuses them.
struct Instrucao
{
    QString palavra;
    QList<std::pair<QString, QString>> pares; // in the order written
};

// Being noreturn, it can end simNao and escolha without a return value after it. The line number
// counts from 1, as a text editor shows it.
[[noreturn]] void recusa(int linha, const QString &motivo)
{
    throw ErroLayout(
        QStringLiteral("Layout de relatório inválido (linha %1): %2. Nada foi carregado.").arg(linha).arg(motivo));
}

// Cuts a line into its first word and the pairs after it. The line campo nome="A B" x=10 negrito
// gives the word campo and the pairs nome with A B, x with 10 and negrito with sim. Whether the
// words and keys mean anything is left to the caller.
Instrucao separa(const QString &linha, int numero)
{
    Instrucao r;
    int i = 0;
    const int n = int(linha.size());
    auto pulaBrancos = [&] {
        while (i < n && linha.at(i).isSpace())
            ++i;
    };
    // Stops at a blank or an equals sign, so the result is empty when the position already stands
    // on an equals sign.
    auto lePalavra = [&] {
        const int inicio = i;
        while (i < n && !linha.at(i).isSpace() && linha.at(i) != QLatin1Char('='))
            ++i;
        return linha.mid(inicio, i - inicio);
    };
    pulaBrancos();
    r.palavra = lePalavra();
    while (true) {
        pulaBrancos();
        if (i >= n)
            break;
        const QString chave = lePalavra();
        // Blanks are not allowed around the equals sign. In "x =10" the x is taken as a bare flag,
        // and the next round finds an empty name in front of the equals sign and is refused here.
        if (chave.isEmpty())
            recusa(numero, QStringLiteral("esperado um nome antes de \"=\""));
        if (i < n && linha.at(i) == QLatin1Char('=')) {
            ++i;
            QString valor;
            if (i < n && linha.at(i) == QLatin1Char('"')) {
                ++i;
                bool fechou = false;
                while (i < n) {
                    const QChar c = linha.at(i++);
                    // A backslash takes the next character with it: n becomes a line break,
                    // anything else stands for itself, which undoes what aspas writes. A backslash
                    // that ends the line has no partner, so it is kept as text and the value is
                    // then refused for its missing closing quote.
                    if (c == QLatin1Char('\\') && i < n) {
                        const QChar e = linha.at(i++);
                        valor += e == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : e;
                    } else if (c == QLatin1Char('"')) {
                        fechou = true;
                        break;
                    } else {
                        valor += c;
                    }
                }
                if (!fechou)
                    recusa(numero, QStringLiteral("aspas sem fechamento"));
            } else {
                // An unquoted value runs to the next blank and may contain equals signs. The
                // picture data that escreve writes without quotes depends on this, since base64
                // can end in them.
                const int inicio = i;
                while (i < n && !linha.at(i).isSpace())
                    ++i;
                valor = linha.mid(inicio, i - inicio);
            }
            r.pares.append({chave, valor});
        } else {
            r.pares.append({chave, QStringLiteral("sim")}); // a bare flag
        }
    }
    return r;
}

double numero(const QString &v, int linha, const QString &chave)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || d < 0 || d > 10000)
        recusa(linha, QStringLiteral("valor \"%1\" de %2 não é uma medida válida").arg(v, chave));
    return d;
}

bool simNao(const QString &v, int linha, const QString &chave)
{
    if (v == QLatin1String("sim"))
        return true;
    if (v == QLatin1String("nao"))
        return false;
    recusa(linha, QStringLiteral("%1 aceita sim ou nao, não \"%2\"").arg(chave, v));
}

// Looks a word up in one of the tables below and refuses what is not there. Letter case counts:
// valor is a format, Valor is not. A missing key arrives here as an empty string and is refused
// too, which is how a required key is enforced.
template <typename E>
E escolha(const QString &v, const QList<std::pair<const char *, E>> &opcoes, int linha, const QString &chave)
{
    for (const auto &[nome, valor] : opcoes)
        if (v == QLatin1String(nome))
            return valor;
    recusa(linha, QStringLiteral("valor \"%1\" desconhecido em %2").arg(v, chave));
}

// The words in these tables are part of the stored format, so renaming one makes stored layouts
// that use it unreadable. A new enum value needs an entry as well: without one escolha cannot
// produce it and nomeDe writes an empty word in its place.
const QList<std::pair<const char *, TipoBanda>> kBandas = {
    {"titulo", TipoBanda::Titulo},
    {"cabecalho", TipoBanda::Cabecalho},
    {"cabecalhoGrupo", TipoBanda::CabecalhoGrupo},
    {"detalhe", TipoBanda::Detalhe},
    {"rodapeGrupo", TipoBanda::RodapeGrupo},
    {"resumo", TipoBanda::Resumo},
    {"rodape", TipoBanda::Rodape},
};
const QList<std::pair<const char *, TipoComponente>> kComponentes = {
    {"rotulo", TipoComponente::Rotulo},   {"campo", TipoComponente::Campo}, {"memo", TipoComponente::Memo},
    {"imagem", TipoComponente::Imagem},   {"linha", TipoComponente::Linha}, {"calculo", TipoComponente::Calculo},
    {"sistema", TipoComponente::Sistema},
};
const QList<std::pair<const char *, Formato>> kFormatos
    = {{"texto", Formato::Texto}, {"valor", Formato::Valor}, {"inteiro", Formato::Inteiro}, {"data", Formato::Data}};
const QList<std::pair<const char *, Alinhamento>> kAlinhamentos
    = {{"esquerda", Alinhamento::Esquerda}, {"centro", Alinhamento::Centro}, {"direita", Alinhamento::Direita}};
const QList<std::pair<const char *, Acompanha>> kAcompanha
    = {{"nada", Acompanha::Nada}, {"desloca", Acompanha::Desloca}, {"estica", Acompanha::Estica}};
const QList<std::pair<const char *, Funcao>> kFuncoes = {{"soma", Funcao::Soma}, {"contagem", Funcao::Contagem}};
// The values a sistema component may carry in its texto; le compares them with letter case.
const QStringList kSistema
    = {QStringLiteral("pagina"), QStringLiteral("paginaDeTotal"), QStringLiteral("data"), QStringLiteral("dataHora")};

// The way back from escolha, used when writing and in messages. A value without an entry gives an
// empty string, not an error.
template <typename E> QString nomeDe(E valor, const QList<std::pair<const char *, E>> &opcoes)
{
    for (const auto &[nome, v] : opcoes)
        if (v == valor)
            return QLatin1String(nome);
    return QString();
}

// The backslash must be doubled first, or the ones added for quotes and line breaks would be
// doubled as well: a"b would end up with two backslashes before the quote, and separa would close
// the value there. Line breaks have to be escaped because le splits the text into lines before it
// looks at quotes.
QString aspas(const QString &v)
{
    QString r = v;
    r.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    r.replace(QLatin1Char('"'), QLatin1String("\\\""));
    r.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return QLatin1Char('"') + r + QLatin1Char('"');
}

// Ten significant digits hide binary rounding, so 0.1 + 0.2 is written as 0.3, and trailing zeros
// are dropped. The decimal mark is a point, as numero expects.
QString medida(double v) { return QString::number(v, 'g', 10); }

} // namespace

// The blank after the tag is part of the test, so a longer word that merely begins with the tag
// does not match. The tag must be the very first bytes, and the version is not looked at here.
bool FormatoLayout::ehFormatoProprio(const QByteArray &texto)
{
    return texto.startsWith(QByteArray(QByteArray(kTagFormato) + ' '));
}

// Builds the Layout in a local variable, so a refusal on any line leaves the caller with nothing
// half read. The tag and then the version are tested before the other lines, which gives a text of
// another version its own message instead of a complaint about some line.
Layout FormatoLayout::le(const QByteArray &bytes)
{
    if (!ehFormatoProprio(bytes))
        throw ErroLayout(QStringLiteral("O layout armazenado não está no formato de relatórios do MERAX "
                                        "(a primeira linha deve ser \"%1 %2\"). Nada foi carregado.")
                             .arg(QLatin1String(kTagFormato))
                             .arg(kVersaoFormato));
    // Only the line feed separates lines. The carriage return of a Windows text stays at the end
    // of each piece and is removed by trimmed().
    const QStringList linhas = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    const QString primeira = linhas.first().trimmed();
    // Skips the tag and the one blank after it. With no version behind the tag, mid() starts past
    // the end and gives an empty string, which is refused like any other version. The comparison
    // is by text, so a leading zero also counts as a different version.
    const QString versao = primeira.mid(int(qstrlen(kTagFormato)) + 1).trimmed();
    if (versao != QString::number(kVersaoFormato))
        throw ErroLayout(QStringLiteral("O layout armazenado é da versão \"%1\" do formato, que este programa não "
                                        "lê (versão %2). Nada foi carregado.")
                             .arg(versao)
                             .arg(kVersaoFormato));

    Layout l;
    bool temRelatorio = false;
    // Component names in upper case, for the whole layout and not for one band: Total in one band
    // and TOTAL in another collide. confere relies on this when it asks for a component by name
    // alone.
    QSet<QString> nomes;
    for (int n = 1; n < linhas.size(); ++n) {
        const QString linha = linhas.at(n).trimmed();
        const int numeroLinha = n + 1;
        // A # starts a comment only as the first character of the trimmed line; further on it is
        // data, as in fundo=#FF0000.
        if (linha.isEmpty() || linha.startsWith(QLatin1Char('#')))
            continue;
        const Instrucao ins = separa(linha, numeroLinha);
        // Moves the pairs into a hash and refuses keys outside the given list and repeated ones,
        // so a misspelt key is reported and not silently lost. A key that was not written reads as
        // an empty string from the hash; where the default of the struct must survive, the code
        // below asks contains() first.
        auto valores = [&](const QStringList &aceitas) {
            QHash<QString, QString> h;
            for (const auto &[k, v] : ins.pares) {
                if (!aceitas.contains(k))
                    recusa(numeroLinha, QStringLiteral("\"%1\" não se aplica a %2").arg(k, ins.palavra));
                if (h.contains(k))
                    recusa(numeroLinha, QStringLiteral("\"%1\" repetido").arg(k));
                h.insert(k, v);
            }
            return h;
        };

        // Required once, but not in a fixed place: temRelatorio is tested only after the last
        // line.
        if (ins.palavra == QLatin1String("relatorio")) {
            if (temRelatorio)
                recusa(numeroLinha, QStringLiteral("relatorio repetido"));
            temRelatorio = true;
            const auto h = valores({QStringLiteral("nome"), QStringLiteral("titulo"), QStringLiteral("orientacao"),
                                    QStringLiteral("margem"), QStringLiteral("zoom"), QStringLiteral("dispositivo"),
                                    QStringLiteral("papel")});
            l.nome = h.value(QStringLiteral("nome"));
            l.titulo = h.value(QStringLiteral("titulo"));
            if (h.contains(QStringLiteral("orientacao")))
                l.paisagem
                    = escolha<bool>(h.value(QStringLiteral("orientacao")), {{"retrato", false}, {"paisagem", true}},
                                    numeroLinha, QStringLiteral("orientacao"));
            if (h.contains(QStringLiteral("margem")))
                l.margem = numero(h.value(QStringLiteral("margem")), numeroLinha, QStringLiteral("margem"));
            if (h.contains(QStringLiteral("papel"))) {
                const QString v = h.value(QStringLiteral("papel"));
                // The pattern admits digits and points only, and numero then judges each side, so
                // 1.2.3x100 matches here and is refused there. 210x297 gives a width of 210 mm and
                // a height of 297 mm.
                static const QRegularExpression proprio(QStringLiteral("^([0-9.]+)x([0-9.]+)$"));
                const QRegularExpressionMatch m = proprio.match(v);
                if (v == QLatin1String("A4"))
                    l.tipoPapel = Papel::A4;
                else if (v == QLatin1String("carta"))
                    l.tipoPapel = Papel::Carta;
                else if (m.hasMatch()) {
                    const double w = numero(m.captured(1), numeroLinha, QStringLiteral("papel"));
                    const double a = numero(m.captured(2), numeroLinha, QStringLiteral("papel"));
                    // numero sets the upper limit of each side; this sets the lower one, so 50x50
                    // is the smallest paper accepted.
                    if (w < 50 || a < 50)
                        recusa(numeroLinha, QStringLiteral("papel \"%1\" pequeno demais").arg(v));
                    l.tipoPapel = Papel::Proprio;
                    l.papelProprio = QSizeF(w, a);
                } else
                    recusa(numeroLinha,
                           QStringLiteral("papel \"%1\" desconhecido (A4, carta ou LARGURAxALTURA em mm)").arg(v));
            }
            if (h.contains(QStringLiteral("dispositivo"))) {
                // Kept as text and compared with letter case. As neither accepted word contains a
                // blank, escreve can write it without quotes.
                l.dispositivo = h.value(QStringLiteral("dispositivo"));
                if (l.dispositivo != QLatin1String("Tela") && l.dispositivo != QLatin1String("Impressora"))
                    recusa(numeroLinha, QStringLiteral("dispositivo \"%1\" desconhecido").arg(l.dispositivo));
            }
            if (h.contains(QStringLiteral("zoom"))) {
                bool ok = false;
                // Whole numbers from 10 to 1000 only; toInt fails on 100.5 and on 100%, and both
                // are refused.
                l.zoom = h.value(QStringLiteral("zoom")).toInt(&ok);
                if (!ok || l.zoom < 10 || l.zoom > 1000)
                    recusa(numeroLinha, QStringLiteral("zoom \"%1\" inválido").arg(h.value(QStringLiteral("zoom"))));
            }
        } else if (ins.palavra == QLatin1String("grupo")) {
            const auto h = valores({QStringLiteral("nome"), QStringLiteral("quebra")});
            const QString nome = h.value(QStringLiteral("nome"));
            // A negative index means that no group of that name has been declared so far. The name
            // is required, while quebra may be missing and is then empty.
            if (nome.isEmpty() || l.indiceGrupo(nome) >= 0)
                recusa(numeroLinha, QStringLiteral("grupo sem nome ou repetido"));
            l.grupos.append(Grupo{nome, h.value(QStringLiteral("quebra"))});
        } else if (ins.palavra == QLatin1String("banda")) {
            const auto h = valores(
                {QStringLiteral("tipo"), QStringLiteral("grupo"), QStringLiteral("altura"), QStringLiteral("visivel")});
            Banda b;
            // tipo has no default: when it is missing, the empty string matches no entry of
            // kBandas and the line is refused.
            b.tipo = escolha(h.value(QStringLiteral("tipo")), kBandas, numeroLinha, QStringLiteral("tipo"));
            if (h.contains(QStringLiteral("altura")))
                b.altura = numero(h.value(QStringLiteral("altura")), numeroLinha, QStringLiteral("altura"));
            if (h.contains(QStringLiteral("visivel")))
                b.visivel = simNao(h.value(QStringLiteral("visivel")), numeroLinha, QStringLiteral("visivel"));
            // Group bands must name a group and the others must not. Since the group is looked up
            // among those read so far, its grupo line has to come before the band.
            const bool deGrupo = b.tipo == TipoBanda::CabecalhoGrupo || b.tipo == TipoBanda::RodapeGrupo;
            b.grupo = h.value(QStringLiteral("grupo"));
            if (deGrupo && l.indiceGrupo(b.grupo) < 0)
                recusa(numeroLinha,
                       QStringLiteral("a banda de grupo nomeia o grupo \"%1\", que não foi declarado").arg(b.grupo));
            if (!deGrupo && !b.grupo.isEmpty())
                recusa(numeroLinha, QStringLiteral("só bandas de grupo nomeiam um grupo"));
            // What must be unique is the pair of type and group, so there can be one
            // cabecalhoGrupo for each group but only one detalhe.
            if (l.banda(b.tipo, b.grupo))
                recusa(numeroLinha, QStringLiteral("banda repetida"));
            l.bandas.append(b);
        } else {
            // Any word other than the three above is taken for a component kind, so a misspelt
            // grupo or banda is also reported from here.
            const TipoComponente tipo
                = escolha(ins.palavra, kComponentes, numeroLinha, QStringLiteral("o início da linha"));
            // Keeps bandas.last() valid at the end of this branch, where the component is
            // appended.
            if (l.bandas.isEmpty())
                recusa(numeroLinha, QStringLiteral("componente antes de qualquer banda"));
            // One list of keys serves all component kinds; what depends on the kind is tested
            // further down.
            const auto h = valores({QStringLiteral("nome"),     QStringLiteral("x"),       QStringLiteral("y"),
                                    QStringLiteral("largura"),  QStringLiteral("altura"),  QStringLiteral("texto"),
                                    QStringLiteral("pipeline"), QStringLiteral("dados"),   QStringLiteral("funcao"),
                                    QStringLiteral("reinicia"), QStringLiteral("formato"), QStringLiteral("alinha"),
                                    QStringLiteral("fonte"),    QStringLiteral("negrito"), QStringLiteral("italico"),
                                    QStringLiteral("borda"),    QStringLiteral("visivel"), QStringLiteral("imagem"),
                                    QStringLiteral("fundo"),    QStringLiteral("estica"),  QStringLiteral("acompanha"),
                                    QStringLiteral("estende")});
            Componente c;
            c.tipo = tipo;
            c.nome = h.value(QStringLiteral("nome"));
            if (c.nome.isEmpty())
                recusa(numeroLinha, QStringLiteral("componente sem nome"));
            if (nomes.contains(c.nome.toUpper()))
                recusa(numeroLinha, QStringLiteral("o nome \"%1\" já foi usado").arg(c.nome));
            nomes.insert(c.nome.toUpper());
            // A measure that is not written counts as 0, so a component without x and y sits at
            // the top left corner of its band.
            auto med = [&](const char *k) {
                const QString chave = QLatin1String(k);
                return h.contains(chave) ? numero(h.value(chave), numeroLinha, chave) : 0.0;
            };
            c.caixa = QRectF(med("x"), med("y"), med("largura"), med("altura"));
            c.estende = med("estende");
            if (c.estende < 0)
                recusa(numeroLinha, QStringLiteral("estende não pode ser negativo"));
            c.texto = h.value(QStringLiteral("texto"));
            c.pipeline = h.value(QStringLiteral("pipeline"));
            c.campo = h.value(QStringLiteral("dados"));
            if (h.contains(QStringLiteral("funcao")))
                c.funcao = escolha(h.value(QStringLiteral("funcao")), kFuncoes, numeroLinha, QStringLiteral("funcao"));
            c.reinicia = h.value(QStringLiteral("reinicia"));
            // As with bands, the group must be declared on an earlier line. An empty reinicia
            // names no group and passes.
            if (!c.reinicia.isEmpty() && l.indiceGrupo(c.reinicia) < 0)
                recusa(numeroLinha,
                       QStringLiteral("reinicia nomeia o grupo \"%1\", que não foi declarado").arg(c.reinicia));
            if (h.contains(QStringLiteral("formato")))
                c.formato
                    = escolha(h.value(QStringLiteral("formato")), kFormatos, numeroLinha, QStringLiteral("formato"));
            if (h.contains(QStringLiteral("alinha")))
                c.alinhamento
                    = escolha(h.value(QStringLiteral("alinha")), kAlinhamentos, numeroLinha, QStringLiteral("alinha"));
            if (h.contains(QStringLiteral("fonte"))) {
                c.tamanhoFonte = numero(h.value(QStringLiteral("fonte")), numeroLinha, QStringLiteral("fonte"));
                // Narrows the range of numero to 1 to 200 points; without the key the default of
                // Componente stays.
                if (c.tamanhoFonte < 1 || c.tamanhoFonte > 200)
                    recusa(numeroLinha, QStringLiteral("tamanho de fonte inválido"));
            }
            if (h.contains(QStringLiteral("acompanha")))
                c.acompanha = escolha(h.value(QStringLiteral("acompanha")), kAcompanha, numeroLinha,
                                      QStringLiteral("acompanha"));
            if (h.contains(QStringLiteral("estica"))) {
                c.estica = simNao(h.value(QStringLiteral("estica")), numeroLinha, QStringLiteral("estica"));
                // Only the value sim is limited to these three kinds; estica=nao is accepted on
                // any component.
                if (c.estica && tipo != TipoComponente::Rotulo && tipo != TipoComponente::Campo
                    && tipo != TipoComponente::Memo)
                    recusa(numeroLinha, QStringLiteral("só rótulos, campos e memos esticam"));
            }
            // These may be written bare, as separa turns a lone negrito into sim. A flag that is
            // not written keeps the default of Componente, which is why it is skipped and not read
            // as nao.
            for (const char *k : {"negrito", "italico", "borda", "visivel"}) {
                const QString chave = QLatin1String(k);
                if (!h.contains(chave))
                    continue;
                const bool v = simNao(h.value(chave), numeroLinha, chave);
                if (chave == QLatin1String("negrito"))
                    c.negrito = v;
                else if (chave == QLatin1String("italico"))
                    c.italico = v;
                else if (chave == QLatin1String("borda"))
                    c.borda = v;
                else
                    c.visivel = v;
            }
            if (h.contains(QStringLiteral("fundo"))) {
                // Exactly six hexadecimal digits after the #, in either case; short forms such as
                // #FFF and colour names are refused.
                static const QRegularExpression cor(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
                c.fundo = h.value(QStringLiteral("fundo"));
                if (!cor.match(c.fundo).hasMatch())
                    recusa(numeroLinha, QStringLiteral("fundo \"%1\" não é uma cor #RRGGBB").arg(c.fundo));
            }
            if (h.contains(QStringLiteral("imagem"))) {
                // With the abort option a stray character makes the result false. By default Qt
                // skips such characters, and a damaged picture would be taken as good.
                const auto r = QByteArray::fromBase64Encoding(h.value(QStringLiteral("imagem")).toLatin1(),
                                                              QByteArray::AbortOnBase64DecodingErrors);
                if (!r)
                    recusa(numeroLinha, QStringLiteral("imagem com base64 inválido"));
                c.imagem = *r;
            }
            // A campo or calculo has to say which field it reads; the one exception is a calculo
            // with funcao=contagem, which may go without.
            if ((tipo == TipoComponente::Campo || tipo == TipoComponente::Calculo) && c.campo.isEmpty()
                && !(tipo == TipoComponente::Calculo && c.funcao == Funcao::Contagem))
                recusa(numeroLinha, QStringLiteral("%1 sem dados").arg(ins.palavra));
            if (tipo == TipoComponente::Sistema && !kSistema.contains(c.texto))
                recusa(numeroLinha, QStringLiteral("variável de sistema \"%1\" desconhecida").arg(c.texto));
            l.bandas.last().componentes.append(c);
        }
    }
    // A text with nothing but its first line, or with comments only, ends here. There is no line
    // to point at, so recusa is not used.
    if (!temRelatorio)
        throw ErroLayout(
            QStringLiteral("Layout de relatório inválido: falta a linha \"relatorio\". Nada foi carregado."));
    for (const Banda &b : l.bandas)
        for (const Componente &c : b.componentes)
            if (!c.reinicia.isEmpty() && l.indiceGrupo(c.reinicia) < 0)
                recusa(0, QStringLiteral("grupo \"%1\" inexistente").arg(c.reinicia));
    return l;
}

// Turns a failure to read the file into ErroLayout, so a caller has one exception type to handle
// for both a file that cannot be read and a text that is refused. The size limit passed is the
// largest qint64, so in practice length is not restricted.
Layout FormatoLayout::leArquivo(const QString &caminho)
{
    QByteArray bytes;
    try {
        // A regular file only, never waited on (a FIFO would hold the module).
        bytes = platform::readBounded(caminho, std::numeric_limits<qint64>::max(), {});
    } catch (const platform::FileError &e) {
        throw ErroLayout(QStringLiteral("Não foi possível ler o layout \"%1\": %2").arg(caminho, e.cause()));
    }
    return le(bytes);
}

namespace {

// Decides which components confere cares about. A memo or an imagem counts only when it names a
// field, since it may also carry fixed content; labels, lines and system texts do not count.
bool leDados(const Componente &c)
{
    switch (c.tipo) {
    case TipoComponente::Campo:
    case TipoComponente::Calculo: return true;
    case TipoComponente::Memo:
    case TipoComponente::Imagem: return !c.campo.isEmpty();
    default: return false;
    }
}

// Gives "detalhe" for a plain band and "cabecalhoGrupo" do grupo "Cliente" for a group band, using
// the words of the stored text so that the user can find the line.
QString descreveBanda(const Banda &b)
{
    return b.grupo.isEmpty() ? QStringLiteral("\"%1\"").arg(nomeDe(b.tipo, kBandas))
                             : QStringLiteral("\"%1\" do grupo \"%2\"").arg(nomeDe(b.tipo, kBandas), b.grupo);
}

// For a layout that reads well but does not fit the report, where no single line is to blame.
[[noreturn]] void incompativel(const QString &motivo)
{
    throw ErroLayout(
        QStringLiteral("O layout não é deste relatório ou está incompleto: %1. Nada foi carregado.").arg(motivo));
}

} // namespace

// Returns normally when the stored layout fits and throws at the first mismatch. The first pass
// asks that what the report needs is in the stored layout; the second asks that fields read by
// components added to the stored layout are known to the report. Field names are compared in upper
// case on both sides.
void FormatoLayout::confere(const Layout &lido, const Layout &doRelatorio, const QStringList &campos)
{
    // Filled from three sources: the given fields, the break fields of the report's groups and,
    // during the first pass, the fields its own components read. The second pass needs it
    // complete, so the two loops cannot be swapped.
    QSet<QString> conhecidos;
    for (const QString &c : campos)
        conhecidos.insert(c.toUpper());
    for (const Grupo &g : doRelatorio.grupos)
        if (!g.quebra.isEmpty())
            conhecidos.insert(g.quebra.toUpper());
    // In the report's order, so the first thing missing is the one named. A group the
    // stored layout does not declare at all is one added to the report after the layout
    // was stored: the report prints without it, so its bands are not asked for.
    for (const Banda &b : doRelatorio.bandas) {
        if (!b.grupo.isEmpty() && lido.indiceGrupo(b.grupo) < 0)
            continue;
        // The band is required even if none of its components reads data.
        if (!lido.banda(b.tipo, b.grupo))
            incompativel(QStringLiteral("falta a banda %1").arg(descreveBanda(b)));
        for (const Componente &c : b.componentes) {
            // Fixed labels and lines are not required, so a stored layout may have dropped or
            // replaced them.
            if (!leDados(c))
                continue;
            // A field read through a named pipeline is not added; the second pass skips components
            // with a pipeline in turn.
            if (c.pipeline.isEmpty())
                conhecidos.insert(c.campo.toUpper());
            const Componente *outro = lido.componente(c.nome);
            if (!outro)
                incompativel(c.campo.isEmpty() ? QStringLiteral("falta o componente \"%1\"").arg(c.nome)
                                               : QStringLiteral("falta o componente \"%1\" (%2 \"%3\")")
                                                     .arg(c.nome, nomeDe(c.tipo, kComponentes), c.campo));
            // Kind and pipeline must agree, pipeline without regard to letter case. Position,
            // size, font and format are not compared, so a stored layout may change them freely.
            if (outro->tipo != c.tipo || outro->pipeline.compare(c.pipeline, Qt::CaseInsensitive) != 0)
                incompativel(QStringLiteral("o componente \"%1\" não é o deste relatório").arg(c.nome));
        }
    }
    for (const Banda &b : lido.bandas)
        for (const Componente &c : b.componentes) {
            // Only components that the report itself does not have, by name, and that read a field
            // without a pipeline are left to test.
            if (!leDados(c) || !c.pipeline.isEmpty() || doRelatorio.componente(c.nome))
                continue;
            if (!conhecidos.contains(c.campo.toUpper()))
                incompativel(QStringLiteral("o componente \"%1\" lê o campo \"%2\", que este relatório não tem")
                                 .arg(c.nome, c.campo));
        }
}

// Writes in the order le needs: report, groups, bands, and each component below its own band.
// Optional keys are left out when the field holds a usual value, and le then leaves that field at
// the default of its struct. The values tested here and those defaults must therefore stay equal,
// or a layout would change on its way through the text.
QByteArray FormatoLayout::escreve(const Layout &l)
{
    QStringList s;
    s << QStringLiteral("%1 %2").arg(QLatin1String(kTagFormato)).arg(kVersaoFormato);
    s << QStringLiteral("relatorio nome=%1 titulo=%2 orientacao=%3 margem=%4 zoom=%5")
             .arg(aspas(l.nome), aspas(l.titulo), l.paisagem ? QStringLiteral("paisagem") : QStringLiteral("retrato"),
                  medida(l.margem))
             .arg(l.zoom);
    if (!l.dispositivo.isEmpty())
        s.last() += QStringLiteral(" dispositivo=") + l.dispositivo;
    // A4 is expressed by the absence of the papel key.
    if (l.tipoPapel == Papel::Carta)
        s.last() += QStringLiteral(" papel=carta");
    else if (l.tipoPapel == Papel::Proprio)
        s.last() += QStringLiteral(" papel=%1x%2").arg(medida(l.papelProprio.width()), medida(l.papelProprio.height()));
    for (const Grupo &g : l.grupos)
        s << QStringLiteral("grupo nome=%1 quebra=%2").arg(aspas(g.nome), aspas(g.quebra));
    for (const Banda &b : l.bandas) {
        QString linha = QStringLiteral("banda tipo=%1").arg(nomeDe(b.tipo, kBandas));
        if (!b.grupo.isEmpty())
            linha += QStringLiteral(" grupo=") + aspas(b.grupo);
        linha += QStringLiteral(" altura=") + medida(b.altura);
        if (!b.visivel)
            linha += QStringLiteral(" visivel=nao");
        s << linha;
        for (const Componente &c : b.componentes) {
            // A numeric field can come out as campo nome="Total" x=10 y=0 largura=30 altura=5
            // dados="VALOR" formato=valor alinha=direita fonte=8. All six texts go into one arg()
            // call, which replaces in a single pass, so a %1 inside a name is not mistaken for a
            // placeholder.
            QString t = QStringLiteral("%1 nome=%2 x=%3 y=%4 largura=%5 altura=%6")
                            .arg(nomeDe(c.tipo, kComponentes), aspas(c.nome), medida(c.caixa.x()), medida(c.caixa.y()),
                                 medida(c.caixa.width()), medida(c.caixa.height()));
            if (!c.texto.isEmpty())
                t += QStringLiteral(" texto=") + aspas(c.texto);
            if (!c.pipeline.isEmpty())
                t += QStringLiteral(" pipeline=") + aspas(c.pipeline);
            if (!c.campo.isEmpty())
                t += QStringLiteral(" dados=") + aspas(c.campo);
            // Written for each calculo, whichever function it has, and for no other kind.
            if (c.tipo == TipoComponente::Calculo)
                t += QStringLiteral(" funcao=") + nomeDe(c.funcao, kFuncoes);
            if (!c.reinicia.isEmpty())
                t += QStringLiteral(" reinicia=") + aspas(c.reinicia);
            if (c.formato != Formato::Texto)
                t += QStringLiteral(" formato=") + nomeDe(c.formato, kFormatos);
            if (c.alinhamento != Alinhamento::Esquerda)
                t += QStringLiteral(" alinha=") + nomeDe(c.alinhamento, kAlinhamentos);
            t += QStringLiteral(" fonte=") + medida(c.tamanhoFonte);
            // Bare flags, which separa reads back as sim.
            if (c.negrito)
                t += QStringLiteral(" negrito");
            if (c.italico)
                t += QStringLiteral(" italico");
            if (c.borda)
                t += QStringLiteral(" borda");
            if (!c.fundo.isEmpty())
                t += QStringLiteral(" fundo=") + c.fundo;
            if (!c.visivel)
                t += QStringLiteral(" visivel=nao");
            if (c.estica)
                t += QStringLiteral(" estica");
            if (c.acompanha != Acompanha::Nada)
                t += QStringLiteral(" acompanha=") + nomeDe(c.acompanha, kAcompanha);
            if (c.estende > 0)
                t += QStringLiteral(" estende=") + medida(c.estende);
            // Base64 contains neither blanks nor quotes, so it needs no aspas.
            if (!c.imagem.isEmpty())
                t += QStringLiteral(" imagem=") + QString::fromLatin1(c.imagem.toBase64());
            s << t;
        }
    }
    // The final line feed gives le one empty last line, which it skips.
    return s.join(QLatin1Char('\n')).toUtf8() + '\n';
}

// Tries the environment variable, then a folder relative to the program, then the two paths fixed
// at build time. The variable is taken as it is, even if the folder does not exist; layoutPadrao
// then names that folder in its message.
QString pastaLayouts()
{
    const QString env = qEnvironmentVariable("MERAX_LAYOUTS");
    if (!env.isEmpty())
        return env;
    // Starts from the folder of the executable and not from the current one: a program in
    // /opt/x/bin looks below /opt/x/share. This lets an installed tree be moved as a whole.
    const QString aoLado
        = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../share/merax/layouts"));
    if (QFileInfo(aoLado).isDir())
        return QDir::cleanPath(aoLado);
    // The source folder wins when both exist. It is also the answer when neither does, so the
    // result is a path that may still be absent.
    if (!QFileInfo(QStringLiteral(MERAX_LAYOUTS_FONTE)).isDir()
        && QFileInfo(QStringLiteral(MERAX_LAYOUTS_INSTALADOS)).isDir())
        return QStringLiteral(MERAX_LAYOUTS_INSTALADOS);
    return QStringLiteral(MERAX_LAYOUTS_FONTE);
}

// Tests for the file first so that the message can name the folder searched. The file is read
// again on each call, so an edited layout takes effect the next time it is asked for.
Layout layoutPadrao(const QString &arquivo)
{
    const QString caminho = QDir(pastaLayouts()).filePath(arquivo);
    if (!QFileInfo::exists(caminho))
        throw ErroLayout(QStringLiteral("O layout \"%1\" não foi encontrado na pasta de layouts (%2).")
                             .arg(arquivo, pastaLayouts()));
    return FormatoLayout::leArquivo(caminho);
}

} // namespace printing
