/* Every program of the suite logs in with the one database user of the
   installation (a setting, UsuarioBanco), asking for the suite's role ROLENAME,
   and the engine enforces SQL rights for that user name: grant the suite's
   objects to that user and to the role, never to PUBLIC (on a server PUBLIC is
   every authenticated user). build-db sets the user name (MERAX_USUARIO) in the
   session before the scripts run. Runs last, over the objects of every script. */
SET TERM ^ ;

EXECUTE BLOCK
AS
    DECLARE nome VARCHAR(31);
    DECLARE usuario VARCHAR(31);
    DECLARE papel VARCHAR(31) = 'ROLENAME';
BEGIN
    usuario = UPPER(RDB$GET_CONTEXT('USER_SESSION', 'MERAX_USUARIO'));
    IF (NOT EXISTS (SELECT 1 FROM RDB$ROLES WHERE TRIM(RDB$ROLE_NAME) = :papel)) THEN
        EXECUTE STATEMENT 'CREATE ROLE ' || papel;
    FOR SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS
         WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0
          INTO :nome
    DO BEGIN
        EXECUTE STATEMENT 'GRANT ALL ON ' || nome || ' TO USER ' || usuario;
        EXECUTE STATEMENT 'GRANT ALL ON ' || nome || ' TO ROLE ' || papel;
    END
    FOR SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES
         WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0
          INTO :nome
    DO BEGIN
        EXECUTE STATEMENT 'GRANT EXECUTE ON PROCEDURE ' || nome || ' TO USER ' || usuario;
        EXECUTE STATEMENT 'GRANT EXECUTE ON PROCEDURE ' || nome || ' TO ROLE ' || papel;
    END
    FOR SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS
         WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0
          INTO :nome
    DO BEGIN
        EXECUTE STATEMENT 'GRANT USAGE ON SEQUENCE ' || nome || ' TO USER ' || usuario;
        EXECUTE STATEMENT 'GRANT USAGE ON SEQUENCE ' || nome || ' TO ROLE ' || papel;
    END
    EXECUTE STATEMENT 'GRANT ' || papel || ' TO USER ' || usuario;
END^

SET TERM ; ^
