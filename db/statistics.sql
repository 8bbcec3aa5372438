/* Index statistics recomputed from the rows the database holds: an index made on an
   empty table keeps the selectivity of no rows, which leads the optimiser astray
   once data is loaded. Run after loading data (build-db does, after every script). */
SET TERM ^ ;
EXECUTE BLOCK
AS
    DECLARE indice VARCHAR(63);
BEGIN
    FOR SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES
         WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND COALESCE(RDB$INDEX_INACTIVE, 0) = 0
          INTO :indice
    DO
        EXECUTE STATEMENT 'SET STATISTICS INDEX "' || REPLACE(indice, '"', '""') || '"';
END^
SET TERM ; ^
