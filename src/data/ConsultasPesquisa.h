#pragma once
// The statements of the look-up dialogs and of the print-log viewer: what each lists and
// how a search narrows it. Values typed by the user and codes read from the database go
// in bound; the entity filter and a calling screen's extra condition are the program's
// own text.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace platform::db {
class Connection;
}

namespace data {

// A statement and the values it binds.
struct ConsultaPesquisa
{
    QString sql;
    QVariantMap parametros;
};

// The entity filter of the context for a connector ("WHERE" or "AND"), empty for none.
using FiltroEmpresa = std::function<QString(const QString &conector)>;

// STN sources (FONTE_STN): every source of the entity, narrowed by the calling screen's
// extra condition when there is one, ordered by source.
QString sqlFontesStn(const FiltroEmpresa &filtroEmpresa, const QString &complementar);
// The search: sources whose code begins with `codigo` (blanks of the mask match any
// character; a code of the mask's dots alone is no code), whose name holds `nome` (any
// case; a name holding "EXTRA" also finds the extra-budget sources .86), and the extra
// condition.
ConsultaPesquisa consultaFontesStn(const QString &codigo, const QString &nome, const QString &complementar,
                                   const FiltroEmpresa &filtroEmpresa);

// Entity groups (TABEMPGRUPO): the dialog's first text; every group; or only the groups
// given (codes that are not whole numbers are left out; none given lists every group).
QString sqlGruposEntidade();
QString sqlTodosGruposEntidade();
ConsultaPesquisa consultaGruposEntidade(const QStringList &grupos);

// Entities (TABEMPRESA) by name.
QString sqlEmpresas();

// Application codes (VINCODIGO) with their group's name, by group and code.
QString sqlVinculos();

// The suite's print log of this module (LOGIMPRESSAO, newest first), of one origin when
// given, narrowed by description and user (parts of them), and by a day or, with `ate`,
// a period.
ConsultaPesquisa consultaLogImpressao(const QString &origem, const QString &descricao = {}, const QString &usuario = {},
                                      const std::optional<QDate> &de = {}, const std::optional<QDate> &ate = {});

// CADCLI.MEXER of the first entity row under the entity filter; 0 without one.
int exercicioDaEntidade(platform::db::Connection &conexao, const FiltroEmpresa &filtroEmpresa);
// The general value of a parameter of CONFIG_ZOLV under the entity filter, trimmed; empty
// without one.
QString parametroGeral(platform::db::Connection &conexao, const QString &modulo, const QString &parametro,
                       const FiltroEmpresa &filtroEmpresa);

} // namespace data
