/* Stored procedures of the exercise database that the module calls. */
SET TERM ^ ;

/* Keeps one value for the rest of the session (e.g. '_DB', the entity served);
   triggers and procedures read it back with RDB$GET_CONTEXT('USER_SESSION', NOME). */
CREATE OR ALTER PROCEDURE SET_CONTEXTO (
    NOME    VARCHAR(80),
    VALOR   VARCHAR(255))
AS
BEGIN
    RDB$SET_CONTEXT('USER_SESSION', :NOME, :VALOR);
END^

SET TERM ; ^
