/* Every program of the suite logs in with the one database user of the
   installation (a setting), and the embedded engine enforces SQL rights for
   whatever user name it is given: grant the suite's objects to PUBLIC, as the
   suite's own databases do. Runs last, over the objects of every script. */
SET TERM ^ ;

EXECUTE BLOCK
AS
    DECLARE nome VARCHAR(31);
BEGIN
    FOR SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS
         WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0
          INTO :nome
    DO
        EXECUTE STATEMENT 'GRANT ALL ON ' || nome || ' TO PUBLIC';
    FOR SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES
         WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0
          INTO :nome
    DO
        EXECUTE STATEMENT 'GRANT EXECUTE ON PROCEDURE ' || nome || ' TO PUBLIC';
    FOR SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS
         WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0
          INTO :nome
    DO
        EXECUTE STATEMENT 'GRANT USAGE ON SEQUENCE ' || nome || ' TO PUBLIC';
END^

SET TERM ; ^
