#pragma once
// The layout's text format. First line "MERAX-LAYOUT 1" (tag and version); then one
// statement per line, "word key=value ...", values bare or in double quotes
// (\" and \\ inside), blank lines and lines starting with '#' ignored:
//
//   relatorio nome=RelRec titulo="RECEITA" orientacao=paisagem margem=10 zoom=100
//   grupo nome=grpGrupo quebra=GRUPO
//   banda tipo=cabecalhoGrupo grupo=grpGrupo altura=5
//   campo nome=dbGrupo dados=GRUPO x=0 y=0 largura=20 altura=4 negrito
//   calculo nome=somaValor1 dados=VALOR1 funcao=soma reinicia=grpGrupo formato=valor ...
//
// The paper is A4 unless `papel=carta` or `papel=284x216` (mm, as the page lies) says
// otherwise. A component marked `estica` (memos always) wraps its text over the lines it
// needs and grows its band; `acompanha=desloca` moves a component down by the growth of
// the stretching texts above it (a stretching text that moves too pushes what is under it
// by both), `acompanha=estica` makes it taller by the band's growth. A one-line text too wide for its box prints
// smaller, never cut. A band's components marked `estende=21.3` (a line of totals) stay on
// one line while each fits; else every second of them drops a line and each may run that
// far past its box, away from its alignment, before it shrinks. Components belong to the band above them. Reading is
// all or nothing: any line it does not understand refuses the whole value with a Portuguese message naming the line.
#include "printing/Layout.h"

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace printing {

inline constexpr const char *kTagFormato = "MERAX-LAYOUT";
inline constexpr int kVersaoFormato = 1;

class ErroLayout : public std::runtime_error
{
public:
    explicit ErroLayout(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString())
        , m_mensagem(mensagem)
    { }
    const QString &mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

class FormatoLayout
{
public:
    // Throws ErroLayout; never returns a half-read layout.
    static Layout le(const QByteArray &texto);
    static Layout leArquivo(const QString &caminho);
    static QByteArray escreve(const Layout &layout);
    // Whether the bytes start with this format's tag (any version).
    static bool ehFormatoProprio(const QByteArray &texto);
    // A stored variant of a report's layout must fit that report before it is used: every
    // band of the report's layout (kind and group; the bands of a group the stored layout
    // does not declare are left out, as a layout stored before the group was added) and
    // every component of those bands that reads data (fields, calculations, pictures, memos
    // over a field) must be there, of the same kind and pipeline; a data component the
    // report does not have may read only a field the report knows (its layout's fields or
    // `campos`, the main dataset's). A layout that passes the header check yet was cut
    // short, or is another report's, is refused here with ErroLayout naming what is missing.
    static void confere(const Layout &lido, const Layout &doRelatorio, const QStringList &campos = {});
};

// The folder of the built-in layouts: MERAX_LAYOUTS when set, else the installed folder
// next to the program, else the source tree's.
QString pastaLayouts();
// A built-in layout by file name ("RelRec.layout"); throws ErroLayout when missing.
Layout layoutPadrao(const QString &arquivo);

} // namespace printing
