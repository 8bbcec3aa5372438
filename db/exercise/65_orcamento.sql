/* Budget records the generation and the field relations read: expense fichas (DESDIS),
   commitments (DESPES), the period's movements (DESMOV) and budget changes (DESALD),
   revenue entries (RECEIT), the field catalogue (MERAX_TIPO) and the look-up tables of
   the expense classification. Later files add the columns their work reads. */

/* Field catalogue of the expense spreadsheet; no foreign key points here, the rebuild
   empties and refills it. */
CREATE TABLE MERAX_TIPO (
    MERAX_ID          INTEGER NOT NULL,
    GRUPO             INTEGER NOT NULL,
    SUBGRUPO          VARCHAR(5),
    CRECHE_PREESCOLA  VARCHAR(1),
    EXCETO_FUNDEB     VARCHAR(1),
    SUBFUNCAO         VARCHAR(3),
    DESCRICAO         VARCHAR(200),
    CAMPO_PLANILHA    VARCHAR(5),
    CAMPO_PLANILHA_I  VARCHAR(5),
    CAMPO_PLANILHA_Q  VARCHAR(5),
    CAMPO_PLANILHA_C  VARCHAR(5),
    CAMPO_PLANILHA_P  VARCHAR(5),
    CAMPO_PLANILHA_T  VARCHAR(5),
    CONSTRAINT PK_MERAX_TIPO PRIMARY KEY (MERAX_ID)
);

/* Expense fichas (budget lines of expense). */
CREATE TABLE DESDIS (
    PK_DESDIS        INTEGER NOT NULL,
    DB               INTEGER,
    FICHA            INTEGER NOT NULL,
    EMPRESA          INTEGER,
    PODER            VARCHAR(2),
    ORGAO            VARCHAR(3),
    UNIDADE          VARCHAR(2),
    FUNCAO           VARCHAR(2),
    SUBFUNCAO        VARCHAR(3),
    PROGRAMA         VARCHAR(4),
    PROJATIV         VARCHAR(4),
    ACAO             VARCHAR(4),
    CATEC            VARCHAR(12),
    CATEGORIA        VARCHAR(1),
    GRUPO            VARCHAR(1),
    MODALIDADE       VARCHAR(2),
    ELEMENTO         VARCHAR(2),
    DESDOBRO         VARCHAR(2),
    CFPRO            VARCHAR(21),     /* functional programme, 12.361.0002.2010.0000 */
    CODLO            VARCHAR(8),
    ESFERA           VARCHAR(2),      /* 10, 20, 30 */
    TIPO             VARCHAR(2),
    TIPO_MSC         VARCHAR(2),
    TIPO_ZOLV        VARCHAR(2),
    EXTRA            CHAR(1) DEFAULT 'N',
    FONRO            INTEGER,
    FONGRUPO         VARCHAR(3),
    FONCODIGO        VARCHAR(4),
    FONINDUSO        INTEGER,
    FONTE_STN        VARCHAR(10),
    COMPFR_STN       SMALLINT,        /* STN source complement: 0, 1001, 1070 */
    VINGRUPO         VARCHAR(3),
    DOTAC            NUMERIC(18,2) DEFAULT 0,
    CREDITO          VARCHAR(2),
    EDCRECHE         CHAR(1),
    EDPREESCOLA      CHAR(1),
    MERAX_ID         INTEGER,
    FK_TABCATEC      INTEGER,
    FK_TABUNIDADE    INTEGER,
    FK_TABFUNCAO     INTEGER,
    FK_TABSUBFUNCAO  INTEGER,
    FK_TABPROGRAMA   INTEGER,
    FK_TABACAO       INTEGER,
    FK_FONRO         INTEGER,
    FK_FONGRUPO      INTEGER,
    FK_FONCODIGO     INTEGER,
    FK_FONINDUSO     INTEGER,
    FK_FONTE_STN     INTEGER,
    CONSTRAINT PK_DESDIS PRIMARY KEY (PK_DESDIS)
);
CREATE INDEX IDX_DESDIS_FICHA ON DESDIS (FICHA);

/* Commitments of expense fichas, with the nature they were committed under. */
CREATE TABLE DESPES (
    PK_DESPES    INTEGER NOT NULL,
    DB           INTEGER,
    NEMPG        INTEGER,
    FICHA        INTEGER NOT NULL,
    FK_DESDIS    INTEGER,
    DATA         DATE,
    CATEGORIA    VARCHAR(1),
    GRUPO        VARCHAR(1),
    MODALIDADE   VARCHAR(2),
    ELEMENTO     VARCHAR(2),
    DESDOBRO     VARCHAR(2),
    VALOR        NUMERIC(18,2) DEFAULT 0,
    CONSTRAINT PK_DESPES PRIMARY KEY (PK_DESPES)
);
CREATE INDEX IDX_DESPES_FICHA ON DESPES (FICHA);

