/* Helpers of the scripts that follow (88 to 90): each adds a table or a column only where
   it is missing, so a script of other work that made the same table or column first meets
   no clash, in either order, and a script applied again to a database that already has
   its objects changes nothing. 90_garante_fim.sql drops them again before the keys and
   grants, so no database keeps them.
   MERAX_GARANTE_COLUNA: the column, and its table (with that column alone) when the table
   is missing too. MERAX_GARANTE_TABELA: a table keyed PK_<table> with the entity column DB
   and the columns given. The names come from these scripts only. */
SET TERM ^ ;

CREATE OR ALTER PROCEDURE MERAX_GARANTE_COLUNA (TABELA VARCHAR(31), COLUNA VARCHAR(31), TIPO VARCHAR(60))
AS
BEGIN
    IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :TABELA)) THEN
        EXECUTE STATEMENT 'CREATE TABLE ' || TABELA || ' (' || COLUNA || ' ' || TIPO || ')';
    ELSE IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                          WHERE RDB$RELATION_NAME = :TABELA AND RDB$FIELD_NAME = :COLUNA)) THEN
        EXECUTE STATEMENT 'ALTER TABLE ' || TABELA || ' ADD ' || COLUNA || ' ' || TIPO;
END^

CREATE OR ALTER PROCEDURE MERAX_GARANTE_TABELA (TABELA VARCHAR(31), COLUNAS VARCHAR(4000))
AS
BEGIN
    IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :TABELA)) THEN
        EXECUTE STATEMENT 'CREATE TABLE ' || TABELA || ' (PK_' || TABELA || ' INTEGER NOT NULL, DB INTEGER, '
                          || COLUNAS || ', CONSTRAINT PK_' || TABELA || ' PRIMARY KEY (PK_' || TABELA || '))';
END^

SET TERM ; ^
COMMIT;
