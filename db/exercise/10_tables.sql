/* Exercise database ZOLV<year>.FDB: the suite's tables that the module reads.
   Keys: PK_<table> INTEGER, filled from GEN_PK_<table> by the before-insert
   triggers of ../common/90_keys.sql. Entity-owned tables carry DB. */

/* The entity row. The columns of the first block are the ones the module adds to
   an older database at start-up: keep their types equal to those statements. */
CREATE TABLE CADCLI (
    PK_CADCLI           INTEGER NOT NULL,
    DB                  INTEGER,
    EST                 VARCHAR(2),
    MEXER               VARCHAR(4),
    CGC                 VARCHAR(18),
    CLNT1               VARCHAR(80),
    CONTROLE_RESERVA    VARCHAR(1),
    CID                 VARCHAR(30),
    SEMXML              VARCHAR(1),
    CICLO_PPA           INTEGER,
    PCASP               VARCHAR(1),
    CIDADE_IBGE         VARCHAR(7),
    CARREGA_XML         VARCHAR(1),
    EMPRESA             INTEGER,

    CLNT2               VARCHAR(80),
    CLNT3               VARCHAR(80),
    ENDERE              VARCHAR(100),
    ORDCRE              CHAR(1),
    CHAVE               VARCHAR(100),
    ORCAMENTO           VARCHAR(20),
    TRAVA               VARCHAR(20),
    TRAVADIARIO         VARCHAR(20),
    MASCARA_RECEITA     VARCHAR(30),
    NIVEL_RECEITA       INTEGER,
    RD_DESPESANIVEL     CHAR(1),
    CORR_EXTRA          CHAR(1),
    MERAX_VINCULO       VARCHAR(255),
    TCEMT_NIVELDETALHA  CHAR(1),
    /* signatories kept on the entity row */
    PRE                 VARCHAR(60),     /* authority: title */
    PREN                VARCHAR(100),    /* authority: name */
    CPFPRE              VARCHAR(14),
    CON                 VARCHAR(60),     /* accountant: title */
    CONN                VARCHAR(100),    /* accountant: name */
    CPFCON              VARCHAR(14),
    TES                 VARCHAR(60),     /* treasurer: title */
    TESN                VARCHAR(100),    /* treasurer: name */
    DFI                 VARCHAR(60),     /* finance officer: title */
    DFIN                VARCHAR(100),    /* finance officer: name */
    AUTORIZC            VARCHAR(60),     /* expense authoriser: title */
    AUTORIZN            VARCHAR(100),    /* expense authoriser: name */
    /* maintenance lock of the database */
    BLOQBANCO           CHAR(1),
    BLOQNOME            VARCHAR(100),
    BLOQMSG             VARCHAR(255),
    CONSTRAINT PK_CADCLI PRIMARY KEY (PK_CADCLI)
);

/* Entities (administrative units) of the accounts. */
CREATE TABLE TABEMPRESA (
    PK_TABEMPRESA   INTEGER NOT NULL,
    DB              INTEGER,
    EMPRESA         INTEGER NOT NULL,
    NOME            VARCHAR(250),
    ENDERECO        VARCHAR(120),
    BAIRRO          VARCHAR(60),
    CGC             VARCHAR(18),
    MNOME           CHAR(1),             /* 'T': reports show this row's name */
    TIPO            INTEGER,
    CODAUDESP       VARCHAR(10),
    NOME_AUTORID    VARCHAR(100),
    CARGO_AUTORID   VARCHAR(60),
    CPF_AUTORID     VARCHAR(14),
    NOME_CONT       VARCHAR(100),
    CARGO_CONTADOR  VARCHAR(60),
    CRC_CONT        VARCHAR(20),
    UF_CRC_CONT     VARCHAR(2),
    CPF_CONT        VARCHAR(14),
    NOME_TESOU      VARCHAR(100),
    CARGO_TESOU     VARCHAR(60),
    CPF_TESOU       VARCHAR(14),
    NOME_FINAN      VARCHAR(100),
    CARGO_FINAN     VARCHAR(60),
    CPF_FINAN       VARCHAR(14),
    NOME_ADMIN1     VARCHAR(100),
    CARGO_ADMIN1    VARCHAR(60),
    CPF_ADMIN1      VARCHAR(14),
    NOME_ADMIN2     VARCHAR(100),
    CARGO_ADMIN2    VARCHAR(60),
    CPF_ADMIN2      VARCHAR(14),
    NOME_ADMIN3     VARCHAR(100),
    CARGO_ADMIN3    VARCHAR(60),
    CPF_ADMIN3      VARCHAR(14),
    NOME_ORDENA     VARCHAR(100),
    CARGO_ORDENA    VARCHAR(60),
    CPF_ORDENA      VARCHAR(14),
    CONSTRAINT PK_TABEMPRESA PRIMARY KEY (PK_TABEMPRESA),
    CONSTRAINT UNQ_TABEMPRESA UNIQUE (DB, EMPRESA)
);

/* Script version of the database structure (one row). */
CREATE TABLE VERSAO (
    NROSCRIPT   INTEGER,
    NROVERSAO   INTEGER,
    DATA        TIMESTAMP
);

/* Parameters of the suite's modules, with per-entity values. */
CREATE TABLE CONFIG_ZOLV (
    PK_CONFIG_ZOLV  INTEGER NOT NULL,
    DB              INTEGER,
    MODULO          VARCHAR(60) NOT NULL,
    PARAMETRO       VARCHAR(100) NOT NULL,
    VALOR           VARCHAR(1000),
    DESCRICAO       VARCHAR(255),
    PARAMETROPOR    CHAR(1),             /* 'E': the value may be set per entity */
    CONSTRAINT PK_CONFIG_ZOLV PRIMARY KEY (PK_CONFIG_ZOLV)
);

