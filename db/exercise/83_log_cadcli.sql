/* Audit of the entity row by the database itself: a database that carries TLOG_CADCLI
   logs by triggers (the audit data module then leaves the writing to it). Each insert,
   change or removal of a CADCLI row writes one LOG_DB row with what the program's audit
   session told the database (SET_CONTEXTO): the user (SESSION_USER), the CPF
   (SESSION_CPF, else the CPF of that user's row of SENHA), the executable (path, name,
   version) and whether it runs over the web. Nothing is written while the session has
   logging off (SESSION_LOG = 'N') or has left CADCLI out (EXEC_SESSION_EXCEPT_TABLES). */
SET TERM ^ ;

CREATE OR ALTER TRIGGER TLOG_CADCLI FOR CADCLI
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 32000
AS
    DECLARE usuario VARCHAR(255);
    DECLARE cpf VARCHAR(18);
    DECLARE acao VARCHAR(20);
    DECLARE chave INTEGER;
    DECLARE entidade INTEGER;
BEGIN
    IF (COALESCE(RDB$GET_CONTEXT('USER_SESSION', 'SESSION_LOG'), 'S') = 'N') THEN
        EXIT;
    IF (POSITION(',CADCLI,' IN COALESCE(RDB$GET_CONTEXT('USER_SESSION', 'SESSION_EXCEPT_TABLES'), '')) > 0) THEN
        EXIT;

    IF (INSERTING) THEN
    BEGIN
        acao = 'INCLUIU';
        chave = NEW.PK_CADCLI;
        entidade = NEW.DB;
    END
    ELSE IF (UPDATING) THEN
    BEGIN
        acao = 'ALTEROU';
        chave = NEW.PK_CADCLI;
        entidade = NEW.DB;
    END
    ELSE
    BEGIN
        acao = 'EXCLUIU';
        chave = OLD.PK_CADCLI;
        entidade = OLD.DB;
    END

    usuario = NULLIF(TRIM(SUBSTRING(TRIM(RDB$GET_CONTEXT('USER_SESSION', 'SESSION_USER')) FROM 1 FOR 255)), '');
    cpf = NULLIF(TRIM(SUBSTRING(TRIM(RDB$GET_CONTEXT('USER_SESSION', 'SESSION_CPF')) FROM 1 FOR 18)), '');
    IF (cpf IS NULL AND usuario IS NOT NULL) THEN
        SELECT FIRST 1 TRIM(S.CPF) FROM SENHA S
         WHERE TRIM(UPPER(S.NOME)) = UPPER(:usuario)
           AND (S.DB IS NULL OR :entidade IS NULL OR S.DB = :entidade)
           AND TRIM(REPLACE(REPLACE(COALESCE(S.CPF, ''), '.', ''), '-', '')) <> ''
         ORDER BY S.CPF DESC
          INTO :cpf;

    INSERT INTO LOG_DB (PK_LOG_DB, DB, USUARIO, CPF, ACAO, TABELA, LOG,
                        CAMINHOARQ, NOMEARQ, VERSAOARQ, WEB)
    VALUES (NULL, :entidade, :usuario, :cpf, :acao, 'CADCLI', 'PK_CADCLI = ' || COALESCE(CAST(:chave AS VARCHAR(12)), ''),
            SUBSTRING(RDB$GET_CONTEXT('USER_SESSION', 'SESSION_PROCESSO_CAM') FROM 1 FOR 255),
            SUBSTRING(RDB$GET_CONTEXT('USER_SESSION', 'SESSION_PROCESSO_NOME') FROM 1 FOR 100),
            SUBSTRING(RDB$GET_CONTEXT('USER_SESSION', 'SESSION_PROCESSO_VRS') FROM 1 FOR 30),
            SUBSTRING(RDB$GET_CONTEXT('USER_SESSION', 'SESSION_WEB') FROM 1 FOR 1));
END^

SET TERM ; ^
