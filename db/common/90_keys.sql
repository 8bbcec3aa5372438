/* Permanent keys. Every table with an INTEGER key column PK_<table> gets the
   generator GEN_PK_<table> and the before-insert trigger <table>_BI: a row that
   arrives with a NULL or negative (temporary, client-side) key gets the next
   value. A table that already holds rows starts its generator after them.
   Runs after every table script, so tables added by later files get theirs too. */
SET TERM ^ ;

EXECUTE BLOCK
AS
    DECLARE tabela VARCHAR(31);
    DECLARE chave VARCHAR(31);
    DECLARE gerador VARCHAR(31);
    DECLARE gatilho VARCHAR(31);
    DECLARE maior BIGINT;
BEGIN
    FOR SELECT TRIM(r.RDB$RELATION_NAME)
          FROM RDB$RELATIONS r
          JOIN RDB$RELATION_FIELDS rf ON rf.RDB$RELATION_NAME = r.RDB$RELATION_NAME
          JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE
         WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0
           AND r.RDB$VIEW_BLR IS NULL
           AND TRIM(rf.RDB$FIELD_NAME) = 'PK_' || TRIM(r.RDB$RELATION_NAME)
           AND f.RDB$FIELD_TYPE IN (7, 8, 16)        /* SMALLINT, INTEGER, BIGINT */
           AND COALESCE(f.RDB$FIELD_SCALE, 0) = 0
          INTO :tabela
    DO
    BEGIN
        chave = 'PK_' || tabela;
        gerador = LEFT('GEN_' || chave, 31);
        gatilho = LEFT(tabela || '_BI', 31);
        IF (NOT EXISTS (SELECT 1 FROM RDB$GENERATORS
                         WHERE RDB$GENERATOR_NAME = :gerador)) THEN
            EXECUTE STATEMENT 'CREATE SEQUENCE ' || gerador;
        EXECUTE STATEMENT 'SELECT MAX(' || chave || ') FROM ' || tabela INTO :maior;
        IF (maior > 0) THEN
            EXECUTE STATEMENT 'ALTER SEQUENCE ' || gerador || ' RESTART WITH ' || maior;
        IF (NOT EXISTS (SELECT 1 FROM RDB$TRIGGERS
                         WHERE RDB$TRIGGER_NAME = :gatilho)) THEN
            EXECUTE STATEMENT
                'CREATE TRIGGER ' || gatilho || ' FOR ' || tabela ||
                ' ACTIVE BEFORE INSERT POSITION 0 AS BEGIN' ||
                ' IF (NEW.' || chave || ' IS NULL OR NEW.' || chave || ' < 0) THEN' ||
                ' NEW.' || chave || ' = NEXT VALUE FOR ' || gerador || ';' ||
                ' END';
    END
END^

SET TERM ; ^
