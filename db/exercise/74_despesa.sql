/* The accounting database's expense levels of a period (DESPESA_NIVEL). The
   per-connection table a generation run fills from one call of it is the module's own
   (DESPESA_NIVEL_PERIODO, made by the module where missing: db/README.md). */

/* The generator's expense queries pick fichas by function and subfunction. */
CREATE INDEX IDX_DESDIS_FUNCAO_SUBFUNCAO ON DESDIS (FUNCAO, SUBFUNCAO);
/* ... and join the categories by their code. */
CREATE INDEX IDX_TABCATEC_CATEC_NIVEL ON TABCATEC (CATEC);

SET TERM ^ ;

/* One row per expense ficha (budget line) for the period DATAINI..DATAFIM:
   DOTAC the initial appropriation; ALTDO the budget changes up to DATAFIM; the *MES
   figures sum the movements of the period, the *ATUAL ones those from 1 January of
   DATAFIM's year up to DATAFIM ('E' commitment, 'L' liquidation, 'P' payment,
   'R' reservation; annulments are negative). Every sum over no rows is 0. The
   restos-a-pagar columns are 0: this database keeps no such entries.
   Called on the next exercise's database with the current exercise's dates (the sixth
   period up to 2020), it still gives every ficha's DOTAC, the initial allocation: only the
   changes and movements depend on the dates.
   Reservation commitments ('R') count as committed (EMPMES, EMPATUAL) only when the
   entity's CADCLI.RD_DESPESANIVEL is 'T' (the row of the session's entity '_DB', or the
   first row when the session serves none); null or any other value leaves them out. The
   row is read as the calling transaction sees it: the expense comparison report switches
   it inside the transaction of its query and rolls the switch back.
   Each entity (DB) has its own fichas, so one ficha number repeats in several: a ficha's
   sums are those of the movements and budget changes of its number under its own entity
   (a NULL entity meets the NULL entity only).
   Set-based: the movements are summed per ficha, entity and type and the budget changes
   per ficha and entity, each in one pass, in that order (a NULL entity first), and merged
   with the fichas read in the same order (no lookup per ficha). */
CREATE OR ALTER PROCEDURE DESPESA_NIVEL (
    DATAINI DATE,
    DATAFIM DATE)
RETURNS (
    FICHA               INTEGER,
    FK_DESDIS           INTEGER,
    DB                  INTEGER,
    EMPRESA             INTEGER,
    CATEC               VARCHAR(13),
    CATEC_STN           VARCHAR(13),
    CATEGORIA           VARCHAR(1),
    GRUPO               VARCHAR(1),
    MODALIDADE          VARCHAR(2),
    ELEMENTO            VARCHAR(2),
    DESDOBRO            VARCHAR(2),
    VINGRUPO            VARCHAR(3),
    VINCODIGO           VARCHAR(6),
    FONTE_STN           VARCHAR(10),
    COMPFR_STN          SMALLINT,
    DOTAC               NUMERIC(18,2),
    ALTDO               NUMERIC(18,2),
    EMPMES              NUMERIC(18,2),
    EMPATUAL            NUMERIC(18,2),
    LIQMES              NUMERIC(18,2),
    LIQATUAL            NUMERIC(18,2),
    PAGOMES             NUMERIC(18,2),
    PAGOATUAL           NUMERIC(18,2),
    RESERVA             NUMERIC(18,2),
    RESERVA_EMP         NUMERIC(18,2),
    RESERVA_SALDO       NUMERIC(18,2),
    RP_PROCESSADOS      NUMERIC(18,2),
    RP_NAO_PROCESSADOS  NUMERIC(18,2))
AS
    DECLARE VARIABLE INICIO_ANO DATE;
    DECLARE VARIABLE DESDE DATE;
    DECLARE VARIABLE ORDEM BIGINT;
    DECLARE VARIABLE M_FICHA INTEGER;
    DECLARE VARIABLE M_ORDEM BIGINT;
    DECLARE VARIABLE M_TIPO CHAR(1);
    DECLARE VARIABLE M_MES NUMERIC(18,2);
    DECLARE VARIABLE M_ANO NUMERIC(18,2);
    DECLARE VARIABLE S_FICHA INTEGER;
    DECLARE VARIABLE S_ORDEM BIGINT;
    DECLARE VARIABLE CONTA_RESERVA CHAR(1);
    DECLARE VARIABLE A_FICHA INTEGER;
    DECLARE VARIABLE A_ORDEM BIGINT;
    DECLARE VARIABLE A_ALTDO NUMERIC(18,2);
    /* One raw scan and a sort: the movements of a year are most of the table. Grouped by
       ficha, entity and type, two sums a row (of the period and of the year), spread into
       the columns as the rows of a ficha are read: a narrower sort than eight sums a ficha.
       Sorted by the columns themselves (a NULL entity first, as the fichas are read), the
       entity compared as a number below every INTEGER when it is NULL: grouping by that
       expression instead costs a sixth more over a year's movements. */
    DECLARE MOVIMENTOS CURSOR FOR (
        SELECT M.FICHA, COALESCE(CAST(M.DB AS BIGINT), -2147483649) AS ORDEM, M.TIPO,
               SUM(CASE WHEN M.DATA >= :DATAINI THEN M.VALOR ELSE 0 END) AS NO_PERIODO,
               SUM(CASE WHEN M.DATA >= :INICIO_ANO THEN M.VALOR ELSE 0 END) AS NO_ANO
          FROM DESMOV M
         WHERE M.DATA >= :DESDE AND M.DATA <= :DATAFIM AND M.TIPO IN ('E', 'L', 'P', 'R')
         GROUP BY M.FICHA, M.DB, M.TIPO
         PLAN SORT (M NATURAL));
    DECLARE ALTERACOES CURSOR FOR (
        SELECT A.FICHA, COALESCE(CAST(A.DB AS BIGINT), -2147483649) AS ORDEM, SUM(A.VALOR) AS ALTDO
          FROM DESALD A
         WHERE A.DTLAN <= :DATAFIM
         GROUP BY A.FICHA, A.DB
         PLAN SORT (A NATURAL));
