/* Links between revenue codes and the funding sources that may receive them, per state
   and exercise (MG and GO); FONTE_ORIGEM 'S' marks rows that are not links. */
CREATE TABLE TABRECEITA_FONTE (
    CODRE         VARCHAR(25) NOT NULL,
    EXERCICIO     VARCHAR(4) NOT NULL,
    UF            VARCHAR(2) NOT NULL,
    FONTE_ORIGEM  CHAR(1),
    FONINDUSO     VARCHAR(1),
    FRG           VARCHAR(3),
    FRC           VARCHAR(4),
    FONRO         VARCHAR(9),
    VINGRUPO      VARCHAR(3),
    VINCODIGO     VARCHAR(4)
);
CREATE INDEX IDX_TABRECEITA_FONTE ON TABRECEITA_FONTE (UF, EXERCICIO, CODRE);
