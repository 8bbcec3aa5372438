/* Exercise database: the tables the chart-of-accounts engine and its data module read. */

/* Expense natures (economic categories) of the entity. */
CREATE TABLE TABCATEC (
    PK_TABCATEC  INTEGER NOT NULL,
    DB           INTEGER,
    CATEC        VARCHAR(12) NOT NULL,  /* 3.1.90.11.01 */
    NOME         VARCHAR(60) NOT NULL,
    TIPO_CAT     CHAR(1),
    VALIDO       CHAR(1),
    EXCLUIDO     CHAR(1),
    CONTA_MERAX  VARCHAR(25),
    CONSTRAINT PK_TABCATEC PRIMARY KEY (PK_TABCATEC)
);

/* RS sub-details of expense natures, with their accounts when the state chart lacks them. */
CREATE TABLE TABCATEC_SUB (
    PK_TABCATEC_SUB  INTEGER NOT NULL,
    DB               INTEGER,
    CATECSUB         VARCHAR(30) NOT NULL,
    NOME             VARCHAR(255),
    VALIDO           CHAR(1),
    IMPORTADO        CHAR(1),
    EMPENHO_DEBITO   VARCHAR(2000),
    EMPENHO_CREDITO  VARCHAR(2000),
    CONTA_VARIACAO   VARCHAR(30),
    CONTA_COMPETEN   VARCHAR(30),
    CONSTRAINT PK_TABCATEC_SUB PRIMARY KEY (PK_TABCATEC_SUB)
);

/* The entity's audit-court account plan. */
CREATE TABLE CONPLA_TCE (
    PK_CONPLA_TCE  INTEGER NOT NULL,
    DB             INTEGER,
    BALCO          VARCHAR(21) NOT NULL,
    TITCO          VARCHAR(90),
    D_C            CHAR(1),
    CREDIT         NUMERIC(18,2),
    DEBIT          NUMERIC(18,2),
    SALDO          NUMERIC(18,2),
    TIPO           CHAR(1),
    GRUPO          CHAR(1),
    ESPECIFIC      VARCHAR(50),
    FUNCAO         VARCHAR(1024),
    CONSTRAINT PK_CONPLA_TCE PRIMARY KEY (PK_CONPLA_TCE)
);

/* Detailed funding sources; FILTROPADRAO marks groups such as 'COVID19'. */
CREATE TABLE FONRO (
    PK_FONRO      INTEGER NOT NULL,
    DB            INTEGER,
    FONRO         INTEGER NOT NULL,
    NOME          VARCHAR(255),
    FILTROPADRAO  VARCHAR(30),
    CONSTRAINT PK_FONRO PRIMARY KEY (PK_FONRO)
);

/* Linked-resource codes within their groups. */
CREATE TABLE VINCODIGO (
    PK_VINCODIGO  INTEGER NOT NULL,
    DB            INTEGER,
    VINGRUPO      VARCHAR(3) NOT NULL,
    VINCODIGO     VARCHAR(4) NOT NULL,
    NOME          VARCHAR(255),
    FILTROPADRAO  VARCHAR(30),
    CONSTRAINT PK_VINCODIGO PRIMARY KEY (PK_VINCODIGO)
);

/* Extra-budget event codes within their groups. */
CREATE TABLE EVCODIGO (
    PK_EVCODIGO   INTEGER NOT NULL,
    DB            INTEGER,
    EVGRUPO       VARCHAR(3) NOT NULL,
    EVCODIGO      VARCHAR(4) NOT NULL,
    NOME          VARCHAR(255),
    FILTROPADRAO  VARCHAR(30),
    CONSTRAINT PK_EVCODIGO PRIMARY KEY (PK_EVCODIGO)
);