BEGIN
    INICIO_ANO = DATEADD(0 - EXTRACT(YEARDAY FROM DATAFIM) DAY TO DATAFIM);
    DESDE = MINVALUE(INICIO_ANO, DATAINI);
    SELECT FIRST 1 COALESCE(C.RD_DESPESANIVEL, '')
      FROM CADCLI C
     WHERE COALESCE(CAST(RDB$GET_CONTEXT('USER_SESSION', '_DB') AS INTEGER), -1) < 0
        OR C.DB = CAST(RDB$GET_CONTEXT('USER_SESSION', '_DB') AS INTEGER)
     ORDER BY C.PK_CADCLI
      INTO :CONTA_RESERVA;
    CONTA_RESERVA = COALESCE(CONTA_RESERVA, '');
    OPEN MOVIMENTOS;
    FETCH MOVIMENTOS INTO :M_FICHA, :M_ORDEM, :M_TIPO, :M_MES, :M_ANO;
    IF (ROW_COUNT = 0) THEN M_FICHA = NULL;
    OPEN ALTERACOES;
    FETCH ALTERACOES INTO :A_FICHA, :A_ORDEM, :A_ALTDO;
    IF (ROW_COUNT = 0) THEN A_FICHA = NULL;
    FOR SELECT D.FICHA, D.PK_DESDIS, D.DB, COALESCE(CAST(D.DB AS BIGINT), -2147483649), D.EMPRESA,
               D.CATEC, D.CATEGORIA, D.GRUPO, D.MODALIDADE, D.ELEMENTO, D.DESDOBRO, D.VINGRUPO,
               D.VINCODIGO, D.FONTE_STN, D.COMPFR_STN, COALESCE(D.DOTAC, 0)
          FROM DESDIS D
         ORDER BY D.FICHA, D.DB NULLS FIRST
          INTO :FICHA, :FK_DESDIS, :DB, :ORDEM, :EMPRESA, :CATEC, :CATEGORIA, :GRUPO,
               :MODALIDADE, :ELEMENTO, :DESDOBRO, :VINGRUPO, :VINCODIGO, :FONTE_STN,
               :COMPFR_STN, :DOTAC
    DO
    BEGIN
        /* Lines sharing a number in one entity share its sums: they are summed once, at
           the first of them (S_FICHA, S_ORDEM), and stay until another ficha or entity is
           read. */
        IF (S_FICHA IS DISTINCT FROM FICHA OR S_ORDEM IS DISTINCT FROM ORDEM) THEN
        BEGIN
            WHILE (M_FICHA IS NOT NULL AND (M_FICHA < FICHA OR (M_FICHA = FICHA AND M_ORDEM < ORDEM))) DO
            BEGIN
                FETCH MOVIMENTOS INTO :M_FICHA, :M_ORDEM, :M_TIPO, :M_MES, :M_ANO;
                IF (ROW_COUNT = 0) THEN M_FICHA = NULL;
            END
            EMPMES = 0; EMPATUAL = 0; LIQMES = 0; LIQATUAL = 0; PAGOMES = 0; PAGOATUAL = 0;
            RESERVA = 0;
            WHILE (M_FICHA = FICHA AND M_ORDEM = ORDEM) DO
            BEGIN
                IF (M_TIPO = 'E') THEN
                BEGIN
                    EMPMES = EMPMES + M_MES; EMPATUAL = EMPATUAL + M_ANO;
                END
                ELSE IF (M_TIPO = 'L') THEN
                BEGIN
                    LIQMES = M_MES; LIQATUAL = M_ANO;
                END
                ELSE IF (M_TIPO = 'P') THEN
                BEGIN
                    PAGOMES = M_MES; PAGOATUAL = M_ANO;
                END
                ELSE IF (M_TIPO = 'R') THEN
                BEGIN
                    RESERVA = M_ANO;
                    IF (CONTA_RESERVA = 'T') THEN
                    BEGIN
                        EMPMES = EMPMES + M_MES; EMPATUAL = EMPATUAL + M_ANO;
                    END
                END
                FETCH MOVIMENTOS INTO :M_FICHA, :M_ORDEM, :M_TIPO, :M_MES, :M_ANO;
                IF (ROW_COUNT = 0) THEN M_FICHA = NULL;
            END
            S_FICHA = FICHA;
            S_ORDEM = ORDEM;
        END
        WHILE (A_FICHA IS NOT NULL AND (A_FICHA < FICHA OR (A_FICHA = FICHA AND A_ORDEM < ORDEM))) DO
        BEGIN
            FETCH ALTERACOES INTO :A_FICHA, :A_ORDEM, :A_ALTDO;
            IF (ROW_COUNT = 0) THEN A_FICHA = NULL;
        END
        CATEC_STN = NULL;
        ALTDO = IIF(A_FICHA = FICHA AND A_ORDEM = ORDEM, A_ALTDO, 0);
        RESERVA_EMP = 0;
        RESERVA_SALDO = RESERVA;
        RP_PROCESSADOS = 0;
        RP_NAO_PROCESSADOS = 0;
        SUSPEND;
    END
    CLOSE MOVIMENTOS;
    CLOSE ALTERACOES;
END^

SET TERM ; ^
