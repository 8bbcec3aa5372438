/* Revenue figures per revenue ficha (RECEITA_NIVEL) and the classification columns of the
   expense natures that the generation's relation check compares with the expense fichas. */

SET TERM ^ ;

/* The nature columns of TABCATEC; added only when missing, so that another script that
   needs them too may run before or after this one. */
EXECUTE BLOCK AS
BEGIN
    IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                    WHERE RDB$RELATION_NAME = 'TABCATEC' AND RDB$FIELD_NAME = 'CATEGORIA')) THEN
        EXECUTE STATEMENT 'ALTER TABLE TABCATEC ADD CATEGORIA VARCHAR(1)';
    IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                    WHERE RDB$RELATION_NAME = 'TABCATEC' AND RDB$FIELD_NAME = 'GRUPO')) THEN
        EXECUTE STATEMENT 'ALTER TABLE TABCATEC ADD GRUPO VARCHAR(1)';
    IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                    WHERE RDB$RELATION_NAME = 'TABCATEC' AND RDB$FIELD_NAME = 'MODALIDADE')) THEN
        EXECUTE STATEMENT 'ALTER TABLE TABCATEC ADD MODALIDADE VARCHAR(2)';
    IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                    WHERE RDB$RELATION_NAME = 'TABCATEC' AND RDB$FIELD_NAME = 'ELEMENTO')) THEN
        EXECUTE STATEMENT 'ALTER TABLE TABCATEC ADD ELEMENTO VARCHAR(2)';
    IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                    WHERE RDB$RELATION_NAME = 'TABCATEC' AND RDB$FIELD_NAME = 'DESDOBRO')) THEN
        EXECUTE STATEMENT 'ALTER TABLE TABCATEC ADD DESDOBRO VARCHAR(2)';
END^

/* Revenue accounts are looked up by their code. */
CREATE INDEX IDX_RECTAB_CODRE ON RECTAB (CODRE)^

/* One row per revenue ficha (RECDIS) for the period DATAINI..DATAFIM.
   Called as RECEITA_NIVEL(first day, last day) or with the database number (NRODB, which
   keeps only that entity's fichas) and the "S" of the comparison report (accepted; the
   figures are the same).
   - ORCADA_INICIAL / ORCADA_ATUAL: the ficha's forecast columns.
   - MES: the ficha's own entries (FICHADEDUZ null) dated in the period; ATUAL: the same
     from 1 January of the period's year to its last day; ANTERIOR = ATUAL - MES.
   - DIF_MAIS / DIF_MENOS: what is left to collect of the updated forecast, and what was
     collected beyond it.
   - N1..N6: the first 1..6 characters of the ficha's code, named after the RECTAB account
     of exactly that code (null when there is none); N7..N11: the ficha's whole code, named
     after the ficha's account (NOMRE). An account is the ficha's entity's row of the code,
     else the row without an entity number, else the lowest entity number's.
   Sums over no entries are 0, never null.
   Called on the next exercise's database with the current exercise's dates (the sixth
   period up to 2020), it still gives every ficha's forecast: only the entries depend on
   the dates.
   Set-based: the entries are summed per ficha and database in one pass, in that order,
   and merged with the fichas read in the same order; a NULL database sorts first. */
CREATE OR ALTER PROCEDURE RECEITA_NIVEL (
    DATAINI  DATE,
    DATAFIM  DATE,
    NRODB    INTEGER = NULL,
    INTRA    VARCHAR(1) = NULL)
RETURNS (
    FICHA           INTEGER,
    DB              INTEGER,
    N1 VARCHAR(13), N2 VARCHAR(13), N3 VARCHAR(13), N4 VARCHAR(13), N5 VARCHAR(13),
    N6 VARCHAR(13), N7 VARCHAR(13),
    N8 VARCHAR(25), N9 VARCHAR(25), N10 VARCHAR(25), N11 VARCHAR(25),
    NOME1 VARCHAR(60), NOME2 VARCHAR(60), NOME3 VARCHAR(60), NOME4 VARCHAR(60),
    NOME5 VARCHAR(60), NOME6 VARCHAR(60), NOME7 VARCHAR(60), NOME8 VARCHAR(60),
    NOME9 VARCHAR(60), NOME10 VARCHAR(60), NOME11 VARCHAR(60),
    ORCADA_INICIAL  NUMERIC(18,2),
    ORCADA_ATUAL    NUMERIC(18,2),
    ANTERIOR        NUMERIC(18,2),
    MES             NUMERIC(18,2),
    ATUAL           NUMERIC(18,2),
    DIF_MAIS        NUMERIC(18,2),
    DIF_MENOS       NUMERIC(18,2))
