/* Education-spending annex of the two-month fiscal report, one row per annex line and
   period, filled by the accounting system. The return file's complementary-information
   group reads the rows of the period in the federal layout (LAYOUT_STN 'S'). */
CREATE TABLE ANEXO_RREO_08 (
    PK_ANEXO_RREO_08  INTEGER NOT NULL,
    BIMESTRE          SMALLINT NOT NULL,
    LAYOUT_STN        CHAR(1) DEFAULT 'S' NOT NULL,
    NIVEL_1           INTEGER DEFAULT 0,
    NIVEL_2           INTEGER DEFAULT 0,
    NIVEL_3           INTEGER DEFAULT 0,
    NIVEL_4           INTEGER DEFAULT 0,
    CODIGO            INTEGER NOT NULL,
    DESCRICAO         VARCHAR(250),
    VALOR             NUMERIC(18,2) DEFAULT 0,
    ACUMULADA         NUMERIC(18,2) DEFAULT 0,
    DOT_ATUAL         NUMERIC(18,2) DEFAULT 0,
    DOT_INICIAL       NUMERIC(18,2) DEFAULT 0,
    CANCELADO_EXER    NUMERIC(18,2) DEFAULT 0,
    DLIQ_ACUMULADA    NUMERIC(18,2) DEFAULT 0,
    DPAG_ACUMULADA    NUMERIC(18,2) DEFAULT 0,
    FUNDEB            NUMERIC(18,2) DEFAULT 0,
    SALARIO_EDUCACAO  NUMERIC(18,2) DEFAULT 0,
    CONSTRAINT PK_ANEXO_RREO_08 PRIMARY KEY (PK_ANEXO_RREO_08)
);

CREATE INDEX IDX_ANEXO_RREO_08_BIMESTRE ON ANEXO_RREO_08 (BIMESTRE, LAYOUT_STN);
