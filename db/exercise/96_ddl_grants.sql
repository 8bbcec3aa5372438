/* The module brings an older entity table up to date at start-up (ALTER TABLE
   CADCLI/TABEMPRESA ADD ...) and makes its own working objects where they are missing
   (CREATE GLOBAL TEMPORARY TABLE DESPESA_NIVEL_PERIODO, db/README.md), logged in as the
   installation's database user, the user the suite's script runner applies its own
   structure scripts with: that user (set by build-db) may create and alter tables; no
   one else. */
SET TERM ^ ;

EXECUTE BLOCK
AS
    DECLARE usuario VARCHAR(31);
BEGIN
    usuario = UPPER(RDB$GET_CONTEXT('USER_SESSION', 'MERAX_USUARIO'));
    EXECUTE STATEMENT 'GRANT CREATE TABLE TO USER ' || usuario;
    EXECUTE STATEMENT 'GRANT ALTER ANY TABLE TO USER ' || usuario;
END^

SET TERM ; ^
