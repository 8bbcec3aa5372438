/* The accounting database's expense levels of a period (DESPESA_NIVEL) and the
   per-connection table the generator fills from one call of it, so that the dozens
   of expense queries of a run read the period's figures once. */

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
   restos-a-pagar columns are 0: this database keeps no such entries. */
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
BEGIN
    INICIO_ANO = DATEADD(0 - EXTRACT(YEARDAY FROM DATAFIM) DAY TO DATAFIM);
    FOR SELECT D.FICHA, D.PK_DESDIS, D.DB, D.EMPRESA, D.CATEC, D.CATEGORIA, D.GRUPO,
               D.MODALIDADE, D.ELEMENTO, D.DESDOBRO, D.VINGRUPO, D.FONTE_STN,
               D.COMPFR_STN, COALESCE(D.DOTAC, 0)
          FROM DESDIS D
          INTO :FICHA, :FK_DESDIS, :DB, :EMPRESA, :CATEC, :CATEGORIA, :GRUPO,
               :MODALIDADE, :ELEMENTO, :DESDOBRO, :VINGRUPO, :FONTE_STN,
               :COMPFR_STN, :DOTAC
    DO
    BEGIN
        CATEC_STN = NULL;
        VINCODIGO = NULL;
        SELECT COALESCE(SUM(A.VALOR), 0)
          FROM DESALD A
         WHERE A.FICHA = :FICHA AND A.DTLAN <= :DATAFIM
          INTO :ALTDO;
        SELECT COALESCE(SUM(CASE WHEN M.TIPO = 'E' AND M.DATA >= :DATAINI THEN M.VALOR END), 0),
               COALESCE(SUM(CASE WHEN M.TIPO = 'E' AND M.DATA >= :INICIO_ANO THEN M.VALOR END), 0),
               COALESCE(SUM(CASE WHEN M.TIPO = 'L' AND M.DATA >= :DATAINI THEN M.VALOR END), 0),
               COALESCE(SUM(CASE WHEN M.TIPO = 'L' AND M.DATA >= :INICIO_ANO THEN M.VALOR END), 0),
               COALESCE(SUM(CASE WHEN M.TIPO = 'P' AND M.DATA >= :DATAINI THEN M.VALOR END), 0),
               COALESCE(SUM(CASE WHEN M.TIPO = 'P' AND M.DATA >= :INICIO_ANO THEN M.VALOR END), 0),
               COALESCE(SUM(CASE WHEN M.TIPO = 'R' AND M.DATA >= :INICIO_ANO THEN M.VALOR END), 0)
          FROM DESMOV M
         WHERE M.FICHA = :FICHA AND M.DATA >= MINVALUE(:INICIO_ANO, :DATAINI) AND M.DATA <= :DATAFIM
          INTO :EMPMES, :EMPATUAL, :LIQMES, :LIQATUAL, :PAGOMES, :PAGOATUAL, :RESERVA;
        RESERVA_EMP = 0;
        RESERVA_SALDO = RESERVA;
        RP_PROCESSADOS = 0;
        RP_NAO_PROCESSADOS = 0;
        SUSPEND;
    END
END^

SET TERM ; ^

/* The period's expense levels as read once by a generation run: filled from one
   DESPESA_NIVEL call on the run's own connection and read by every expense query of
   the run; each connection sees only its own rows. */
CREATE GLOBAL TEMPORARY TABLE DESPESA_NIVEL_PERIODO (
    FICHA               INTEGER,
    CATEC               VARCHAR(13),
    DOTAC               NUMERIC(18,2),
    ALTDO               NUMERIC(18,2),
    EMPATUAL            NUMERIC(18,2),
    LIQATUAL            NUMERIC(18,2),
    PAGOATUAL           NUMERIC(18,2),
    RP_PROCESSADOS      NUMERIC(18,2),
    RP_NAO_PROCESSADOS  NUMERIC(18,2)
) ON COMMIT PRESERVE ROWS;
CREATE INDEX IDX_DESPESA_NIVEL_PERIODO ON DESPESA_NIVEL_PERIODO (FICHA);
