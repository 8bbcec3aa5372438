/* The report-layout store: user-made variants of the comparison reports' layouts, one row
   per stored layout. PK_RB_RELATORIOS gets its generator and before-insert trigger from
   common/90_keys.sql (a negative temporary key becomes the next value). */
CREATE TABLE RB_RELATORIOS (
    PK_RB_RELATORIOS BIGINT NOT NULL,
    DB               INTEGER,
    PASTA            INTEGER NOT NULL,
    CODIGO           INTEGER NOT NULL,
    NOME             VARCHAR(60) NOT NULL,
    TAMANHO          INTEGER,
    TIPO             INTEGER NOT NULL,
    MODIFICADO       DOUBLE PRECISION NOT NULL,
    EXCLUIDO         DOUBLE PRECISION,
    LAYOUT           BLOB SUB_TYPE 0,
    FORMULARIO       VARCHAR(100),
    PADRAO           CHAR(1),
    COMPONENTE       VARCHAR(100),
    CHAVE_VELANORI   INTEGER,
    CONSTRAINT PK_RB_RELATORIOS PRIMARY KEY (PK_RB_RELATORIOS)
);
CREATE INDEX RB_RELATORIOS_CONJUNTO ON RB_RELATORIOS (FORMULARIO, COMPONENTE, PASTA);