CREATE TABLE CONFIG_ZOLV_EMPRESA (
    PK_CONFIG_ZOLV_EMPRESA  INTEGER NOT NULL,
    DB                      INTEGER,
    FK_CONFIG_ZOLV          INTEGER NOT NULL,
    EMPRESA                 INTEGER NOT NULL,
    VALOR                   VARCHAR(1000),
    CONSTRAINT PK_CONFIG_ZOLV_EMPRESA PRIMARY KEY (PK_CONFIG_ZOLV_EMPRESA),
    CONSTRAINT FK_CONFIG_ZOLV_EMPRESA FOREIGN KEY (FK_CONFIG_ZOLV)
        REFERENCES CONFIG_ZOLV (PK_CONFIG_ZOLV) ON DELETE CASCADE
);

/* Document store: one client-dataset document per upper-case file name. */
CREATE TABLE XMLFORFILES (
    PK_XMLFORFILES  INTEGER NOT NULL,
    NOMEARQUIVO     VARCHAR(100) NOT NULL,
    ARQUIVO         BLOB SUB_TYPE 0,
    CONSTRAINT PK_XMLFORFILES PRIMARY KEY (PK_XMLFORFILES),
    CONSTRAINT UNQ_XMLFORFILES UNIQUE (NOMEARQUIVO)
);

/* Entity numbers held by a multi-entity database. */
CREATE TABLE TABDB (
    PK_TABDB    INTEGER NOT NULL,
    DB          INTEGER NOT NULL,
    DESCRICAO   VARCHAR(100),
    CONSTRAINT PK_TABDB PRIMARY KEY (PK_TABDB),
    CONSTRAINT UNQ_TABDB UNIQUE (DB)
);

/* Users of the suite. Authentication is the main application's: no password here;
   CODIGO is the user code in scrambled form. */
CREATE TABLE SENHA (
    PK_SENHA    INTEGER NOT NULL,
    DB          INTEGER,
    LOGIN       VARCHAR(120),
    NOME        VARCHAR(120),
    CODIGO      VARCHAR(100),
    CPF         VARCHAR(14),
    CONSTRAINT PK_SENHA PRIMARY KEY (PK_SENHA)
);

/* Rights of the users: MODULO is the family ('CONTAS_ENT' entities,
   'CONTAS_UNI' budget units, or a screen), OPCAO what the row grants. */
CREATE TABLE PERMISSAO (
    PK_PERMISSAO    INTEGER NOT NULL,
    DB              INTEGER,
    MODULO          VARCHAR(60),
    OPCAO           VARCHAR(100),
    CODIGO          VARCHAR(100),
    FK_SENHA        INTEGER,
    INC             CHAR(1),
    ALT             CHAR(1),
    EXC             CHAR(1),
    CAD             CHAR(1),
    CONSTRAINT PK_PERMISSAO PRIMARY KEY (PK_PERMISSAO),
    CONSTRAINT FK_PERMISSAO_SENHA FOREIGN KEY (FK_SENHA)
        REFERENCES SENHA (PK_SENHA) ON DELETE CASCADE
);
CREATE INDEX IDX_PERMISSAO_CODIGO ON PERMISSAO (CODIGO, MODULO);

/* Entity groups and their members. */
CREATE TABLE TABEMPGRUPO (
    PK_TABEMPGRUPO  INTEGER NOT NULL,
    DB              INTEGER,
    GRUPO           INTEGER NOT NULL,
    DESCRICAO       VARCHAR(100),
    CONSTRAINT PK_TABEMPGRUPO PRIMARY KEY (PK_TABEMPGRUPO),
    CONSTRAINT UNQ_TABEMPGRUPO UNIQUE (DB, GRUPO)
);

CREATE TABLE TABEMPREL (
    PK_TABEMPREL    INTEGER NOT NULL,
    DB              INTEGER,
    GRUPO           INTEGER NOT NULL,
    EMPRESA         INTEGER NOT NULL,
    CONSTRAINT PK_TABEMPREL PRIMARY KEY (PK_TABEMPREL)
);

/* Budget units. */
CREATE TABLE TABUNIDADE (
    PK_TABUNIDADE   INTEGER NOT NULL,
    DB              INTEGER,
    EMPRESA         INTEGER,
    FK_TABORGAO     INTEGER,
    CODLO           VARCHAR(10),
    NOME            VARCHAR(60),
    CODTCE          VARCHAR(20),
    CONSTRAINT PK_TABUNIDADE PRIMARY KEY (PK_TABUNIDADE)
);

/* Print log written by the suite's programs. */
CREATE TABLE LOGIMPRESSAO (
    PK_LOGIMPRESSAO INTEGER NOT NULL,
    DB              INTEGER,
    SISTEMA         VARCHAR(20),
    ORIGEM          VARCHAR(100),
    DESCRICAO       VARCHAR(255),
    USUARIO         VARCHAR(120),
    DATA            DATE,
    PROTOCOLO       VARCHAR(60),
    IDCERT          VARCHAR(255),
    CONSTRAINT PK_LOGIMPRESSAO PRIMARY KEY (PK_LOGIMPRESSAO)
);
CREATE INDEX IDX_LOGIMPRESSAO_SISTEMA ON LOGIMPRESSAO (SISTEMA, ORIGEM);

/* Entity logo for report headers. */
CREATE TABLE LOGO (
    PK_LOGO     INTEGER NOT NULL,
    DB          INTEGER,
    EMPRESA     INTEGER,
    LOGO        BLOB SUB_TYPE 0,
    MOSTRA      CHAR(1),
    CONSTRAINT PK_LOGO PRIMARY KEY (PK_LOGO)
);
