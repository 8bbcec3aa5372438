#pragma once
// The module's own working objects in the suite's databases (db/README.md lists them):
// the suite's scripts make none of them, so the module looks for them where a job needs
// them and makes each one that is missing, logged in as the installation's database user:
// once per database, the first job there. An object that cannot be made is named in a
// Portuguese message.
#include <QString>

#include <vector>

class TFDConnection;

class TObjetosProprios
{
public:
    struct Objeto
    {
        // A column is one a table made by an earlier version lacks: added to it where the
        // table exists without it (a table made now has it from its own definition).
        enum class Tipo { Tabela, Coluna, Indice };
        Tipo tipo;
        // The table's or index's name; for a column, its table's.
        const char *nome;
        // What the message calls it ("a tabela temporária").
        const char *descricao;
        const char *ddl;
        // The column's name (a column only).
        const char *coluna = nullptr;
    };

    // The period table the generation runs fill from one DESPESA_NIVEL call, the entity
    // column it carries since one database may hold several entities, and its index.
    static const std::vector<Objeto> &nivelPeriodo();

    // Makes sure every object of the list exists in the connection's database, creating the
    // missing ones in order. Answers the empty text when every object exists, else the
    // message naming the first that could not be made.
    static QString garante(TFDConnection &conexao, const std::vector<Objeto> &objetos);

    // Whether the object exists in the connection's database.
    static bool existe(TFDConnection &conexao, const Objeto &objeto);
};
