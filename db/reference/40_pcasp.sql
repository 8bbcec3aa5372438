/* Reference database: the chart-of-accounts tables the rules engine reads beside
   ESTADOS_PCASP and VERSAO. Their rows come with the installation. */

/* Accounts and filters of each expense nature, per state chart and exercise. The filters
   carry the CONTA placeholder comment for the caller's account column. The national
   catalogue of natures (UF 'ZZ') adds the parts of the code, the kind ('S' synthetic,
   'A' analytic) and the description. */
CREATE TABLE TABCATEC (
    CATEC            VARCHAR(20) NOT NULL,
    UF               VARCHAR(2) NOT NULL,
    ANO              VARCHAR(4) NOT NULL,
    NOME             VARCHAR(255),
    CATEGORIA        VARCHAR(1),
    GRUPO            VARCHAR(1),
    MODALIDADE       VARCHAR(2),
    ELEMENTO         VARCHAR(2),
    DESDOBRO         VARCHAR(2),
    TIPO             VARCHAR(1),
    DESCRICAO        VARCHAR(255),
    EMPENHO_DEBITO   VARCHAR(2000),
    EMPENHO_CREDITO  VARCHAR(2000),
    CONTA_VARIACAO   VARCHAR(30),
    CONTA_COMPETEN   VARCHAR(30),
    CONSTRAINT PK_TABCATEC PRIMARY KEY (CATEC, UF, ANO)
);

/* The same for revenue natures. */
CREATE TABLE TABRECEITA (
    CODRE            VARCHAR(20) NOT NULL,
    UF               VARCHAR(2) NOT NULL,
    ANO              VARCHAR(4) NOT NULL,
    NOME             VARCHAR(255),
    FILTRO_VARIACAO  VARCHAR(2000),
    FILTRO_COMPETEN  VARCHAR(2000),
    CONTA_VARIACAO   VARCHAR(30),
    CONTA_COMPETEN   VARCHAR(30),
    CONSTRAINT PK_TABRECEITA PRIMARY KEY (CODRE, UF, ANO)
);

/* Accounting events: the accounts of each event group, debit or credit. */
CREATE TABLE GRUPO (
    UF      VARCHAR(2) NOT NULL,
    ANO     VARCHAR(4) NOT NULL,
    EVENTO  VARCHAR(20) NOT NULL,
    GRUPO   VARCHAR(10) NOT NULL,
    CONTA   VARCHAR(30) NOT NULL,
    D_C     CHAR(1)
);
CREATE INDEX IDX_GRUPO_EVENTO ON GRUPO (EVENTO, UF, ANO);

/* Auxiliary files kept in the reference database, by their name in upper case. */
CREATE TABLE ARQ_AUX (
    NOMEARQ  VARCHAR(100) NOT NULL,
    CODIGO   INTEGER,
    DADOS    BLOB SUB_TYPE TEXT
);
