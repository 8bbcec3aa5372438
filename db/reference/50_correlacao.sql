/* Revenue-code correlation of the state charts: each current revenue code (digits, no
   separators) beside the code of the older revenue structure that the MERAX revenue list
   of the exercises up to 2020 follows. The automatic relation of those exercises looks a
   code up here by its longest prefix within the entity's state. Read only; its rows come
   with the installation. */
CREATE TABLE CORRELACAO_RECEITA (
    CODRE_ATUAL  VARCHAR(25) NOT NULL,
    CODRE_ANT    VARCHAR(25),
    UF           VARCHAR(2) NOT NULL
);

/* The look-up is "UF = :UF and CODRE_ATUAL starting with :K". */
CREATE INDEX IX_CORRELACAO_RECEITA_UF ON CORRELACAO_RECEITA (UF, CODRE_ATUAL);