AS
DECLARE VARIABLE CODRE VARCHAR(25);
DECLARE VARIABLE NOMRE VARCHAR(60);
DECLARE VARIABLE INICIO_ANO DATE;
DECLARE VARIABLE DESDE DATE;
DECLARE VARIABLE ORDEM BIGINT;
DECLARE VARIABLE E_FICHA INTEGER;
DECLARE VARIABLE E_ORDEM BIGINT;
DECLARE VARIABLE E_MES NUMERIC(18,2);
DECLARE VARIABLE E_ATUAL NUMERIC(18,2);
/* One raw scan and a sort: the entries of a year are most of the table, and the
   FICHADEDUZ index is no help for "IS NULL". */
DECLARE LANCAMENTOS CURSOR FOR (
    SELECT E.FICHA, COALESCE(CAST(E.DB AS BIGINT), -2147483649) AS ORDEM,
           SUM(IIF(E.DTLAN >= :DATAINI, E.VAREC, 0)) AS MES,
           SUM(IIF(E.DTLAN >= :INICIO_ANO, E.VAREC, 0)) AS ATUAL
      FROM RECEIT E
     WHERE E.FICHADEDUZ IS NULL AND E.DTLAN >= :DESDE AND E.DTLAN <= :DATAFIM
     GROUP BY 1, 2
     PLAN SORT (E NATURAL));
/* The name of the account of a code for an entity: its own row of the code, else the row
   without an entity number, else the lowest entity number's. */
DECLARE FUNCTION NOME_CONTA (CODIGO VARCHAR(25), ENTIDADE INTEGER) RETURNS VARCHAR(60)
AS
BEGIN
    RETURN (SELECT FIRST 1 T.NOMRE FROM RECTAB T WHERE T.CODRE = :CODIGO
            ORDER BY IIF(T.DB IS NOT DISTINCT FROM :ENTIDADE, 0, IIF(T.DB IS NULL, 1, 2)), T.DB);
END
BEGIN
    /* YEARDAY counts from 0 on 1 January. */
    INICIO_ANO = DATEADD(-EXTRACT(YEARDAY FROM :DATAFIM) DAY TO :DATAFIM);
    DESDE = MINVALUE(INICIO_ANO, DATAINI);
    OPEN LANCAMENTOS;
    FETCH LANCAMENTOS INTO :E_FICHA, :E_ORDEM, :E_MES, :E_ATUAL;
    IF (ROW_COUNT = 0) THEN E_FICHA = NULL;
    FOR SELECT R.FICHA, R.DB, COALESCE(CAST(R.DB AS BIGINT), -2147483649), R.CODRE,
               COALESCE(R.ORCADA_INICIAL, 0), COALESCE(R.ORCADA_ATUAL, 0)
        FROM RECDIS R
        WHERE (:NRODB IS NULL OR R.DB = :NRODB)
        ORDER BY R.FICHA, 3
        INTO :FICHA, :DB, :ORDEM, :CODRE, :ORCADA_INICIAL, :ORCADA_ATUAL
    DO
    BEGIN
        WHILE (E_FICHA IS NOT NULL AND (E_FICHA < FICHA OR (E_FICHA = FICHA AND E_ORDEM < ORDEM))) DO
        BEGIN
            FETCH LANCAMENTOS INTO :E_FICHA, :E_ORDEM, :E_MES, :E_ATUAL;
            IF (ROW_COUNT = 0) THEN E_FICHA = NULL;
        END
        IF (E_FICHA = FICHA AND E_ORDEM = ORDEM) THEN
        BEGIN
            MES = E_MES;
            ATUAL = E_ATUAL;
        END
        ELSE
        BEGIN
            MES = 0;
            ATUAL = 0;
        END
        ANTERIOR = ATUAL - MES;
        DIF_MAIS = IIF(ORCADA_ATUAL > ATUAL, ORCADA_ATUAL - ATUAL, 0);
        DIF_MENOS = IIF(ATUAL > ORCADA_ATUAL, ATUAL - ORCADA_ATUAL, 0);

        NOMRE = NOME_CONTA(CODRE, DB);
        N1 = LEFT(CODRE, 1); N2 = LEFT(CODRE, 2); N3 = LEFT(CODRE, 3);
        N4 = LEFT(CODRE, 4); N5 = LEFT(CODRE, 5); N6 = LEFT(CODRE, 6);
        NOME1 = NOME_CONTA(N1, DB); NOME2 = NOME_CONTA(N2, DB); NOME3 = NOME_CONTA(N3, DB);
        NOME4 = NOME_CONTA(N4, DB); NOME5 = NOME_CONTA(N5, DB); NOME6 = NOME_CONTA(N6, DB);
        N7 = LEFT(CODRE, 13); N8 = CODRE; N9 = CODRE; N10 = CODRE; N11 = CODRE;
        NOME7 = NOMRE; NOME8 = NOMRE; NOME9 = NOMRE; NOME10 = NOMRE; NOME11 = NOMRE;
        SUSPEND;
    END
    CLOSE LANCAMENTOS;
END^

SET TERM ; ^