/* Movements of expense fichas: 'E' commitment, 'L' liquidation, 'P' payment,
   'R' reservation; an annulment is a negative value. */
CREATE TABLE DESMOV (
    PK_DESMOV    INTEGER NOT NULL,
    DB           INTEGER,
    FICHA        INTEGER NOT NULL,
    DATA         DATE NOT NULL,
    TIPO         CHAR(1) NOT NULL,
    VALOR        NUMERIC(18,2) NOT NULL,
    CONSTRAINT PK_DESMOV PRIMARY KEY (PK_DESMOV)
);
CREATE INDEX IDX_DESMOV_FICHA_DATA ON DESMOV (FICHA, DATA);

/* Budget changes of expense fichas (supplements positive, reductions negative). */
CREATE TABLE DESALD (
    PK_DESALD    INTEGER NOT NULL,
    DB           INTEGER,
    FICHA        INTEGER NOT NULL,
    VALOR        NUMERIC(18,2) NOT NULL,
    DTLAN        DATE NOT NULL,
    CONSTRAINT PK_DESALD PRIMARY KEY (PK_DESALD)
);
CREATE INDEX IDX_DESALD_FICHA ON DESALD (FICHA, DTLAN);

/* Revenue entries; FICHADEDUZ set marks the entry of a deduction of that ficha. */
CREATE TABLE RECEIT (
    PK_RECEIT    INTEGER NOT NULL,
    DB           INTEGER,
    FICHA        INTEGER NOT NULL,
    FICHADEDUZ   INTEGER,
    DTLAN        DATE NOT NULL,
    VAREC        NUMERIC(18,2) NOT NULL,
    CONSTRAINT PK_RECEIT PRIMARY KEY (PK_RECEIT)
);
CREATE INDEX IDX_RECEIT_FICHA_DTLAN ON RECEIT (FICHA, DTLAN);

/* Forecast of revenue fichas. */
ALTER TABLE RECDIS ADD ORCADA_INICIAL NUMERIC(18,2) DEFAULT 0;
ALTER TABLE RECDIS ADD ORCADA_ATUAL NUMERIC(18,2) DEFAULT 0;

CREATE TABLE TABFUNCAO (
    PK_TABFUNCAO  INTEGER NOT NULL,
    DB            INTEGER,
    FUNCAO        VARCHAR(2) NOT NULL,
    NOME          VARCHAR(60),
    CONSTRAINT PK_TABFUNCAO PRIMARY KEY (PK_TABFUNCAO)
);

CREATE TABLE TABSUBFUNCAO (
    PK_TABSUBFUNCAO  INTEGER NOT NULL,
    DB               INTEGER,
    SUBFUNCAO        VARCHAR(3) NOT NULL,
    NOME             VARCHAR(60),
    CONSTRAINT PK_TABSUBFUNCAO PRIMARY KEY (PK_TABSUBFUNCAO)
);

CREATE TABLE TABPROGRAMA (
    PK_TABPROGRAMA  INTEGER NOT NULL,
    DB              INTEGER,
    PROGRAMA        VARCHAR(4) NOT NULL,
    NOME            VARCHAR(120),
    CONSTRAINT PK_TABPROGRAMA PRIMARY KEY (PK_TABPROGRAMA)
);

CREATE TABLE TABACAO (
    PK_TABACAO   INTEGER NOT NULL,
    DB           INTEGER,
    PROJATIV     VARCHAR(4),
    ACAO         VARCHAR(4) NOT NULL,
    NOME         VARCHAR(120),
    CONSTRAINT PK_TABACAO PRIMARY KEY (PK_TABACAO)
);

/* Funding-source groups and codes of the suite's own classification. */
CREATE TABLE FONGRUPO (
    PK_FONGRUPO    INTEGER NOT NULL,
    DB             INTEGER,
    FONGRUPO       VARCHAR(3) NOT NULL,
    FONGRUPODESC   VARCHAR(250),
    FONGRUPOTCE    VARCHAR(10),
    CONSTRAINT PK_FONGRUPO PRIMARY KEY (PK_FONGRUPO)
);

CREATE TABLE FONCODIGO (
    PK_FONCODIGO    INTEGER NOT NULL,
    DB              INTEGER,
    FONGRUPO        VARCHAR(3),
    FONCODIGO       VARCHAR(4) NOT NULL,
    FONCODIGODESC   VARCHAR(255),
    VINCULADO       CHAR(1),
    CONSTRAINT PK_FONCODIGO PRIMARY KEY (PK_FONCODIGO)
);

/* Revenue fichas and entries are looked up by ficha and by the ficha a deduction names. */
CREATE INDEX IDX_RECDIS_FICHA ON RECDIS (FICHA);
CREATE INDEX IDX_RECEIT_FICHADEDUZ ON RECEIT (FICHADEDUZ, DTLAN);
