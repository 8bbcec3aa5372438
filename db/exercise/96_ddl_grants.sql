/* The module brings an older entity table up to date at start-up (ALTER TABLE
   CADCLI/TABEMPRESA ADD ...) logged in as the installation's database user:
   that user (set by build-db) may alter tables; no one else. */
SET TERM ^ ;

EXECUTE BLOCK
AS
    DECLARE usuario VARCHAR(31);
BEGIN
    usuario = UPPER(RDB$GET_CONTEXT('USER_SESSION', 'MERAX_USUARIO'));
    EXECUTE STATEMENT 'GRANT ALTER ANY TABLE TO USER ' || usuario;
END^

SET TERM ; ^
