/* Reference database TCE_PCASP.FDB (the shared PRAXEL folder): the tables of the
   chart-of-accounts rules the module reads. Its rows come with the installation. */

/* One row per state: 'S' where the state uses the standard chart for that part. */
CREATE TABLE ESTADOS_PCASP (
    UF                      VARCHAR(2) NOT NULL,
    NOME                    VARCHAR(60),
    UTILIZA_RECEITA_PADRAO  CHAR(1),
    UTILIZA_DESPESA_PADRAO  CHAR(1),
    UTILIZA_PLANO_PADRAO    CHAR(1),
    EXERC_INICIAL           VARCHAR(4),  /* first exercise under PCASP */
    CONSTRAINT PK_ESTADOS_PCASP PRIMARY KEY (UF)
);

/* Version of the reference data (one row). */
CREATE TABLE VERSAO (
    NROVERSAO       INTEGER,
    NROVERSAOEVENTO INTEGER,
    DATA            TIMESTAMP
);
