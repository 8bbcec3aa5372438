/* The audit table and the audit-session procedures the module calls, and the
   funding-source registries the main data module lists. Tables are created only when
   missing, so a fuller definition from another script wins. */
SET TERM ^ ;

EXECUTE BLOCK
AS
BEGIN
    IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'LOG_DB')) THEN
        EXECUTE STATEMENT
            'CREATE TABLE LOG_DB (' ||
            ' PK_LOG_DB INTEGER NOT NULL, ID INTEGER, DB INTEGER,' ||
            ' DATA DATE DEFAULT CURRENT_DATE, HORA TIME DEFAULT CURRENT_TIME,' ||
            ' USUARIO VARCHAR(255), CPF VARCHAR(18), ACAO VARCHAR(20), TABELA VARCHAR(31),' ||
            ' CAMINHOARQ VARCHAR(255), NOMEARQ VARCHAR(100), VERSAOARQ VARCHAR(30), WEB VARCHAR(1),' ||
            ' LOG BLOB SUB_TYPE TEXT, SQL BLOB SUB_TYPE TEXT,' ||
            ' CONSTRAINT PK_LOG_DB PRIMARY KEY (PK_LOG_DB))';
    IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'FONINDUSO')) THEN
        EXECUTE STATEMENT
            'CREATE TABLE FONINDUSO (' ||
            ' PK_FONINDUSO INTEGER NOT NULL, DB INTEGER,' ||
            ' FONINDUSO VARCHAR(2) NOT NULL, DESCRICAO VARCHAR(250),' ||
            ' CONSTRAINT PK_FONINDUSO PRIMARY KEY (PK_FONINDUSO))';
    IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'VINCODTIPO')) THEN
        EXECUTE STATEMENT
            'CREATE TABLE VINCODTIPO (' ||
            ' VINTIPO VARCHAR(3) NOT NULL, DESCRICAO VARCHAR(255),' ||
            ' CONSTRAINT PK_VINCODTIPO PRIMARY KEY (VINTIPO))';
END^

COMMIT^

/* One audit row written by the program, with the session's user. */
CREATE OR ALTER PROCEDURE ADDLOG (
    TEXTO   BLOB SUB_TYPE TEXT,
    ACAO    VARCHAR(20),
    TABELA  VARCHAR(31),
    DB      INTEGER)
AS
BEGIN
    INSERT INTO LOG_DB (PK_LOG_DB, DB, USUARIO, CPF, ACAO, TABELA, LOG)
    VALUES (NULL, :DB, RDB$GET_CONTEXT('USER_SESSION', 'SESSION_USER'),
            RDB$GET_CONTEXT('USER_SESSION', 'SESSION_CPF'), :ACAO, :TABELA, :TEXTO);
END^

/* The session's tables left out of the audit, kept as ",T1,T2," in a context
   variable; a name beginning with "-" takes that table off the list. */
CREATE OR ALTER PROCEDURE EXEC_SESSION_EXCEPT_TABLES (
    TABELA  VARCHAR(32))
AS
    DECLARE lista VARCHAR(4000);
    DECLARE nome VARCHAR(32);
BEGIN
    lista = COALESCE(RDB$GET_CONTEXT('USER_SESSION', 'SESSION_EXCEPT_TABLES'), ',');
    IF (TABELA STARTING WITH '-') THEN
    BEGIN
        nome = UPPER(TRIM(SUBSTRING(TABELA FROM 2)));
        lista = REPLACE(lista, ',' || nome || ',', ',');
    END
    ELSE
    BEGIN
        nome = UPPER(TRIM(TABELA));
        IF (nome <> '' AND POSITION(',' || nome || ',' IN lista) = 0) THEN
            lista = lista || nome || ',';
    END
    RDB$SET_CONTEXT('USER_SESSION', 'SESSION_EXCEPT_TABLES', lista);
END^

SET TERM ; ^
