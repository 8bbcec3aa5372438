/* Parts of the expense economic category, by which the relation screen finds the
   categories that education expense uses (DESDIS / DESPES carry the same five parts).
   Added only where missing: another script may already carry some of them. */
SET TERM ^ ;

EXECUTE BLOCK
AS
    DECLARE coluna VARCHAR(31);
    DECLARE tipo VARCHAR(20);
BEGIN
    FOR SELECT c, t FROM (
              SELECT 'CATEGORIA' AS c, 'VARCHAR(1)' AS t FROM RDB$DATABASE
              UNION ALL SELECT 'GRUPO', 'VARCHAR(1)' FROM RDB$DATABASE
              UNION ALL SELECT 'MODALIDADE', 'VARCHAR(2)' FROM RDB$DATABASE
              UNION ALL SELECT 'ELEMENTO', 'VARCHAR(2)' FROM RDB$DATABASE
              UNION ALL SELECT 'DESDOBRO', 'VARCHAR(2)' FROM RDB$DATABASE)
          INTO :coluna, :tipo
    DO
        IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                         WHERE RDB$RELATION_NAME = 'TABCATEC' AND TRIM(RDB$FIELD_NAME) = :coluna)) THEN
            EXECUTE STATEMENT 'ALTER TABLE TABCATEC ADD ' || coluna || ' ' || tipo;
END^

SET TERM ; ^
