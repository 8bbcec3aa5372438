/* Who signs reports and authorises expenses: per period and budget unit, per value
   band and per budget unit with an end date. */

/* Signatories per period (TIPO: M authority, C accountant, T treasurer, F finance
   officer, D or empty expense authoriser). */
CREATE TABLE ORDENPER (
    PK_ORDENPER         INTEGER NOT NULL,
    DB                  INTEGER,
    EMPRESA             INTEGER,
    CODLO               VARCHAR(20),
    PERINICI            DATE,
    PERFINAL            DATE,
    TIPO                CHAR(1),
    TIPO_OPERACAO       VARCHAR(20),
    AUTORIZADOR_NOME    VARCHAR(100),
    AUTORIZADOR_CARGO   VARCHAR(60),
    CPF                 VARCHAR(14),
    CONSTRAINT PK_ORDENPER PRIMARY KEY (PK_ORDENPER)
);

/* Expense authoriser by value band. */
CREATE TABLE TABAUTORIZVALOR (
    PK_TABAUTORIZVALOR  INTEGER NOT NULL,
    DB                  INTEGER,
    VALORINI            NUMERIC(15,2),
    VALORFIM            NUMERIC(15,2),
    NOME                VARCHAR(100),
    CARGO               VARCHAR(60),
    CPF                 VARCHAR(14),
    CONSTRAINT PK_TABAUTORIZVALOR PRIMARY KEY (PK_TABAUTORIZVALOR)
);

/* Expense authoriser per budget unit, valid up to DTFIM. */
CREATE TABLE TABAUTORIZADOR (
    PK_TABAUTORIZADOR   INTEGER NOT NULL,
    DB                  INTEGER,
    CODLO               VARCHAR(20),
    DTFIM               DATE,
    NOME                VARCHAR(100),
    CARGO               VARCHAR(60),
    CPF                 VARCHAR(14),
    CONSTRAINT PK_TABAUTORIZADOR PRIMARY KEY (PK_TABAUTORIZADOR)
);
