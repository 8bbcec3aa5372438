/* Revenue accounts, revenue fichas and revenue deductions with their relation to the
   MERAX code lists (CONTA_MERAX). Only the columns the relations read and write. */

/* Revenue accounts of the exercise; TIPO 'S' marks a synthetic account. */
CREATE TABLE RECTAB (
    PK_RECTAB    INTEGER NOT NULL,
    DB           INTEGER,
    CODRE        VARCHAR(25) NOT NULL,
    NOMRE        VARCHAR(60),
    TIPO         CHAR(1),
    CONSTRAINT PK_RECTAB PRIMARY KEY (PK_RECTAB)
);

/* Revenue fichas (budget records of revenue). */
CREATE TABLE RECDIS (
    PK_RECDIS    INTEGER NOT NULL,
    DB           INTEGER,
    FICHA        INTEGER NOT NULL,
    CODRE        VARCHAR(25) NOT NULL,
    EMPRESA      INTEGER,
    EXTRA        CHAR(1) DEFAULT 'N',
    CONTA_MERAX  VARCHAR(25),
    CONSTRAINT PK_RECDIS PRIMARY KEY (PK_RECDIS)
);

/* Deductions of revenue fichas; CODRE_REF is the code the deduction is reported by. */
CREATE TABLE RECORC_DEDUCOES (
    PK_RECORC_DEDUCOES INTEGER NOT NULL,
    DB           INTEGER,
    FICHA        INTEGER NOT NULL,
    CODRE        VARCHAR(25),
    CODRE_REF    VARCHAR(25),
    CONTA_MERAX  VARCHAR(25),
    VALOR        NUMERIC(18,2) DEFAULT 0,  /* the deduction's forecast */
    CONSTRAINT PK_RECORC_DEDUCOES PRIMARY KEY (PK_RECORC_DEDUCOES)
);
